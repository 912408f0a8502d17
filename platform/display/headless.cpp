// The headless backend: in-memory surfaces on a virtual screen.
#include <mutex>

#include "platform/display/backends.h"
#include "platform/display/surfacetable.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"

namespace platform::display {
namespace {

constexpr SIZE kScreen{metrics::kScreenWidth, metrics::kScreenHeight};

class Headless final : public Backend {
 public:
  // Publishing the size here is what lets the probe in display.cpp, which only calls backend(),
  // fill in the screen metrics.
  Headless() { platform::setScreenSize(kScreen.cx, kScreen.cy); }

  const char* name() const override { return "headless"; }
  RECT screen() const override { return RECT{0, 0, kScreen.cx, kScreen.cy}; }

  cairo_surface_t* surfaceFor(HWND topLevel, SIZE size) override {
    std::lock_guard lock(mutex_);
    return surfaces_.surfaceFor(topLevel, size);
  }

  cairo_surface_t* screenSurface() override {
    std::lock_guard lock(mutex_);
    return surfaces_.screenSurface(kScreen);
  }

  void windowPlaced(HWND topLevel, const RECT& screenRect, bool visible) override {
    std::lock_guard lock(mutex_);
    auto& entry = surfaces_.at(topLevel);
    // Placement is only recorded: there is no real screen on which to move or repaint anything.
    entry.place = screenRect;
    entry.visible = visible;
  }

  void windowDestroyed(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    surfaces_.erase(topLevel);
  }

  void surfaceDrawn(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    auto* entry = surfaces_.find(topLevel);
    // The entry or its image may be missing, so both are tested; the flush completes pending cairo
    // drawing into the image.
    if (entry != nullptr && entry->image != nullptr) cairo_surface_flush(entry->image);
  }

  cairo_surface_t* snapshot(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    return surfaces_.snapshot(topLevel);
  }

 private:
  // Guards surfaces_. It is not recursive, so no method that locks it may call another that does.
  std::mutex mutex_;
  SurfaceTable<> surfaces_;
};

}  // namespace

// backend() keeps the object in a static pointer and never deletes it.
Backend* newHeadlessBackend() { return new Headless; }

}  // namespace platform::display
