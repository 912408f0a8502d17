// What the common controls share.
#include "platform/win/commctrl.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/window.h"

// Backs the small services the controls share: telling a parent what happened, handing text out,
// measuring it and drawing thin lines. A notification is filled into the caller's own header and
// sent synchronously, so its answer comes straight back. Measuring goes through one template that
// borrows the screen DC and returns it before the result is used. Nothing is kept between calls.
void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  return controls != nullptr && controls->dwSize >= sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

namespace platform::commctrl {

// The header may be the first member of a larger record, since only its address travels in lParam.
// It is filled in even when there is no target.
LRESULT notifyWindow(HWND target, HWND from, UINT_PTR id, UINT code, NMHDR* header) {
  header->hwndFrom = from;
  header->idFrom = id;
  header->code = code;
  if (target == nullptr) return 0;
  return SendMessage(target, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
}

LRESULT notifyParent(HWND control, UINT code, NMHDR* header) {
  return notifyWindow(GetParent(control), control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), code, header);
}

// The result can leave the range: current 2 with page 10 gives -8 for SB_PAGEUP. Codes not listed,
// such as SB_ENDSCROLL, keep the position.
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

LRESULT notifyParent(HWND control, UINT code) {
  NMHDR header{};
  return notifyParent(control, code, &header);
}

int copyText(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // One byte is held back for the terminator: "hello" with size 4 copies "hel" and answers 3.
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
  HGDIOBJ previous = controls::selectControlFont(dc, font);
  auto result = measure(dc);
  // The previous font goes back before the release, so the caller's font is not left selected in
  // the DC.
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
  // FillRect leaves out the right and bottom edges, so y + 1 makes one row, and left 2 with right
  // 5 paints pixels 2 to 4.
  RECT line{left, y, right, y + 1};
  FillRect(dc, &line, GetSysColorBrush(colour));
}

void verticalLine(HDC dc, int x, int top, int bottom, int colour) {
  RECT line{x, top, x + 1, bottom};
  FillRect(dc, &line, GetSysColorBrush(colour));
}

}  // namespace platform::commctrl
