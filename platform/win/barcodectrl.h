// The barcode control: a window class ("BarcodeCtrl") a dialog template hosts like an ActiveX control, with
// properties put and read through CWnd::SetProperty / GetProperty (platform/win/controlcontainer.h) and one
// event to its container.
//
//   - Properties, by dispatch id, each with its kind; a put of another kind is refused, and so is a property
//     the control does not have:
//       1 text (VT_BSTR), 3 symbology, 4 bar height, 5 parameter, 42 and DISPID_FORECOLOR (a COLORREF), all
//       integers (VT_I2 or VT_I4), and 10, 11, 13, 14 flags (VT_BOOL or an integer, kept as TRUE / FALSE).
//     An integer property that was never put reads 0, the text "".
//   - A value the control cannot take (a negative bar height, an empty text) is refused and reported to the
//     container as event BARCODE_EVENT_REFUSED with one 32-bit argument, the refused property's dispatch id;
//     the property keeps its value. (What a text can encode is the drawing's to judge; it comes with it.)
//   - The window draws nothing but its background (COLOR_WINDOW) until a drawing is given it.
//   - The class is registered for the process when the library loads; a control is used on its window's
//     thread.
#pragma once

#include "platform/win/controlcontainer.h"

#define BARCODE_CLASS "BarcodeCtrl"
#define BARCODE_EVENT_REFUSED 1003

#define BARCODE_DISPID_TEXT 1
#define BARCODE_DISPID_SYMBOLOGY 3
#define BARCODE_DISPID_BARHEIGHT 4
#define BARCODE_DISPID_PARAMETER 5
