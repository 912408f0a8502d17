/*
 * Drives the report line writer from layouts given as text through to the bytes of the spool file
 * and its barcode side file. A test describes a layout, start loads it and creates both files,
 * values are bound or set, printSection adds lines, and finish closes the report and reads the
 * spool file back. The run's state lies in globals such as lineOnPage and reportLineTotal, so the
 * fixture resets them before a test and closes the report after it. Setting lineOnPage to 0 before
 * closing keeps the last page from being padded. MemoTest adds record and notes files for fields
 * that wrap over several lines.
 */
#include "brimla/report/reportlines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "brimla/data/datetext.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/report/memofield.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/printsection.h"
#include "brimla/report/reporthooks.h"
#include "brimla/report/spoolfiles.h"
#include "tests/brimla/report/layoutfixture.h"

namespace {

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expected files are found beside this source file through __FILE__, so the source tree must
// be reachable at the path it was compiled from.
std::string golden(const char* name) {
  return fileBytes(std::filesystem::path(__FILE__).parent_path() / "golden" / name);
}

// The lines of a spool file, each without its CR LF; a line without CR LF fails the test.
std::vector<std::string> spoolLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF: " << bytes.substr(start);
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // Skipping both characters keeps empty lines as entries: "ab", CR LF, CR LF gives "ab" and
    // then an empty string.
    start = end + 2;
  }
  return lines;
}

// Wraps a report run for the tests: start opens it, printWithRoom adds sections with page breaks,
// and finish closes it and answers what was written. start may be called again after a close,
// which the tests with several cases rely on.
class ReportLinesTest : public reporttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The terminal number becomes the two digits in the file names, so 3 gives EW06pr03.tmp and
    // EW06bc03.tmp.
    terminalNumber = 3;
    terminalConfig = TerminalConfig{};
    resetReportLines();
  }
  void TearDown() override {
    // After finish this is a second close, so closeReport has to bear being called with no report
    // open.
    closeReport();
    clearMemoSlots(memoSlots);
    LayoutTest::TearDown();
  }

  // Loads the layout and creates the spool files; the spool file's name is the module's.
  void start(int layout) {
    load(layout);
    // A failed ASSERT leaves start and not the test that called it, so the test runs on with its
    // failure recorded.
    ASSERT_EQ(createSpoolFiles(spoolName), 0);
    ASSERT_EQ(std::string(spoolName), path("AUSER/EW06pr03.tmp"));
  }
  // Closes the report and answers the spool file's bytes.
  std::string finish() {
    // Closing comes first because it writes the padding of the last page.
    closeReport();
    return fileBytes(spoolName);
  }
  std::string sideFile() const { return fileBytes(path("AUSER/EW06bc03.tmp")); }
  // Prints a section whole on a page, starting a new page when the section's lines do not fit this one.
  void printWithRoom(std::int16_t section) {
    std::int16_t usable = 0, onPage = 0, lines = 0, repeats = 0;
    ASSERT_EQ(getSectionInfo(section, &usable, &onPage, &lines, &repeats), 0);
    // A section is not split over pages: with 3 lines on a page of 4, a section of 2 would reach
    // 5, so the page is finished first.
    if (onPage + lines > usable) finishPage();
    printSection(section, 0, 'N');
  }

  char spoolName[spoolFileNameSize] = {};
};

TEST_F(ReportLinesTest, ATextLayoutWritesFixedWidthLinesAndPadsTheLastPage) {
  companyLayouts(
      "  layout 6 1 type N page 4 width 20\n"
      "    section 1 type N lines 2 width 20\n"
      "      text 1 1 \"Name:\"\n"
      "      field 1 7 V 1 10 T\n"
      "      text 2 1 \"|\"\n"
      "      text 2 20 \"|\"\n"
      "      fill 2 2 19 \"~\"\n"
      "    section 2 type N lines 1 width 20\n"
      "      field 1 1 V 1 5 I\n"
      "      text 1 10 \"ABCDEFGHIJKLMNOPQRSTUVWX\"\n");
  start(1);
  char first[] = "Ann Ruiz";
  char second[] = "Ben";
  ASSERT_EQ(bindLayoutVariable(1, 1, first), 0);
  printWithRoom(1);
  ASSERT_EQ(setLayoutVariable(2, 1, 42), 0);
  printWithRoom(2);
  ASSERT_EQ(bindLayoutVariable(1, 1, second), 0);
  printWithRoom(1);  // two lines do not fit the one left: a new page
  EXPECT_EQ(lineOnPage, 2);
  EXPECT_EQ(finish(), golden("text.txt"));
  EXPECT_EQ(reportLineTotal, 8);
  EXPECT_EQ(lineOnPage, 0);
}

TEST_F(ReportLinesTest, AColumnsLayoutWritesALineAfterItsLastRepetition) {
  companyLayouts(
      "  layout 6 1 type R page 3 width 30\n"
      "    section 1 type R lines 1 width 8\n"
      "      columns 1 11 21\n"
      "      field 1 1 V 1 8 T\n");
  start(1);
  // Six names over three columns make two lines. The third and the sixth call complete a line and
  // put repeatIndex back to 0, so closing finds no half-filled line and only pads the page of 3.
  const char* names[] = {"Ann", "Ben", "Cy", "Dee", "Eve", "Flo"};
  for (const char* name : names) {
    ASSERT_EQ(bindLayoutVariable(1, 1, const_cast<char*>(name)), 0);
    printSection(1, 1, 'N');
  }
  EXPECT_EQ(repeatIndex, 0);
  EXPECT_EQ(finish(), golden("columns.txt"));
}

TEST_F(ReportLinesTest, ALabelsLayoutPutsTheLabelsOfARowSideBySideAndPadsWithLabelLines) {
  companyLayouts(
      "  layout 6 1 type R page 4 width 10\n"
      "    section 1 type R lines 2 width 10\n"
      "      labels across 2 down 2 width 2000 height 1000 top 500 left 250 row-gap 0 column-gap 125 spacing 0 "
      "points 10\n"
      "      field 1 1 V 1 10 T\n"
      "      field 2 1 V 2 6 T\n");
  start(1);
  struct Label {
    const char* name;
    const char* town;
  };
  const Label rows[][2] = {{{"Ann", "Leeds"}, {"Ben", "York"}}, {{"Cy", "Hull"}, {"Dee", "Bath"}},
                           {{"Eve", "Ely"}, {nullptr, nullptr}}};
  for (const auto& row : rows) {
    for (int line = 1; line <= 2; ++line) {
      for (const Label& label : row) {
        const char* text = line == 1 ? label.name : label.town;
        if (text != nullptr) {
          ASSERT_EQ(bindLayoutVariable(1, static_cast<std::int16_t>(line), const_cast<char*>(text)), 0);
        }
        // A missing label is still printed, with the flag Y that leaves it blank. Skipping the
        // call would leave the row unfinished and shift what follows.
        printSection(1, static_cast<char>(line), text == nullptr ? 'Y' : 'N');
      }
    }
    // Two rows of two lines fill the page of 4. Eve's row starts the next page, whose other two
    // lines are padding.
    if (lineOnPage == reportPageLength) finishPage();  // two rows of labels down make a page
  }
  EXPECT_TRUE(labelGeometry.isLabels());
  EXPECT_EQ(labelGeometry.labelsAcross, 2);
  EXPECT_EQ(labelGeometry.labelWidth, 2000);
  EXPECT_EQ(labelGeometry.horizontalGap, 125);
  EXPECT_EQ(labelGeometry.fontPoints, 10);
  EXPECT_EQ(finish(), golden("labels.txt"));
}

TEST_F(ReportLinesTest, PagesArePaddedOnlyWhenTheyHaveLines) {
  companyLayouts(
      "  layout 6 1 type N page 4 width 6\n"
      "    section 1 type N lines 1 width 6\n"
      "      text 1 1 \"line\"\n");
  struct Case {
    int sections;
    bool pageFinished;  // the run finished the page after its last section
    std::int16_t answer;
    std::int32_t total;
  };
  // Closing answers 0 when the current page has lines and -1 when it has none, whether or not
  // padding was needed. Four sections fill the page of 4 and still answer 0, but answer -1 once
  // the page is finished. A fifth section opens a second page, which is padded to a total of 8.
  const Case cases[] = {{0, false, -1, 0}, {1, false, 0, 4}, {4, false, 0, 4}, {4, true, -1, 4},
                        {5, false, 0, 8}, {5, true, -1, 8}};
  for (const Case& c : cases) {
    start(1);
    for (int i = 0; i < c.sections; ++i) printWithRoom(1);
    if (c.pageFinished) finishPage();
    EXPECT_EQ(closeReport(), c.answer) << c.sections;
    EXPECT_EQ(reportLineTotal, c.total) << c.sections;
    const std::string bytes = fileBytes(spoolName);
    // A line is 6 characters wide and ends in CR LF, which makes 8 bytes.
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(c.total) * 8) << c.sections;
    const std::vector<std::string> lines = spoolLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Blank lines come only from the padding at the end, so the first lines, as many as there
      // are sections, hold text and the others are spaces.
      EXPECT_EQ(lines[i], static_cast<int>(i) < c.sections ? "line  " : "      ") << c.sections << " line " << i;
    }
  }
}

TEST_F(ReportLinesTest, FlagsAndEmptySectionsPrintAsTheirLinesSay) {
  companyLayouts(
      "  layout 6 1 type N page 20 width 8\n"
      "    section 1 type N lines 2 width 8\n"
      "      text 1 1 \"ab\"\n"
      "      field 2 3 V 1 4 I\n"
      "      fill 2 8 7 \"*\"\n"
      "    section 2 type N lines 3 width 8\n"
      "    section 3 type N lines 0 width 8\n");
  struct Case {
    std::int16_t section;
    std::int16_t flag;
    std::vector<std::string> lines;
  };
  // N prints the values, X fills the field's columns 3 to 6 with X and keeps the texts, Y prints
  // the section's lines blank, and A prints a single blank line for the whole section. The 7
  // stands in column 5, with the field's last column blank. The fill from column 8 to 7 ends
  // before it starts and draws nothing. An unknown section writes nothing and still answers 0.
  const Case cases[] = {
      {1, 'N', {"ab      ", "    7   "}},
      {1, 'X', {"ab      ", "  XXXX  "}},
      {1, 'Y', {"        ", "        "}},
      {1, 'A', {"        "}},
      {2, 'N', {"        ", "        ", "        "}},
      {3, 'N', {}},
      {9, 'N', {}},  // no such section
  };
  for (const Case& c : cases) {
    start(1);
    ASSERT_EQ(setLayoutVariable(1, 1, 7), 0);
    EXPECT_EQ(printSection(c.section, 0, c.flag), 0);
    EXPECT_EQ(reportLineTotal, static_cast<std::int32_t>(c.lines.size())) << c.section << " " << char(c.flag);
    lineOnPage = 0;  // no padding: only the section's lines
    EXPECT_EQ(spoolLines(finish()), c.lines) << c.section << " " << char(c.flag);
  }
}

TEST_F(ReportLinesTest, TheTerminalsLineCharactersReplaceBarAndTildeWhenPrintable) {
  companyLayouts(
      "  layout 6 1 type N page 1 width 5\n"
      "    section 1 type N lines 1 width 5\n"
      "      text 1 1 \"|~\\xE9|~\"\n");
  struct Case {
    unsigned char bar;
    unsigned char dash;
    const char* line;
  };
  // Nothing after the first character outside 1 to 127 is replaced.
  const Case cases[] = {{0, 0, "|-\xE9|~"}, {'!', '=', "!=\xE9|~"}, {7, 127, "|-\xE9|~"}, {' ', '~', " ~\xE9|~"}};
  for (const Case& c : cases) {
    // The characters taken over on an earlier pass would otherwise stay in force for a pass whose
    // own ones are refused.
    resetReportLines();
    terminalConfig.bytes[TerminalConfig::lineCharacterOffset] = c.bar;
    terminalConfig.bytes[TerminalConfig::lineCharacterOffset + 1] = c.dash;
    start(1);
    printSection(1, 0, 'N');
    EXPECT_EQ(spoolLines(finish()), std::vector<std::string>{c.line}) << int(c.bar) << " " << int(c.dash);
  }
}

// Fields and texts that reach past the line's end are cut at it; a date shorter than its field leaves blanks.
TEST_F(ReportLinesTest, EntriesAreCutAtTheLineEndAndNeverCopyATerminator) {
  companyLayouts(
      "  layout 6 1 type N page 1 width 20\n"
      "    section 1 type N lines 1 width 20\n"
      "      field 1 15 V 1 10 T\n"
      "    section 2 type N lines 1 width 20\n"
      "      field 1 21 V 1 4 T\n"
      "      fill 1 18 30 \"=\"\n"
      "    section 3 type N lines 1 width 20\n"
      "      field 1 2 V 1 14 J date 0\n"
      "      text 1 16 \"end\"\n");
  char text[] = "abcdefghij";
  struct Case {
    std::int16_t section;
    const char* line;
  };
  // The line is 20 wide. A field of 10 at column 15 keeps 6 characters, columns 15 to 20. In
  // section 2 the field starts at column 21 and prints nothing, and the fill to column 30 stops at
  // 20. The third text is left open because its date is worked out below.
  const Case cases[] = {
      {1, "              abcdef"},
      {2, "                 ==="},
      {3, ""},
  };
  char date[32];
  // One blank stands for column 1 and the date is padded to its 14 columns, so the text follows at
  // column 16. With "end" and two blanks this makes the 20 of the line.
  std::snprintf(date, sizeof date, " %-14s", dayToDateText(45657, 1));  // 2025-12-31
  const std::string dateLine = std::string(date) + "end  ";
  for (const Case& c : cases) {
    start(1);
    bindLayoutVariable(1, 1, text);
    bindLayoutVariable(2, 1, text);
    setLayoutVariable(3, 1, 45657);
    printSection(c.section, 0, 'N');
    EXPECT_EQ(spoolLines(finish()), std::vector<std::string>{c.section == 3 ? dateLine : c.line}) << c.section;
  }
}

TEST_F(ReportLinesTest, TheWidestLinesStayInsideTheLineBuffer) {
  companyLayouts(
      "  layout 6 1 type N page 1 width 250\n"
      "    section 1 type N lines 1 width 250\n"
      "      field 1 240 V 1 50 T\n"
      "  layout 6 2 type R page 1 width 60\n"
      "    section 1 type R lines 1 width 60\n"
      "      labels across 5 down 1 width 100 height 100 top 0 left 0 row-gap 0 column-gap 0 spacing 0 points 8\n"
      "      field 1 55 V 1 30 T\n");
  char text[] = "0123456789012345678901234567890123456789012345678901234567890123456789";
  start(1);
  bindLayoutVariable(1, 1, text);
  printSection(1, 0, 'N');
  std::vector<std::string> lines = spoolLines(finish());
  ASSERT_EQ(lines.size(), 1u);
  // The field starts at column 240, so 239 blanks and 6 characters reach column 245.
  EXPECT_EQ(lines[0], std::string(239, ' ') + "012345");  // a line of 250 is cut at the 245 a line holds

  start(2);
  bindLayoutVariable(1, 1, text);
  // The layout asks for five labels across, but the fourth call already completes the line: 4
  // times 60 is 240, and a fifth label would need 300 of the 245 columns.
  for (int label = 0; label < 4; ++label) printSection(1, 1, 'N');
  lines = spoolLines(finish());
  ASSERT_EQ(lines.size(), 1u);  // four labels of 60 fill the line; a fifth would not fit
  std::string expected;
  // In a label of 60 columns the field starts at 55, which leaves room for 6 of its 30 characters.
  // The cut is at the label's end, so the text does not run into the next label.
  for (int label = 0; label < 4; ++label) expected += std::string(54, ' ') + "012345";
  EXPECT_EQ(lines[0], expected);
}

TEST_F(ReportLinesTest, BarcodeFieldsAppendTheirRecordsToTheSideFile) {
  companyLayouts(
      "  layout 6 1 type R page 10 width 20\n"
      "    section 1 type R lines 2 width 10\n"
      "      columns 1 11\n"
      "      field 2 1 V 1 6 T barcode 3 right 4 down 2 parameter 7 bar-height 8 flags 0xB5\n"
      "    section 2 type N lines 1 width 20\n"
      "      text 1 1 \"before\"\n");
  start(1);
  char code[] = "A1";
  char blank[] = "   ";
  // These two lines take indexes 0 and 1, so the barcode's section prints its second line at index
  // 2.
  printSection(2, 0, 'N');
  printSection(2, 0, 'N');
  bindLayoutVariable(1, 1, code);
  printSection(1, 2, 'N');  // repetition 1 on line 2 of a section starting at line index 1
  bindLayoutVariable(1, 1, blank);
  printSection(1, 2, 'N');  // a blank text makes no barcode
  bindLayoutVariable(1, 1, code);
  // The blank repetition still completed the line at index 2, so this one lands at index 3. Less
  // one for the section's second line, the record holds 2.
  printSection(1, 2, 'N');
  closeReport();

  // The oracle: the stored bytes as the side file's format has them.
  auto record = [](std::int32_t line, const char* text, unsigned char repetition) {
    std::string bytes(272, '\0');
    std::memcpy(bytes.data(), &line, 4);
    std::memcpy(bytes.data() + 4, text, std::strlen(text));
    // The first five bytes are the layout's type, right, down, parameter and bar height. The flags
    // 0xB5 are spread over the next six, and the repetition comes last.
    const unsigned char tail[] = {3, 4, 2, 7, 8, 1, 0, 0, 1, 3, 2, repetition};
    std::memcpy(bytes.data() + 260, tail, sizeof tail);
    return bytes;
  };
  // The text is padded to the field's 6 characters. Both records have repetition 1, and the blank
  // text between them leaves no record.
  EXPECT_EQ(sideFile(), record(1, "A1    ", 1) + record(2, "A1    ", 1));
}

TEST_F(ReportLinesTest, TheSideFilesNameChangesOnlyInTheFileName) {
  struct Case {
    const char* spool;
    const char* side;
  };
  // The pr followed by the terminal number becomes bc, and only in the last part of the path, even
  // if a folder is called pr03.tmp too. A file name with another number, or with no such part, has
  // no side file and gives an empty string.
  const Case cases[] = {
      {"/u/EW06pr03.tmp", "/u/EW06bc03.tmp"},
      {"/u/pr03.tmp/EW06pr03.tmp", "/u/pr03.tmp/EW06bc03.tmp"},
      {"EW06pr03.tmp", "EW06bc03.tmp"},
      {"/u/pr03.tmp/EW06pr04.tmp", ""},
      {"/u/EW06.tmp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(barcodeFilePath(c.spool), c.side) << c.spool;

  const std::string folder = path("pr03.tmp/");
  std::filesystem::create_directories(folder);
  for (const char* name : {"EW06pr03.tmp", "EW06bc03.tmp"}) std::ofstream(folder + name) << "x";
  // The folder's own name holds the pattern as well, so a replacement made in the wrong place
  // would miss the side file or touch another path.
  deleteSpoolFiles((folder + "EW06pr03.tmp").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder + "EW06pr03.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder + "EW06bc03.tmp"));
}

TEST_F(ReportLinesTest, SpoolFilesStayUntilDeletedAndAFileInUseStays) {
  companyLayouts(
      "  layout 6 1 type N page 1 width 4\n"
      "    section 1 type N lines 1 width 4\n");
  start(1);
  closeReport();
  EXPECT_TRUE(std::filesystem::exists(spoolName));
  EXPECT_TRUE(std::filesystem::exists(barcodeFileName));
  std::int16_t held = -1;
  // Opening the side file through the file table marks it as in use, and deleteSpoolFiles then
  // leaves it while it still removes the spool file.
  ASSERT_EQ(openFile(barcodeFileName, 0, held), FS_OK);
  deleteSpoolFiles(spoolName);
  EXPECT_FALSE(std::filesystem::exists(spoolName));
  EXPECT_TRUE(std::filesystem::exists(barcodeFileName));
  closeFile(held);
  // The spool file is already gone here, and that must not keep the side file from being deleted.
  deleteSpoolFiles(spoolName);
  EXPECT_FALSE(std::filesystem::exists(barcodeFileName));
}

TEST_F(ReportLinesTest, ASpoolFileThatCannotBeCreatedIsShownAndLeavesNoSideFile) {
  // AUSER gives the folder of the spool files, so a folder that does not exist makes the creation
  // fail.
  setenv("AUSER", path("missing/").c_str(), 1);
  EXPECT_EQ(createSpoolFiles(spoolName), FS_BAD_PATH);  // the folder is missing
  // The name is filled in even though the creation failed, while both slots stay at -1, so neither
  // file is left open.
  EXPECT_EQ(std::string(spoolName), path("missing/EW06pr03.tmp"));
  EXPECT_EQ(spoolSlot, -1);
  EXPECT_EQ(barcodeSlot, -1);
  EXPECT_EQ(enginetest::shownMessages(), std::vector<std::int16_t>{FS_BAD_PATH});
}

TEST_F(ReportLinesTest, TheSessionStartPutsTheRunStateBack) {
  companyLayouts(
      "  layout 6 1 type N page 4 width 4\n"
      "    section 1 type N lines 1 width 4\n");
  terminalConfig.bytes[TerminalConfig::lineCharacterOffset] = '!';
  start(1);
  printSection(1, 0, 'N');
  // This shows that the run really changed the character, so finding the default after the reset
  // proves something.
  ASSERT_EQ(verticalLineChar, '!');
  // The reset sets both slots to -1 without closing the files, so their numbers are saved here for
  // the closing at the end.
  const std::int16_t spool = spoolSlot;
  const std::int16_t side = barcodeSlot;
  resetReportState();
  EXPECT_EQ(layoutEntries, nullptr);
  EXPECT_EQ(spoolSlot, -1);
  EXPECT_EQ(barcodeSlot, -1);
  EXPECT_EQ(barcodeFileName[0], '\0');
  EXPECT_EQ(reportLineTotal, 0);
  EXPECT_EQ(lineOnPage, 0);
  EXPECT_EQ(verticalLineChar, '|');
  EXPECT_EQ(horizontalLineChar, '-');
  closeFile(spool);  // the session start closes every file of the table itself
  closeFile(side);
}

// Memo fields over columns: the notes of record 1 of JXPR file 1, kept in notes file 90.
class MemoTest : public ReportLinesTest {
 protected:
  void SetUp() override {
    ReportLinesTest::SetUp();
    // Record 1 points to note 3, a single text of five words. Record 2 starts at note 12, whose
    // fields 7 and 8 name 13, while those of 13 name 12, so this chain has no end. Record 3 has 0
    // in both fields and so no note.
    describe(
        "register AUSER/JXPR01FR.DAT\n"
        "  define 1 kind M length 64 capacity 5\n"
        "    set 2\n"
        "      field 1 T 6 P\n"
        "      field 620 L 4\n"
        "      field 621 L 4\n"
        "    row 1 1 \"000010\" 620 3 621 3\n"
        "    row 2 1 \"000020\" 620 12 621 13\n"
        "    row 3 1 \"000030\" 620 0 621 0\n"
        "  define 90 kind M length 128 capacity 20\n"
        "    set 2\n"
        "      field 5 I 2\n"
        "      field 6 L 4\n"
        "      field 7 L 4\n"
        "      field 8 L 4\n"
        "      field 9 T 100\n"
        "    note 3 1 1 \"aaaa bbbb cccc dddd eeee\"\n"
        "    row 12 5 1 6 2 7 13 8 13 9 \"round\"\n"
        "    row 13 5 1 6 2 7 12 8 12 9 \"and round\"\n");
    // Layout 1 prints one memo in two columns of different width, layout 2 has a page of 4 lines
    // so that a memo runs over its end, and layout 3 has six memos on one line.
    companyLayouts(
        "  layout 6 1 type N page 60 width 30\n"
        "    section 1 type N lines 2 width 30\n"
        "      field 1 1 D 620 10 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 21 D 620 5 L prefix \"JXPR\" file 1 set 2\n"
        "      text 1 28 \"|\"\n"
        "      text 2 1 \"END\"\n"
        "  layout 6 2 type N page 4 width 30\n"
        "    section 1 type N lines 2 width 30\n"
        "      field 1 1 D 620 10 L prefix \"JXPR\" file 1 set 2\n"
        "      text 2 1 \"END\"\n"
        "      text 2 10 \"X\"\n"
        "    section 2 type N lines 1 width 30\n"
        "      text 1 1 \"HEAD\"\n"
        "  layout 6 3 type N page 60 width 30\n"
        "    section 1 type N lines 1 width 30\n"
        "      field 1 1 D 620 4 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 6 D 620 4 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 11 D 620 4 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 16 D 620 4 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 21 D 620 4 L prefix \"JXPR\" file 1 set 2\n"
        "      field 1 26 D 620 4 L prefix \"JXPR\" file 1 set 2\n");
    // The entry of zeros ends the list. Opening the set stores the file's slot in owner, which
    // readOwner and the closing in TearDown need.
    FileRequest requests[] = {{1, 0, &owner}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
  }
  void TearDown() override {
    FileRequest requests[] = {{1, 0, &owner}, {0, 0, nullptr}};
    closeFileList(requests);
    ReportLinesTest::TearDown();
  }
  // The memo fields take their note from the record read last, so this has to come before
  // printSection.
  void readOwner(std::int32_t record) { ASSERT_EQ(recordOp(2, record, owner, 'g'), FS_OK); }

  std::int16_t owner = -1;
};

TEST_F(MemoTest, NotesWrapOverTheirColumnsSideBySide) {
  start(1);
  readOwner(1);
  printSection(1, 0, 'N');
  const std::string blank10(10, ' ');
  // Ten columns hold two words of four letters and five columns hold one, so the left memo ends
  // after three lines and the right one after five. The bar belongs to the section's first line
  // and is not repeated on the continuation lines. The section's second line, END, waits until the
  // longer memo is finished.
  const std::vector<std::string> expected = {
      "aaaa bbbb " + blank10 + "aaaa   |  ",
      "cccc dddd " + blank10 + "bbbb      ",
      "eeee      " + blank10 + "cccc      ",
      blank10 + blank10 + "dddd      ",
      blank10 + blank10 + "eeee      ",
      "END" + std::string(27, ' '),
  };
  lineOnPage = 0;
  EXPECT_EQ(spoolLines(finish()), expected);
  EXPECT_EQ(memoPending, 0);
  EXPECT_EQ(findOpenFile("JXPR", "01", 90), -1) << "the notes file is closed again";
}

TEST_F(MemoTest, ARecordWithoutANotePrintsBlankAndACircularChainEnds) {
  start(1);
  readOwner(3);
  // Without a note the memo adds no lines, so the section keeps its own two, the first with
  // nothing but the bar.
  printSection(1, 0, 'N');
  readOwner(2);
  printSection(1, 0, 'N');
  lineOnPage = 0;
  const std::vector<std::string> lines = spoolLines(finish());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(27, ' ') + "|  ");
  EXPECT_EQ(lines[1], "END" + std::string(27, ' '));
  EXPECT_EQ(lines[2].substr(0, 10), "round     ");
  EXPECT_EQ(lines.back(), "END" + std::string(27, ' '));
  // The bound comes to 423 lines: 3, and 21 times the 100 characters of a note's text over the
  // narrower column of 5. A walk that kept going round the circle would pass it.
  EXPECT_LT(lines.size(), 3u + 21u * 100u / 5u);  // the circle is walked at most once per record of the file
}

BYTE headerSawInPageHeader = 0;
// A page-header routine: a new page headed by section 2.
void headNewPage() {
  // The flag is noted from inside the routine, because it is back at 0 by the time printSection
  // returns.
  headerSawInPageHeader = inPageHeader;
  // The old page must be finished before the heading is printed, so that the heading becomes the
  // first line of the new one.
  finishPage();
  printSection(2, 0, 'N');
}

TEST_F(MemoTest, APageHeaderRoutineRunsBeforeAContinuationLineBeyondThePage) {
  start(2);
  readOwner(1);
  // The two headings leave two lines on the page of 4, and the memo needs three.
  printSection(2, 0, 'N');
  printSection(2, 0, 'N');
  pageHeaderHook = headNewPage;
  printSection(1, 0, 'N');
  EXPECT_EQ(headerSawInPageHeader, 1);
  EXPECT_EQ(inPageHeader, 0);
  const std::string blank20(20, ' ');
  const std::string head = "HEAD" + std::string(26, ' ');
  // The first four lines fill page 1. The routine then prints HEAD, the memo's third line and END
  // follow, and closing adds one blank line to fill page 2.
  const std::vector<std::string> expected = {
      head, head, "aaaa bbbb " + blank20, "cccc dddd " + blank20,
      head, "eeee      " + blank20,  // the memo goes on below the new page's header
      "END      X" + blank20,      // the section's walk goes on where the routine found it
      std::string(30, ' '),
  };
  EXPECT_EQ(spoolLines(finish()), expected);
}

TEST_F(MemoTest, ASixthMemoOfASectionPrintsNothing) {
  start(3);
  readOwner(1);
  printSection(1, 0, 'N');
  lineOnPage = 0;
  const std::vector<std::string> lines = spoolLines(finish());
  ASSERT_FALSE(lines.empty());
  // A section can carry five memos at once. They take columns 1 to 24, and the sixth, at column
  // 26, stays blank. Each column holds one word, so the five words of the note take five lines.
  EXPECT_EQ(lines[0], "aaaa aaaa aaaa aaaa aaaa      ");
  EXPECT_EQ(lines.back(), "eeee eeee eeee eeee eeee      ");
}

}  // namespace
