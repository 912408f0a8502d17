// Enhanced metafiles, as far as pictures drawn once and played onto other DCs need them.
//  - CreateEnhMetaFile answers a DC that records what the GDI calls draw on it (the recording DC of
//    platform/gdi/pagedc.h, one page), in the device units of the reference DC (the screen's when null).
//    Only memory metafiles: a file name answers null with ERROR_NOT_SUPPORTED.
//  - CloseEnhMetaFile ends the DC (it is deleted) and answers the metafile; the caller owns it until
//    DeleteEnhMetaFile. rclBounds is the inclusive bounds of what was drawn in device units (all zero for an
//    empty metafile); rclFrame the frame given (0.01 mm) or, without one, the bounds in 0.01 mm.
//  - PlayEnhMetaFile draws the records onto any DC (window, memory, page, PDF) with that DC's calls, the
//    frame scaled onto `rect` (logical units of the target). Kept and played: fills, rectangles, ellipses,
//    lines, polygons and text (its font asked for again, its height scaled); copied bitmaps are not played.
//  - Handles may be used from any thread; a DC from CreateEnhMetaFile by one thread at a time.
//  - An unknown handle answers FALSE / 0 / null with ERROR_INVALID_HANDLE.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

struct HENHMETAFILE__ {
  int unused;
};
using HENHMETAFILE = HENHMETAFILE__*;

#define EMR_HEADER 1

struct ENHMETAHEADER {
  DWORD iType = EMR_HEADER;
  DWORD nSize = sizeof(ENHMETAHEADER);
  RECT rclBounds{0, 0, 0, 0};  // device units, inclusive
  RECT rclFrame{0, 0, 0, 0};   // 0.01 mm, inclusive
  DWORD nRecords = 0;          // the drawing records (the header not counted)
  SIZE szlDevice{0, 0};        // the reference device in pixels
  SIZE szlMillimeters{0, 0};   // the reference device in millimetres
};

HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
// Copies the header (at most `size` bytes) into `header`; answers the header's size (a null header asks it).
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
