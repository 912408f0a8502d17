/*
 * Checks the lookups in the application table, the company registers, the path table and the
 * folder listings, and the combo boxes filled from them. A test usually writes its data files with
 * describe, sets the globals that a lookup depends on (terminalNumber, the module identity), makes
 * the call and compares the return code with the output. Many tests then check the shown messages,
 * and that openEntries is 0, which means that the lookup closed its file on that path too.
 */
#include "brimla/data/systemtables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brimla/data/datapath.h"
#include "brimla/data/filelist.h"
#include "brimla/data/filetable.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "tests/brimla/data/suitefixture.h"

namespace {

using suitetest::displayAnswer;
using suitetest::openEntries;
using suitetest::shownMessageTexts;

// A drop-down list combo box in a window of its own, read back line by line.
class Combo {
 public:
  // The fill functions take a window handle, so the combo box has to exist as a real window, and
  // as a child window it needs its parent created first.
  Combo() {
    parent_.CreateEx(0, nullptr, "combo parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
    combo_.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 280, 150), &parent_, 1027);
  }
  // Destroying the parent window also destroys its child, so the combo box needs no call of its
  // own.
  ~Combo() { parent_.DestroyWindow(); }
  HWND window() const { return combo_.m_hWnd; }
  std::vector<std::string> lines() const {
    std::vector<std::string> texts;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      CString text;
      combo_.GetLBText(i, text);
      texts.push_back(text.str());
    }
    return texts;
  }
  int selection() const { return combo_.GetCurSel(); }
  void add(const char* text) { combo_.AddString(text); }

 private:
  CWnd parent_;
  CComboBox combo_;
};

class SystemTablesTest : public suitetest::SuiteTest {
 public:
  void SetUp() override {
    SuiteTest::SetUp();
    // Terminal 0 selects the company of the record itself, so a test that says nothing about
    // terminals does not depend on a terminal entry.
    terminalNumber = 0;
  }
};

// The application table

TEST_F(SystemTablesTest, TerminalSevenReadsTheCompanyAtOffset26) {
  // Company entries are three bytes wide and start at offset 5, so terminal n is at 5 + 3 * n:
  // terminal 0 at 5, terminal 7 at 26. The neighbours at 23 and 29 hold other codes, which exposes
  // an offset that is one entry out. Record 1 has "05" at the same offset 26 for another module,
  // which exposes a lookup that does not compare the module name.
  describe(R"(
file system/JXAPPLTB.DAT length 332 capacity 2
record 1
  ztext 0 5 "JXPR"
  ztext 26 3 "05"
record 2
  ztext 0 5 "JXEW"
  ztext 5 3 "01"
  ztext 23 3 "06"
  ztext 26 3 "07"
  ztext 29 3 "08"
)");
  terminalNumber = 7;
  char company[3] = "zz";
  EXPECT_EQ(getApplicationCompany("JXEW", company, 0), 0);
  EXPECT_STREQ(company, "07");
  terminalNumber = 0;
  EXPECT_EQ(getApplicationCompany("JXEW", company, 0), 0);
  EXPECT_STREQ(company, "01");
  EXPECT_EQ(openEntries(), 0);
  EXPECT_TRUE(shownMessageTexts().empty());
}

TEST_F(SystemTablesTest, ACompanyEntryIsTwoCharactersAndAlwaysTerminated) {
  // Terminal 3 holds "ABC" with no NUL, so the result must be cut to "AB" and terminated to fit
  // the three-byte buffer. Terminal 4 holds "**" and terminal 5 is empty; both make the lookup go
  // on from the first JXEW record to the second, whose company is "09".
  describe(R"(
applications system/JXAPPLTB.DAT
  module "JXEW" company "01"
    terminal 3 hex "414243"
    terminal 4 hex "2A2A00"
    terminal 5 hex "000000"
  module "JXEW" company "09"
)");
  const struct {
    const char* name;
    std::int16_t terminal;
    const char* company;
  } cases[] = {{"terminal 0: the record's company", 0, "01"},
               {"terminal 3: three characters cut to two", 3, "AB"},
               {"terminal 4: \"**\" names no company", 4, "09"},
               {"terminal 5: an empty entry", 5, "09"},
               {"terminal 99: no entry of its own", 99, "01"}};
  for (const auto& c : cases) {
    terminalNumber = c.terminal;
    // Refilled for each case, so that an output the lookup did not write shows up as "zz" and not
    // as the previous answer.
    char company[3] = "zz";
    EXPECT_EQ(getApplicationCompany("JXEW", company, 0), 0) << c.name;
    EXPECT_STREQ(company, c.company) << c.name << ": a record without a company code is passed over";
  }
}

TEST_F(SystemTablesTest, AMissingTableOrModuleIsMessage25) {
  setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
  char company[3] = "zz";
  // No table has been written yet. With 0 as the last argument the message is shown and the return
  // value is what the error display answers; with 1, as below, nothing is shown and 25 itself
  // comes back.
  const std::int16_t answer = getApplicationCompany("JXEW", company, 0);
  EXPECT_EQ(shownMessageTexts(), std::vector<std::string>{"25:"});
  // displayAnswer shows the same message once more, so the list of shown messages is compared
  // before this call and cleared after it.
  EXPECT_EQ(answer, displayAnswer(91, 25, ""));
  EXPECT_STREQ(company, "00");

  clearShownErrors();
  EXPECT_EQ(getApplicationCompany("JXEW", company, 1), 25) << "silent";
  // A module whose program number is 0 gets the code without a message although the last argument
  // is 0; JXVA further down is the exception to this.
  setModuleIdentity("Launcher part", "JXLP", "1.0", 0);
  EXPECT_EQ(getApplicationCompany("JXLP", company, 0), 25) << "program 0";
  EXPECT_TRUE(shownMessageTexts().empty());

  setModuleIdentity("Suite Desktop", "JXVA", "1.0", 0);
  getApplicationCompany("JXVA", company, 0);
  EXPECT_EQ(shownMessageTexts(), std::vector<std::string>{"25:"}) << "JXVA is told even as program 0";

  // Now the table exists but has no JXEW record. The answer is the same 25 as for a missing file,
  // and the open entry count shows that the file was closed after the fruitless search.
  describe("applications system/JXAPPLTB.DAT\n  module \"JXPR\" company \"01\"\n");
  clearShownErrors();
  setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
  EXPECT_EQ(getApplicationCompany("JXEW", company, 1), 25) << "module not in the table";
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(SystemTablesTest, AnUnreadableRecordIsShownWithTheTablesName) {
  // The header claims more records than the description supplies. The search for JXEW goes on past
  // the JXPR entry and reads short, which has to be told apart from a module that is simply not
  // listed (25).
  describe(R"(
applications system/JXAPPLTB.DAT
  module "JXPR" company "01"
  header high-water 3
)");
  char company[3];
  EXPECT_EQ(getApplicationCompany("JXEW", company, 0), FS_SHORT_READ);
  EXPECT_EQ(shownMessageTexts(), std::vector<std::string>{"5:JXAPPLTB.DAT"});
  EXPECT_EQ(openEntries(), 0);
  clearShownErrors();
  EXPECT_EQ(getApplicationCompany("JXEW", company, 1), FS_SHORT_READ);
  EXPECT_TRUE(shownMessageTexts().empty()) << "silent";
}

TEST_F(SystemTablesTest, AFatalMessageOfTheTableLeavesItClosed) {
  // Message 5 is given type F here, and showing it throws instead of returning. The lookup
  // therefore never reaches its normal return, yet the table must not stay open, since the caller
  // gets no chance to close it.
  describe(R"(
messages system/JXMESSAG.DAT
  message 5 F "Record Could Not Be Read"
applications system/JXAPPLTB.DAT
  module "JXPR" company "01"
  header high-water 3
)");
  clearErrorRepeatText();
  char company[3];
  bool abandoned = false;
  try {
    getApplicationCompany("JXEW", company, 0);
  } catch (CUserException* exception) {
    // MFC exceptions are caught by pointer and freed through Delete, which knows whether the
    // object was allocated on the heap.
    exception->Delete();
    abandoned = true;
  }
  EXPECT_TRUE(abandoned) << "the message stopped the command";
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(SystemTablesTest, ReportingClosesTheSlot) {
  describe("applications system/JXAPPLTB.DAT\n  module \"JXPR\"\n");
  // The test opens the table itself and passes the slot on, so it is the reporting function alone
  // that frees the entry checked at the end.
  std::int16_t slot = enginetest::openOrFail(systemFolder() + "JXAPPLTB.DAT", 0);
  EXPECT_EQ(reportApplicationTableError(FS_LOCKED, slot, 91, 0), FS_LOCKED);
  EXPECT_EQ(shownMessageTexts(), std::vector<std::string>{"6:JXAPPLTB.DAT"});
  EXPECT_TRUE(fileTable[slot].isFree());
}

// Company records

constexpr const char* kCompanies = R"(
register user/JXPR00FR.DAT
  company "00" "Template"
register user/JXPR01FR.DAT
  company "01" "Harbour Freight" "1 Quay Road" "Dock 7" "Portsmouth"
  identification "98-7654321" "ST-112233" "Ident three" "Ident four" "Ident five" "Ident six"
register user/JXPR02FR.DAT
  company "02" "Riverside Clinic"
)";

TEST_F(SystemTablesTest, LoadCompanyInfoCopiesBothCompanyRecords) {
  // Fields keep their padding: 30 characters for the name, the address lines and the first two
  // identifications, 20 for the other four. The six identifications are split over two arrays, so
  // the third is identification36[0] and the sixth identification36[3].
  describe(kCompanies);
  EXPECT_EQ(loadCompanyInfo("JXPR", "01"), 0);
  EXPECT_STREQ(companyInfo.code, "01");
  EXPECT_STREQ(companyInfo.name, "Harbour Freight               ");
  EXPECT_STREQ(companyInfo.address[0], "1 Quay Road                   ");
  EXPECT_STREQ(companyInfo.address[1], "Dock 7                        ");
  EXPECT_STREQ(companyInfo.address[2], "Portsmouth                    ");
  EXPECT_STREQ(companyInfo.identification12[0], "98-7654321                    ");
  EXPECT_STREQ(companyInfo.identification12[1], "ST-112233                     ");
  EXPECT_STREQ(companyInfo.identification36[0], "Ident three         ");
  EXPECT_STREQ(companyInfo.identification36[3], "Ident six           ");
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(SystemTablesTest, CompanyZeroIsTheSuiteMakerWithoutAFile) {
  // Filled with 'x' so that any field the call leaves alone is noticed. No register has been
  // described, so the 0 it returns cannot come from a file.
  std::memset(&companyInfo, 'x', sizeof companyInfo);
  EXPECT_EQ(loadCompanyInfo("JXPR", "00"), 0);
  EXPECT_STREQ(companyInfo.code, "00");
  EXPECT_STREQ(companyInfo.name, "Halvertone Software");
  EXPECT_EQ(companyInfo.address[0][0], '\0');
}

TEST_F(SystemTablesTest, AMissingRegisterLeavesTheBlockZeroAndAnUnreadableRecordItsFields) {
  // The garbage shows that a failed load clears the block, so that the data of a company loaded
  // earlier cannot be taken for this one's.
  std::memset(&companyInfo, 'x', sizeof companyInfo);
  EXPECT_EQ(loadCompanyInfo("JXPR", "07"), FS_NOT_FOUND);
  const CompanyInfo zero{};
  EXPECT_EQ(std::memcmp(&companyInfo, &zero, sizeof zero), 0);

  // Records 0 and 1 only, the name filling its 30 bytes and the address lines without a NUL anywhere.
  describe(R"(
file user/JXPR08FR.DAT length 148 capacity 1
record 1
  text 0 2 "08"
  text 2 30 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
  fill 32 116 0x41
)");
  // The answer is still 0 with only the first company record readable. As the fields run into each
  // other without a NUL, each copy must stop at 30 characters and add its own terminator.
  EXPECT_EQ(loadCompanyInfo("JXPR", "08"), 0);
  EXPECT_STREQ(companyInfo.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(std::string(companyInfo.address[2]), std::string(30, 'A'));
  EXPECT_STREQ(companyInfo.identification12[0], "") << "record 2 cannot be read";
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(SystemTablesTest, CompanyNamesOfOtherModules) {
  describe(kCompanies);
  // This name is one character shorter than the 30 that loadCompanyInfo delivers: 16 letters and
  // spaces of the name plus 13 of padding.
  EXPECT_STREQ(companyName("PR", "02"), "Riverside Clinic             ") << "29 characters";
  EXPECT_STREQ(companyName("PR", "05"), "Unknown");
  // Company 00 gets its fixed name for GL too, a module for which no register was written.
  EXPECT_STREQ(companyName("GL", "00"), "Halvertone Software");
  describe("file user/JXPR09FR.DAT length 148 capacity 0\n");
  // The register exists here but holds no records; the caller gets the same text as for a register
  // that is missing.
  EXPECT_STREQ(companyName("PR", "09"), "Unknown") << "record 1 unreadable";
  EXPECT_EQ(openEntries(), 0);
}

// Company and application lists

TEST_F(SystemTablesTest, TheCompanyComboListsTheOtherCompanies) {
  describe(kCompanies);
  Combo combo;
  // Of the three registers, 00 is left out, and 01 is too because it is the company passed in.
  fillCompanyCombo(combo.window(), "JXPR", "01");
  EXPECT_EQ(combo.lines(), std::vector<std::string>{"02-Riverside Clinic              "});
}

TEST_F(SystemTablesTest, TheCompanyComboPassesOverBadCodesAndNamesUnreadableCompanies) {
  // Each extra register tests one rule. 03 has no records and is listed with a substitute text; #4
  // has a code that is not accepted; the lower-case name is not matched. A1 shows that letters are
  // allowed in a code, and that a name filling its 30 bytes stops before the "extra" stored right
  // behind it.
  describe(std::string(kCompanies) + R"(
file user/JXPR03FR.DAT length 148 capacity 0
file "user/JXPR#4FR.DAT" length 148 capacity 2
file user/jxpr05fr.dat length 148 capacity 2
file user/JXPRA1FR.DAT length 148 capacity 1
record 1
  text 2 30 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
  text 32 5 "extra"
)");
  // A directory whose name fits the pattern must not be listed as a company.
  std::filesystem::create_directories(userFolder() + "JXPR06FR.DAT");
  // Without this check the test would also pass if the file had never been written, as its absence
  // from the list is what is expected.
  ASSERT_TRUE(std::filesystem::exists(userFolder() + "JXPR#4FR.DAT"));
  Combo combo;
  // With an empty current company nothing but 00 is held back, so 01 appears here.
  fillCompanyCombo(combo.window(), "JXPR", "");
  EXPECT_EQ(combo.lines(), (std::vector<std::string>{"01-Harbour Freight               ",
                                                   "02-Riverside Clinic              ",
                                                   "03-Company Info Unavailable",
                                                   "A1-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"}));
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(SystemTablesTest, NothingIsAddedWithoutCompaniesButZero) {
  Combo combo;
  // The first call finds no register at all, the second only the template company 00; neither may
  // add a line.
  fillCompanyCombo(combo.window(), "JXPR", "01");
  describe("register user/JXPR00FR.DAT\n  company \"00\" \"Template\"\n");
  fillCompanyCombo(combo.window(), "JXPR", "01");
  EXPECT_TRUE(combo.lines().empty());
}

TEST_F(SystemTablesTest, TheApplicationComboListsTheCatalogue) {
  Combo combo;
  // This line has to disappear, because filling replaces the old contents. The cases share one
  // combo box, so kind 3 also has to drop the two extra lines that kind 2 added.
  combo.add("left over");
  const std::vector<std::string> applications = {
      "No Application Selected", "PR - Payroll",          "EW - Paper W2s",
      "GL - General Ledger",     "AP - Accounts Payable", "AR - Accounts Receivable"};
  const struct {
    const char* name;
    std::int16_t kind;
    std::vector<std::string> more;
  } cases[] = {{"kind 0: the applications only", 0, {}},
               {"kind 1 adds System Administration", 1, {"SA - System Administration"}},
               {"kind 2 adds the desktop too", 2, {"SA - System Administration", "VA - Suite Desktop"}},
               {"kind 3: the applications only", 3, {}}};
  for (const auto& c : cases) {
    fillApplicationCombo(combo.window(), c.kind);
    std::vector<std::string> expected = applications;
    expected.insert(expected.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(combo.lines(), expected) << c.name;
    EXPECT_EQ(combo.selection(), 0) << c.name;
  }
}

// File lists

TEST_F(SystemTablesTest, ListFilesListsUpperCaseEightDotThreeNamesInByteOrder) {
  // Four of these names may be listed. The others fail through a four-letter extension, a base
  // name over eight characters, lower-case letters or a different prefix. The order is by
  // character code: '#' comes before the digits, and the digits before the letters.
  for (const char* name : {"JXPRB2FR.DAT", "JXPR01FR.DAT", "JXPRA1FR.DAT", "JXPR#1FR.DAT", "JXPR01FR.DATA",
                           "JXPRLONGNAMEFR.DAT", "jxpr02fr.dat", "Jxpr03FR.DAT", "OTHER.DAT"}) {
    testsupport::writeFile(userFolder() + name, "");
  }
  std::filesystem::create_directories(userFolder() + "JXPR09FR.DAT");
  char** names = nullptr;
  std::int16_t count = -1;
  ASSERT_EQ(listFiles(userFolder().c_str(), "JXPR*.DAT", 1, &names, &count), 0);
  EXPECT_EQ(std::vector<std::string>(names, names + count),
            (std::vector<std::string>{"JXPR#1FR.DAT", "JXPR01FR.DAT", "JXPRA1FR.DAT", "JXPRB2FR.DAT"}));
  // The caller owns the returned names and gives them back together with their count.
  freeFileList(names, count);
}

TEST_F(SystemTablesTest, ListFilesWithoutAMatchAnswersMinusOneAndNoCount) {
  testsupport::writeFile(userFolder() + "OTHER.DAT", "");
  // Both outputs start with wrong values, a non-null pointer and a count of 5, so the checks prove
  // that the call resets them even when nothing matches.
  char** names = reinterpret_cast<char**>(&names);
  std::int16_t count = 5;
  EXPECT_EQ(listFiles(userFolder().c_str(), "JXPR??FR.DAT", 1, &names, &count), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, nullptr);
  // A folder that does not exist is answered like one without a match, and no message is shown for
  // either.
  EXPECT_EQ(listFiles((folder() + "missing/").c_str(), "*", 0, &names, &count), -1);
  EXPECT_TRUE(shownMessageTexts().empty());
}

// The path table

TEST_F(SystemTablesTest, PathNumbersOutsideTheTableLeaveTheUserFolder) {
  describe(R"(
paths system/JXPATHTB.DAT
  path 1 "/data/one/"
  path 2 "/data/two/"
)");
  // One buffer serves all cases in turn: path 3 follows path 2, so a call that left the buffer
  // alone would still show "/data/two/". An unknown number is no error but gives the user folder
  // with FS_OK, up to 255, the largest value the parameter can hold.
  char destination[dataPathSize];
  const struct {
    const char* name;
    std::uint8_t path;
    std::string folder;
  } cases[] = {{"path 0 is the user folder", 0, userFolder()},
               {"path 1 of the table", 1, "/data/one/"},
               {"path 2 of the table", 2, "/data/two/"},
               {"path 3 is past the table", 3, userFolder()},
               {"path 255 is past the table", 255, userFolder()}};
  for (const auto& c : cases) {
    EXPECT_EQ(getDataPath(c.path, destination), FS_OK) << c.name;
    EXPECT_EQ(std::string(destination), c.folder) << c.name;
  }
  EXPECT_EQ(openEntries(), 0);
}

}  // namespace
