// The headless backend: in-memory surfaces on a virtual screen, and the choice of the process's backend.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/display/display.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/metrics.h"

namespace platform::display {
namespace {

struct Surface {
  cairo_surface_t* surface = nullptr;
  RECT place{};
  bool visible = false;
};

cairo_surface_t* newImage(SIZE size) {
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
}

// A new surface of `size` holding the old one's drawing at its top-left corner.
cairo_surface_t* resized(cairo_surface_t* old, SIZE size) {
  cairo_surface_t* fresh = newImage(size);
  cairo_t* cr = cairo_create(fresh);
  cairo_set_source_surface(cr, old, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return fresh;
}

bool sameSize(cairo_surface_t* surface, SIZE size) {
  return cairo_image_surface_get_width(surface) == std::max<LONG>(size.cx, 1) &&
         cairo_image_surface_get_height(surface) == std::max<LONG>(size.cy, 1);
}

class Headless final : public Backend {
 public:
  Headless() { platform::setScreenSize(metrics::kScreenWidth, metrics::kScreenHeight); }
  ~Headless() override {
    for (auto& [window, s] : surfaces_) cairo_surface_destroy(s.surface);
    if (screen_ != nullptr) cairo_surface_destroy(screen_);
  }

  const char* name() const override { return "headless"; }
  RECT screen() const override { return RECT{0, 0, metrics::kScreenWidth, metrics::kScreenHeight}; }

  cairo_surface_t* surfaceFor(HWND topLevel, SIZE size) override {
    std::lock_guard lock(mutex_);
    Surface& s = surfaces_[topLevel];
    if (s.surface == nullptr) {
      s.surface = newImage(size);
    } else if (!sameSize(s.surface, size)) {
      cairo_surface_t* fresh = resized(s.surface, size);
      cairo_surface_destroy(s.surface);
      s.surface = fresh;
    }
    return cairo_surface_reference(s.surface);
  }

  cairo_surface_t* screenSurface() override {
    std::lock_guard lock(mutex_);
    if (screen_ == nullptr) screen_ = newImage(SIZE{metrics::kScreenWidth, metrics::kScreenHeight});
    return cairo_surface_reference(screen_);
  }

  void windowPlaced(HWND topLevel, const RECT& screenRect, bool visible) override {
    std::lock_guard lock(mutex_);
    Surface& s = surfaces_[topLevel];
    s.place = screenRect;
    s.visible = visible;
  }

  void windowDestroyed(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    auto found = surfaces_.find(topLevel);
    if (found == surfaces_.end()) return;
    if (found->second.surface != nullptr) cairo_surface_destroy(found->second.surface);
    surfaces_.erase(found);
  }

  void surfaceDrawn(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    auto found = surfaces_.find(topLevel);
    if (found != surfaces_.end() && found->second.surface != nullptr) cairo_surface_flush(found->second.surface);
  }

  cairo_surface_t* snapshot(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    auto found = surfaces_.find(topLevel);
    if (found == surfaces_.end() || found->second.surface == nullptr) return nullptr;
    cairo_surface_flush(found->second.surface);
    return cairo_surface_reference(found->second.surface);
  }

 private:
  std::mutex mutex_;
  std::map<HWND, Surface> surfaces_;
  cairo_surface_t* screen_ = nullptr;
};

}  // namespace

Backend& backend() {
  // Interactive backends come behind this same choice; until one is built in, every process is headless.
  static Backend* instance = new Headless;  // lives as long as any window may draw
  return *instance;
}

namespace {
// The screen size is known from the library's load on, before any window exists.
[[maybe_unused]] const bool chosenAtLoad = (backend(), true);
}  // namespace

bool writePng(cairo_surface_t* surface, const RECT& part, const std::string& path) {
  if (surface == nullptr || part.right <= part.left || part.bottom <= part.top) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.right - part.left, part.bottom - part.top);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_surface(cr, surface, -part.left, -part.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace platform::display
