// What the control-containment and barcode-control tests share: a dialog template hosting the barcode
// control among plain controls, and a dialog that records the control's refusals through its event-sink map
// (defined here: include this header from one source of a program only).
#pragma once

#include <vector>

#include "platform/win/barcodectrl.h"
#include "platform/win/dialog.h"
#include "tests/platform/win/dialogtesting.h"

namespace controlhosttest {

inline constexpr UINT kHostDialog = 300;
inline constexpr int kRangesLabel = 2001;
inline constexpr int kPlaceholder = 29010;
inline constexpr int kBarcode = 20505;

inline constexpr platform::DialogControl kHostControls[] = {
    platform::lText("Employee ranges:", kRangesLabel, {7, 7, 80, 8}),
    platform::lText("Employee SR Placeholder", kPlaceholder, {7, 20, 200, 50}),
    platform::hidden(platform::control("", kBarcode, BARCODE_CLASS, WS_TABSTOP, {220, 7, 60, 25})),
    platform::defPushButton("OK", IDOK, {220, 40, 50, 14}),
    platform::lText("Forms go to the default printer.", IDC_STATIC, {7, 80, 200, 8}),
};

inline constexpr platform::DialogTemplate kHostTemplates[] = {{
    .id = kHostDialog,
    .name = nullptr,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .exStyle = 0,
    .x = 0,
    .y = 0,
    .cx = 290,
    .cy = 100,
    .caption = "Print W-2 Forms",
    .fontFace = "MS Sans Serif",
    .pointSize = 8,
    .controls = kHostControls,
}};

inline constexpr platform::ResourceTable kHostResources{.dialogs = kHostTemplates};

// Records the argument of every refusal the barcode control reports.
class HostDialog : public CDialog {
 public:
  std::vector<int> refusals;

  HostDialog() : CDialog(kHostDialog) {}
  CWnd* barcode() const { return GetDlgItem(kBarcode); }

 protected:
  // Takes the 32-bit argument as a short, as the dialog base's handler does.
  void onRefused(short argument) { refusals.push_back(argument); }

  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(HostDialog, CDialog)
ON_EVENT(HostDialog, kBarcode, BARCODE_EVENT_REFUSED, onRefused, VTS_I4)
END_EVENTSINK_MAP()

}  // namespace controlhosttest
