// DCs of page devices (printers): one writing a PDF file, one recording what each page draws, so that
// printed pages can be checked as data. Both draw every GDI call as a printer DC does, in the device
// the DeviceDescription gives (dots per inch, printable size, physical size and offsets).
//  - Pages: startPage opens a page, endPage finishes it; what is drawn while no page is open goes
//    nowhere. closeDocument ends an open page and completes the document; DeleteDC does the same for a
//    document still open. These are what StartPage, EndPage and EndDoc of a printer DC come down to; a DC
//    that measures before the document exists can be a CDC's attribute DC beside one of these as output.
//  - The recording keeps, for each page in order, every drawing operation that reaches the printable
//    area, in the order drawn; an operation the clip leaves no part of is not kept.
//  - A DC is used by one thread at a time; the calls answer FALSE (or nothing) with
//    ERROR_INVALID_HANDLE for a DC of another kind, and FALSE for a page call out of turn.
#pragma once

#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/surfacedc.h"

namespace platform {

enum class DrawingKind { Text, Line, Rectangle, Ellipse, RoundRect, Polygon, Fill, Bitmap };

// One drawing operation as a recording DC kept it.
struct DrawingRecord {
  DrawingKind kind = DrawingKind::Fill;
  // The points of the operation as the call gave them, and where they lie on the device:
  //  - Text: the point the text was placed by (TextOut, ExtTextOut; for DrawText and for the pieces
  //    between tabs, the top left of the piece's cell); on the device, the top left of the cell.
  //  - Line: the points of the line or polyline, in the order drawn.
  //  - Rectangle, Ellipse, RoundRect, Fill, Bitmap: two corners, as the call gave them (a bitmap's x, y
  //    and x + width, y + height) and on the device ordered, top left and bottom right; for a fill the
  //    call worked out, such as an edge or a text background, the logical ones are mapped back.
  //  - Polygon: its points (the outline is part of the record, not a line of its own).
  std::vector<POINT> logical;
  std::vector<POINT> device;
  std::string text;            // Text: the characters drawn, Windows-1252
  std::string fontFace;        // Text: the face name the font asked for
  LONG fontHeight = 0;         // Text: lfHeight of the font (logical units; negative: the character height)
  LONG fontWeight = 0;         // Text: the weight drawn
  bool italic = false;         // Text: the font is italic
  COLORREF textColor = CLR_INVALID;   // Text: the colour the characters are drawn in
  COLORREF penColor = CLR_INVALID;    // Line and outlines; CLR_INVALID without a pen
  int penWidth = 0;                   // device pixels
  COLORREF brushColor = CLR_INVALID;  // fills and insides: the brush's (a hatch's lines); CLR_INVALID: hollow
  int rop = 0;                        // Fill, Rectangle, Bitmap: the ROP3 byte (0xF0 a plain fill, 0xCC a copy)
  SIZE bitmapSize{0, 0};              // Bitmap: the source bitmap's size in pixels
  RECT source{0, 0, 0, 0};            // Bitmap: the part of the source copied (its device pixels)

  // The bounds of `device`: left/top the smallest, right/bottom the largest coordinates.
  RECT deviceBounds() const;
};
using RecordedPage = std::vector<DrawingRecord>;

// A DC writing its pages into a new PDF file at `path` (replaced when it exists). Null with the file's
// error when it cannot be created, ERROR_INVALID_PARAMETER for a device without a page size. The file is
// complete once closeDocument (or DeleteDC) returns.
HDC createPdfDC(const std::string& path, const DeviceDescription& device);
// Sets the title in the metadata of a PDF DC's document (UTF-8); FALSE for another DC or a complete file.
BOOL setDocumentTitle(HDC dc, const std::string& title);
// A DC recording its pages.
HDC createRecordingDC(const DeviceDescription& device);

// TRUE for a DC made by one of the two functions above.
BOOL isPageDC(HDC dc);
BOOL startPage(HDC dc);
BOOL endPage(HDC dc);
// FALSE when the file could not be completed (ERROR_WRITE_FAULT) or was already.
BOOL closeDocument(HDC dc);
// The pages a recording DC has finished, and the one open (if any) last; empty for another DC.
std::vector<RecordedPage> recordedPages(HDC dc);

}  // namespace platform
