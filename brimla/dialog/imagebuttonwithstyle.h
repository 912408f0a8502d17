// CImageButtonWithStyle: a bitmap button that, when the application runs with visual styles, draws the themed
// push-button frame and puts its bitmap (BS_BITMAP) or icon (BS_ICON) inside it.
//
// Its reflected NM_CUSTOMDRAW (OnNotifyCustomDraw) acts only for a button with BS_BITMAP or BS_ICON while the
// visual-styles wrapper (theUxTheme, uxtheme.h) answers TRUE to IsAppThemed and IsThemeActive; then, at
// CDDS_PREERASE (after the parent's background) and CDDS_PREPAINT, it draws the themed BP_PUSHBUTTON frame
// in the state of the window and item (disabled, pressed, hot, defaulted, normal), the image placed in the
// frame's content rectangle by the BS_LEFT/BS_RIGHT and BS_TOP/BS_BOTTOM bits (DrawState, embossed for a
// disabled window), the focus rectangle for CDIS_FOCUS, and answers CDRF_SKIPDEFAULT. Otherwise it answers
// CDRF_DODEFAULT and the button draws as it would without it (the classic look, or CBitmapButton's
// pictures for an owner-drawn one).
//
// The four bitmaps are CBitmapButton's. Window thread only.
#pragma once

#include "platform/win/bitmapbutton.h"
#include "platform/win/customdraw.h"

class CImageButtonWithStyle : public CBitmapButton {
  DECLARE_DYNAMIC(CImageButtonWithStyle)

 public:
  CImageButtonWithStyle() = default;
  ~CImageButtonWithStyle() override;

 protected:
  void OnNotifyCustomDraw(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()
};
