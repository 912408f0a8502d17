// Internal to platform/display: the in-memory surfaces that a backend keeps for its top-level windows, with
// where each window shows, and the screen's surface.
//
// - A window's surface is made on first use and made anew, keeping what was drawn at its top-left corner,
//   when the window's size changes; every surface is at least 1 x 1.
// - The table owns one reference to each surface; what surfaceFor, screenSurface and snapshot answer is a
//   new reference that the caller releases.
// - `Extra` is what a backend keeps beside a window's surface; the backend releases what it holds there
//   before erase and before the table goes.
// - The table does not lock: the backend guards it with its own mutex.
#pragma once

#include <cairo.h>

#include <map>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

namespace platform::display {

// A new RGB image surface of `size` (at least 1 x 1).
cairo_surface_t* newImage(SIZE size);

// `surface` when it has `size` already; otherwise a new surface of `size` holding its drawing at the
// top-left corner, the old one released. Either way the caller owns the answer's reference.
cairo_surface_t* resizedImage(cairo_surface_t* surface, SIZE size);

struct NoExtra {};

template <class Extra = NoExtra>
class SurfaceTable {
 public:
  struct Entry : Extra {
    cairo_surface_t* image = nullptr;
    RECT place{};  // on the screen
    bool visible = false;
  };

  SurfaceTable() = default;
  ~SurfaceTable() {
    for (auto& [window, entry] : entries_) release(entry);
    if (screen_ != nullptr) cairo_surface_destroy(screen_);
  }
  SurfaceTable(const SurfaceTable&) = delete;
  SurfaceTable& operator=(const SurfaceTable&) = delete;

  // The window's entry, made (without a surface) when it has none.
  Entry& at(HWND topLevel) { return entries_[topLevel]; }
  Entry* find(HWND topLevel) {
    auto found = entries_.find(topLevel);
    return found == entries_.end() ? nullptr : &found->second;
  }
  const Entry* find(HWND topLevel) const {
    auto found = entries_.find(topLevel);
    return found == entries_.end() ? nullptr : &found->second;
  }

  cairo_surface_t* surfaceFor(HWND topLevel, SIZE size) {
    Entry& entry = at(topLevel);
    entry.image = entry.image == nullptr ? newImage(size) : resizedImage(entry.image, size);
    return cairo_surface_reference(entry.image);
  }

  // The screen's surface, made `size` big on first use.
  cairo_surface_t* screenSurface(SIZE size) {
    if (screen_ == nullptr) screen_ = newImage(size);
    return cairo_surface_reference(screen_);
  }

  // The surface as drawn so far, flushed; null when the window has none.
  cairo_surface_t* snapshot(HWND topLevel) {
    Entry* entry = find(topLevel);
    if (entry == nullptr || entry->image == nullptr) return nullptr;
    cairo_surface_flush(entry->image);
    return cairo_surface_reference(entry->image);
  }

  void erase(HWND topLevel) {
    auto found = entries_.find(topLevel);
    if (found == entries_.end()) return;
    release(found->second);
    entries_.erase(found);
  }

  // Calls visit(HWND, Entry&) for every window.
  template <class Visit>
  void forEach(Visit visit) {
    for (auto& [window, entry] : entries_) visit(window, entry);
  }

 private:
  static void release(Entry& entry) {
    if (entry.image != nullptr) cairo_surface_destroy(entry.image);
    entry.image = nullptr;
  }

  std::map<HWND, Entry> entries_;
  cairo_surface_t* screen_ = nullptr;
};

}  // namespace platform::display
