/*
 * Gives a tool dialog's OK button its pictures before SizeToContent fits it to them.
 */
#include "brimla/ranges/toolokbutton.h"

void setUpToolOkButton(CtrlButton& button, BOOL saveMode) {
  if (saveMode != FALSE) {
    button.SetWindowText("&Save");
    button.SetBitmaps(236, 237, 238, 235);
  } else {
    button.SetBitmaps(253, 254, 255, 252);
  }
  button.SizeToContent();
}
