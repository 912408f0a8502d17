// A program with one modal dialog, for the test that drives a real X display: a prompt, an edit, a drop-down
// list of states, OK and Cancel. Once the dialog is up it prints "READY x y cx cy b h" (the edit's middle, the
// middle of the combo box's field, its bottom and the height of a list item, on the screen); when it ends, "OK <the
// edit's text>|<the chosen state>" or "CANCEL". Exit code 0 unless the dialog could not be made.
#include <cstdio>

#include "platform/win/dialog.h"
#include "platform/win/combobox.h"
#include "platform/win/dialogtemplate.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

namespace {

constexpr int kAnswer = 100;
constexpr int kState = 101;
constexpr const char* kStates[] = {"Alabama", "Alaska", "Arizona", "Arkansas"};
constexpr UINT kReadyTimer = 1;

using namespace platform;
using namespace platform::dialogstatements;

constexpr platform::DialogControl kControls[] = {
    lText("&Name:", IDC_STATIC, {8, 10, 30, 8}),
    editText(kAnswer, {40, 8, 110, 12}, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
    lText("&State:", IDC_STATIC, {8, 26, 30, 8}),
    comboBox(kState, {40, 24, 110, 60}, CBS_DROPDOWNLIST),
    defPushButton("OK", IDOK, {44, 46, 50, 14}),
    pushButton("Cancel", IDCANCEL, {100, 46, 50, 14}),
};
constexpr platform::DialogTemplate kDialog{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                                           .cx = 160,
                                           .cy = 68,
                                           .caption = "X11 Test Dialog",
                                           .controls = kControls};

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // A plain dialog's combo box starts empty (only the class library fills a template's list items).
      for (const char* state : kStates)
        SendDlgItemMessage(dialog, kState, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state));
      SetTimer(dialog, kReadyTimer, 50, nullptr);
      return TRUE;
    case WM_TIMER: {
      KillTimer(dialog, kReadyTimer);
      RECT edit;
      GetWindowRect(GetDlgItem(dialog, kAnswer), &edit);
      RECT combo;
      GetWindowRect(GetDlgItem(dialog, kState), &combo);
      const auto itemHeight = SendDlgItemMessage(dialog, kState, CB_GETITEMHEIGHT, 0, 0);
      std::printf("READY %d %d %d %d %d %d\n", static_cast<int>((edit.left + edit.right) / 2),
                  static_cast<int>((edit.top + edit.bottom) / 2), static_cast<int>((combo.left + combo.right) / 2),
                  static_cast<int>((combo.top + combo.bottom) / 2), static_cast<int>(combo.bottom),
                  static_cast<int>(itemHeight));
      std::fflush(stdout);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char text[256] = {};
        GetDlgItemText(dialog, kAnswer, text, sizeof text);
        char state[64] = {};
        GetDlgItemText(dialog, kState, state, sizeof state);
        std::printf("OK %s|%s\n", text, state);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        std::printf("CANCEL\n");
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int main() {
  INT_PTR result = DialogBoxIndirectParam(nullptr, &kDialog, nullptr, &procedure, 0);
  std::fflush(stdout);
  return result == -1 ? 1 : 0;
}
