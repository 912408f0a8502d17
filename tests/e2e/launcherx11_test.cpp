// The launcher on a real (virtual) X display, driven with xdotool as a person would: the login typed in, the
// demo company chosen, the W-2s previewed and the preview closed. The module window is then compared with
// the reference picture beside this test (UPDATE_REFERENCE_PNG=1 writes it anew) and left beside the test
// program, to be looked at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/window.h"
#include "tests/e2e/childprocess.h"
#include "tests/e2e/demosuite.h"
#include "tests/e2e/pagepicture.h"
#include "tests/e2e/xscreen.h"
#include "tests/support/tempdir.h"

namespace {

constexpr auto windowPatience = std::chrono::seconds(60);

// The module's main dialog: its style and its size in dialog units, and its Preview button.
constexpr DWORD mainDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr SIZE mainDialogUnits = {443, 315};
constexpr RECT previewButtonUnits = {230, 294, 280, 308};
// The preview's frame and the Close button of the bar across its top (the host's preview bar).
constexpr DWORD previewFrameStyle = WS_OVERLAPPEDWINDOW;
constexpr RECT previewCloseUnits = {328, 3, 378, 17};

// The frame the layer draws around a client area of a window of that style.
RECT frameOf(DWORD style) {
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  return frame;
}

// Pixels per dialog unit, read off the main dialog on the screen: its client area holds the template's size.
struct DialogScale {
  double x = 0;
  double y = 0;
};

DialogScale scaleOfMainDialog(const e2e::WindowGeometry& window) {
  const RECT frame = frameOf(mainDialogStyle);
  return {(window.width - (frame.right - frame.left)) / static_cast<double>(mainDialogUnits.cx),
          (window.height - (frame.bottom - frame.top)) / static_cast<double>(mainDialogUnits.cy)};
}

// The screen point at the middle of a rectangle in dialog units of a window's client area.
POINT clientPoint(const e2e::WindowGeometry& window, DWORD style, const DialogScale& scale, const RECT& units) {
  const RECT frame = frameOf(style);
  return {static_cast<LONG>(window.x - frame.left + scale.x * (units.left + units.right) / 2),
          static_cast<LONG>(window.y - frame.top + scale.y * (units.top + units.bottom) / 2)};
}

int click(const e2e::VirtualScreen& screen, POINT point) {
  return screen.xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
}

// The share of the module window's pixels that may differ from the reference: fonts may render a little
// differently between machines; a window half painted, another page or a missing company differ more.
constexpr double pictureTolerance = 0.005;

// Saves the window's picture until two in a row are the same and `good` accepts it; false when that does
// not happen within the patience.
template <typename Good>
bool waitForSettledPicture(const e2e::VirtualScreen& screen, const std::string& window, const std::string& png,
                           Good good) {
  const std::string previous = png + ".previous.png";
  const auto deadline = std::chrono::steady_clock::now() + windowPatience;
  bool havePrevious = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (screen.saveWindowPng(window, png)) {
      if (havePrevious && e2e::differenceShare(png, previous) == 0 && good()) {
        std::filesystem::remove(previous);
        return true;
      }
      std::filesystem::copy_file(png, previous, std::filesystem::copy_options::overwrite_existing);
      havePrevious = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

std::string referencePicture() { return std::string(SOURCE_ROOT) + "/tests/e2e/reference/launcher_module.png"; }

TEST(LauncherX11, ALoginTheCompanyAndAPreviewAsAPersonDoesThem) {
  ASSERT_TRUE(e2e::onPath("Xvfb")) << "Xvfb is not installed: scripts/install-deps installs the package xvfb";
  ASSERT_TRUE(e2e::onPath("xdotool")) << "xdotool is not installed: scripts/install-deps installs it";
  testsupport::TempDir folder;
  const e2e::VirtualScreen screen(folder.file("xvfb.log"));
  ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start: " << testsupport::readFile(folder.file("xvfb.log"));
  const e2e::DemoSuite suite(folder.path());
  std::vector<std::string> environment = suite.programEnvironment();
  environment.insert(environment.end(), {"PLATFORM_DISPLAY", "DISPLAY=" + screen.display()});
  const std::string log = folder.file("launcher.log");
  e2e::ChildProcess launcher(suite.launcherCommand(), environment, suite.folder(), log);
  ASSERT_TRUE(launcher.started());

  const std::string login = screen.waitForWindow("^HVT-Jexmoor Login$", windowPatience);
  ASSERT_FALSE(login.empty()) << "no login window: " << testsupport::readFile(log);
  ASSERT_EQ(screen.xdotool({"windowfocus", "--sync", login}), 0);
  ASSERT_EQ(screen.xdotool({"type", "--delay", "20", "PAYROLL"}), 0);
  ASSERT_EQ(screen.xdotool({"key", "Tab"}), 0);
  ASSERT_EQ(screen.xdotool({"type", "--delay", "20", "W2DEMO"}), 0);
  ASSERT_EQ(screen.xdotool({"key", "Return"}), 0);

  const std::string module = screen.waitForWindow("^Paper W2s .", windowPatience);
  ASSERT_FALSE(module.empty()) << "no module window: " << testsupport::readFile(log);
  // The focus starts on the company list, whose first entry is the demo company.
  ASSERT_EQ(screen.xdotool({"windowfocus", "--sync", module}), 0);
  ASSERT_EQ(screen.xdotool({"key", "Down"}), 0);

  e2e::WindowGeometry placed;
  ASSERT_TRUE(screen.geometry(module, placed));
  const DialogScale scale = scaleOfMainDialog(placed);
  ASSERT_EQ(click(screen, clientPoint(placed, mainDialogStyle, scale, previewButtonUnits)), 0);
  const std::string previewWindow = screen.waitForWindow("^Paper W2s$", windowPatience);
  ASSERT_FALSE(previewWindow.empty()) << "no preview: " << testsupport::readFile(log);
  e2e::WindowGeometry previewPlaced;
  ASSERT_TRUE(screen.geometry(previewWindow, previewPlaced));
  ASSERT_EQ(click(screen, clientPoint(previewPlaced, previewFrameStyle, scale, previewCloseUnits)), 0);
  ASSERT_TRUE(screen.waitUntilGone(previewWindow, windowPatience)) << "the preview stayed open";

  // The window repaints after the preview has gone; its picture is taken once two in a row agree, and
  // compared with the reference until it matches or the patience runs out.
  const std::string shot = std::string(SCREENSHOT_DIR) + "/launcher_module.png";
  const bool updating = std::getenv("UPDATE_REFERENCE_PNG") != nullptr;
  double difference = 1;
  ASSERT_TRUE(waitForSettledPicture(screen, module, shot,
                                    [&] {
                                      difference = e2e::differenceShare(shot, referencePicture());
                                      return updating || difference < pictureTolerance;
                                    }))
      << "the module window's picture did not settle or match the reference (" << difference << " of it differs); see "
      << shot;
  if (updating) {
    std::filesystem::create_directories(std::filesystem::path(referencePicture()).parent_path());
    std::filesystem::copy_file(shot, referencePicture(), std::filesystem::copy_options::overwrite_existing);
  }
  const e2e::PagePicture seen = e2e::lookAt(shot);
  const e2e::PagePicture reference = e2e::lookAt(referencePicture());
  ASSERT_TRUE(reference.loaded) << "no reference picture " << referencePicture();
  EXPECT_EQ(seen.width, reference.width);
  EXPECT_EQ(seen.height, reference.height);
  RecordProperty("differenceFromReference", std::to_string(difference));

  ASSERT_EQ(screen.xdotool({"windowfocus", "--sync", module}), 0);
  ASSERT_EQ(screen.xdotool({"key", "Escape"}), 0);
  EXPECT_TRUE(screen.waitUntilGone(module, windowPatience)) << "the module stayed open";
}

}  // namespace
