/*
 * Checks that a grid writes its texts to a file and reads them back, and what it reports when that
 * fails. The tests save or load through files in the fixture's folder and compare either the exact
 * bytes or all the grid's texts joined by '|' and '/'. Failures are brought about by a limit on
 * the file size, by a file that opens but cannot be read, and by a missing file. These open a
 * message box, so a simulated user has to be ready before the call that fails.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so it is complete when the function returns. An earlier file of that name is replaced.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every text of the grid, rows by '/', columns by '|'.
std::string contents(CGridCtrl& grid) {
  std::string all;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    if (row > 0) all += "/";
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      if (col > 0) all += "|";
      all += static_cast<const char*>(grid.GetItemText(row, col));
    }
  }
  return all;
}

// While it lives, a file of this process cannot grow beyond `limit` bytes: a write past it fails (EFBIG)
// instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    // The signal is ignored before the limit is lowered. With its default action SIGXFSZ would end
    // the whole test process at the first write past the limit.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit keeps its value, since a process without
    // privileges could not raise it again and the destructor could not restore the old state.
    const rlimit limited{limit, previous_.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FileSizeLimit() {
    // Undone in reverse order: the signal stays ignored until the old limit is back.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the signal handler a second time, possibly while the first
  // object still needs them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// The text of the message box captioned "Error" the user answers while `run` runs.
std::string errorShownWhile(const std::function<void()>& run) {
  std::string shown;
  // The user is set up before `run`, because the call that shows the box does not return until it
  // is answered. The box's text is read before Return is pressed, as the box is gone afterwards.
  modaltest::User user({{modaltest::captioned("Error"), [&](HWND box) {
                           shown = platform::testinput::controlText(GetDlgItem(box, 1062));
                           modaltest::press(VK_RETURN);
                         }}});
  run();
  // `shown` is filled in by the user's step, so it is read only after join.
  user.join();
  return shown;
}

TEST_F(GridTest, AFileThatOpensButFailsReportsThatTheGridCouldNotBeSavedOrLoaded) {
  CGridCtrl saved(2, 2, 1, 0);
  saved.SetItemText(0, 0, "Code");
  saved.SetItemText(1, 1, "a text longer than the limit");
  BOOL answer = TRUE;
  const std::string saveMessage = errorShownWhile([&] {
    // The limit lives as long as the lambda and covers nothing but the save. The first row takes 7
    // bytes with its separator and line end and the next separator makes 8, so the long text is
    // what runs past the limit.
    const FileSizeLimit limit(8);
    answer = saved.Save(path("FULL.TXT").c_str(), ',');
  });
  EXPECT_FALSE(answer);
  EXPECT_EQ(saveMessage, "Unable to save grid list");

  // The process's memory file opens for reading, but its first page cannot be read.
  CGridCtrl loaded(2, 2, 1, 0);
  const std::string loadMessage = errorShownWhile([&] { answer = loaded.Load("/proc/self/mem", ','); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(loadMessage, "Unable to load grid data");
}

TEST_F(GridTest, SaveWritesEveryRowWithTheSeparatorAndNoQuoting) {
  CGridCtrl grid(3, 2, 1, 0);
  const char* texts[3][2] = {{"Code", "Name"}, {"01", "Smith, J"}, {"02", ""}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) grid.SetItemText(row, col, texts[row][col]);
  }
  ASSERT_TRUE(grid.Save(path("GRID.TXT").c_str(), ','));
  // The separator inside "Smith, J" is written as it stands, so reading this line back would give
  // three fields. The empty last cell still leaves its separator in "02,", and the last row has a
  // line end like the others.
  EXPECT_EQ(fileText(path("GRID.TXT")), "Code,Name\r\n01,Smith, J\r\n02,\r\n");
}

TEST_F(GridTest, LoadMakesColumnsOfTheFirstLineAndARowOfEachFurtherLine) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* contents;
  };
  const std::string longField(1500, 'x');
  // In "1\t\t3\t" the two tabs in a row enclose an empty field, while the tab at the end opens no
  // fourth one, so the row has three. The case with a null `contents` is checked by its row count
  // and its cut-off text instead.
  const Case cases[] = {
      {"headings and rows", "Code\tName\r\n01\tSmith\r\n02\tJones\r\n", "Code|Name/01|Smith/02|Jones"},
      {"an empty field counts, a final separator adds none", "A\tB\tC\r\n1\t\t3\t\r\n", "A|B|C/1||3"},
      {"a line longer than any buffer stays one row", "A\tB\r\n1\t" + longField + "\r\n", nullptr},
  };
  for (const Case& c : cases) {
    writeFile(path("LOAD.TXT"), c.bytes);
    CGridCtrl grid;
    ASSERT_TRUE(grid.Load(path("LOAD.TXT").c_str(), '\t')) << c.what;
    if (c.contents != nullptr) {
      EXPECT_EQ(contents(grid), c.contents) << c.what;
    } else {
      EXPECT_EQ(grid.GetRowCount(), 2) << c.what;
      EXPECT_EQ(std::string(grid.GetItemText(1, 1)), longField.substr(0, 499)) << c.what;  // a cell keeps 499
    }
    EXPECT_EQ(grid.GetItemFormat(0, 0), static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE)) << c.what;
  }
}

TEST_F(GridTest, SaveAndLoadRoundTrip) {
  CGridCtrl first(3, 3, 1, 1);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      std::string text = "r";
      text += std::to_string(row);
      text += "c";
      text += std::to_string(col);
      first.SetItemText(row, col, text.c_str());
    }
  }
  ASSERT_TRUE(first.Save(path("TRIP.TXT").c_str(), ';'));
  CGridCtrl second;
  ASSERT_TRUE(second.Load(path("TRIP.TXT").c_str(), ';'));
  // The joined texts are compared, not the numbers of fixed rows and columns: a text file does not
  // carry the fixed column `first` was made with. The round trip needs texts without the separator
  // in them.
  EXPECT_EQ(contents(second), contents(first));
}

TEST_F(GridTest, LoadInVirtualModeAndFilesThatCannotBeOpenedAnswerFalse) {
  CGridCtrl grid(2, 2, 0, 0);
  grid.SetItemText(1, 1, "kept");
  writeFile(path("LOAD.TXT"), "A\r\n");

  CGridCtrl virtualGrid;
  virtualGrid.SetVirtualMode(TRUE);
  virtualGrid.SetRowCount(4);
  EXPECT_FALSE(virtualGrid.Load(path("LOAD.TXT").c_str(), ','));
  // The file has a single line, so four rows left over show that nothing was taken from it.
  EXPECT_EQ(virtualGrid.GetRowCount(), 4);

  std::string shown;
  modaltest::User user({{modaltest::captioned("Error"), [&](HWND box) {
                           shown = platform::testinput::controlText(GetDlgItem(box, 1062));
                           modaltest::press(VK_RETURN);
                         }}});
  EXPECT_FALSE(grid.Load(path("MISSING.TXT").c_str(), ','));
  user.join();
  EXPECT_NE(shown.find("MISSING.TXT"), std::string::npos) << shown;
  EXPECT_EQ(std::string(grid.GetItemText(1, 1)), "kept");  // not emptied
}

}  // namespace
