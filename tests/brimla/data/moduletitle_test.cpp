/*
 * Checks the window titles built from the module's identity, the company code and the company's
 * name. Each test sets the global company code, has a title written to a real window and reads it
 * back from there.
 */
#include "brimla/data/moduletitle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "platform/win/cwnd.h"

namespace {

class ModuleTitleTest : public ::testing::Test {
 protected:
  // The company record is cleared for each test, but companyCode is not, so a test must set it
  // before asking for a title.
  void SetUp() override {
    ASSERT_TRUE(window_.CreateEx(0, nullptr, "untitled", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    std::memset(&companyInfo, 0, sizeof companyInfo);
    std::strcpy(companyInfo.name, "Harbour Freight   ");
  }
  void TearDown() override { window_.DestroyWindow(); }

  std::string title() const {
    CString text;
    window_.GetWindowText(text);
    return text.str();
  }

  CWnd window_;
};

TEST_F(ModuleTitleTest, TheModuleTitleShowsTheCompany) {
  std::strcpy(companyCode, "03");
  setModuleTitle(&window_);
  EXPECT_EQ(title(), "Paper W2s (5.05) 03 - Harbour Freight   ");
  // The three strings go before the title, between version and company, and after it; null for the
  // outer two adds nothing.
  setDecoratedTitle(&window_, "[", " | ", "]");
  EXPECT_EQ(title(), "[Paper W2s (5.05) | 03 - Harbour Freight]") << "the name's trailing blanks go";
  setDecoratedTitle(&window_, nullptr, "", nullptr);
  EXPECT_EQ(title(), "Paper W2s (5.05)03 - Harbour Freight");
}

TEST_F(ModuleTitleTest, TheCompanyNameIsBoundedByItsField) {
  std::strcpy(companyCode, "03");
  // Fills the name to its last byte, leaving no terminator: the title must stop after 30
  // characters by the field's size and not run on into what follows.
  std::memset(companyInfo.name, 'N', sizeof companyInfo.name);
  std::strcpy(companyInfo.address[0], "Quay Road");
  setModuleTitle(&window_);
  EXPECT_EQ(title(), "Paper W2s (5.05) 03 - " + std::string(30, 'N'));
  setDecoratedTitle(&window_, "", "", "");
  EXPECT_EQ(title(), "Paper W2s (5.05)03 - " + std::string(30, 'N'));
}

TEST_F(ModuleTitleTest, CompanyZeroShowsNoCompany) {
  std::strcpy(companyCode, "00");
  setModuleTitle(&window_);
  EXPECT_EQ(title(), "Paper W2s (5.05)");
  // Without a company the middle string moves between the module's name and its version.
  setDecoratedTitle(&window_, "[", " - ", "]");
  EXPECT_EQ(title(), "[Paper W2s - (5.05)]");
}

}  // namespace
