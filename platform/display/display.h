// The display: where top-level windows show and where the user's input comes from.
//
// The window system owns the windows; a backend owns one drawing surface per top-level window (the whole
// window, frame included, (0, 0) at its top-left corner) and shows those surfaces where and when the
// windows are visible. A backend delivers the user's input through the input sink that the window layer
// installs (platform/display/inputsink.h).
//
// The backend is chosen once per process, on first use (the first window, DC or screen metric):
// PLATFORM_DISPLAY=headless forces the headless backend; otherwise the X11 backend is taken when DISPLAY
// names a display it can open, and the headless backend when not. The headless backend has a virtual screen
// of 1280 x 1024, keeps every surface in memory and has no input of its own (tests drive the windows
// through the window layer's test input API). The X11 backend shows each top-level window as an X window
// painted from its surface (pop-ups without a caption as override-redirect windows), turns X input into
// the layer's input and joins the clipboard to the X CLIPBOARD selection.
//
// Any thread may call; a backend guards its own state.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

namespace platform::display {

class Backend {
 public:
  virtual ~Backend() = default;
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  virtual const char* name() const = 0;
  // The screen, (0, 0) at its top-left corner.
  virtual RECT screen() const = 0;
  // The surface of a top-level window, `size` big: made on first use, made anew (keeping what was drawn)
  // when the size changes. Answers a new reference, which the caller releases (cairo_surface_destroy).
  virtual cairo_surface_t* surfaceFor(HWND topLevel, SIZE size) = 0;
  // A surface the size of the screen, for GetDC(null); a new reference.
  virtual cairo_surface_t* screenSurface() = 0;
  // The window's place on the screen and whether it shows; tells the backend where the surface goes.
  virtual void windowPlaced(HWND topLevel, const RECT& screenRect, bool visible) = 0;
  // The window is gone: its surface goes too.
  virtual void windowDestroyed(HWND topLevel) = 0;
  // Drawing into the window's surface has finished for now (EndPaint, ReleaseDC): show it.
  virtual void surfaceDrawn(HWND topLevel) = 0;
  // The surface as drawn so far (a new reference), or null when the window has none.
  virtual cairo_surface_t* snapshot(HWND topLevel) = 0;
};

// The process's backend.
Backend& backend();

// Writes an image surface's part (surface pixel coordinates) as a PNG file; false when it cannot.
bool writePng(cairo_surface_t* surface, const RECT& part, const std::string& path);

}  // namespace platform::display
