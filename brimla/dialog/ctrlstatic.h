// CtrlStatic: a static text with its own colours, optional flashing, and mouse forwarding to its parent. It is
// also the picture holder of the toolbar and the text of the wait dialog. It carries OmniCtrl with type
// CT_STATIC, justification 'L' and length 79.
//
//   - Colours: the reflected WM_CTLCOLOR sets the DC's background colour to bkColor and its text colour to
//     textColor and answers backBrush (solid). SetBkColor remakes the brush in the new colour; SetTextColor
//     does not touch it; both add SS_NOPREFIX and redraw at once.
//   - Flashing: StartFlash starts timer 1 (a running one keeps its period; a static without a window gets
//     none); each WM_TIMER swaps bkColor with altBkColor and textColor with altTextColor and redraws, leaving
//     the brush as it is, so the text and its cell flash while the rest of the control keeps the brush
//     colour. StopFlash puts the system colours (COLOR_BTNFACE, COLOR_WINDOWTEXT) back, remakes the brush
//     and stops the timer.
//   - Mouse: with SS_NOTIFY (without it the static lets the mouse through) WM_MOUSEMOVE, WM_LBUTTONDOWN and
//     WM_LBUTTONUP are sent on to the parent with the same key flags and the point mapped into the parent's
//     client area (MapWindowPoints), so clicks on the toolbar's pictures reach the dialog.
//   - GetWnd adds SS_NOPREFIX (an '&' shows as itself) and answers the static; SetFocus takes the focus.
//
// Window thread only. The object owns its brush and its timer; the window is its parent's.
#pragma once

#include "brimla/dialog/omnictrl.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/win/staticctrl.h"

class CtrlStatic : public CStatic, public OmniCtrl {
  DECLARE_DYNAMIC(CtrlStatic)

 public:
  // The flash timer's id.
  static constexpr UINT_PTR flashTimerId = 1;

  CtrlStatic();
  ~CtrlStatic() override;

  void SetBkColor(COLORREF colour);
  void SetTextColor(COLORREF colour);
  // which 1: the text flashes between first and second; 2: the background between second and first; any other
  // value keeps the colours. interval is in milliseconds.
  void StartFlash(COLORREF first, COLORREF second, short interval, short which);
  void StopFlash();

  CWnd* GetWnd() override;
  void SetFocus() override;

  CBrush backBrush;
  COLORREF bkColor;
  COLORREF altBkColor;
  COLORREF textColor;
  COLORREF altTextColor;
  UINT_PTR flashTimer = 0;
  std::int32_t flashInterval = 500;

 protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  void OnTimer(UINT_PTR id);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);

  // Sends the mouse message on to the parent, the point in its client area, when the static has SS_NOTIFY.
  void forwardToParent(UINT message, UINT flags, CPoint point);
  void remakeBrush(COLORREF colour);
  void addNoPrefix();
  void redrawNow();

  DECLARE_MESSAGE_MAP()
};
