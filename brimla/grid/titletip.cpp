/*
 * Measures a cell's text and, when it is too wide for the cell, places a pop-up over the cell and
 * paints the text straight into it. From then until Hide the tip holds the mouse capture, so mouse
 * input reaches it first; OnMouseMove and PreTranslateMessage decide when it goes away and pass
 * the input on to the window underneath. The parent must be set before Show, which creates the
 * window when needed and converts coordinates through that parent.
 */
#include "brimla/grid/titletip.h"

#include "brimla/dialog/jexmessbox.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "platform/win/windowclass.h"

namespace {

constexpr DWORD tipExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr DWORD tipStyle = WS_POPUP | WS_BORDER;

// The window under a screen point, the tip itself standing for its parent.
CWnd* windowBelow(CTitleTip& tip, POINT screen) {
  CWnd* below = CWnd::FromHandle(WindowFromPoint(screen));
  // The handles are compared too, so a different wrapper object for the same window still counts
  // as the tip.
  return below == &tip || (below != nullptr && below->m_hWnd == tip.m_hWnd) ? tip.GetParentWnd() : below;
}

// Sent rather than posted, because the caller needs the answer at once to choose between a client
// and a non-client message.
UINT hitTest(CWnd& window, POINT screen) {
  return static_cast<UINT>(window.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

UINT nonClientButton(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return WM_NCLBUTTONDOWN;
    case WM_RBUTTONDOWN:
      return WM_NCRBUTTONDOWN;
    default:
      return WM_NCMBUTTONDOWN;
  }
}

// The width of `text` in `font` (the DC's own without one), with the font's overhang.
int measuredWidth(CWnd& window, CFont* font, const CString& text) {
  CClientDC dc(&window);
  CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
  const CSize extent = dc.GetTextExtent(text);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  // The caller's font must be out of the DC before the caller can delete it.
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  return extent.cx + metrics.tmOverhang;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() : doubleClickTime(GetDoubleClickTime()) {
  // CWnd::CreateEx creates its windows with no instance: the class is registered for none.
  HINSTANCE instance = nullptr;
  WNDCLASS existing{};
  // A class name can be registered only once, so a second tip uses the class the first one made.
  if (GetClassInfo(instance, titleTipWindowClass, &existing)) return;
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows reads a small brush value as a system colour index plus one, which keeps index 0
  // distinct from no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = titleTipWindowClass;
  if (RegisterClass(&wc) == 0) reportResourceFailure();
}

CTitleTip::~CTitleTip() = default;

BOOL CTitleTip::Create(CWnd* parent) {
  if (created) return TRUE;
  if (parent == nullptr || !IsWindow(parent->GetSafeHwnd())) return FALSE;
  // The window itself is created without a parent, so this pointer is the only link to the grid.
  parentWnd = parent;
  created = CreateEx(tipExStyle, titleTipWindowClass, nullptr, tipStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, nullptr, nullptr);
  return created;
}

BOOL CTitleTip::DestroyWindow() {
  created = FALSE;
  return CWnd::DestroyWindow();
}

void CTitleTip::Show(CRect title, const char* text, int xOffset, LPRECT hover, const LOGFONT* font, COLORREF textColour,
                     COLORREF backColour) {
  if (!IsWindow(m_hWnd)) Create(parentWnd);
  if (!IsWindow(m_hWnd) || parentWnd == nullptr) return;
  // A tip already on screen stays as it is, so repeated calls during one hover do not redraw it.
  if (title.IsRectEmpty() || IsWindowVisible()) return;

  // In the parent's client coordinates until the tip has moved into place.
  CRect hoverInParent = hover != nullptr ? CRect(*hover) : title;
  // PtInRect leaves out the right and bottom edges; one more unit on each keeps the cell's border
  // inside the hover area.
  hoverInParent.right++;
  hoverInParent.bottom++;
  if (CWnd::GetFocus() == nullptr) return;

  titleRect = CRect(-xOffset - 1, -1, title.Width() - xOffset, title.Height() + 1);
  parentWnd->ClientToScreen(&title);

  CString shown;
  shown.Format(" %s ", text != nullptr ? text : "");
  CFont ownFont;
  CFont* useFont = parentWnd->GetFont();
  if (font != nullptr && ownFont.CreateFontIndirect(font)) useFont = &ownFont;
  const int textWidth = measuredWidth(*this, useFont, shown);

  CRect display = title;
  display.left += xOffset;
  display.right = display.left + textWidth + xOffset;
  // With a title from 100 to 200, an offset of 4 and text 90 wide, display runs from 104 to 198,
  // which passes the limit of 196, so the tip shows. Text 88 wide ends at 196 and needs no tip.
  if (display.right <= title.right - xOffset) return;

  ::SetWindowPos(m_hWnd, HWND_TOP, display.left, display.top, display.Width(), display.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  hoverRect = hoverInParent;
  parentWnd->ClientToScreen(&hoverRect);
  ScreenToClient(&hoverRect);
  // The background the show asks for is painted first, so it does not later cover what is drawn here.
  UpdateWindow();

  CClientDC dc(this);
  CFont* oldFont = useFont != nullptr ? dc.SelectObject(useFont) : nullptr;
  if (backColour != CLR_DEFAULT) {
    CBrush brush(backColour);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CRect clip;
    dc.GetClipBox(&clip);
    dc.PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
    dc.SelectObject(oldBrush);
  }
  if (textColour != CLR_DEFAULT) dc.SetTextColor(textColour);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(0, 0, shown);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  // From here moves outside the tip arrive as well, which is how OnMouseMove learns that the
  // cursor has left.
  SetCapture();
}

void CTitleTip::Hide() {
  if (!IsWindow(m_hWnd)) return;
  if (GetCapture() == this) ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnMouseMove(UINT flags, CPoint point) {
  if (hoverRect.PtInRect(point)) return;
  // Hidden before the lookup, so that WindowFromPoint finds the window underneath instead of the
  // tip.
  Hide();
  ClientToScreen(&point);
  CWnd* below = windowBelow(*this, point);
  if (below == nullptr) return;
  const UINT hit = hitTest(*below, point);
  if (hit == HTCLIENT) {
    // Client messages carry coordinates relative to the receiving window; the non-client ones
    // below keep screen coordinates and carry the hit code as wParam.
    below->ScreenToClient(&point);
    below->PostMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
  } else {
    below->PostMessage(WM_NCMOUSEMOVE, hit, MAKELPARAM(point.x, point.y));
  }
}

BOOL CTitleTip::PreTranslateMessage(MSG* message) {
  BOOL doubleClick = FALSE;
  switch (message->message) {
    case WM_LBUTTONDOWN: {
      // The press's own time, on the clock the double-click time is measured by.
      const DWORD now = message->time;
      // The window class has no CS_DBLCLKS, so a double click has to be recognised by time. The
      // unsigned difference survives the clock's wrap: a press at 0xFFFFFFFB and one at 5 are 10
      // ms apart.
      doubleClick = pressedBefore && now - lastLButtonDownTime <= doubleClickTime;
      lastLButtonDownTime = now;
      pressedBefore = TRUE;
      [[fallthrough]];
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      POINT point{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
      ClientToScreen(&point);
      Hide();
      CWnd* below = windowBelow(*this, point);
      if (below == nullptr) return CWnd::PreTranslateMessage(message);
      UINT posted = message->message;
      WPARAM wParam = message->wParam;
      const UINT hit = hitTest(*below, point);
      if (hit == HTCLIENT) {
        below->ScreenToClient(&point);
      } else {
        posted = nonClientButton(posted);
        wParam = hit;
      }
      if (doubleClick) posted = WM_LBUTTONDBLCLK;
      below->PostMessage(posted, wParam, MAKELPARAM(point.x, point.y));
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      if (parentWnd != nullptr) parentWnd->PostMessage(message->message, message->wParam, message->lParam);
      return TRUE;
    default:
      break;
  }
  // Reached by messages other than the presses above: once no window of this thread has the focus,
  // the tip hides and the message is dropped.
  if (CWnd::GetFocus() == nullptr) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(message);
}
