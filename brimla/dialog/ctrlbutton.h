// CtrlButton: the framework's picture button (OK, Cancel, Details and every other dialog button). It shows four
// bitmaps, normal, pressed, hover and disabled, pure red (RGB 255, 0, 0) being transparent: the pixels of what
// is beneath show through. It carries OmniCtrl with type CT_BUTTON so the toolbar can treat it as a field.
//
//   - Construction loads the default pictures 229, 251, 230 and 250 through the resource chain (the host's
//     resources); SetBitmaps replaces them. A picture the chain lacks stays empty and is not reported.
//   - Subclassing (a dialog's template button) keeps the template's button type in buttonStyle and turns the
//     window owner-drawn. A push button may be the dialog's default, a default push button is it; the button
//     answers WM_GETDLGCODE as a push button of its default state would, so the dialog manager's Enter, focus
//     moves and DM_SETDEFID treat it as one, and BM_SETSTYLE moves the default state while the window stays
//     owner-drawn.
//   - The first mouse move over it shows the hover picture (as the normal and focus ones) until WM_MOUSELEAVE.
//     A paint shows the disabled picture for a disabled window, the pressed one while a press is held, the
//     focus (hover) one while it has the focus, else the normal one; WM_DRAWITEM picks by the item state.
//   - Gaining the focus sets readOnly from the window's enabled state and has the parent dialog refresh its
//     toolbar (fieldHooks().refreshToolbar).
//   - Enabling or disabling a visible button hides and shows it again so it repaints in its new state.
//
// Window thread only. The object owns its bitmaps; the window is the dialog's.
#pragma once

#include "brimla/dialog/imagebuttonwithstyle.h"
#include "brimla/dialog/omnictrl.h"

class CDialog;

class CtrlButton : public CImageButtonWithStyle, public OmniCtrl {
  DECLARE_DYNAMIC(CtrlButton)

 public:
  // The red that the pictures leave transparent.
  static constexpr COLORREF transparentColour = RGB(255, 0, 0);

  CtrlButton();
  ~CtrlButton() override;

  // Stores the four ids and loads them as the normal, selected, focus (the hover one) and disabled pictures.
  void SetBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled);
  // May the button become the default? Refusing it to the default button makes it a plain push button and
  // has the dialog set its default id again.
  void setCanBeDefault(BOOL allowed);
  BOOL isDefaultButton() const { return isDefault; }
  // The template's button type (BS_PUSHBUTTON for a default push button).
  int getButtonStyle() const { return buttonStyle; }
  // Makes newId the dialog's default id and restyles the old default, newId and the focused push button.
  static void updateDefaultButton(CWnd* dialog, UINT newId);

  CWnd* GetWnd() override;
  void SetFocus() override;

  void DrawItem(LPDRAWITEMSTRUCT item) override;

  BOOL canBeDefault = 0;
  BOOL isDefault = 0;
  std::int32_t buttonStyle = 15;
  UINT normalBitmap = 229;
  UINT pressedBitmap = 251;
  UINT hoverBitmap = 230;
  UINT disabledBitmap = 250;
  BYTE hovering = 0;

 protected:
  void PreSubclassWindow() override;

  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);
  UINT OnGetDlgCode();
  LRESULT OnSetStyle(WPARAM style, LPARAM redraw);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnPaint();
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnEnable(BOOL enable);

  // The picture a paint shows for the window's state and BM_GETSTATE.
  CBitmap* pictureForPaint();
  // Copies the picture to (0, 0) of the DC, its red pixels leaving the DC's own.
  static void drawTransparent(HDC target, CBitmap* picture);

  DECLARE_MESSAGE_MAP()
};
