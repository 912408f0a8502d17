// InitCommonControls and InitCommonControlsEx.
#include "platform/win/commctrl.h"

// Registers nothing: the Ex form only checks the record's pointer and size, ignoring dwICC.
void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  return controls != nullptr && controls->dwSize >= sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
