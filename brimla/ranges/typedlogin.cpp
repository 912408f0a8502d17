/*
 * Reads and clears login edits, overwriting each intermediate copy it made or finds.
 */
#include "brimla/ranges/typedlogin.h"

#include "brimla/data/logincode.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/omnictrl.h"
#include "platform/core/passwordhash.h"
#include "platform/win/cwnd.h"

void readLoginText(CWnd& edit, char* text, char mode) {
  char typed[loginTextLength + 1] = {};
  edit.GetWindowText(typed, sizeof typed);
  justifyText(text, typed, static_cast<std::int16_t>(loginTextLength), mode);
  platform::wipeSecret(typed, sizeof typed);
}

void wipeLoginField(CWnd& edit, OmniCtrl* field) {
  edit.SetWindowText("");
  if (field == nullptr) return;
  // Emptying the window does not reach the field's own two buffers, so each allocated one is
  // overwritten over its full size.
  for (OmniCtrl::TextBuffer* buffer : {&field->text, &field->shownText}) {
    if (buffer->IsAllocated()) platform::wipeSecret(static_cast<char*>(*buffer), OmniCtrl::textSize);
  }
}
