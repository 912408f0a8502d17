// Loading print layouts written by suitegen: the page globals, pictures, entries and value slots, the
// company and default files, binding and setting variables, the section cursor and geometry, and every
// refusal with its message.
#include "brimla/report/printlayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brimla/data/decimalplaces.h"
#include "brimla/data/filestatus.h"
#include "brimla/data/session.h"
#include "brimla/report/reportlines.h"
#include "tests/brimla/data/suitefixture.h"
#include "tests/brimla/report/layoutfixture.h"

namespace {

using reporttest::LayoutTest;
using suitetest::openEntries;

// Layout 2 of program 6: two sections; variable 3 twice in section 1 and once in section 2; variables 255
// and 300 in section 1. Layout 1 of another program shares the file.
const std::string kTwoSections =
    "  layout 5 1 type N page 60 width 40\n"
    "    section 1 type N lines 1 width 40\n"
    "      field 1 1 V 3 8 D decimals 2\n"
    "  layout 6 2 type N page 66 width 80 foot 6\n"
    "    picture \"LOGO\" 250 500 pages F\n"
    "    section 1 type N lines 2 width 80\n"
    "      text 1 1 \"Employee\"\n"
    "      field 1 12 V 3 8 D decimals 2\n"
    "      fill 2 1 80 \"-\"\n"
    "      field 2 30 V 3 10 D decimals 2\n"
    "      field 2 50 V 255 6 D\n"
    "      field 2 60 V 300 6 D\n"
    "    section 2 type N lines 1 width 80\n"
    "      field 1 1 V 3 8 D\n";

class PrintLayoutTest : public LayoutTest {};

TEST_F(PrintLayoutTest, LoadsTheChosenLayoutsPageEntriesAndPictures) {
  companyLayouts(kTwoSections);
  load(2);
  EXPECT_EQ(reportPageLength, 66);
  EXPECT_EQ(reportLineWidth, 80);
  EXPECT_EQ(reportFootLines, 6);
  EXPECT_EQ(layoutFileSlot, -1);
  EXPECT_EQ(openEntries(), 0);

  struct Expected {
    int section, kind, line, column;
  };
  // The layout's header and its picture carry section 0. Each section then opens with an entry of
  // kind 0, followed by its texts, fills and fields in file order. The indexes used below, and in
  // other tests that load this layout, count along this list: 4 and 6 are the fields of variable 3
  // in section 1, and 10 is its field in section 2.
  const std::vector<Expected> expected = {{0, 0, 0, 0},  {0, 4, 0, 0}, {1, 0, 0, 0},  {1, 1, 1, 1},
                                          {1, 3, 1, 12}, {1, 2, 2, 1}, {1, 3, 2, 30}, {1, 3, 2, 50},
                                          {1, 3, 2, 60}, {2, 0, 0, 0}, {2, 3, 1, 1}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layoutEntries[i].section, expected[i].section);
    EXPECT_EQ(layoutEntries[i].kind, expected[i].kind);
    EXPECT_EQ(layoutEntries[i].line, expected[i].line);
    EXPECT_EQ(layoutEntries[i].startColumn, expected[i].column);
  }
  // Eleven entries are expected, so the terminator stands at index 11.
  EXPECT_TRUE(layoutEntries[expected.size()].isTerminator());
  // The text starts two bytes into the entry's data.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(layoutEntries[3].data) + 2), "Employee");
  // The fill's 80 and its character lie in neighbouring bytes of the entry.
  EXPECT_EQ(layoutEntries[5].byteAt(11), 80);
  EXPECT_EQ(layoutEntries[5].byteAt(12), '-');

  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictureTable[0])), "LOGO");
  // The picture's 250 is held high byte first: 0 in byte 8 and 250 in byte 9.
  EXPECT_EQ(pictureTable[0][8], 0);
  EXPECT_EQ(pictureTable[0][9], 250);
  EXPECT_EQ(pictureTable[0][13], 'F');
  // A name that starts with a zero byte marks the end of the pictures.
  EXPECT_EQ(pictureTable[1][0], 0);
}

// Layout 1 has ten pictures, P0 to P9, of which the table takes nine. In layout 2 a free record
// follows the picture, and in layout 3 a section header does, and either one ends the list.
TEST_F(PrintLayoutTest, PicturesStopAtNineAndAtTheFirstRecordOfAnotherKind) {
  std::string tenPictures = "  layout 6 1 type N page 66 width 80\n";
  for (int i = 0; i < 10; ++i) tenPictures += "    picture \"P" + std::to_string(i) + "\" 0 0\n";
  const std::string gap =
      "  layout 6 2 type N page 66 width 80\n    picture \"A\" 0 0\n    free\n"
      "    section 1 type N lines 1 width 80\n"
      "  layout 6 3 type N page 66 width 80\n    picture \"C\" 0 0\n    section 1 type N lines 1 width 80\n";
  companyLayouts(tenPictures + gap);

  load(1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictureTable[8])), "P8");
  load(2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictureTable[0])), "A");
  EXPECT_EQ(pictureTable[1][0], 0);
  load(3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictureTable[0])), "C");
  EXPECT_EQ(pictureTable[1][4], 0);  // the section header's bytes stay out
}

// A value slot belongs to a variable within one section. One binding therefore serves both fields
// of variable 3 in section 1, but not its field in section 2.
TEST_F(PrintLayoutTest, FieldsOfOneVariableShareTheirSectionsSlot) {
  companyLayouts(kTwoSections);
  load(2);
  double amount = 12.5;
  ASSERT_EQ(bindLayoutVariable(1, 3, &amount), 0);
  EXPECT_EQ(entryValueRef(layoutEntries[4]), &amount);
  EXPECT_EQ(entryValueRef(layoutEntries[6]), &amount);
  EXPECT_NE(entryValueRef(layoutEntries[10]), &amount);  // section 2 needs its own binding

  // 255 and 300 share one slot while neither is bound.
  ASSERT_EQ(setLayoutVariable(1, 300, 7.1234567), 0);
  // The value was set through variable 300 and is read back through 255, which shows the shared
  // slot.
  void* ref = nullptr;
  ASSERT_EQ(getVariableRef(1, 255, &ref), 0);
  double stored = 0;
  std::memcpy(&stored, ref, sizeof stored);
  // The stored value is rounded to six decimals: 7.1234567 becomes 7.123457.
  EXPECT_DOUBLE_EQ(stored, 7.123457);
  char width = 0;
  EXPECT_EQ(getVariableWidth(1, 3, &width), 0);
  // The width is that of the section's first field of the variable, 8, and not the 10 of its
  // second.
  EXPECT_EQ(width, 8);
}

// Each case gets a section of its own, so variable 1 can have a different type in each. D, F and J
// all store a double, while I, L and Y store two, four and one bytes.
TEST_F(PrintLayoutTest, SetLayoutVariableStoresInTheFirstFieldsType) {
  struct Case {
    char type;
    double value;
    std::vector<unsigned char> bytes;  // what lands in the bound data
  };
  const std::int16_t minusTwo = -2;
  const std::int16_t highest = 32767;
  const std::int32_t big = 70000;
  const double half = 2.5;
  auto asBytes = [](const auto& value) {
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
  };
  // Values beyond a type's range are held at its highest value: 40000 becomes 32767 as I, and 300
  // becomes 255 as Y.
  const Case cases[] = {{'D', 2.5, asBytes(half)},        {'F', 2.5, asBytes(half)},    {'J', 2.5, asBytes(half)},
                        {'I', -2.0, asBytes(minusTwo)},   {'L', 70000.0, asBytes(big)}, {'Y', 200.0, {200}},
                        {'I', 40000.0, asBytes(highest)}, {'Y', 300.0, {255}}};
  std::string lines;
  int section = 1;
  for (const Case& c : cases) {
    lines += "  section " + std::to_string(section++) + " type N lines 1 width 40\n";
    lines += std::string("    field 1 1 V 1 8 ") + c.type + "\n";
  }
  companyLayouts("  layout 6 1 type N page 66 width 40\n" + lines + "  section 9 type N lines 1 width 40\n" +
                 "    field 1 1 V 1 8 T\n");
  load(1);
  section = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    unsigned char bound[16];
    // The filler shows any write past the type's size. For I, two bytes change and the other
    // fourteen must still read 0xAA.
    std::memset(bound, 0xAA, sizeof bound);
    ASSERT_EQ(bindLayoutVariable(static_cast<char>(section), 1, bound), 0);
    // The increment stands in the second call, so binding and setting address the same section.
    ASSERT_EQ(setLayoutVariable(static_cast<char>(section++), 1, c.value), 0);
    EXPECT_EQ(std::vector<unsigned char>(bound, bound + c.bytes.size()), c.bytes);
    for (std::size_t i = c.bytes.size(); i < sizeof bound; ++i) EXPECT_EQ(bound[i], 0xAA) << "byte " << i;
  }
  char text[16] = "kept";
  ASSERT_EQ(bindLayoutVariable(9, 1, text), 0);
  // A text field refuses a number, and the bound text stays as it was.
  EXPECT_EQ(setLayoutVariable(9, 1, 1.0), FS_BAD_NUMBER);
  EXPECT_STREQ(text, "kept");
}

// The choice is made by file and not by layout. Once a company file exists, a layout it lacks is
// answered with 55, even though the default file has that layout.
TEST_F(PrintLayoutTest, TheDefaultFileServesOnlyWhenTheCompanyFileIsMissing) {
  defaultLayouts("  layout 6 3 type R page 50 width 20\n");
  load(3);
  EXPECT_EQ(reportPageLength, 50);

  companyLayouts("  layout 6 4 type N page 66 width 80\n");
  selectedLayout = 3;
  clearShownErrors();
  EXPECT_EQ(openLayout(), 55);
  EXPECT_EQ(suitetest::shownMessageTexts(), std::vector<std::string>{"55:"});
  EXPECT_EQ(layoutEntries, nullptr);
  EXPECT_EQ(openEntries(), 0);
}

// A message is the error number, a colon and then any detail, which is empty in these cases. Both
// damaged counts and too few value slots are answered as a short read.
TEST_F(PrintLayoutTest, RefusalsShowTheirMessageAndLeaveNothingLoaded) {
  struct Case {
    const char* name;
    std::string lines;
    int layout;
    std::int16_t answer;
    std::string message;
  };
  const std::string fields =
      "    section 1 type N lines 1 width 40\n      field 1 1 V 1 4 I\n      field 1 9 V 2 4 I\n";
  // The fields use variables 1 and 2, so a layout that declares one slot cannot hold them. The
  // layout has four records, its header, the section and two fields, so a count of 5 reaches past
  // the end of the file.
  const Case cases[] = {
      {"no layout chosen", "  layout 6 1 type N page 66 width 40\n", 0, 55, "55:"},
      {"layout missing", "  layout 6 1 type N page 66 width 40\n", 2, 55, "55:"},
      {"fewer slots than variables", "  layout 6 1 type N page 66 width 40 slots 1\n" + fields, 1, FS_SHORT_READ, "5:"},
      {"record count 0", "  layout 6 1 type N page 66 width 40 records 0\n" + fields, 1, FS_SHORT_READ, "5:"},
      {"records beyond the file", "  layout 6 1 type N page 66 width 40 records 5\n" + fields, 1, FS_SHORT_READ, "5:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    companyLayouts(c.lines);
    clearShownErrors();
    selectedLayout = static_cast<BYTE>(c.layout);
    EXPECT_EQ(openLayout(), c.answer);
    EXPECT_EQ(suitetest::shownMessageTexts(), std::vector<std::string>{c.message});
    // A refusal leaves no table, no open layout file and no other open entry behind. The next case
    // starts from that state.
    EXPECT_EQ(layoutEntries, nullptr);
    EXPECT_EQ(layoutFileSlot, -1);
    EXPECT_EQ(openEntries(), 0);
  }
}

// The default file is tried after the company's, so its path is the one in the message.
TEST_F(PrintLayoutTest, NoFileInEitherFolderShowsTheDefaultPath) {
  selectedLayout = 1;
  EXPECT_EQ(openLayout(), FS_NOT_FOUND);
  EXPECT_EQ(suitetest::shownMessageTexts(), std::vector<std::string>{"1:" + path("AFILES/JXEW00PL.DAT")});
}

// The free record takes no index: the header is 0, the section 1 and the two fields 2 and 3, with
// the terminator right behind them.
TEST_F(PrintLayoutTest, FreeRecordsInsideALayoutAreLeftOut) {
  companyLayouts(
      "  layout 6 1 type N page 66 width 40\n"
      "    section 1 type N lines 1 width 40\n"
      "      field 1 1 V 1 4 I\n"
      "      free\n"
      "      field 1 9 V 1 4 I\n");
  load(1);
  EXPECT_EQ(layoutEntries[2].kind, fieldKind);
  EXPECT_EQ(layoutEntries[3].kind, fieldKind);
  EXPECT_TRUE(layoutEntries[4].isTerminator());
  EXPECT_EQ(layoutEntries[2].valueSlot, layoutEntries[3].valueSlot);
}

// No slots are needed when no field names a variable, so a count of 0 is valid here. The
// terminator follows the two headers.
TEST_F(PrintLayoutTest, ASlotCountOfZeroLoadsALayoutWithoutVariables) {
  companyLayouts("  layout 6 1 type N page 66 width 40 slots 0\n    section 1 type N lines 1 width 40\n");
  load(1);
  EXPECT_TRUE(layoutEntries[2].isTerminator());
}

// A missing section is answered with 42 and a missing variable with 46.
TEST_F(PrintLayoutTest, LookUpsOfMissingSectionsAndVariables) {
  companyLayouts(kTwoSections);
  load(2);
  double value = 0;
  void* ref = &value;
  char width = 0;
  clearShownErrors();
  EXPECT_EQ(bindLayoutVariable(7, 3, &value), 42);
  EXPECT_EQ(bindLayoutVariable(2, 255, &value), 46);
  EXPECT_EQ(getVariableRef(1, 4, &ref), 46);
  // A failed look-up leaves the caller's pointer alone, but a failed width query sets the width to
  // 1.
  EXPECT_EQ(ref, &value);
  EXPECT_EQ(getVariableWidth(1, 4, &width), 46);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(setFieldDecimals(1, 'D', 3, 0, 4), 46);  // no dictionary field 3
  std::vector<std::int16_t> routines;
  for (const ShownError& shown : recentShownErrors()) routines.push_back(shown.routine);
  // The five failures above are all reported under routine 79. setLayoutVariable reports its own
  // under 71, which is why it is checked apart.
  EXPECT_EQ(routines, (std::vector<std::int16_t>{79, 79, 79, 79, 79}));
  EXPECT_EQ(setLayoutVariable(7, 3, 1.0), 42);
  EXPECT_EQ(recentShownErrors().back().routine, 71);
}

TEST_F(PrintLayoutTest, SetFieldDecimalsByClass) {
  companyLayouts(kTwoSections);
  load(2);
  // Five different values, so that a class reading the wrong member would show.
  decimalPlaces = DecimalPlaces{1, 2, 3, 4, 5};
  const struct {
    BYTE decimalsClass;
    BYTE decimals;
    // Class 0 takes the count passed in, here 6. Classes 1 to 5 take the matching member of
    // decimalPlaces and ignore the 0 passed with them.
    int expected;
  } cases[] = {{0, 6, 6}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.decimalsClass));
    ASSERT_EQ(setFieldDecimals(1, 'V', 3, c.decimalsClass, c.decimals), 0);
    EXPECT_EQ(layoutEntries[4].decimals(), c.expected);
    EXPECT_EQ(layoutEntries[6].decimals(), 2);  // only the first field
  }
}

// The first argument selects the move: 0 goes to the section's header, 1 steps to the next entry,
// and 2 looks at the next entry without moving. That is why the repeat entry is answered twice,
// first by the look and then by the step. At the end of the section both 1 and 2 answer 5.
TEST_F(PrintLayoutTest, WalkSectionMovesOverOneSection) {
  companyLayouts(
      "  layout 6 1 type R page 66 width 80\n"
      "    section 1 type R lines 2 width 20\n"
      "      columns 1 21 41\n"
      "      text 1 1 \"A\"\n"
      "    section 2 type N lines 1 width 80\n");
  load(1);
  LayoutEntry entry;
  // The layout has no section 3, which is answered with 52.
  EXPECT_EQ(walkSection(0, 3, &entry), 52);
  ASSERT_EQ(walkSection(0, 1, &entry), 0);
  EXPECT_EQ(entry.kind, layoutHeaderKind);
  ASSERT_EQ(walkSection(2, 1, &entry), 0);
  EXPECT_EQ(entry.kind, repeatKind);
  ASSERT_EQ(walkSection(1, 1, &entry), 0);
  EXPECT_EQ(entry.kind, repeatKind);
  ASSERT_EQ(walkSection(1, 1, &entry), 0);
  EXPECT_EQ(entry.kind, literalTextKind);
  EXPECT_EQ(walkSection(2, 1, &entry), 5);
  EXPECT_EQ(walkSection(1, 1, &entry), 5);
  EXPECT_EQ(walkSection(1, 1, &entry), 5);  // stays at section 2's header
  EXPECT_EQ(findSectionStart(2)->sectionLines(), 1);
}

// A repeat counts only if it fits the 80-column line. Section 1 is 20 wide, and its third copy
// runs from column 41 to 60, so all three count. Section 2 is 30 wide, and its third would run
// from 61 to 90, so two count.
TEST_F(PrintLayoutTest, SectionInfoWithRepeatCountsBoundedByTheLine) {
  // A raw repeat record for section 3: byte 8 claims 40 repeats, but only 27 start columns follow,
  // 1 to 27. The expected answer is 27.
  std::string manyColumns = "      record 6 1 3 0 5\n        u8 8 40\n";
  for (int i = 0; i < 27; ++i)
    manyColumns += "        u8 " + std::to_string(9 + i) + " " + std::to_string(1 + i) + "\n";
  companyLayouts(
      "  layout 6 1 type R page 66 width 80 foot 6\n"
      "    section 1 type R lines 3 width 20\n"
      "      columns 1 21 41\n"
      "    section 2 type R lines 1 width 30\n"
      "      columns 1 31 61\n"  // the third reaches column 90
      "    section 3 type R lines 1 width 1\n" +
      manyColumns +
      "    section 4 type R lines 6 width 80\n"
      "      labels across 5 down 10 width 2625 height 1000 top 500 left 190 row-gap 0 column-gap 125 "
      "spacing 0 points 10\n"
      "    section 5 type N lines 4 width 80\n"
      "      columns 1 21\n");
  load(1);
  lineOnPage = 17;
  const struct {
    std::int16_t section;
    std::int16_t lines;
    std::int16_t repeats;
  } cases[] = {{1, 3, 3}, {2, 1, 2}, {3, 1, 27}, {4, 6, 3}, {5, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    // Starting from -1 shows that each of the four results is really written.
    std::int16_t usable = -1, onPage = -1, lines = -1, repeats = -1;
    ASSERT_EQ(getSectionInfo(c.section, &usable, &onPage, &lines, &repeats), 0);
    // The 66 lines of the page less the 6 foot lines.
    EXPECT_EQ(usable, 60);
    EXPECT_EQ(onPage, 17);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(repeats, c.repeats);
  }
  std::int16_t usable = 0, onPage = 0, lines = 0, repeats = 0;
  clearShownErrors();
  EXPECT_EQ(getSectionInfo(9, &usable, &onPage, &lines, &repeats), 52);
  EXPECT_EQ(recentShownErrors().at(0).routine, 67);
}

// A page of 5 lines with a foot of 9 would give -4, which is raised to 0.
TEST_F(PrintLayoutTest, UsableLinesAreNeverNegative) {
  companyLayouts("  layout 6 1 type N page 5 width 40 foot 9\n    section 1 type N lines 1 width 40\n");
  load(1);
  std::int16_t usable = -1, onPage = 0, lines = 0, repeats = 0;
  ASSERT_EQ(getSectionInfo(1, &usable, &onPage, &lines, &repeats), 0);
  EXPECT_EQ(usable, 0);
}

// Stale values are planted first, so the checks after load show that loading clears them and does
// not merely find them clear.
TEST_F(PrintLayoutTest, LoadingAndClosingResetTheRunState) {
  companyLayouts(kTwoSections);
  reportLineTotal = 40;
  barcodeSlot = 3;
  std::strcpy(barcodeFileName, "old.tmp");
  memoPending = 1;
  pageHeaderHook = [] {};
  load(2);
  EXPECT_EQ(reportLineTotal, 0);
  EXPECT_EQ(barcodeSlot, -1);
  EXPECT_STREQ(barcodeFileName, "");
  EXPECT_EQ(memoPending, 0);
  EXPECT_EQ(pageHeaderHook, nullptr);

  // Loading has already cleared the hook, so it is planted again to show that closing clears it
  // too.
  pageHeaderHook = [] {};
  closeLayout();
  EXPECT_EQ(pageHeaderHook, nullptr);
  EXPECT_EQ(layoutEntries, nullptr);
  // With no layout loaded, a section look-up answers null.
  EXPECT_EQ(findSectionStart(1), nullptr);
  // Closing keeps the chosen layout number.
  EXPECT_EQ(selectedLayout, 2);
}

TEST_F(PrintLayoutTest, TheSessionStartsReportStateResetUnloadsTheLayout) {
  // The setter returns the hook it replaces, so the installed one is read by swapping in null and
  // is put back at once.
  const ReportStateReset installed = setReportStateReset(nullptr);
  setReportStateReset(installed);
  ASSERT_NE(installed, nullptr);
  companyLayouts(kTwoSections);
  load(2);
  lineOnPage = 9;
  reportLineTotal = 30;
  memoPending = 1;
  // Called directly, as a session start would, with a layout loaded and counters that are not
  // zero, so each reset can be seen.
  installed();
  EXPECT_EQ(layoutEntries, nullptr);
  EXPECT_EQ(lineOnPage, 0);
  EXPECT_EQ(reportLineTotal, 0);
  EXPECT_EQ(memoPending, 0);
  EXPECT_EQ(openEntries(), 0);
}

}  // namespace
