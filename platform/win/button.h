// The BUTTON window class and MFC's CButton: push buttons, default push buttons, check boxes, radio buttons,
// group boxes and owner-drawn buttons, in the classic look.
//
//   - BM_GETSTATE: the check state in the low two bits (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE),
//     BST_PUSHED while pressed and BST_FOCUS while the button has the focus; while a press is tracked (with
//     the capture) 0x20 as well, and 0x40 when the mouse holds it (a mouse press over the button answers 0x6C,
//     a Space press 0x2C). BM_SETSTATE sets or clears
//     BST_PUSHED; BM_SETCHECK sets the check state of check boxes and radio buttons (others ignore it).
//   - BM_SETSTYLE(style, redraw) replaces the low word of the style (the dialog manager moves the default push
//     button with it).
//   - BM_SETIMAGE / BM_GETIMAGE keep a bitmap (IMAGE_BITMAP) or icon shown instead of the text by BS_BITMAP /
//     BS_ICON buttons; the caller keeps owning the image.
//   - A left press takes the focus and the capture and pushes the button; while the capture lasts the button is
//     pushed only while the mouse is over it; releasing over it clicks. Space down takes the capture and pushes;
//     Space up clicks. Losing the capture or the focus while pushed lets go without a click.
//   - A click checks an auto check box (unchecked, checked, and for BS_AUTO3STATE indeterminate, in turn) or an
//     auto radio button (unchecking the auto radio buttons of its group: its siblings from the nearest WS_GROUP
//     at or before it up to the next WS_GROUP), then tells the parent BN_CLICKED through WM_COMMAND (which the
//     parent's CWnd offers back to the button's object first). BM_CLICK clicks as a press and release in the
//     middle would; a disabled button ignores it.
//   - Push buttons are drawn with DrawFrameControl(DFC_BUTTON, DFCS_BUTTONPUSH) on COLOR_BTNFACE, a black frame
//     for the default one and the focus rectangle inside; check boxes and radio buttons with their frame control
//     beside the text, on the brush the parent answers to WM_CTLCOLORSTATIC; group boxes as an etched frame with
//     the text in its top edge (and transparent to the mouse). Texts are centred (push buttons) or left aligned;
//     '&' underlines.
//   - Before painting, a button other than a group box or an owner-drawn one asks its parent NM_CUSTOMDRAW
//     (platform/win/customdraw.h) at CDDS_PREERASE and CDDS_PREPAINT, with CDIS_SELECTED, CDIS_FOCUS,
//     CDIS_DISABLED and CDIS_DEFAULT in uItemState; CDRF_SKIPDEFAULT at either stage leaves the rest
//     undrawn, CDRF_NOTIFYPOSTPAINT at the second asks CDDS_POSTPAINT after the drawing.
//   - BS_OWNERDRAW buttons send their parent WM_DRAWITEM with a DRAWITEMSTRUCT (ODT_BUTTON; ODA_DRAWENTIRE when
//     painted, ODA_SELECT when pushed or let go, ODA_FOCUS when the focus comes or goes; ODS_SELECTED, ODS_FOCUS,
//     ODS_DISABLED in itemState).
//   - WM_GETDLGCODE: DLGC_BUTTON with DLGC_DEFPUSHBUTTON or DLGC_UNDEFPUSHBUTTON for push buttons and
//     DLGC_RADIOBUTTON for radio buttons; DLGC_STATIC for group boxes. With BS_NOTIFY the button also tells
//     BN_SETFOCUS, BN_KILLFOCUS and BN_DOUBLECLICKED.
//   - The class is registered for the whole process (CS_GLOBALCLASS) when the library loads. A button is used on
//     its window's thread.
#pragma once

#include "platform/win/cwnd.h"

#define WC_BUTTON "Button"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  CButton() = default;
  ~CButton() override;

  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  UINT GetState() const;
  void SetState(BOOL highlight);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;

  // Draws an owner-drawn button; the base draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);

 protected:
  // WM_DRAWITEM that the parent received for this button goes to DrawItem.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
