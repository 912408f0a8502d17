// A virtual X screen for an end-to-end run under X11: an Xvfb server on a free display number (it tells its
// number itself, -displayfd), xdotool run against it as a person's hands, and a top-level window's picture
// read from the server into a PNG file. The screen object owns the server and stops it when it goes; one
// thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/childprocess.h"

namespace e2e {

// Where a top-level window lies on the screen, frame included, in pixels.
struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Whether the program is found on the PATH.
bool onPath(const std::string& program);

class VirtualScreen {
 public:
  // Starts Xvfb (1280x1024, 24 bits) with its log in `logPath`; display() is empty when it did not start.
  explicit VirtualScreen(const std::string& logPath);

  // ":N", or empty.
  const std::string& display() const { return display_; }

  // Runs xdotool with the arguments on this screen; its exit code, its standard output in `output`.
  int xdotool(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
  // The id of the visible top-level window whose title matches the pattern (xdotool's regular expression),
  // waiting for it; empty when none shows within the patience.
  std::string waitForWindow(const std::string& title, std::chrono::milliseconds patience) const;
  // Whether the window (by id) is gone or hidden within the patience.
  bool waitUntilGone(const std::string& window, std::chrono::milliseconds patience) const;
  // Where the window (by id) lies; false when the server does not know it.
  bool geometry(const std::string& window, WindowGeometry& placed) const;
  // Writes the window (by id) as the server shows it to a PNG file; false when it cannot.
  bool saveWindowPng(const std::string& window, const std::string& pngPath) const;

 private:
  std::string logFolder_;
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace e2e
