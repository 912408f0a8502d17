// Text: metrics and extents of the selected font, TextOut, ExtTextOut and DrawText, drawn with pango over
// cairo in the DC's text colour. Texts are Windows-1252 bytes; they become UTF-8 only when handed to pango.
// Positions and sizes are in the DC's logical units. Any thread may call, one DC per thread at a time; an
// unknown DC answers failure with ERROR_INVALID_HANDLE.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/fonts.h"

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// The metrics of the DC's selected font, in the DC's logical units.
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
// The face name of the selected font as it was asked for (up to count - 1 bytes and a NUL); the length
// copied, or the size needed with a null buffer.
int GetTextFace(HDC dc, int count, LPSTR face);
// Width and height (the font's cell height) of `count` bytes of text, in logical units; the character
// extra spacing is included.
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size);
// As GetTextExtentPoint32, also answering how many characters fit in maxExtent (when `fit` is given)
// and the extent after each character (when `dx` is given, `count` entries).
BOOL GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);

UINT SetTextAlign(HDC dc, UINT align);  // the previous alignment, or GDI_ERROR
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// Draws text at a reference point placed by the text alignment, in the text colour, on a cell filled
// with the background colour when the background mode is OPAQUE. TA_UPDATECP draws at the current
// position and moves it past the text.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// As TextOut; ETO_OPAQUE fills `rect` with the background colour first, ETO_CLIPPED keeps the text
// inside it. `dx`, when given, holds each character's advance in logical units.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);

// Formats text in a rectangle (`count` -1: NUL-terminated). Answers the height of the text in logical
// units (from rect->top to the bottom of the last line when DT_VCENTER or DT_BOTTOM applies), 0 on
// failure. DT_VCENTER and DT_BOTTOM apply only with DT_SINGLELINE. Without DT_NOCLIP the text is
// clipped to the rectangle. DT_CALCRECT draws nothing: it sets rect->right and rect->bottom to the
// extent of the text (with DT_WORDBREAK keeping to the given width unless a word is wider). '&' marks
// the next character for underlining and "&&" stands for '&', unless DT_NOPREFIX.
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

namespace platform {

// Windows-1252 bytes as UTF-8.
std::string utf8FromWindows1252(const char* text, int count);

}  // namespace platform
