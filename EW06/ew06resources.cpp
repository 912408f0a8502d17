#include "EW06/ew06resources.h"

#include "platform/win/barcodectrl.h"
#include "platform/win/button.h"
#include "platform/win/tabctrl.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;

constexpr DWORD kMainDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DialogControl kMainDialogControls[] = {
    platform::control("", ew06TabControl, WC_TABCONTROL, WS_TABSTOP | WS_VISIBLE, {7, 30, 429, 261}),
    platform::pushButton("&Print", ew06PrintButton, {173, 294, 50, 14}, WS_TABSTOP),
    platform::pushButton("P&review", ew06PreviewButton, {230, 294, 50, 14}, WS_TABSTOP),
    platform::hidden(platform::control("", ew06BarcodeControl, BARCODE_CLASS, 0, {376, 7, 60, 25})),
};

constexpr DialogTemplate kDialogs[] = {
    DialogTemplate{.id = ew06MainDialogTemplate,
                   .style = kMainDialogStyle,
                   .cx = 443,
                   .cy = 315,
                   .caption = "Paper W2s",
                   .controls = kMainDialogControls},
};

constexpr platform::ResourceTable kResources{.dialogs = kDialogs};

}  // namespace

const platform::ResourceTable& ew06Resources() { return kResources; }

AFX_EXTENSION_MODULE ew06Extension{.pResources = &kResources};
