/*
 * Turns a button press into a report run or the destination menu. BN_CLICKED carries no position,
 * so OnMouseMove stores the x that OnClicked later compares with the strip.
 */
#include "brimla/dialog/printbutton.h"

#include <cstring>

#include "brimla/dialog/jexdialog.h"

IMPLEMENT_DYNAMIC(PrintButton, CtrlButton)

BEGIN_MESSAGE_MAP(PrintButton, CtrlButton)
ON_WM_MOUSEMOVE()
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CWnd* PrintButton::GetWnd() { return this; }

void PrintButton::SetFocus() { CWnd::SetFocus(); }

void PrintButton::OnMouseMove(UINT flags, CPoint point) {
  lastMouseX = point.x;
  CtrlButton::OnMouseMove(flags, point);
}

void PrintButton::OnClicked() {
  SetFocus();
  clickX = lastMouseX;
  char caption[captionLength + 1] = "";
  GetWindowText(caption, sizeof caption);
  auto* dialog = dynamic_cast<jexDialog*>(GetParent());
  if (dialog == nullptr) return;
  dialog->pressedCaption = caption;
  const bool printCaption = std::strchr(caption, 'n') != nullptr;
  CRect client;
  GetClientRect(&client);
  // In a client area 80 wide, x 70 opens the menu and x 69 prints.
  if (printCaption && noMenu == 0 && clickX >= client.Width() - menuStripWidth) {
    dialog->showPrintMenu();
    return;
  }
  // runReport takes no arguments, so mode and destination must be in the dialog before the call.
  dialog->outputMode = printCaption ? OUT_PRINT : OUT_PREVIEW;
  std::memset(dialog->destination, 0, sizeof dialog->destination);
  dialog->runReport();
}
