// Bitmaps: device bitmaps and DIBs (1, 4, 8, 16, 24 and 32 bits per pixel), DIB sections, BMP files from
// disk and from memory blocks, the blits (BitBlt, StretchBlt, with the ROP3 codes) and pixels.
//
// A bitmap is a GDI object (DeleteObject); GetObject answers a BITMAP, or a DIBSECTION for a DIB section
// when the buffer is large enough. A bitmap is selected into at most one memory DC at a time. The bits of
// a DIB section belong to the bitmap and stay valid until it is deleted; drawing through a DC reaches
// them when the drawing call returns, and writes into them are seen by the next call that uses the
// bitmap. Monochrome bitmaps blitted to a colour DC draw their black pixels in the destination's text
// colour and their white ones in its background colour; colour to monochrome makes the source DC's
// background colour white and all else black. Raster operations other than SRCCOPY need a pixel
// surface as destination (every DC but a vector printer DC has one). Any thread may call; a bitmap is
// drawn by one thread at a time.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
using PBITMAP = BITMAP*;
using LPBITMAP = BITMAP*;

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative for a top-down DIB
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
using PBITMAPINFO = BITMAPINFO*;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

// Raster operations (the ROP3 codes; BitBlt, StretchBlt, PatBlt).
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Stretch modes (kept as DC state; stretching samples the nearest pixel in every mode).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// A device bitmap: `bitsPerPixel` 1 makes a monochrome bitmap, anything else a 32-bit colour one.
// `bits`, when given, holds the rows in the device layout (rows of bmWidthBytes, an even byte count).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// A bitmap of the DC's format: colour for a window or printer DC, and for a memory DC the format of
// the bitmap selected into it (monochrome for a new memory DC, as on Windows). A zero size gives a
// 1 x 1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A DIB section in the format `info` describes (BI_RGB or BI_BITFIELDS; DIB_RGB_COLORS). `*bits`
// receives the pixel rows. `section` must be null (no file mappings here).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A colour device bitmap of the header's size, with the DIB's pixels when `init` has CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Copies rows [start, start + lines) (counted from the bottom for a bottom-up DIB) out of a bitmap in
// the format of `info`. With null `bits` fills in the header (and the colour table when biBitCount is
// set). Answers the number of rows copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
// Sets rows of a bitmap from a DIB; answers the rows set.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// Draws a DIB's rectangle onto the DC, scaled into the destination rectangle.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);

// Copies a rectangle between DCs (source may be null for the raster operations that do not read it).
// The destination rectangle is half-open; the source rectangle has the same logical size, and when its
// device size differs the copy is stretched.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
// Negative widths or heights mirror the image.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
// As StretchBlt with SRCCOPY, leaving out the source pixels of colour `transparent`.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, UINT transparent);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// CLR_INVALID outside the clip region or the bitmap.
COLORREF GetPixel(HDC dc, int x, int y);
// Answers the colour actually set (the nearest a monochrome or palette bitmap holds), -1 outside.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);

namespace platform {

// A bitmap from a BMP file or from a memory block holding one: with its BITMAPFILEHEADER, or a packed
// DIB (header, colour table and pixel rows, the form resource bitmaps take). Any header the format
// knows (core, info, V4, V5), 1/4/8/16/24/32 bits, BI_RGB, BI_BITFIELDS, BI_RLE4 and BI_RLE8. With
// `dibSection` the result is a DIB section in the file's own format, otherwise a device bitmap
// (monochrome for a 1-bit file, colour for the others). Null with ERROR_INVALID_DATA for a malformed
// block: for a file, any header field that disagrees with the file's size (the size it gives unless 0,
// the info header's size, the dimensions, one plane, bit count and compression, the colour table's size,
// the pixel data's offset and size, all within the file); ERROR_FILE_NOT_FOUND (or the file's error) when
// the file cannot be read.
HBITMAP loadBitmapFile(const std::string& path, bool dibSection = false);
HBITMAP loadBitmapMemory(const void* data, std::size_t size, bool dibSection = false);

}  // namespace platform

namespace platform {

// Loads a bitmap resource through the resource chain: `nameOrId` is a name or an integer id made with
// MAKEINTRESOURCE. platform/win's resource chain (resources.cpp) installs the loader when libplatform.so
// loads; until then (and for an unknown resource) loadBitmapResource answers null. The caller owns the bitmap.
using BitmapResourceLoader = HBITMAP (*)(LPCSTR nameOrId);
void setBitmapResourceLoader(BitmapResourceLoader loader);
HBITMAP loadBitmapResource(LPCSTR nameOrId);

}  // namespace platform
