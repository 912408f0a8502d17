// What the standard controls share.
#include "platform/win/controlpaint.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform::controls {

// Gives the controls' window procedures their per-window storage, text, parent notifications,
// background brush and font. registerControlClass reserves the extra bytes that slot and setSlot
// then index, so a class must be registered with at least as many slots as its procedure uses.
// Notifications and brush requests are sent, not posted, so the parent's handler has run by the
// time the helper returns.
LONG_PTR slot(HWND control, int index) {
  return GetWindowLongPtr(control, index * static_cast<int>(sizeof(LONG_PTR)));
}

LONG_PTR setSlot(HWND control, int index, LONG_PTR value) {
  return SetWindowLongPtr(control, index * static_cast<int>(sizeof(LONG_PTR)), value);
}

std::string windowText(HWND control) {
  int length = GetWindowTextLength(control);
  // The extra element is room for the terminator; the resize below drops it, and a failed read
  // gives an empty string.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int got = GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

void notifyParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

HBRUSH parentBrush(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent != nullptr) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  if (brush == nullptr) brush = reinterpret_cast<HBRUSH>(win::defaultControlColor(dc, message));
  return brush;
}

HGDIOBJ selectControlFont(HDC dc, HFONT font) {
  return SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

void registerControlClass(const char* name, WNDPROC procedure, int slots) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
  wc.lpfnWndProc = procedure;
  // Slot n starts at byte n * sizeof(LONG_PTR), so three slots take 24 bytes where LONG_PTR has 8.
  wc.cbWndExtra = slots * static_cast<int>(sizeof(LONG_PTR));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace platform::controls
