/*
 * Keeps the colours in members that CtlColor hands to the DC at a paint, so a change shows only
 * once the control is redrawn. The two colour setters and the timer tick redraw at once;
 * StartFlash and StopFlash leave it to the next tick or paint.
 */
#include "brimla/dialog/ctrlstatic.h"

#include <utility>

#include "platform/gdi/cdc.h"
#include "platform/gdi/syscolors.h"

IMPLEMENT_DYNAMIC(CtrlStatic, CStatic)

BEGIN_MESSAGE_MAP(CtrlStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CtrlStatic::CtrlStatic()
    : bkColor(GetSysColor(COLOR_BTNFACE)),
      altBkColor(GetSysColor(COLOR_BTNFACE)),
      textColor(GetSysColor(COLOR_WINDOWTEXT)),
      altTextColor(GetSysColor(COLOR_WINDOWTEXT)) {
  SetType(CT_STATIC);
  justification = 'L';
  length = 79;
  backBrush.CreateSolidBrush(bkColor);
}

CtrlStatic::~CtrlStatic() = default;

// Without a window there is no style to change and the call does nothing; the setters and GetWnd
// ask again each time.
void CtrlStatic::addNoPrefix() {
  if (m_hWnd != nullptr) ModifyStyle(0, SS_NOPREFIX);
}

void CtrlStatic::redrawNow() {
  if (m_hWnd != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CtrlStatic::remakeBrush(COLORREF colour) {
  // The CBrush member holds one handle at a time, so the old brush is deleted before the new one
  // is made.
  backBrush.DeleteObject();
  backBrush.CreateSolidBrush(colour);
}

void CtrlStatic::SetBkColor(COLORREF colour) {
  addNoPrefix();
  bkColor = colour;
  remakeBrush(colour);
  redrawNow();
}

void CtrlStatic::SetTextColor(COLORREF colour) {
  addNoPrefix();
  textColor = colour;
  redrawNow();
}

void CtrlStatic::StartFlash(COLORREF first, COLORREF second, short interval, short which) {
  flashInterval = interval;
  if (flashTimer == 0 && m_hWnd != nullptr) flashTimer = SetTimer(flashTimerId, static_cast<UINT>(interval), nullptr);
  if (which == 1) {
    textColor = first;
    altTextColor = second;
  } else if (which == 2) {
    // The background starts with second, whereas a text flash starts with first: after
    // StartFlash(red, yellow, 500, 2) the next paint uses yellow and the first tick turns it red.
    bkColor = second;
    altBkColor = first;
  }
}

void CtrlStatic::StopFlash() {
  // Resetting the alternates too makes a WM_TIMER still queued after KillTimer harmless: it swaps
  // equal colours.
  bkColor = altBkColor = GetSysColor(COLOR_BTNFACE);
  textColor = altTextColor = GetSysColor(COLOR_WINDOWTEXT);
  remakeBrush(bkColor);
  if (flashTimer != 0 && m_hWnd != nullptr) KillTimer(flashTimer);
  flashTimer = 0;
  flashInterval = 500;
}

CWnd* CtrlStatic::GetWnd() {
  addNoPrefix();
  return this;
}

void CtrlStatic::SetFocus() { CWnd::SetFocus(); }

HBRUSH CtrlStatic::CtlColor(CDC* dc, UINT) {
  dc->SetBkColor(bkColor);
  dc->SetTextColor(textColor);
  // The object keeps ownership of the brush; Windows only paints with it.
  return backBrush;
}

void CtrlStatic::OnTimer(UINT_PTR id) {
  std::swap(bkColor, altBkColor);
  std::swap(textColor, altTextColor);
  redrawNow();
  CStatic::OnTimer(id);
}

void CtrlStatic::forwardToParent(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr || (GetStyle() & SS_NOTIFY) == 0) return;
  // For a static at (40, 10) in its parent, the point (5, 3) becomes (45, 13). point is a copy, so
  // the caller's base handler still gets the static's own coordinates.
  MapWindowPoints(parent, &point, 1);
  parent->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

void CtrlStatic::OnMouseMove(UINT flags, CPoint point) {
  forwardToParent(WM_MOUSEMOVE, flags, point);
  CStatic::OnMouseMove(flags, point);
}

void CtrlStatic::OnLButtonDown(UINT flags, CPoint point) {
  forwardToParent(WM_LBUTTONDOWN, flags, point);
  CStatic::OnLButtonDown(flags, point);
}

void CtrlStatic::OnLButtonUp(UINT flags, CPoint point) {
  forwardToParent(WM_LBUTTONUP, flags, point);
  CStatic::OnLButtonUp(flags, point);
}
