// The lookup dialog as a user meets it, headless: what it opens with, OK's result and lastLookupRecord, OK
// with no row selected, the keys that page and wrap, a header click, rows another workstation holds, the
// widths written back to the user's file only, the failures it reports while opening, and its picture.
#include "brimla/ranges/wlookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "brimla/data/datetext.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/ranges/runlookup.h"
#include "platform/win/listctrl.h"
#include "platform/win/messages.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/lookupfixture.h"
#include "tests/support/referencepng.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

namespace {

using lookuptest::LookupTest;
using modaltest::Step;
using modaltest::User;

constexpr int kList = WLookup::listId;
constexpr int kSearch = WLookup::searchFieldId;
constexpr int kLabel = WLookup::searchLabelId;

HWND listOf(HWND dialog) { return GetDlgItem(dialog, kList); }

// Starting the search at -1 includes row 0. The result is -1 when no row is selected.
int selectedRow(HWND dialog) {
  return static_cast<int>(SendMessage(listOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The buffer starts zeroed, so a cell with no text comes back as an empty string; text beyond 127
// characters would be cut.
std::string cellText(HWND dialog, int row, int column) {
  char text[128] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(sizeof text);
  SendMessage(listOf(dialog), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int rowCount(HWND dialog) { return static_cast<int>(SendMessage(listOf(dialog), LVM_GETITEMCOUNT, 0, 0)); }

int columnWidth(HWND dialog, int column) {
  return static_cast<int>(SendMessage(listOf(dialog), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

// This is the outer width, frame included, and so can be compared directly with the width given to
// SetWindowPos.
int windowWidth(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r.right - r.left;
}

// Waiting until the input has been handled lets the caller read the list and the search field
// straight afterwards.
void pressKey(UINT key) {
  platform::testinput::pressKey(key);
  platform::testinput::waitUntilIdle();
}

// The header's item rectangle is relative to the header, yet it is converted through the list.
// That works because the header starts at the list's client origin, and it holds as long as the
// list is not scrolled sideways.
void clickHeader(HWND dialog, int column) {
  HWND list = listOf(dialog);
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  RECT r{};
  SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &centre);
  platform::testinput::click(centre);
  platform::testinput::waitUntilIdle();
}

// A number of the fixture's right-justified employee numbers, trimmed.
std::string trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ');
  // A blank string has to be caught here: its start is npos, and substr would throw on that.
  return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

class LookupDialog : public LookupTest {
 protected:
  // Builds the files on disk from the in-memory company, adds the definition text and only then
  // opens the company. A test calls it before run, and can use the same in-memory records
  // afterwards to work out what the dialog should show.
  void prepare(int staffCount, const std::string& lookups, std::int16_t openMode = 0) {
    company.staff = lookuptest::employees(staffCount);
    company.payTypes = {2, 5, 9};
    writeCompany(company);
    describe(lookups);
    openCompany(openMode);
    // The expected order is computed from the records in memory and not read through the index
    // files, so a wrong index shows up as a difference.
    byNumber = lookuptest::byNumber(company.staff);
  }

  // Takes a record number, which counts from 1: record 1 is staff[0]. Passing 0 makes at() throw
  // instead of returning a wrong employee.
  const lookuptest::Employee& employee(std::int32_t record) const { return company.staff.at(record - 1); }

  // Runs one lookup from start to end. The user is created first because runLookup does not return
  // until its dialog closes; joining afterwards means the steps are over before the caller reads
  // the locals they filled. The result buffer is also input: text already in it starts a search.
  std::int16_t run(std::int16_t file, std::int16_t key, std::int16_t link, char* result, std::size_t size,
                   std::vector<Step> steps) {
    User user(std::move(steps));
    const std::int16_t status = runLookup("JXPR", "01", file, key, link, result, size, TRUE, nullptr);
    user.join();
    return status;
  }

  lookuptest::Company company;
  // Record numbers in ascending order of employee number, so byNumber[0] is the record expected in
  // the first row of a lookup by number.
  std::vector<std::int32_t> byNumber;
};

TEST_F(LookupDialog, OpensOnTheFirstPageAndOkHandsBackTheSelectedRowsKey) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  // The step only collects what it sees and the checks come after the run, so a wrong value cannot
  // leave the dialog unanswered.
  struct Seen {
    int rows = 0;
    std::string label, search, firstRow, rate, afterPageDown;
    int selectedAfterPageDown = -1;
    bool listFocused = false;
  } seen;
  // With 25 employees no record has number 99, so the final check passes only if the lookup really
  // stored its choice.
  lastLookupRecord = 99;
  const std::int16_t status =
      run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                              seen.rows = rowCount(d);
                                              seen.label = modaltest::itemText(d, kLabel);
                                              seen.search = modaltest::itemText(d, kSearch);
                                              seen.firstRow = cellText(d, 0, 0);
                                              seen.rate = cellText(d, 0, 2);
                                              seen.listFocused = modaltest::itemFocused(d, kList);
                                              pressKey(VK_NEXT);
                                              seen.selectedAfterPageDown = selectedRow(d);
                                              seen.afterPageDown = modaltest::itemText(d, kSearch);
                                              modaltest::clickItem(d, IDOK);
                                            }}});
  EXPECT_EQ(status, lookupChosen);
  EXPECT_EQ(seen.rows, 10);
  EXPECT_EQ(seen.label, "Number");
  EXPECT_EQ(seen.firstRow, employee(byNumber[0]).number);
  EXPECT_EQ(seen.search, seen.firstRow);
  // The expected text follows the rate column's layout, eight characters wide with two decimals,
  // so the leading blanks are compared as well.
  char rate[16];
  std::snprintf(rate, sizeof rate, "%8.2f", employee(byNumber[0]).rate);
  EXPECT_EQ(seen.rate, rate);
  EXPECT_TRUE(seen.listFocused);
  // A page has ten rows. Page Down moves from records 0-9 of the number order to 10-19 and selects
  // the bottom row, index 9, which is byNumber[19].
  EXPECT_EQ(seen.selectedAfterPageDown, 9);
  EXPECT_EQ(seen.afterPageDown, employee(byNumber[19]).number);
  // The cell and the search field keep the blanks of the right-justified number; the text handed
  // back to the caller has them removed.
  EXPECT_EQ(std::string(result), trimmed(employee(byNumber[19]).number));
  EXPECT_EQ(lastLookupRecord, byNumber[19]);
}

TEST_F(LookupDialog, TheCallersTextStartsASearchAndTheResultNeverOverrunsItsBuffer) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[3] = "15";  // room for two characters: "150" is cut to "15"
  std::string search, firstRow;
  bool searchFocused = false;
  const std::int16_t status = run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                                                      search = modaltest::itemText(d, kSearch);
                                                                      firstRow = cellText(d, 0, 0);
                                                                      searchFocused =
                                                                          modaltest::itemFocused(d, kSearch);
                                                                      // The focus is in the search field here, so End
                                                                      // moves its caret behind "15" and the typed "0"
                                                                      // makes "150". With the focus in the list the same
                                                                      // key would move the selection.
                                                                      pressKey(VK_END);
                                                                      platform::testinput::typeText("0");
                                                                      platform::testinput::waitUntilIdle();
                                                                      firstRow = cellText(d, 0, 0);
                                                                      modaltest::clickItem(d, IDOK);
                                                                    }}});
  EXPECT_EQ(status, lookupChosen);
  EXPECT_TRUE(searchFocused);
  EXPECT_EQ(search, "15");
  EXPECT_EQ(firstRow, "   150");  // typed on to "150", right-justified to the key's width
  EXPECT_STREQ(result, "15");
  // Only the text is cut to the buffer. The record number still identifies the full match, the
  // fifteenth employee in number order.
  EXPECT_EQ(lastLookupRecord, byNumber[14]);
}

TEST_F(LookupDialog, OkWithNoRowSelectedKeepsTheDialogOpen) {
  prepare(5, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  bool stillOpen = false;
  const std::int16_t status =
      run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                              // Item index -1 addresses all rows at once, and a
                                              // zero state under the selected mask clears the
                                              // selection that the dialog made when it opened.
                                              LVITEM none{};
                                              none.stateMask = LVIS_SELECTED;
                                              SendMessage(listOf(d), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(&none));
                                              modaltest::clickItem(d, IDOK);
                                              // Read between the two clicks: OK must have left the
                                              // window standing, and Cancel then ends the run so
                                              // that runLookup can return.
                                              stillOpen = IsWindow(d) && IsWindowVisible(d);
                                              modaltest::clickItem(d, IDCANCEL);
                                            }}});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(status, lookupCancelled);
  EXPECT_STREQ(result, "");
  // Cancelling leaves zero as the last record, not the row that was selected before.
  EXPECT_EQ(lastLookupRecord, 0);
}

TEST_F(LookupDialog, UpOnTheFirstRowWrapsToTheLastRowOfTheLastPage) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  int selected = -1;
  std::string search, lastRow;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          // The lookup opens with row 0 of the first page
                                          // selected, so Up has no row above it and goes round to
                                          // the end of the file.
                                          pressKey(VK_UP);
                                          selected = selectedRow(d);
                                          lastRow = cellText(d, 9, 0);
                                          search = modaltest::itemText(d, kSearch);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  EXPECT_EQ(selected, 9);
  // The last page is a full one and holds entries 15-24 of the 25 in number order, so its bottom
  // row is byNumber[24].
  EXPECT_EQ(lastRow, employee(byNumber[24]).number);
  EXPECT_EQ(search, lastRow);
}

TEST_F(LookupDialog, DownOnTheLastOfThreeRecordsWrapsToTheFirstRow) {
  prepare(1, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  struct Seen {
    int rows = 0;
    int afterEnd = -1;
    int afterDown = -1;
    std::string search, firstNumber, firstName;
  } seen;
  // File 5 lists the three pay types that prepare writes: 2, 5 and 9. They fill less than a page,
  // so End and Down are tested without a page change.
  const std::int16_t status = run(5, 0, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                                                      seen.rows = rowCount(d);
                                                                      seen.firstNumber = cellText(d, 0, 0);
                                                                      seen.firstName = cellText(d, 0, 1);
                                                                      pressKey(VK_END);
                                                                      seen.afterEnd = selectedRow(d);
                                                                      pressKey(VK_DOWN);
                                                                      seen.afterDown = selectedRow(d);
                                                                      seen.search = modaltest::itemText(d, kSearch);
                                                                      modaltest::clickItem(d, IDOK);
                                                                    }}});
  EXPECT_EQ(status, lookupChosen);
  EXPECT_EQ(seen.rows, 3);
  EXPECT_EQ(seen.firstNumber, "2");
  EXPECT_EQ(seen.firstName, "Pay 2");
  // End selects row 2, the last of three, and Down goes round to row 0 instead of looking for a
  // row 3.
  EXPECT_EQ(seen.afterEnd, 2);
  EXPECT_EQ(seen.afterDown, 0);
  EXPECT_EQ(seen.search, "2");
  EXPECT_STREQ(result, "2");
  // For pay types the record number is the number shown, so choosing "2" gives record 2 even
  // though it is the first row.
  EXPECT_EQ(lastLookupRecord, 2);
}

TEST_F(LookupDialog, AHeaderClickMakesItsColumnTheCurrentKey) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  std::string label, firstName, search;
  const std::int16_t status = run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                                                      // Column 1 is the name. The click changes the sort
                                                                      // order, the label and the search text together, and
                                                                      // the first row becomes the first name in order.
                                                                      clickHeader(d, 1);
                                                                      label = modaltest::itemText(d, kLabel);
                                                                      firstName = cellText(d, 0, 1);
                                                                      search = modaltest::itemText(d, kSearch);
                                                                      modaltest::clickItem(d, IDOK);
                                                                    }}});
  const std::vector<std::int32_t> byName = lookuptest::byName(company.staff);
  EXPECT_EQ(status, lookupChosen);
  EXPECT_EQ(label, "Name");
  EXPECT_EQ(firstName, employee(byName[0]).name);
  EXPECT_EQ(search, employee(byName[0]).name);
  // The result is the key chosen at open, the number, of the row chosen in name order.
  EXPECT_EQ(std::string(result), trimmed(employee(byName[0]).number));
  EXPECT_EQ(lastLookupRecord, byName[0]);
}

TEST_F(LookupDialog, ARowAnotherWorkstationHoldsShowsLockedAndKeepsItsPlace) {
  prepare(12, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  testsupport::WorkstationClient other;
  // Skipping three characters removes the front of the client's reply and leaves the identifier by
  // which the lock request names the opened file.
  const std::string id = other.send("open " + userFolder() + "JXPR0101.DAT 1").substr(3);
  // The lock covers exactly the third record in number order, so its neighbours on the page must
  // still be readable. The test stops if the lock was not granted, since the rows would then prove
  // nothing.
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(static_cast<std::uint32_t>(byNumber[2]), 64)),
            "ok");
  char result[16] = "";
  std::string rows[4];
  const std::int16_t status = run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                                                      for (int i = 0; i < 4; ++i)
                                                                        rows[i] = cellText(d, i, 0);
                                                                      // Two steps down from row 0 reach row 2, the locked
                                                                      // one, which can still be chosen.
                                                                      pressKey(VK_DOWN);
                                                                      pressKey(VK_DOWN);
                                                                      modaltest::clickItem(d, IDOK);
                                                                    }}});
  EXPECT_EQ(rows[0], employee(byNumber[0]).number);
  EXPECT_EQ(rows[1], employee(byNumber[1]).number);
  EXPECT_EQ(rows[2], "(LOCKED)");
  EXPECT_EQ(rows[3], employee(byNumber[3]).number);
  EXPECT_EQ(status, lookupChosen);
  EXPECT_STREQ(result, "");  // the locked row's key text was never filled
  // The record number is known although the record could not be read, so the caller gets the
  // number without any key text.
  EXPECT_EQ(lastLookupRecord, byNumber[2]);
}

TEST_F(LookupDialog, OkWritesTheWidthsBackIntoTheUsersFileOnly) {
  prepare(5, lookuptest::lookupsBlock("system/JXLOOKUP.DAT") + lookuptest::lookupsBlock("user/JXPR01LU.DAT"));
  // Taken before the first lookup, so the last check covers all three runs.
  const std::string sharedBefore = testsupport::readFile(systemFolder() + "JXLOOKUP.DAT");
  char result[16] = "";
  int dialogWidth = 0;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          // Two different widths are changed, one column and the
                                          // dialog itself, because both are stored in the
                                          // definition record when OK is clicked.
                                          SendMessage(listOf(d), LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(150, 0));
                                          SetWindowPos(d, nullptr, 0, 0, 520, 300, SWP_NOMOVE | SWP_NOZORDER);
                                          platform::testinput::waitUntilIdle();
                                          dialogWidth = windowWidth(d);
                                          modaltest::clickItem(d, IDOK);
                                        }}});
  const std::string record = enginetest::storedRecord(userFolder() + "JXPR01LU.DAT", lookupDefinitionSize, 1);
  // The length must be checked before the bytes are decoded, since fromBytes gets only a pointer
  // and cannot see a short read.
  ASSERT_EQ(record.size(), lookupDefinitionSize);
  const auto* raw = reinterpret_cast<const unsigned char*>(record.data());
  const LookupDefinition stored = LookupDefinition::fromBytes(raw);
  EXPECT_EQ(stored.keys[1].pixelWidth, 150);
  EXPECT_GT(stored.keys[0].pixelWidth, 0);
  EXPECT_GT(stored.displays[0].pixelWidth, 0);
  // The stored width is 40 less than the window's: 520 is kept as 480. The second run shows that
  // opening adds the 40 again, so the dialog does not shrink from one use to the next.
  EXPECT_EQ(stored.dialogWidth, dialogWidth - 40);
  EXPECT_EQ(dialogWidth, 520);
  EXPECT_STREQ(stored.keys[1].title, "Name");  // the rest of the record as it was

  int reopenedColumn = 0, reopenedWidth = 0;
  // A second lookup proves that the stored widths are read back. Its result buffer still holds the
  // number chosen before, so this one opens on a search for that number.
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          reopenedColumn = columnWidth(d, 1);
                                          reopenedWidth = windowWidth(d);
                                          modaltest::clickItem(d, IDOK);
                                        }}});
  EXPECT_EQ(reopenedColumn, 150);
  EXPECT_EQ(reopenedWidth, 520);

  // With the user's file gone the definition has to come from the shared one. Changing a column
  // and clicking OK must even then leave the shared file byte for byte the same.
  std::filesystem::remove(userFolder() + "JXPR01LU.DAT");
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          SendMessage(listOf(d), LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(170, 0));
                                          modaltest::clickItem(d, IDOK);
                                        }}});
  EXPECT_EQ(testsupport::readFile(systemFolder() + "JXLOOKUP.DAT"), sharedBefore);
}

TEST_F(LookupDialog, AFileWithNoRecordsIsSaidSoAndClosesTheLookup) {
  prepare(1, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  std::string text;
  // No record is written for file 8, so the step waits for the message box and not for the
  // dialog's own caption.
  const std::int16_t status = run(8, 7, 30, result, sizeof result, {{modaltest::captioned("No Records"), [&](HWND d) {
                                                                       text = modaltest::itemText(d, 1062);
                                                                       modaltest::clickItem(d, IDOK);
                                                                     }}});
  EXPECT_EQ(text, "No Records to Display");
  // An empty file has its own status, so a caller can tell it from a lookup that the user
  // cancelled.
  EXPECT_EQ(status, lookupNoRecords);
}

TEST_F(LookupDialog, FailuresWhileOpeningAreReportedAndCloseIt) {
  // A null shared or user version means that this definition file is not written for the case;
  // otherwise the string is the version put into it. Message 0 expects no error to be shown at
  // all.
  struct FailureCase {
    const char* what;
    const char* shared;
    const char* user;
    std::int16_t file, key, link;
    std::int16_t status;
    std::int16_t message;  // 0: none
    const char* text;
  };
  const std::string unopened = "  definition \"JXPR\" 9 R\n    key 0 L R 6 4 \"Record\"\n";
  // The second key names index file 4, which is not open. The lookup must fail even though the key
  // asked for, the number, has a usable index.
  const std::string noIndex =
      "  definition \"JXPR\" 1 K\n    key 16 T R 6 6 \"Number\" index 2\n    key 17 T L 20 20 \"Name\" index 4\n";
  const std::string noOwner =
      "  definition \"JXPR\" 8 L owner 10 next-link 40 first-link 30\n    key 42 T L 6 6 \"C\"\n";
  const FailureCase cases[] = {
      {"no definition file", nullptr, nullptr, 1, 2, 0, lookupCancelled, 0, ""},
      {"the shared file too old", "4.00", nullptr, 1, 2, 0, lookupOldVersion, 788, ""},
      {"the user's file too old", "4.01", "4.00", 1, 2, 0, lookupOldVersion, 789, "JXPR"},
      {"no definition", "4.01", nullptr, 6, 0, 0, lookupNoDefinition, 0, ""},
      {"the data file not open", "4.01", nullptr, 9, 0, 0, lookupNoDataFile, 12, "JXPR0109.DAT"},
      {"an index file not open", "4.01", nullptr, 1, 2, 0, lookupNoIndexFile, 12, "JXPR0104.DAT"},
      {"the owner file not open", "4.01", nullptr, 8, 10, 30, lookupNoOwnerFile, 12, "JXPR0110.DAT"},
  };
  // The company is written and opened once for all cases, and the loop exchanges only the
  // definition files. That works because each lookup reads its definitions anew.
  prepare(3, "");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed first so that a file from the case before cannot satisfy one that
    // expects none. Removing a file that does not exist is not an error.
    std::filesystem::remove(systemFolder() + "JXLOOKUP.DAT");
    std::filesystem::remove(userFolder() + "JXPR01LU.DAT");
    // At most one of the three texts applies. The case for file 9, for example, gets only the
    // definition of a data file that is not open, while the cases without message 12 end up with
    // an empty body and use the standard block.
    const std::string body = std::string(c.message == 12 && c.file == 1 ? noIndex : "") +
                             (c.file == 9 ? unopened : "") + (c.file == 8 ? noOwner : "");
    if (c.shared != nullptr) {
      describe(c.message == 12 ? "lookups system/JXLOOKUP.DAT\n" + body
                               : lookuptest::lookupsBlock("system/JXLOOKUP.DAT", c.shared));
    }
    if (c.user != nullptr) describe(lookuptest::lookupsBlock("user/JXPR01LU.DAT", c.user));
    // Errors and the remembered repeat text carry over between cases, so both are cleared to let
    // each case count its own single message.
    clearShownErrors();
    clearErrorRepeatText();
    char result[16] = "keep";
    // Called without a user, because each of these lookups should end before there is a dialog to
    // answer. The buffer starts as "keep" to show that a failed lookup does not touch the caller's
    // text.
    EXPECT_EQ(runLookup("JXPR", "01", c.file, c.key, c.link, result, sizeof result, TRUE, nullptr), c.status);
    EXPECT_STREQ(result, "keep");
    const std::vector<ShownError> shown = recentShownErrors();
    if (c.message == 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      // The size is asserted, not just expected, because the checks below read the first element.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].message, c.message);
      EXPECT_EQ(shown[0].routine, WLookup::routine);
      EXPECT_EQ(shown[0].text, c.text);
    }
  }
}

TEST_F(LookupDialog, TheDataFilesReadStateIsTheSameAfterALookup) {
  prepare(12, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"), 1);
  std::int32_t record = 4;
  // Reads record 4 into the shared file table entry. The lookup browses the same file through the
  // same entry, so it has to put back both the buffer and the current record.
  ASSERT_EQ(recordOp(2, record, slotOf(1), 'G'), FS_OK);
  const FileTableEntry& entry = fileTable[slotOf(1)];
  const std::string before(reinterpret_cast<const char*>(entry.recordBuffer()), entry.recordLength);
  char result[16] = "";
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          // Page Down makes the lookup read the remaining records
                                          // too, so the entry has certainly been used for other
                                          // rows before Cancel.
                                          pressKey(VK_NEXT);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.recordBuffer()), entry.recordLength), before);
  EXPECT_EQ(entry.currentRecord, 4);
  // A rename of the record read judges its keys by what was read, not by the rows browsed.
  ASSERT_EQ(putField(2, 17, "Renamed", slotOf(1)), FS_OK);
  record = 4;
  EXPECT_EQ(recordOp(2, record, slotOf(1), 'P'), FS_OK);
  // Repeats the rename in the in-memory copy, where record 4 is index 3, so the expected name
  // order is computed with the new name.
  company.staff[3].name = "Renamed";
  // This object reads pages without a window being created. LoadDefinition has to succeed first,
  // as it supplies the layout and keys that LoadPage works from.
  WLookup byName("JXPR", "01", 1, 3, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(byName.LoadDefinition());
  const std::vector<std::int32_t> nameOrder = lookuptest::byName(company.staff);
  std::vector<std::int32_t> shown;
  // Twelve records take two pages: ten rows, then two. Counting with pageCount keeps the short
  // second page from adding rows that are not there. A missing or doubled index entry would show
  // up in the collected list.
  for (short mode : {WLookup::firstPage, WLookup::nextPage}) {
    byName.LoadPage(mode, "");
    for (int i = 0; i < byName.pageCount(); ++i) shown.push_back(byName.pageRecord(i));
  }
  EXPECT_EQ(shown, nameOrder);
  // The number did not change, so its order must be the same as before the rename.
  WLookup byNumberAgain("JXPR", "01", 1, 2, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(byNumberAgain.LoadDefinition());
  shown.clear();
  for (short mode : {WLookup::firstPage, WLookup::nextPage}) {
    byNumberAgain.LoadPage(mode, "");
    for (int i = 0; i < byNumberAgain.pageCount(); ++i) shown.push_back(byNumberAgain.pageRecord(i));
  }
  EXPECT_EQ(shown, byNumber);
}

TEST_F(LookupDialog, TheKeyButtonCyclesOverTheKeysWithIndexFiles) {
  // Four keys, of which the rate has no index file and cannot be sorted by. The last one uses the
  // same field and index as the first but is still a key of its own.
  prepare(5,
          "lookups system/JXLOOKUP.DAT version \"4.01\"\n"
          "  definition \"JXPR\" 1 K\n"
          "    key 16 T R 6 6 \"Number\" index 2\n"
          "    key 45 D R 8 8 \"Rate\"\n"
          "    key 17 T L 20 20 \"Name\" index 3\n"
          "    key 16 T R 6 6 \"Again\" index 2\n");
  char result[16] = "";
  std::vector<std::string> labels;
  std::vector<std::string> searches;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          for (int press = 0; press < 3; ++press) {
                                            modaltest::clickItem(d, WLookup::keyButtonId);
                                            labels.push_back(modaltest::itemText(d, kLabel));
                                            searches.push_back(modaltest::itemText(d, kSearch));
                                          }
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  const std::string firstName = employee(lookuptest::byName(company.staff)[0]).name;
  const std::string firstNumber = trimmed(employee(byNumber[0]).number);
  // From the number, three presses give the name, passing over the rate, then the second number
  // key, and then go round to the start.
  EXPECT_EQ(labels, (std::vector<std::string>{"Name", "Again", "Number"}));
  ASSERT_EQ(searches.size(), 3u);
  EXPECT_EQ(searches[0], firstName);
  EXPECT_EQ(trimmed(searches[1]), firstNumber);
  EXPECT_EQ(trimmed(searches[2]), firstNumber);
}

TEST_F(LookupDialog, CellsAreFormattedByTheirTypeLetterInTheirColumnsWidth) {
  company.staff = lookuptest::employees(1);
  // Each row starts with its record number, followed by pairs of field number and value. The first
  // row has ordinary values, the second zeros and blanks, so every type is shown both ways.
  company.typedRows = {"1 60 1.5 61 12.3456 62 -42 63 2026-12-31 64 1234567 65 01 66 \"Hello\" 67 FF",
                       "2 60 0 61 -0.5 62 0 63 none 64 7 65 00 66 \"\" 67 00"};
  // The company is set up by hand and not through prepare, because the typed rows have to be in
  // place before the files are written.
  writeCompany(company);
  describe(
      "lookups system/JXLOOKUP.DAT\n"
      "  definition \"JXPR\" 6 R\n    key 0 L R 6 4 \"No\"\n"
      "    display 60 D R 12 8 \"Double\" decimals 9\n"
      "    display 61 F R 10 4 \"Fixed\"\n"
      "    display 62 I R 5 2 \"Int\"\n"
      "    display 63 J L 8 4 \"Date\"\n"
      "    display 63 J L 5 4 \"Day\"\n"
      "    display 64 L R 6 4 \"Long\"\n"
      "    display 65 P L 3 1 \"P\"\n"
      "    display 66 T L 10 10 \"Text\"\n"
      "    display 67 Y R 3 1 \"Byte\"\n");
  openCompany();
  // The date order is a global option. It changes 2026-12-31 to "31.12.26", and it is set to 1
  // again right after the run, ahead of the first assertion, so that a failure cannot carry it
  // into other tests.
  dateOrderOption = 2;  // the user's dates day first
  struct CellCase {
    int column;
    const char* first;
    const char* second;
  };
  // Columns 4 and 5 show the same date at widths 8 and 5, which is how the year gets lost. The
  // long 1234567 has seven digits for a width of six and so becomes a star, while 7 fits and is
  // padded.
  const CellCase cases[] = {
      {0, "1", "2"},
      {1, "   1.5000000", "   0.0000000"},  // decimals clamped to 7
      {2, "   12.3456", "   -0.5000"},
      {3, "  -42", "    0"},
      {4, "31.12.26", "00/00/00"},
      {5, "31.12", "00/00"},    // cut to a width below 8
      {6, "     *", "     7"},  // too wide: one '*' at the right edge
      {7, "*", ""},
      {8, "Hello", ""},
      {9, " 255", "   0"},
  };
  char result[16] = "";
  std::vector<std::string> first, second;
  run(6, 0, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          for (const CellCase& c : cases) {
                                            first.push_back(cellText(d, 0, c.column));
                                            second.push_back(cellText(d, 1, c.column));
                                          }
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  dateOrderOption = 1;
  ASSERT_EQ(first.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("column " + std::to_string(cases[i].column));
    EXPECT_EQ(first[i], cases[i].first);
    EXPECT_EQ(second[i], cases[i].second);
  }
}

TEST_F(LookupDialog, ThePagingAndKeyButtonsMoveThePageAndTheKey) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  struct ButtonCase {
    int id;
    int firstRecordIndex;  // in number order
    int selected;
  };
  // The clicks run one after another in the same dialog, so each row starts from the one before.
  // Of 25 records the last page shows 15-24, the previous one 5-14, the next one 15-24 again.
  // Going to the end or back selects the bottom row; going forward or to the top selects row 0.
  const ButtonCase cases[] = {
      {WLookup::lastPageId, 15, 9},
      {WLookup::previousPageId, 5, 9},
      {WLookup::nextPageId, 15, 0},
      {WLookup::firstPageId, 0, 0},
  };
  char result[16] = "";
  std::vector<std::string> firstRows;
  std::vector<int> selected;
  std::vector<bool> listFocused;
  std::string keyLabel, keyFirstRow, backLabel;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          for (const ButtonCase& c : cases) {
                                            modaltest::clickItem(d, c.id);
                                            firstRows.push_back(cellText(d, 0, 0));
                                            selected.push_back(selectedRow(d));
                                            // Each button has to give the focus back to the list,
                                            // or the arrow keys would no longer move the
                                            // selection.
                                            listFocused.push_back(modaltest::itemFocused(d, kList));
                                          }
                                          // The standard definition has two keys with an index, so
                                          // the first press goes to the name and the second
                                          // returns to the number.
                                          modaltest::clickItem(d, WLookup::keyButtonId);
                                          keyLabel = modaltest::itemText(d, kLabel);
                                          keyFirstRow = cellText(d, 0, 1);
                                          modaltest::clickItem(d, WLookup::keyButtonId);
                                          backLabel = modaltest::itemText(d, kLabel);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  ASSERT_EQ(firstRows.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("button " + std::to_string(cases[i].id));
    EXPECT_EQ(firstRows[i], employee(byNumber[static_cast<std::size_t>(cases[i].firstRecordIndex)]).number);
    EXPECT_EQ(selected[i], cases[i].selected);
    EXPECT_TRUE(listFocused[i]);
  }
  EXPECT_EQ(keyLabel, "Name");
  EXPECT_EQ(keyFirstRow, employee(lookuptest::byName(company.staff)[0]).name);
  EXPECT_EQ(backLabel, "Number");
}

TEST_F(LookupDialog, ItsHeightIsFixedAndItsWidthAtLeast400) {
  prepare(5, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  MINMAXINFO limits{};
  RECT window{};
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          GetWindowRect(d, &window);
                                          // Asks the dialog for its limits directly. Equal
                                          // smallest and largest heights, both the current one,
                                          // mean that only the width can be dragged.
                                          SendMessage(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  EXPECT_EQ(limits.ptMinTrackSize.y, window.bottom - window.top);
  EXPECT_EQ(limits.ptMaxTrackSize.y, window.bottom - window.top);
  EXPECT_EQ(limits.ptMinTrackSize.x, 400);
  EXPECT_GE(window.right - window.left, 400);
}

TEST_F(LookupDialog, OkIsDisabledWhenTheSessionDialogsFocusedFieldCannotBeEdited) {
  prepare(5, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  bool enabledAlone = false;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          // No session dialog is set for this first run, which is
                                          // the comparison for the second: the same lookup,
                                          // differing only in sessionWindow.
                                          enabledAlone = modaltest::itemEnabled(d, IDOK);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  EXPECT_TRUE(enabledAlone) << "no session dialog: nothing to protect";

  // A session dialog with no toolbar has no focused field that may be edited.
  jexDialog session(420, nullptr);
  ASSERT_TRUE(session.Create(420));
  sessionWindow = &session;
  bool enabledWithSession = true;
  const std::int16_t status = run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                                                      enabledWithSession =
                                                                          modaltest::itemEnabled(d, IDOK);
                                                                      modaltest::clickItem(d, IDCANCEL);
                                                                    }}});
  // The pointer refers to a local object and is cleared before its window is destroyed, so nothing
  // can reach the dialog through it afterwards.
  sessionWindow = nullptr;
  session.DestroyWindow();
  EXPECT_FALSE(enabledWithSession);
  EXPECT_EQ(status, lookupCancelled);
}

TEST_F(LookupDialog, WhileADividerIsDraggedTheListIsTenPixelsLower) {
  prepare(5, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  int heightBefore = 0, heightDragging = 0, widthBefore = 0, widthDragging = 0, columnAfter = 0;
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          HWND list = listOf(d);
                                          RECT r{};
                                          GetWindowRect(list, &r);
                                          heightBefore = r.bottom - r.top;
                                          widthBefore = r.right - r.left;
                                          HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
                                          RECT title{};
                                          SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&title));
                                          // One pixel inside the right edge of the first title is
                                          // within the zone where the header starts a resize and
                                          // not a sort.
                                          POINT divider{title.right - 1, (title.top + title.bottom) / 2};
                                          ClientToScreen(list, &divider);
                                          platform::testinput::pressButton(divider);
                                          // The button stays down while the list is measured,
                                          // because the lower height applies only during the drag.
                                          // Releasing at the same point ends it with the column 30
                                          // pixels wider.
                                          platform::testinput::moveMouse(POINT{divider.x + 30, divider.y});
                                          platform::testinput::waitUntilIdle();
                                          GetWindowRect(list, &r);
                                          heightDragging = r.bottom - r.top;
                                          widthDragging = r.right - r.left;
                                          platform::testinput::releaseButton(POINT{divider.x + 30, divider.y});
                                          platform::testinput::waitUntilIdle();
                                          columnAfter = columnWidth(d, 0) - (title.right - title.left);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  // Only the height changes during the drag, by ten pixels; a list that had also become narrower
  // would fail the next check.
  EXPECT_EQ(heightDragging, heightBefore - 10);
  EXPECT_EQ(widthDragging, widthBefore);
  EXPECT_EQ(columnAfter, 30);
}

// The tips of the lookup's own controls; others are the dialog base's.
class TipProbe : public WLookup {
 public:
  // Built without a parent and never shown, since the tip texts need no window.
  TipProbe() : WLookup(nullptr) {}
  std::string tip(UINT id) {
    // The buffer starts empty, so a control for which the lookup supplies no text, such as OK in
    // the table below, gives an empty string.
    char text[toolTipTextSize] = "";
    getToolTipText(id, text);
    return text;
  }
};

TEST(LookupTips, EachControlHasItsTip) {
  struct TipCase {
    UINT id;
    const char* text;
  };
  const TipCase cases[] = {
      {WLookup::lastPageId, "Jump to end of list"},
      {WLookup::nextPageId, "Jump to next page of list"},
      {WLookup::previousPageId, "Jump to previous page of list"},
      {WLookup::firstPageId, "Jump to the top of the list"},
      {WLookup::searchFieldId, "Input your search criteria here"},
      {WLookup::listId, "These are the results of your lookup"},
      {lookupPictureId, "Lists the values available for use"},
      {IDOK, ""},
  };
  TipProbe probe;
  for (const TipCase& c : cases) EXPECT_EQ(probe.tip(c.id), c.text) << c.id;
}

TEST_F(LookupDialog, LooksAsItsReferencePicture) {
  prepare(25, lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  char result[16] = "";
  ::testing::AssertionResult matched = ::testing::AssertionFailure();
  bool barsShown = true;
  run(1, 2, 0, result, sizeof result,
      {{modaltest::captioned("Lookup"), [&](HWND d) {
          // Moves the selection to the second row, so the picture shows a selected row other than
          // the one the dialog opens with.
          pressKey(VK_DOWN);
          barsShown = (GetWindowLongPtr(listOf(d), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0;
          // The reference is found from the path of this source file, so the test does not depend
          // on the working directory. The comparison happens while the dialog is still open.
          matched = testsupport::matchesReferencePng(
              d, std::filesystem::path(__FILE__).parent_path() / "reference" / "lookup.png");
          modaltest::clickItem(d, IDCANCEL);
        }}});
  // The result starts as a failure, and barsShown starts as true, so a step that did not run
  // cannot pass as a match.
  EXPECT_TRUE(matched);
  EXPECT_FALSE(barsShown);
}

}  // namespace

TEST_F(LookupDialog, CopyRowKeysShowsTheRowsKeysCutToTheirWidthsAndHandsBackTheCurrentKey) {
  // The name column is seven characters wide over a field of twenty, so the text of a row's keys
  // must be cut to the column and not to the field.
  prepare(5,
          "lookups system/JXLOOKUP.DAT version \"4.01\"\n"
          "  definition \"JXPR\" 1 K\n"
          "    key 16 T R 6 6 \"Number\" index 2\n"
          "    key 17 T L 7 20 \"Name\" index 3\n");
  char result[16] = "";
  std::string search;
  char whole[16] = "";
  char cut[3] = "";
  char untouched[4] = "xyz";
  run(1, 2, 0, result, sizeof result, {{modaltest::captioned("Lookup"), [&](HWND d) {
                                          // The handle is turned back into the dialog's own object
                                          // so that its method can be called directly on the open
                                          // lookup.
                                          auto* lookup = dynamic_cast<WLookup*>(CWnd::FromHandlePermanent(d));
                                          ASSERT_NE(lookup, nullptr);
                                          lookup->CopyRowKeys(1, whole, sizeof whole);
                                          // Read before the next call, as CopyRowKeys writes the
                                          // search field as well as the buffer it is given.
                                          search = modaltest::itemText(d, kSearch);
                                          lookup->CopyRowKeys(1, cut, sizeof cut);
                                          // Rows count from 0 and a page has ten, so row 10 is
                                          // outside the page and the caller's buffer must stay as
                                          // it was.
                                          lookup->CopyRowKeys(10, untouched, sizeof untouched);
                                          modaltest::clickItem(d, IDCANCEL);
                                        }}});
  const lookuptest::Employee& second = employee(byNumber[1]);
  std::string shown = second.number;
  // The expected text is the six-character number, blanks included, followed directly by at most
  // seven characters of the name, with nothing between them.
  shown.append(second.name, 0, 7);
  EXPECT_EQ(search, shown);
  EXPECT_EQ(std::string(whole), second.number);
  // A buffer of three holds two characters and the terminator. The number is not trimmed here,
  // unlike the result of a finished lookup, so these two are its first characters even if they are
  // blanks.
  EXPECT_EQ(std::string(cut), second.number.substr(0, 2));
  EXPECT_STREQ(untouched, "xyz");
}
