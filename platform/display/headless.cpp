// The headless backend: in-memory surfaces on a virtual screen.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/display/backends.h"
#include "platform/display/imagesurface.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"

namespace platform::display {
namespace {

struct Surface {
  cairo_surface_t* surface = nullptr;
  RECT place{};
  bool visible = false;
};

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
    s.surface = s.surface == nullptr ? newImage(size) : resizedImage(s.surface, size);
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

Backend* newHeadlessBackend() { return new Headless; }

}  // namespace platform::display
