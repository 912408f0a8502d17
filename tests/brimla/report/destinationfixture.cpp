/*
 * Drives a report dialog through its print, preview and message box steps without producing a real
 * report. The dialog's overrides append a line to a call log, and the fixture writes the spool
 * file and side file that a report run would leave. SetUp resets the shared report globals and
 * opens the dialog. A User runs the scripted input on a second thread while the thread that
 * destroys it pumps messages, and the free functions at the end let that script find, read and
 * answer message boxes.
 */
#include "tests/brimla/report/destinationfixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "brimla/data/errordisplay.h"
#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportmail.h"
#include "brimla/report/reportpending.h"
#include "brimla/report/spoolfiles.h"
#include "platform/print/printers.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/testinput.h"

namespace desttest {
namespace {

constexpr UINT kReportTemplate = 721;
constexpr platform::DialogControl kControls[] = {
    platform::pushButton("&Print", 1101, {7, 7, 50, 15}, WS_TABSTOP),
};
constexpr platform::DialogTemplate kTemplates[] = {{
    .id = kReportTemplate,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .cx = 130,
    .cy = 40,
    .caption = "Reports",
    .fontFace = "MS Sans Serif",
    .pointSize = 8,
    .controls = kControls,
}};
constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

constexpr int kLineWidth = 12;
// The framework message box's text.
constexpr int kBoxText = 1062;

}  // namespace

const platform::ResourceTable* reportResources() { return &kResources; }

HWND User::spared = nullptr;

// After the work, up to four dialog windows still in front are reported as failures and closed, so
// one failed test does not leave a modal loop running. Rounds 0 and 2 post Cancel, rounds 1 and 3
// post No, because a box with only Yes and No has no Cancel. The spared window, the fixture's own
// dialog, ends the loop.
User::User(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
        work();
        for (int i = 0; i < 4; ++i) {
          HWND front = GetForegroundWindow();
          if (front == nullptr || front == spared || !platform::isDialogWindow(front)) break;
          ADD_FAILURE() << "a modal window was left open: " << commondialogtest::windowText(front);
          PostMessage(front, WM_COMMAND, MAKEWPARAM(i % 2 == 0 ? IDCANCEL : IDNO, BN_CLICKED), 0);
          platform::testinput::waitUntilIdle(2000);
        }
        // Set last, so the destructor goes on pumping while leftover windows are being closed.
        done_ = true;
      }) {}

// Windows created on this thread get their messages only while it pumps, so a plain join could
// leave the work waiting on them for ever.
User::~User() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done_ && std::chrono::steady_clock::now() < deadline) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    // The 5 ms limit lets the loop see done_ even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  thread_.join();
}

ReportDialog::ReportDialog() : jexDialog(kReportTemplate, nullptr) {}

bool ReportDialog::make() {
  if (!Create(kReportTemplate)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

bool ReportDialog::runReport() {
  calls.push_back("run " + std::to_string(outputMode) + " " + destination);
  return true;
}

// With 60 lines, width 12, 3 pages and destination "A" the entry is "print 60 12 3 A"; a preview's
// entry has no destination.
void ReportDialog::printReport(const char*, short linesPerPage, short lineWidth, int pages) {
  calls.push_back("print " + std::to_string(linesPerPage) + " " + std::to_string(lineWidth) + " " +
                  std::to_string(pages) + " " + destination);
}

void ReportDialog::previewReport(const char*, short linesPerPage, short lineWidth, int pages) {
  calls.push_back("preview " + std::to_string(linesPerPage) + " " + std::to_string(lineWidth) + " " +
                  std::to_string(pages));
}

void ReportDialog::OnReportDone(bool preview) { calls.push_back(preview ? "done preview" : "done print"); }

void DestinationTest::SetUp() {
  LayoutTest::SetUp();
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  platform::print::useFixedPrinters({});
  terminalNumber = 3;
  reportLineWidth = kLineWidth;
  labelGeometry = LabelGeometry{};
  reportPending = 0;
  setMailRecipient("");
  clearShownErrors();
  clearErrorRepeatText();
  spool = spoolFilePath();
  sideFile = barcodeFilePath(spool.c_str());
  ASSERT_TRUE(dialog.make());
  // The dialog must exist by now, as its handle is what keeps User from counting it as left open.
  User::spared = dialog.GetSafeHwnd();
  ASSERT_TRUE(platform::testinput::waitUntilIdle());
}

void DestinationTest::TearDown() {
  dialog.DestroyWindow();
  unsetenv("XDG_RUNTIME_DIR");
  platform::print::useSystemPrinters();
  LayoutTest::TearDown();
}

// Every line is padded with blanks or cut to the spool line length before its line end is added.
// Without a barcode the side file is still written, but empty, since spoolFilesExist expects both
// files or neither.
void DestinationTest::writeSpool(const std::vector<std::string>& lines, bool withBarcode) {
  const auto length = static_cast<std::size_t>(spoolLineLength());
  written_.clear();
  std::string bytes;
  for (std::string line : lines) {
    line.resize(length, ' ');
    written_.push_back(line + "\r\n");
    bytes += written_.back();
  }
  testsupport::writeFile(spool, bytes);
  BarcodeRecord record;
  record.style = 1;
  std::strcpy(record.text, "123456");
  testsupport::writeFile(
      sideFile, withBarcode ? std::string(reinterpret_cast<const char*>(&record), sizeof record) : std::string());
}

std::string DestinationTest::spoolText() const {
  std::string text;
  for (const std::string& line : written_) text += line;
  return text;
}

bool DestinationTest::spoolFilesExist() const {
  const bool spoolThere = std::filesystem::exists(spool);
  EXPECT_EQ(std::filesystem::exists(sideFile), spoolThere) << "the spool file and its side file part";
  return spoolThere;
}

std::vector<std::int16_t> DestinationTest::messages() const {
  std::vector<std::int16_t> numbers;
  for (const ShownError& shown : recentShownErrors()) numbers.push_back(shown.message);
  return numbers;
}

std::vector<std::string> DestinationTest::messageTexts() const {
  std::vector<std::string> texts;
  for (const ShownError& shown : recentShownErrors()) texts.push_back(shown.text);
  return texts;
}

HWND waitForFrameworkBox() {
  return commondialogtest::waitForForeground([](HWND w) { return GetDlgItem(w, kBoxText) != nullptr; });
}

std::string boxContents(HWND box) {
  return commondialogtest::windowText(box) + "|" + commondialogtest::windowText(GetDlgItem(box, kBoxText));
}

// A missing box fails the test but returns only from this function, leaving seen as it was.
void answerBox(std::string& seen) {
  HWND box = waitForFrameworkBox();
  ASSERT_NE(box, nullptr) << "no message box came";
  seen = boxContents(box);
  commondialogtest::press(VK_RETURN);
}

std::vector<std::string> copyFolders(const std::string& root) {
  std::vector<std::string> folders;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(root, failed)) {
    if (entry.path().filename().string().starts_with("jexcopy-")) folders.push_back(entry.path().string() + "/");
  }
  // Directory iteration has no fixed order, so sorting makes lists comparable.
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace desttest
