// A stand-in visual-styles library (uxtheme.so) for the tests of the library loader and of the visual-styles
// wrapper: it exports a few of the library's functions, each answering from its arguments so a test sees they
// arrived, and lacks all the others. Given a DC, DrawThemeBackground fills the rectangle with themeStateColour
// of the state, so a themed control's drawing shows in its pixels.
#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "tests/support/uxtheme/themestate.h"

namespace {

const HTHEME kButtonTheme = reinterpret_cast<HTHEME>(static_cast<std::uintptr_t>(0x7E57));
DWORD appProperties = 0;

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Class names are compared without regard to case.
bool isButton(LPCWSTR classList) {
  const char16_t button[] = u"button";
  for (int i = 0; i < 7; ++i) {
    if (classList == nullptr || lower(classList[i]) != button[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HTHEME OpenThemeData(HWND, LPCWSTR classList) {
  return isButton(classList) ? kButtonTheme : nullptr;
}

__attribute__((visibility("default"))) HRESULT CloseThemeData(HTHEME theme) {
  return theme == kButtonTheme ? S_OK : E_FAIL;
}

// Answers the part and state (part * 16 + state) and the rectangle's width as a success code.
__attribute__((visibility("default"))) HRESULT DrawThemeBackground(HTHEME, HDC dc, int partId, int stateId,
                                                                   const RECT* rect, const RECT*) {
  if (rect == nullptr) return E_FAIL;
  if (dc != nullptr) {
    HBRUSH brush = CreateSolidBrush(themeStateColour(stateId));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
  }
  return (partId * 16 + stateId) * 1000 + (rect->right - rect->left);
}

// The content lies themeContentInset pixels inside the bounds.
__attribute__((visibility("default"))) HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int,
                                                                             const RECT* bounding, RECT* content) {
  if (bounding == nullptr || content == nullptr) return E_FAIL;
  *content = *bounding;
  InflateRect(content, -themeContentInset, -themeContentInset);
  return S_OK;
}

__attribute__((visibility("default"))) HRESULT HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const RECT*,
                                                                      HRGN, POINT test, WORD* hitTestCode) {
  *hitTestCode = static_cast<WORD>(test.x * 100 + test.y);
  return S_OK;
}

__attribute__((visibility("default"))) HRESULT GetThemeColor(HTHEME, int, int, int propertyId, COLORREF* color) {
  *color = static_cast<COLORREF>(propertyId);
  return S_OK;
}

__attribute__((visibility("default"))) COLORREF GetThemeSysColor(HTHEME, int colorId) {
  return RGB(colorId, 1, 2);
}

__attribute__((visibility("default"))) BOOL IsAppThemed() { return TRUE; }
__attribute__((visibility("default"))) BOOL IsThemeActive() { return TRUE; }

__attribute__((visibility("default"))) DWORD GetThemeAppProperties() { return appProperties; }
__attribute__((visibility("default"))) void SetThemeAppProperties(DWORD flags) { appProperties = flags; }

}  // extern "C"
