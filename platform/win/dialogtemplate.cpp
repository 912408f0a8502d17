// Dialog units and the template font.
#include "platform/win/dialogtemplate.h"

#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/paint.h"

namespace platform {
namespace {

// Turns dialog units into pixels and makes the fonts they are based on. measureDialogBaseUnits
// measures a font, dialogUnitsToPixels scales a rectangle by that result, and createTemplateFont
// makes a font that can be measured this way.
constexpr int kScreenDpi = 96;
constexpr char kBaseUnitSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// a * b / c (c > 0) rounded half away from zero, as MulDiv.
int mulDiv(int a, int b, int c) {
  // The product is 64 bits wide, so it cannot overflow. 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7
  // gives -11.
  long long product = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / c);
}

}  // namespace

DialogBaseUnits measureDialogBaseUnits(HFONT font) {
  HFONT created = nullptr;
  if (font == nullptr) {
    LOGFONT system = defaultGuiLogFont();
    font = created = CreateFontIndirect(&system);
  }
  DialogBaseUnits units{};
  HDC screen = GetDC(nullptr);
  if (screen != nullptr) {
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    TEXTMETRIC metrics{};
    const int sampleLength = static_cast<int>(std::strlen(kBaseUnitSample));
    // If either call fails, the units stay 0 by 0.
    if (GetTextExtentPoint32(screen, kBaseUnitSample, sampleLength, &extent) && GetTextMetrics(screen, &metrics)) {
      units.cx = mulDiv(extent.cx, 1, sampleLength);
      units.cy = metrics.tmHeight;
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }
  // A font passed in stays the caller's.
  if (created != nullptr) DeleteObject(created);
  return units;
}

RECT dialogUnitsToPixels(const RECT& units, DialogBaseUnits base) {
  return RECT{mulDiv(units.left, base.cx, 4), mulDiv(units.top, base.cy, 8), mulDiv(units.right, base.cx, 4),
              mulDiv(units.bottom, base.cy, 8)};
}

HFONT createTemplateFont(const DialogTemplate& dialogTemplate) {
  LOGFONT font = defaultGuiLogFont();
  if (dialogTemplate.fontFace != nullptr && dialogTemplate.fontFace[0] != '\0') {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    // The last byte stays zero from the memset, so a long face name is cut but terminated.
    std::strncpy(font.lfFaceName, dialogTemplate.fontFace, LF_FACESIZE - 1);
    // A negative height asks for character height, not cell height: 8 points give -11.
    font.lfHeight = -mulDiv(dialogTemplate.pointSize, kScreenDpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
  }
  return CreateFontIndirect(&font);
}

}  // namespace platform
