// Internal to the dialog layer (dialog.cpp, dialogmanager.cpp): what a dialog window keeps besides its
// window record, and how creation hands it over. Not for use elsewhere.
//
// A dialog's state is made at its WM_NCCREATE and dropped at its WM_NCDESTROY. It is used on the dialog's
// thread, except `ended` and `result`, which EndDialog may set from any thread.
#pragma once

#include <atomic>
#include <memory>

#include "platform/win/dialogmanager.h"
#include "platform/win/dialogtemplate.h"

class CWnd;

namespace platform::dialogs {

struct DialogState {
  HFONT font = nullptr;       // the dialog font (WM_SETFONT / WM_GETFONT)
  HFONT ownedFont = nullptr;  // the font made for the template, deleted with the dialog
  DialogBaseUnits units{};
  UINT defaultId = 0;  // 0: no default push button
  HWND savedFocus = nullptr;
  bool modal = false;
  std::atomic<bool> ended{false};
  std::atomic<INT_PTR> result{0};
};

// What the creating code hands the dialog's WM_NCCREATE, through pendingCreation.
struct Creation {
  CWnd* object = nullptr;  // attached by subclassing at WM_NCCREATE (CDialog), or null
  DLGPROC procedure = nullptr;
  HFONT font = nullptr;  // the dialog owns it from WM_NCCREATE on
  DialogBaseUnits units{};
  bool modal = false;
};

// The calling thread's dialog being created: set around CreateWindowEx, taken (and cleared) by the
// dialog's WM_NCCREATE.
Creation*& pendingCreation();

// The state of a dialog window, null for other windows.
std::shared_ptr<DialogState> stateOf(HWND dialog);
// Moves the focus to a control as the dialog manager does: EM_SETSEL(0, -1) first for a control answering
// DLGC_HASSETSEL, the default push button following the focus.
void focusControl(HWND dialog, HWND control);
// The window class procedure of "#32770", registered when the library loads.
void registerDialogClass();

}  // namespace platform::dialogs
