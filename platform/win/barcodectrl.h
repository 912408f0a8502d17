// The barcode control: a window class ("BarcodeCtrl") a dialog template hosts like an ActiveX control, with
// properties put and read through CWnd::SetProperty / GetProperty (platform/win/controlcontainer.h) and one
// event to its container. It encodes and draws with libzint.
//
//   - Properties, by dispatch id, each with its kind; a put of another kind is refused, and so is a property
//     the control does not have. Integers take VT_I2 or VT_I4, flags VT_BOOL or an integer (kept as TRUE /
//     FALSE). An integer property that was never put reads 0, the text "".
//       1 text (VT_BSTR): encoded at once by the current symbology and settings.
//       3 symbology, by the control's own numbering (zint's symbol in brackets): 0 Code 39, 3 Code 128,
//         4 Interleaved 2 of 5, 5 UPC-A, 6 EAN-13, 7 EAN-8 (both zint's EAN), 9 Codabar, 10 Code 93,
//         11 PDF417, 12 Data Matrix, 13 QR Code. Another number is refused.
//       4 bar height in thousandths of an inch (0: zint's default height; linear symbols only).
//       5 parameter: for PDF417 its data columns, for QR Code its version, for Data Matrix its symbol size
//         (zint's option_2; 0 automatic); for the linear symbols the narrow bar's width in thousandths of an
//         inch (0: 10).
//       10 show the human-readable text under linear symbols.
//       11 add the optional check digit (Code 39 modulo 43, Interleaved 2 of 5 and Codabar); the other
//          symbols carry theirs always.
//       13 quiet zones around the symbol.
//       14 a box around the symbol.
//       42 orientation in quarter turns clockwise (taken modulo 4).
//       DISPID_FORECOLOR the bars' colour (a COLORREF; black until put).
//       DISPID_PICTURE (read only): a picture object (VT_DISPATCH, its number for barcodePicture) whose
//         Handle, DISPID 0 (VT_I4), is an HENHMETAFILE of the bars, in thousandths of an inch from (0, 0),
//         with the symbol's frame; each read answers a new picture, which the reader releases.
//   - A value the control cannot take (a negative bar height, an unknown symbology, a text that is empty or
//     that the symbology cannot encode) is refused and reported to the container, inside the put, as event
//     BARCODE_EVENT_REFUSED with one 32-bit argument, the refused property's dispatch id; the property keeps
//     its value. A setting put later is not checked against the text already taken: what then fails to
//     encode draws nothing.
//   - The window paints its background (COLOR_WINDOW) and the barcode stretched over its client area.
//   - The class is registered for the process when the library loads; a control is used on its window's
//     thread. Pictures may be read and released from any thread.
#pragma once

#include "platform/win/controlcontainer.h"

#define BARCODE_CLASS "BarcodeCtrl"
#define BARCODE_EVENT_REFUSED 1003

#define BARCODE_DISPID_TEXT 1
#define BARCODE_DISPID_SYMBOLOGY 3
#define BARCODE_DISPID_BARHEIGHT 4
#define BARCODE_DISPID_PARAMETER 5
#define BARCODE_DISPID_SHOWTEXT 10
#define BARCODE_DISPID_CHECKDIGIT 11
#define BARCODE_DISPID_QUIETZONES 13
#define BARCODE_DISPID_BOX 14
#define BARCODE_DISPID_ORIENTATION 42
#define BARCODE_PICTURE_HANDLE 0

#ifndef VT_DISPATCH
#define VT_DISPATCH 9
#endif

// Units of the picture's metafile per inch.
#define BARCODE_UNITS_PER_INCH 1000

namespace platform {

// The picture object of a Picture read (its value's number), or null for one unknown or released.
ControlDispatch* barcodePicture(LONG picture);
// Releases a picture: the object and its metafile go. Unknown numbers are ignored.
void releaseBarcodePicture(LONG picture);

}  // namespace platform
