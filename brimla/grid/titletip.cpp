#include "brimla/grid/titletip.h"

#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/windowclass.h"

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() : doubleClickTime(GetDoubleClickTime()) {
  // CWnd::CreateEx creates its windows with no instance: the class is registered for none.
  HINSTANCE instance = nullptr;
  WNDCLASS existing{};
  if (GetClassInfo(instance, titleTipWindowClass, &existing)) return;
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = titleTipWindowClass;
  // Pending: a refused registration raises the framework's resource exception.
  RegisterClass(&wc);
}

CTitleTip::~CTitleTip() = default;

BOOL CTitleTip::Create(CWnd*) {
  // Pending: the pop-up window created once.
  return FALSE;
}

BOOL CTitleTip::DestroyWindow() {
  created = FALSE;
  return CWnd::DestroyWindow();
}

void CTitleTip::Show(CRect, const char*, int, LPRECT, const LOGFONT*, COLORREF, COLORREF) {
  // Pending: the tip placed over the cell when the text does not fit.
}

void CTitleTip::Hide() {
  // Pending: the capture released, the window hidden.
}

void CTitleTip::OnMouseMove(UINT, CPoint) {
  // Pending: hidden outside the hover area, the move handed on.
}

BOOL CTitleTip::PreTranslateMessage(MSG* message) {
  // Pending: presses and keys handed on to the window under the point and the grid.
  return CWnd::PreTranslateMessage(message);
}
