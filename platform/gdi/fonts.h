// Fonts: LOGFONT, CreateFont and the stock fonts, realised with pango over fontconfig.
//
// The Windows faces map to the Liberation fonts: "MS Sans Serif", "MS Shell Dlg", "Arial", "Tahoma" and the
// other sans faces to Liberation Sans, "Courier New" and the fixed faces to Liberation Mono, "Times New
// Roman" to Liberation Serif; an empty face picks by the pitch and family bits; other names go to
// fontconfig as they are. Heights follow LOGFONT: negative is the character (em) height, positive the cell
// height, zero a default (-12 pixels); both are logical units of the DC the font is used in. Text may be
// anti-aliased; the test font below is drawn and measured exactly.
//
// The deterministic test font: the face "Test Fixed" (or every face, after setTestFontMode(true)) has a
// cell of H device pixels (H = |lfHeight|, 16 for 0), no internal leading, descent H / 5, and every
// character advances lfWidth (when not 0) or max(1, H / 2) pixels. Each character other than a space is
// drawn as a box covering its advance less one column, from one pixel below the cell top to the baseline.
//
// Fonts are GDI objects (DeleteObject, GetObject answers the LOGFONT). Any thread may call.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

#define LF_FACESIZE 32

struct LOGFONT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;  // tenths of a degree, counter-clockwise
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;
using PLOGFONT = LOGFONT*;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRICA = TEXTMETRIC;
using LPTEXTMETRIC = TEXTMETRIC*;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font, as on Windows.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Null with ERROR_INVALID_PARAMETER for a null LOGFONT.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

namespace platform {

// The face every font uses instead of its own while the test font mode is on.
inline constexpr const char* testFontFace = "Test Fixed";
// Process-wide: while on, every font measures and draws as the deterministic test font. For tests.
void setTestFontMode(bool on);
bool testFontMode();

// The family fontconfig resolved for a face name after the Windows mapping ("Liberation Sans" for
// "Arial"); the face itself for the test font.
std::string resolvedFontFamily(const char* face, BYTE pitchAndFamily = DEFAULT_PITCH);
// The same for a font handle; empty for an unknown handle.
std::string resolvedFontFamily(HFONT font);

}  // namespace platform
