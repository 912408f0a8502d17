// The framework's own dialogs as a user sees them, compared with the reference pictures of reference/: the
// error summary, its details view alone and for a full file, the message box with each set of buttons and the
// file-expansion dialog (UPDATE_REFERENCE_PNG=1 writes them again).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "brimla/data/errordisplay.h"
#include "brimla/dialog/fileexpand.h"
#include "brimla/dialog/jexmessbox.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/errorsession.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/referencepng.h"

namespace {

namespace input = platform::testinput;

std::filesystem::path referenceFolder() { return std::filesystem::path(__FILE__).parent_path() / "reference"; }

struct Picture {
  const char* name;
  const char* caption;
  std::function<void()> run;               // shows the dialog modally
  std::function<void(HWND)> beforeSaving;  // what the user does first
};

void nothing(HWND) {}

class DialogPictures : public errorsession::ErrorSessionTest {
 protected:
  // Runs the picture's dialog, compares what it shows with the reference and closes it with Escape.
  static void take(const Picture& picture) {
    SCOPED_TRACE(picture.name);
    modaltest::User user({{modaltest::captioned(picture.caption), [&](HWND dialog) {
                             picture.beforeSaving(dialog);
                             input::waitUntilIdle();
                             EXPECT_TRUE(testsupport::matchesReferencePng(
                                 dialog, referenceFolder() / (std::string(picture.name) + ".png")));
                             modaltest::press(VK_ESCAPE);
                           }}});
    picture.run();
    user.join();
  }
};

TEST_F(DialogPictures, TheErrorSummaryAndItsDetailsView) {
  take({"error_summary", "Error", [] { showError(7, 41, "000101", 0, 0); }, nothing});
  clearErrorRepeatText();
  take({"error_details", "Error Details",
        [] {
          modaltest::User opener(
              {{modaltest::captioned("Error"), [](HWND summary) { modaltest::clickItem(summary, 1000); }}});
          showError(7, 41, "000101", 0, 0);
          opener.join();
        },
        nothing});
  take({"error_details_filefull", "Error Details", [] { showError(58, 31, "EMPLOYEES", 0, 0); }, nothing});
}

TEST_F(DialogPictures, TheMessageBoxWithEachSetOfButtons) {
  take({"messagebox_ok", "W-2 Forms",
        [] { showMessageBox("The W-2 forms of 42 employees were printed.", "W-2 Forms", MB_OK, nullptr); }, nothing});
  take({"messagebox_okcancel", "Print W-3",
        [] {
          showMessageBox("The W-3 transmittal goes to the default printer.\n\nLoad the red forms first.", "Print W-3",
                         MB_OKCANCEL, nullptr);
        },
        nothing});
  take({"messagebox_yesno", "Close The Year",
        [] { showMessageBox("Close the payroll year 2026 now?", "Close The Year", MB_YESNO | MB_DEFBUTTON2, nullptr); },
        nothing});
}

TEST_F(DialogPictures, TheFileExpansionDialog) {
  take({"fileexpand", "Enlarge File",
        [] {
          FileExpandOffer offer;
          offer.runModal(
              {"Current Size=500",
               "How many employee records should the W-2 file hold?\nAllow for every employee of the year.\n", 5000,
               500, "Records Needed=1", "Records Available=0"});
        },
        [](HWND) { modaltest::type("750"); }});
}

}  // namespace
