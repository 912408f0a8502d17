/*
 * Carries what the display backend reports into the window layer: input goes on to the inject
 * functions, a close request is posted as a system command, and questions about keys and windows
 * are answered at once. The first displayBackend() call installs the sink before it asks for the
 * backend, so input has somewhere to go from the start.
 */
#include "platform/win/displaysink.h"

#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/windowtable.h"

namespace platform::win {
namespace {

class WindowLayerSink final : public display::InputSink {
 public:
  void key(UINT virtualKey, bool down) override { injectKey(virtualKey, down); }
  void character(BYTE character) override { injectCharacter(character); }
  void mouseMove(POINT screen) override { injectMouseMove(screen); }
  void mouseButton(display::MouseButton button, bool down, POINT screen) override {
    injectMouseButton(downMessageOf(button), down, screen);
  }
  void wheel(int notches, POINT screen) override { injectWheel(notches * WHEEL_DELTA, screen); }
  void closeRequested(HWND topLevel) override { PostMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0); }
  SHORT keyFor(BYTE character) override { return VkKeyScan(static_cast<CHAR>(character)); }
  display::WindowLook lookOf(HWND topLevel) override {
    return readWindow(
        topLevel,
        [](const Window& record) {
          // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the comparison takes the whole
          // mask; a window with a border alone has no caption.
          return display::WindowLook{(record.style & WS_POPUP) != 0, (record.style & WS_CAPTION) == WS_CAPTION,
                                     record.text};
        },
        display::WindowLook{});
  }
};

}  // namespace

display::Backend& displayBackend() {
  static display::Backend& backend = []() -> display::Backend& {
    display::setInputSink(new WindowLayerSink);  // never freed: a backend's thread may deliver until the end
    return display::backend();
  }();
  return backend;
}

UINT downMessageOf(display::MouseButton button) {
  switch (button) {
    case display::MouseButton::right: return WM_RBUTTONDOWN;
    case display::MouseButton::middle: return WM_MBUTTONDOWN;
    default: return WM_LBUTTONDOWN;
  }
}

}  // namespace platform::win
