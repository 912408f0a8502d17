// What the controls share.
#include "platform/win/controlkit.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/scrollbar.h"

namespace platform::controls {

// Gives the control classes their common ground: per-window state, messages to the parent, font
// measuring, scroll arithmetic and thin lines. State lives in the window's extra bytes, which
// registerControlClass sizes and slot and setSlot address by the same pointer-sized index, so an
// index must stay below the registered slot count. Notifications go by SendMessage, so the
// parent's handler has finished when they return.
LONG_PTR slot(HWND control, int index) {
  return GetWindowLongPtr(control, index * static_cast<int>(sizeof(LONG_PTR)));
}

LONG_PTR setSlot(HWND control, int index, LONG_PTR value) {
  return SetWindowLongPtr(control, index * static_cast<int>(sizeof(LONG_PTR)), value);
}

std::string windowText(HWND control) {
  int length = GetWindowTextLength(control);
  // The extra byte is for the terminator GetWindowText writes; the resize drops it again. "abc"
  // needs 4 bytes and ends with size 3.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int got = GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

DWORD styleOf(HWND control) { return static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)); }

void commandToParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  // The handler may change or even destroy the control before this returns, so callers should not
  // rely on state read earlier.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

HBRUSH parentBrush(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent != nullptr) {
    // The parent gets the DC as well, so it can set text and background colours there besides
    // answering a brush.
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  if (brush == nullptr) brush = reinterpret_cast<HBRUSH>(win::defaultControlColor(dc, message));
  return brush;
}

// Answers the object that was selected before; the caller selects it back before giving up the DC.
HGDIOBJ selectControlFont(HDC dc, HFONT font) {
  return SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

void registerControlClass(const char* name, WNDPROC procedure, int slots) {
  WNDCLASS wc{};
  // Without CS_DBLCLKS the windows would receive no double-click messages.
  wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = slots * static_cast<int>(sizeof(LONG_PTR));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}


// The header may be the first member of a larger record; the receiver gets its address, so the
// caller can read back what was changed there.
LRESULT notifyWindow(HWND target, HWND from, UINT_PTR id, UINT code, NMHDR* header) {
  header->hwndFrom = from;
  header->idFrom = id;
  header->code = code;
  if (target == nullptr) return 0;
  return SendMessage(target, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
}

LRESULT notifyToParent(HWND control, UINT code, NMHDR* header) {
  NMHDR bare{};
  return notifyWindow(GetParent(control), control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), code,
                      header != nullptr ? header : &bare);
}

// The result is not limited to the range: SB_LINEUP at 0 with a line of 1 answers -1, so the
// caller must clamp it.
int scrollCodeTarget(int code, int current, int line, int page, int thumb, int last) {
  switch (code) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return current;
  }
}

int copyText(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // `size` counts the terminator: "hello" into 4 bytes stores "hel" and answers 3.
  const int length = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

std::string textOf(LPCSTR text) { return text != nullptr ? std::string(text) : std::string(); }

namespace {

template <class Measure>
auto withScreenFont(HFONT font, Measure measure) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = selectControlFont(dc, font);
  auto result = measure(dc);
  // The screen DC must not be released with the caller's font still selected, so the old one goes
  // back first.
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return result;
}

}  // namespace

SIZE textExtent(HFONT font, const std::string& text) {
  return withScreenFont(font, [&](HDC dc) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  });
}

TEXTMETRIC fontMetrics(HFONT font) {
  return withScreenFont(font, [](HDC dc) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    return metrics;
  });
}

COLORREF colourOr(COLORREF colour, int systemColour) {
  return colour == CLR_DEFAULT || colour == CLR_NONE ? GetSysColor(systemColour) : colour;
}

void horizontalLine(HDC dc, int left, int right, int y, int colour) {
  // FillRect leaves out the right and bottom edges, so y + 1 gives one pixel of height, and left 2
  // to right 5 paints three pixels.
  RECT line{left, y, right, y + 1};
  FillRect(dc, &line, GetSysColorBrush(colour));
}

void verticalLine(HDC dc, int x, int top, int bottom, int colour) {
  RECT line{x, top, x + 1, bottom};
  // The system owns this brush, so it is not deleted here.
  FillRect(dc, &line, GetSysColorBrush(colour));
}

}  // namespace platform::controls
