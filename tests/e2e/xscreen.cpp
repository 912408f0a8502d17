/*
 * Starts an X server as a child process, finds and measures windows by running xdotool against it,
 * and copies window pictures out of it over Xlib. The constructor has to succeed first: it fills
 * display_, which xdotool gets through its environment and saveWindowPng opens directly. A window
 * id travels as decimal text, from waitForWindow's answer into the calls that take a window. The
 * waiting calls poll with pauses of 200 ms, and the xdotool runs share one output file in the
 * log's folder, so they must not overlap.
 */
#include "tests/e2e/xscreen.h"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include "tests/support/tempdir.h"

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// The display number Xvfb writes to the descriptor, with its line end; empty when none comes in time.
std::string readDisplayNumber(int descriptor) {
  // Read byte by byte to stop right at the line end. The 20 s limit holds for each byte, not for
  // the whole number; a closed pipe makes read answer 0 and ends the loop at once.
  std::string number;
  pollfd wait{descriptor, POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 20'000) > 0 && read(descriptor, &c, 1) == 1 && c != '\n') number.push_back(c);
  return number;
}

// A request the server refuses (a window gone meanwhile) fails the call, not the test program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // "/usr/bin:/bin" has 13 characters: the first turn ends at 8 and sets start to 9, the second
  // ends at 13 and sets start to 14, which stops the loop.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

VirtualScreen::VirtualScreen(const std::string& logPath)
    : logFolder_(std::filesystem::path(logPath).parent_path().string() + "/") {
  int numbers[2];
  if (pipe(numbers) != 0) return;
  // The server inherits the write end to report its number on; the read end stays with this
  // process.
  fcntl(numbers[0], F_SETFD, FD_CLOEXEC);
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(numbers[1]),
                                                                    "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                           std::vector<std::string>{}, "", logPath);
  // With this copy left open, a server that dies early would give no end of file, and the read
  // below would sit out its 20 s.
  close(numbers[1]);
  std::string number = readDisplayNumber(numbers[0]);
  close(numbers[0]);
  if (!number.empty()) display_ = ":" + number;
}

int VirtualScreen::xdotool(const std::vector<std::string>& arguments, std::string* output) const {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string log = logFolder_ + "xdotool.out";
  // The answer of an earlier run must not pass for this one's.
  std::filesystem::remove(log);
  int exit = runProgram(command, {"DISPLAY=" + display_}, "", log, std::chrono::seconds(60));
  if (output != nullptr) *output = std::filesystem::exists(log) ? testsupport::readFile(log) : std::string();
  return exit;
}

std::string VirtualScreen::waitForWindow(const std::string& title, std::chrono::milliseconds patience) const {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    std::string found;
    // Searched at least once, even with no patience; xdotool lists one id a line, and of several
    // matches the first is taken.
    if (xdotool({"search", "--onlyvisible", "--name", title}, &found) == 0 && !found.empty())
      return found.substr(0, found.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < deadline);
  return "";
}

bool VirtualScreen::waitUntilGone(const std::string& window, std::chrono::milliseconds patience) const {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    std::string visible;
    xdotool({"search", "--onlyvisible", "--name", "."}, &visible);
    // The line ends on both sides make the id match as a whole line: 123 is not found in a list
    // that holds 41234.
    if (("\n" + visible).find("\n" + window + "\n") == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool VirtualScreen::geometry(const std::string& window, WindowGeometry& placed) const {
  std::string shell;
  if (xdotool({"getwindowgeometry", "--shell", window}, &shell) != 0) return false;
  int found = 0;
  std::istringstream lines(shell);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    // For "WIDTH=640" equals is 5, so the name is WIDTH and the value 640.
    const int value = std::atoi(line.c_str() + equals + 1);
    for (auto [key, field] : {std::pair{"X", &placed.x}, std::pair{"Y", &placed.y}, std::pair{"WIDTH", &placed.width},
                              std::pair{"HEIGHT", &placed.height}}) {
      if (name == key) {
        *field = value;
        ++found;
      }
    }
  }
  // All four must have come; on a false answer some fields of placed may already be overwritten.
  return found == 4;
}

bool VirtualScreen::saveWindowPng(const std::string& window, const std::string& pngPath) const {
  Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  // Xlib's default handler would end the process. The handler is process-wide and stays set after
  // this call.
  XSetErrorHandler(ignoreXError);
  bool saved = false;
  XWindowAttributes attributes;
  ::Window id = static_cast<::Window>(std::strtoul(window.c_str(), nullptr, 10));
  if (XGetWindowAttributes(x, id, &attributes) != 0) {
    XImage* image = XGetImage(x, id, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
      unsigned char* data = cairo_image_surface_get_data(picture);
      const int stride = cairo_image_surface_get_stride(picture);
      for (int row = 0; row < attributes.height; ++row) {
        // The stride is in bytes and may be more than four times the width, so the row is located
        // in bytes before the cast.
        auto* pixels = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = 0; column < attributes.width; ++column) {
          // Xvfb's 24-bit visual keeps red, green and blue where cairo's RGB24 keeps them.
          pixels[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu);
        }
      }
      // The pixels were written past cairo's own drawing calls, so it has to be told before it
      // reads them.
      cairo_surface_mark_dirty(picture);
      saved = cairo_surface_write_to_png(picture, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(picture);
      XDestroyImage(image);
    }
  }
  XCloseDisplay(x);
  return saved;
}

}  // namespace e2e
