// The window system as a display backend sees it: where the user's input goes and what a top-level window
// says of itself. The backends reach the window layer only through this sink.
//
// - The window layer installs its sink before it makes its first window (platform/win/displaysink.h).
// - The default, this base class, drops all input, knows no key for any character and describes every
//   window as an untitled overlapped one; setInputSink(nullptr) restores it.
// - The sink is not owned: an installed one lives as long as the process.
// - Any thread may call, a backend's event thread included; a backend calls with none of its own locks
//   held, since the window layer may call back into the backend.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

namespace platform::display {

// What a backend shows of a top-level window.
struct WindowLook {
  bool popup = false;      // a pop-up window (a dialog or a menu), not an overlapped one
  bool captioned = false;  // it draws a caption
  std::string title;       // Windows-1252
};

enum class MouseButton { left, right, middle };

class InputSink {
 public:
  InputSink() = default;
  virtual ~InputSink() = default;
  InputSink(const InputSink&) = delete;
  InputSink& operator=(const InputSink&) = delete;

  // A key (a virtual-key code) pressed or released (a press of a key already down is an auto-repeat).
  virtual void key(UINT /*virtualKey*/, bool /*down*/) {}
  // A Windows-1252 character that no key makes.
  virtual void character(BYTE /*character*/) {}
  virtual void mouseMove(POINT /*screen*/) {}
  virtual void mouseButton(MouseButton /*button*/, bool /*down*/, POINT /*screen*/) {}
  // The wheel turned by `notches`, positive away from the user.
  virtual void wheel(int /*notches*/, POINT /*screen*/) {}
  // The user asked the desktop to close a top-level window.
  virtual void closeRequested(HWND /*topLevel*/) {}
  // The key and shift state that type a character, as VkKeyScan answers; -1 when no key does.
  virtual SHORT keyFor(BYTE /*character*/) { return -1; }
  virtual WindowLook lookOf(HWND /*topLevel*/) { return WindowLook{}; }
};

// Installs the sink; nullptr restores the default.
void setInputSink(InputSink* sink);
// The installed sink, or the default.
InputSink& inputSink();

}  // namespace platform::display
