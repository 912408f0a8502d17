// Drawing: lines, rectangles and shapes with the DC's pen and brush, fills and focus rectangles. The 3-D
// edges, frame controls and DrawState of the classic look come with it (platform/gdi/classiclook.h).
//
// Pixel-exact as GDI on window and memory DCs (a PDF DC draws the same shapes as vectors, a recording DC
// keeps them: platform/gdi/pagedc.h): rectangles are half-open (FillRect, FrameRect, PatBlt, InvertRect fill
// [left, right) x [top, bottom)); LineTo leaves out its end point; a pen of width 0 or 1 draws one device
// pixel; lines, rectangles and fills are never anti-aliased. Rectangle draws its outline on the pixels
// [left, right - 1] x [top, bottom - 1] and fills the inside with the brush; with the null pen the fill
// covers [left, right - 1) x [top, bottom - 1). Pens and brush interiors mix through the DC's ROP2 mode;
// Ellipse, RoundRect and Polygon interiors and wide pens draw as R2_COPYPEN. Styled pens draw their gaps
// in the background colour when the background mode is OPAQUE. Brushes may be given to FillRect and
// FrameRect as (HBRUSH)(COLOR_* + 1). All coordinates are logical; the calls answer FALSE (0) with
// ERROR_INVALID_HANDLE for an unknown DC or brush.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/classiclook.h"

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// A line from the current position to (x, y) without its end point; the position moves there.
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
// Lines through the points (each without its end point, the last point left out as well).
BOOL Polyline(HDC dc, const POINT* points, int count);
// As Polyline from the current position, which moves to the last point.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
// A closed outline with the pen, the inside filled with the brush by the polygon fill mode.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-unit frame (at least one pixel) just inside the rectangle.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS or WHITENESS over the rectangle with the DC's brush.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
// The dotted focus frame, drawn by inverting every other pixel of its one-pixel border: drawing it
// twice leaves the pixels as they were.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
