// The choice of the process's backend, and PNG output.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/backends.h"
#include "platform/gdi/syscolors.h"

namespace platform::display {
namespace {

Backend* chooseBackend() {
  const char* wanted = std::getenv("PLATFORM_DISPLAY");
  // The match is exact and case-sensitive; another value is ignored and the choice goes on to
  // DISPLAY.
  if (wanted != nullptr && std::strcmp(wanted, "headless") == 0) return newHeadlessBackend();
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    if (Backend* x11 = newX11Backend()) return x11;
    std::fprintf(stderr, "platform: cannot open display \"%s\"; running headless\n", display);
  }
  return newHeadlessBackend();
}

}  // namespace

Backend& backend() {
  // The initialisation runs once even when several threads arrive together. The object is never
  // deleted, so no destructor takes the surfaces away during process exit.
  static Backend* instance = chooseBackend();  // lives as long as any window may draw
  return *instance;
}

namespace {

// A screen metric read before the first window chooses the display, which sets the screen size.
[[maybe_unused]] const bool screenProbeInstalled = [] {
  platform::setScreenSizeProbe([] { backend(); });
  return true;
}();

}  // namespace

bool writePng(cairo_surface_t* surface, const RECT& part, const std::string& path) {
  if (surface == nullptr || part.right <= part.left || part.bottom <= part.top) return false;
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.right - part.left, part.bottom - part.top);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_surface(cr, surface, -part.left, -part.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace platform::display
