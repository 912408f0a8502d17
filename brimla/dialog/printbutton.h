// PrintButton: the CtrlButton that starts a report from its dialog (a jexDialog).
//
//   - A click (the reflected BN_CLICKED; the dialog does not see it) takes the focus, remembers the x of the
//     last mouse move over the button as clickX and copies the caption (at most 21 characters) into the
//     dialog's pressedCaption.
//   - A caption with a lowercase "n" is a Print button ("&Print"), one without a Preview button ("P&review").
//     A Print button clicked in its right-most 10 pixels (clickX at least the client width less 10) opens the
//     dialog's destination menu (jexDialog::showPrintMenu) unless noMenu is set; any other click sets the
//     dialog's outputMode to OUT_PRINT (Print) or OUT_PREVIEW (Preview), clears its destination (so a name
//     left by an earlier choice never redirects the print) and runs the dialog's runReport.
//   - A button whose parent is not a jexDialog takes the focus and does nothing more.
//
// Window thread only. The window is the dialog's; the object owns its pictures as CtrlButton does.
#pragma once

#include <cstdint>

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/outputmode.h"

class PrintButton : public CtrlButton {
  DECLARE_DYNAMIC(PrintButton)

 public:
  // The width of the strip at the right edge that opens the destination menu.
  static constexpr int menuStripWidth = 10;
  // The longest caption copied into the dialog's pressedCaption.
  static constexpr int captionLength = 21;

  PrintButton() = default;
  ~PrintButton() override = default;

  // When set the button never opens the destination menu.
  void setNoMenu(BYTE off) { noMenu = off; }

  CWnd* GetWnd() override;
  void SetFocus() override;

  std::int32_t lastMouseX = 0;
  std::int32_t clickX = 0;
  BYTE noMenu = 0;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnClicked();

  DECLARE_MESSAGE_MAP()
};
