// The layout combo: the program's catalogue listed in the platform's combo box (headless), the choice, the
// type filters, the italic mark of a company's own file, and the messages of a file that cannot serve.
#include "brimla/report/layoutcombo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/data/filestatus.h"
#include "brimla/report/printlayout.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/fonts.h"
#include "platform/win/combobox.h"
#include "tests/brimla/data/suitefixture.h"
#include "tests/brimla/report/layoutfixture.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using reporttest::LayoutTest;
using suitetest::openEntries;

// Program 6 lists layouts 1 (type N), 2 (type R), 3 (listed, no header) and 4 (a 25-character name);
// program 5 lists its own.
const std::string kCatalogue =
    "  catalogue 5 1 \"Other program\" 1\n"
    "  catalogue 6 1 \"Federal W-2\" 11\n"
    "  catalogue 6 2 \"Labels\" 12\n"
    "  catalogue 6 3 \"Missing\" 13\n"
    "  catalogue 6 4 \"ABCDEFGHIJKLMNOPQRSTUVWXY\" 14\n"
    "  catalogue 7 1 \"Next program\" 1\n"
    "  layout 6 1 type N page 66 width 80\n"
    "  layout 6 2 type R page 66 width 80\n"
    "  layout 6 4 type N page 66 width 80\n";

// The combo is a real child of a recording parent, so the tests read back what the user would see
// (items, choice, font) next to the global selectedLayout and the count of open files.
class LayoutComboTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The parent has to exist before Create, which makes the combo its child; the teardown
    // destroys them in the opposite order.
    ASSERT_TRUE(parent_.make());
    ASSERT_TRUE(combo_.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &parent_, 40));
  }
  void TearDown() override {
    combo_.DestroyWindow();
    parent_.DestroyWindow();
    LayoutTest::TearDown();
  }

  // Items are read by index, so the vector also shows the order in which they are listed.
  std::vector<std::string> items() {
    std::vector<std::string> texts;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      CString text;
      combo_.GetLBText(i, text);
      texts.push_back(text.GetString());
    }
    return texts;
  }
  bool italic() {
    CFont* font = combo_.GetFont();
    LOGFONT logFont{};
    // A combo that was given no font answers null from GetFont, which counts as not italic.
    return font != nullptr && font->GetLogFont(&logFont) != 0 && logFont.lfItalic != 0;
  }

  dialogtest::RecordingParent parent_;
  CComboBox combo_;
};

TEST_F(LayoutComboTest, ListsTheProgramsLayoutsAndSelectsTheOneAsked) {
  companyLayouts(kCatalogue);
  // Slot -1 makes fillLayoutCombo open the layout file itself, and then it must close it too,
  // hence no open entries afterwards.
  ASSERT_EQ(fillLayoutCombo(&combo_, 2, -1, 0, 0, 0), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"1-Federal W-2 (ID 11)", "2-Labels (ID 12)", "3-Missing (ID 13)",
                                               "4-ABCDEFGHIJKLMNOPQRSTUVWXY (ID 14)"}));
  // The selection is an index from 0 while selectedLayout is the layout's number, so layout 2 is
  // at index 1.
  EXPECT_EQ(combo_.GetCurSel(), 1);
  EXPECT_EQ(selectedLayout, 2);
  EXPECT_EQ(openEntries(), 0);
  EXPECT_TRUE(recentShownErrors().empty());
}

TEST_F(LayoutComboTest, LayoutNumberZeroSelectsLayoutOneElseTheFirst) {
  struct Case {
    const char* name;
    std::string catalogue;
    std::int16_t layoutNumber;
    int selection;
    int selected;
  };
  // Without a layout 1, number 0 falls back on the first item, layout 5 at index 0; an unlisted 9
  // falls back in the same way. selectedLayout has to follow the item chosen, not the number asked
  // for.
  const Case cases[] = {
      {"layout 1 listed", kCatalogue, 0, 0, 1},
      {"layout 1 not listed", "  catalogue 6 5 \"Five\" 1\n  catalogue 6 7 \"Seven\" 2\n", 0, 0, 5},
      {"asked layout not listed", kCatalogue, 9, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    companyLayouts(c.catalogue);
    ASSERT_EQ(fillLayoutCombo(&combo_, c.layoutNumber, -1, 0, 0, 0), 0);
    EXPECT_EQ(combo_.GetCurSel(), c.selection);
    EXPECT_EQ(selectedLayout, c.selected);
  }
}

// Filter 1 keeps type R and filter 2 keeps type N. Layout 3 is in the catalogue but has no header
// to take a type from, so it appears under neither, though filter 0 lists it.
TEST_F(LayoutComboTest, TypeFiltersKeepLayoutsWithAHeaderOfTheirType) {
  companyLayouts(kCatalogue);
  const struct {
    BYTE filter;
    std::vector<std::string> listed;
  } cases[] = {{1, {"2-Labels (ID 12)"}},
               {2, {"1-Federal W-2 (ID 11)", "4-ABCDEFGHIJKLMNOPQRSTUVWXY (ID 14)"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.filter));
    ASSERT_EQ(fillLayoutCombo(&combo_, 0, -1, c.filter, 0, 0), 0);
    EXPECT_EQ(items(), c.listed);
  }
}

TEST_F(LayoutComboTest, AnOpenSlotIsUsedAndLeftOpen) {
  defaultLayouts(kCatalogue);
  // The caller opened this slot, so it remains the caller's to close: one entry is still open
  // after the fill.
  const std::int16_t slot = enginetest::openOrFail(path("AFILES/JXEW00PL.DAT"), 0);
  ASSERT_EQ(fillLayoutCombo(&combo_, 4, slot, 0, 0, 0), 0);
  EXPECT_EQ(combo_.GetCurSel(), 3);
  EXPECT_EQ(selectedLayout, 4);
  EXPECT_EQ(openEntries(), 1);
}

// The mark needs both a company file and a last argument of 1. The default file is written first
// and stays, so the later steps also show that the company's file is the one used when both exist.
TEST_F(LayoutComboTest, OnlyTheCompanysOwnFileIsMarkedInItalics) {
  defaultLayouts(kCatalogue);
  ASSERT_EQ(fillLayoutCombo(&combo_, 0, -1, 0, 0, 1), 0);
  EXPECT_FALSE(italic());
  companyLayouts(kCatalogue);
  ASSERT_EQ(fillLayoutCombo(&combo_, 0, -1, 0, 0, 0), 0);
  EXPECT_FALSE(italic());
  ASSERT_EQ(fillLayoutCombo(&combo_, 0, -1, 0, 0, 1), 0);
  EXPECT_TRUE(italic());
}

TEST_F(LayoutComboTest, FilesThatCannotServeShowTheirMessagesUnlessSilent) {
  struct Case {
    const char* name;
    std::string layouts;  // "" for no file
    std::vector<std::string> messages;
  };
  // The case without a file has to come first, because the file the second case writes stays in
  // the test's folder.
  const Case cases[] = {
      {"no file", "", {"1:JXEW00PL.DAT", "813:JXEW00PL.DAT"}},
      {"no catalogue of the program", "  catalogue 5 1 \"Other\" 1\n  layout 6 1 type N page 66 width 80\n",
       {"813:JXEW00PL.DAT"}},
  };
  for (const Case& c : cases) {
    for (const BYTE silent : {BYTE{0}, BYTE{1}}) {
      SCOPED_TRACE(std::string(c.name) + (silent ? ", silent" : ""));
      if (!c.layouts.empty()) defaultLayouts(c.layouts);
      clearShownErrors();
      clearErrorRepeatText();
      // An item from an earlier fill shows that a failure empties the list instead of leaving
      // choices that no longer apply.
      combo_.AddString("left from before");
      // Silence suppresses the messages but not the result: the answer is 1 either way.
      EXPECT_EQ(fillLayoutCombo(&combo_, 3, -1, 0, silent, 0), 1);
      EXPECT_EQ(suitetest::shownMessageTexts(), silent ? std::vector<std::string>{} : c.messages);
      EXPECT_EQ(combo_.GetCount(), 0);
      EXPECT_EQ(openEntries(), 0);
    }
  }
}

TEST_F(LayoutComboTest, SelectLayoutTakesTheNumberBeforeTheFirstDash) {
  companyLayouts(kCatalogue);
  // The text is an array because selectLayout writes into it: the first dash becomes a blank and
  // the one in "Pay-roll" stays. The number is taken as it is, although the catalogue has no
  // layout 12.
  char text[] = "12-Pay-roll (ID 3)";
  selectLayout(text, -1, 0);
  EXPECT_EQ(selectedLayout, 12);
  EXPECT_STREQ(text, "12 Pay-roll (ID 3)");
  EXPECT_EQ(openEntries(), 0);
  EXPECT_TRUE(recentShownErrors().empty());
}

TEST_F(LayoutComboTest, SelectLayoutShowsAnOpenFailureUnlessSilent) {
  char text[] = "2-Labels (ID 12)";
  selectLayout(text, -1, 1);
  EXPECT_TRUE(recentShownErrors().empty());
  // A different number from the first call shows that this call made the selection, even though no
  // layout file could be opened.
  char again[] = "3-Labels (ID 12)";
  selectLayout(again, -1, 0);
  EXPECT_EQ(selectedLayout, 3);
  EXPECT_EQ(suitetest::shownMessageTexts(), std::vector<std::string>{"1:"});
}

}  // namespace
