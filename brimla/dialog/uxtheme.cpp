/*
 * Forwards visual-styles calls to a library loaded at run time, so the program can run where that
 * library is absent. Each forwarding method passes its export name, a fallback answer and its own
 * arguments to the call template. That template gets a function pointer from GetProc, either the
 * export or a fallback of the same type, and calls it. The caller is not told which one answered:
 * an E_FAIL can come from the library itself or from its absence. The module handle is the only
 * state the methods share.
 */
#include "brimla/dialog/uxtheme.h"

#include <type_traits>

namespace {

// The fallback of a function whose library or export is missing: ignores its arguments, answers `answer`.
template <auto answer, class Result, class... Arguments>
Result fallback(Arguments...) {
  // For a void Result the statement is dropped and the answer goes unused. Otherwise the cast
  // gives the constant the exact result type, for example nullptr becomes an HTHEME.
  if constexpr (!std::is_void_v<Result>) return static_cast<Result>(answer);
}

// All three colour channels are 255, so the byte order of COLORREF does not matter here.
constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace

// The order in which globals of different source files are constructed is not fixed, so another
// global's constructor should not count on the library being loaded yet.
CUxTheme theUxTheme;

// A failed load is not reported here; the null handle alone makes GetProc choose the fallback from
// then on.
CUxTheme::CUxTheme() : module_(LoadLibraryA("UxTheme.dll")) {}

CUxTheme::~CUxTheme() {
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
}

// Arguments is deduced from what the method passes, so the parameter types of each method double
// as the signature of the export. Changing an int to a wider type in a method would change how the
// library is called, and the compiler could not notice it.
template <auto answer, class Result, class... Arguments>
Result CUxTheme::call(const char* exportName, Arguments... arguments) const {
  using Function = Result (*)(Arguments...);
  // GetProc casts the found address to Function unchecked, so a misspelt export name does not fail
  // to build; it just yields the fallback on every call.
  const Function function = GetProc<Function>(exportName, &fallback<answer, Result, Arguments...>);
  return function(arguments...);
}

// The library also answers null when no class in the list has theme data, so one null test by the
// caller covers both cases.
HTHEME CUxTheme::OpenThemeData(HWND window, LPCWSTR classList) {
  return call<nullptr, HTHEME>("OpenThemeData", window, classList);
}

// Balances one successful OpenThemeData. Without the library no handle was ever opened, so the
// E_FAIL answer leaves nothing unreleased.
HRESULT CUxTheme::CloseThemeData(HTHEME theme) { return call<E_FAIL, HRESULT>("CloseThemeData", theme); }

// On the fallback nothing is painted, so a caller that needs a background has to test the result
// and draw its own.
HRESULT CUxTheme::DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect,
                                      const RECT* clipRect) {
  return call<E_FAIL, HRESULT>("DrawThemeBackground", theme, dc, partId, stateId, rect, clipRect);
}

// charCount counts WCHARs, not bytes; -1 stands for a zero-terminated text.
HRESULT CUxTheme::DrawThemeText(HTHEME theme, HDC dc, int partId, int stateId, LPCWSTR text, int charCount,
                                DWORD textFlags, DWORD textFlags2, const RECT* rect) {
  return call<E_FAIL, HRESULT>("DrawThemeText", theme, dc, partId, stateId, text, charCount, textFlags, textFlags2,
                               rect);
}

// Goes from the outer rectangle to the content area inside it; GetThemeBackgroundExtent goes the
// other way. The content rectangle is written only by the export, so read it only after success.
HRESULT CUxTheme::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int partId, int stateId, const RECT* bounding,
                                                RECT* content) {
  return call<E_FAIL, HRESULT>("GetThemeBackgroundContentRect", theme, dc, partId, stateId, bounding, content);
}

HRESULT CUxTheme::GetThemeBackgroundExtent(HTHEME theme, HDC dc, int partId, int stateId, const RECT* content,
                                           RECT* extent) {
  return call<E_FAIL, HRESULT>("GetThemeBackgroundExtent", theme, dc, partId, stateId, content, extent);
}

HRESULT CUxTheme::GetThemePartSize(HTHEME theme, HDC dc, int partId, int stateId, RECT* rect, THEMESIZE size,
                                   SIZE* partSize) {
  return call<E_FAIL, HRESULT>("GetThemePartSize", theme, dc, partId, stateId, rect, size, partSize);
}

HRESULT CUxTheme::GetThemeTextExtent(HTHEME theme, HDC dc, int partId, int stateId, LPCWSTR text, int charCount,
                                     DWORD textFlags, const RECT* bounding, RECT* extent) {
  return call<E_FAIL, HRESULT>("GetThemeTextExtent", theme, dc, partId, stateId, text, charCount, textFlags, bounding,
                               extent);
}

HRESULT CUxTheme::GetThemeTextMetrics(HTHEME theme, HDC dc, int partId, int stateId, TEXTMETRIC* metrics) {
  return call<E_FAIL, HRESULT>("GetThemeTextMetrics", theme, dc, partId, stateId, metrics);
}

// On success the region is a new GDI object that the caller must delete. On the fallback *region
// keeps its old value, so it must not be deleted on the strength of this call.
HRESULT CUxTheme::GetThemeBackgroundRegion(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect,
                                           HRGN* region) {
  return call<E_FAIL, HRESULT>("GetThemeBackgroundRegion", theme, dc, partId, stateId, rect, region);
}

// The point travels by value: Arguments deduces POINT rather than a reference, which matches the
// export.
HRESULT CUxTheme::HitTestThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, DWORD options, const RECT* rect,
                                         HRGN region, POINT test, WORD* hitTestCode) {
  return call<E_FAIL, HRESULT>("HitTestThemeBackground", theme, dc, partId, stateId, options, rect, region, test,
                               hitTestCode);
}

HRESULT CUxTheme::DrawThemeEdge(HTHEME theme, HDC dc, int partId, int stateId, const RECT* destination, UINT edge,
                                UINT flags, RECT* content) {
  return call<E_FAIL, HRESULT>("DrawThemeEdge", theme, dc, partId, stateId, destination, edge, flags, content);
}

HRESULT CUxTheme::DrawThemeIcon(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, HIMAGELIST images,
                                int imageIndex) {
  return call<E_FAIL, HRESULT>("DrawThemeIcon", theme, dc, partId, stateId, rect, images, imageIndex);
}

// FALSE reads as "the theme has no such part", which sends a caller to its own drawing.
BOOL CUxTheme::IsThemePartDefined(HTHEME theme, int partId, int stateId) {
  return call<FALSE, BOOL>("IsThemePartDefined", theme, partId, stateId);
}

// FALSE means opaque, so a caller that relies on it will not paint the parent's background first.
BOOL CUxTheme::IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId) {
  return call<FALSE, BOOL>("IsThemeBackgroundPartiallyTransparent", theme, partId, stateId);
}

HRESULT CUxTheme::GetThemeColor(HTHEME theme, int partId, int stateId, int propertyId, COLORREF* color) {
  return call<E_FAIL, HRESULT>("GetThemeColor", theme, partId, stateId, propertyId, color);
}

HRESULT CUxTheme::GetThemeMetric(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, int* value) {
  return call<E_FAIL, HRESULT>("GetThemeMetric", theme, dc, partId, stateId, propertyId, value);
}

// maxChars is in WCHARs. On the fallback the buffer is not even terminated, so it must not be read
// as a string after a failure.
HRESULT CUxTheme::GetThemeString(HTHEME theme, int partId, int stateId, int propertyId, LPWSTR buffer, int maxChars) {
  return call<E_FAIL, HRESULT>("GetThemeString", theme, partId, stateId, propertyId, buffer, maxChars);
}

// The property arrives in *value, the result only tells whether it was obtained. S_OK is 0, so
// testing the result as a BOOL would turn success into false.
HRESULT CUxTheme::GetThemeBool(HTHEME theme, int partId, int stateId, int propertyId, BOOL* value) {
  return call<E_FAIL, HRESULT>("GetThemeBool", theme, partId, stateId, propertyId, value);
}

HRESULT CUxTheme::GetThemeInt(HTHEME theme, int partId, int stateId, int propertyId, int* value) {
  return call<E_FAIL, HRESULT>("GetThemeInt", theme, partId, stateId, propertyId, value);
}

HRESULT CUxTheme::GetThemeEnumValue(HTHEME theme, int partId, int stateId, int propertyId, int* value) {
  return call<E_FAIL, HRESULT>("GetThemeEnumValue", theme, partId, stateId, propertyId, value);
}

HRESULT CUxTheme::GetThemePosition(HTHEME theme, int partId, int stateId, int propertyId, POINT* point) {
  return call<E_FAIL, HRESULT>("GetThemePosition", theme, partId, stateId, propertyId, point);
}

HRESULT CUxTheme::GetThemeFont(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, LOGFONT* font) {
  return call<E_FAIL, HRESULT>("GetThemeFont", theme, dc, partId, stateId, propertyId, font);
}

HRESULT CUxTheme::GetThemeRect(HTHEME theme, int partId, int stateId, int propertyId, RECT* rect) {
  return call<E_FAIL, HRESULT>("GetThemeRect", theme, partId, stateId, propertyId, rect);
}

HRESULT CUxTheme::GetThemeMargins(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, RECT* rect,
                                  MARGINS* margins) {
  return call<E_FAIL, HRESULT>("GetThemeMargins", theme, dc, partId, stateId, propertyId, rect, margins);
}

HRESULT CUxTheme::GetThemeIntList(HTHEME theme, int partId, int stateId, int propertyId, INTLIST* list) {
  return call<E_FAIL, HRESULT>("GetThemeIntList", theme, partId, stateId, propertyId, list);
}

HRESULT CUxTheme::GetThemePropertyOrigin(HTHEME theme, int partId, int stateId, int propertyId,
                                         PROPERTYORIGIN* origin) {
  return call<E_FAIL, HRESULT>("GetThemePropertyOrigin", theme, partId, stateId, propertyId, origin);
}

// Null for both names gives the window back its default theme.
HRESULT CUxTheme::SetWindowTheme(HWND window, LPCWSTR subAppName, LPCWSTR subIdList) {
  return call<E_FAIL, HRESULT>("SetWindowTheme", window, subAppName, subIdList);
}

HRESULT CUxTheme::GetThemeFilename(HTHEME theme, int partId, int stateId, int propertyId, LPWSTR buffer, int maxChars) {
  return call<E_FAIL, HRESULT>("GetThemeFilename", theme, partId, stateId, propertyId, buffer, maxChars);
}

// The result has no room for an error, so a caller cannot tell a white theme colour from a missing
// library. colorId is ignored on the fallback: a text colour and a window colour both come out
// white.
COLORREF CUxTheme::GetThemeSysColor(HTHEME theme, int colorId) {
  return call<kWhite, COLORREF>("GetThemeSysColor", theme, colorId);
}

// A non-null brush belongs to the caller, who deletes it; null means there is nothing to delete.
HBRUSH CUxTheme::GetThemeSysColorBrush(HTHEME theme, int colorId) {
  return call<nullptr, HBRUSH>("GetThemeSysColorBrush", theme, colorId);
}

BOOL CUxTheme::GetThemeSysBool(HTHEME theme, int boolId) { return call<FALSE, BOOL>("GetThemeSysBool", theme, boolId); }

// A 0 from the fallback looks like a real size, so layout code using it must cope with a zero
// width or height.
int CUxTheme::GetThemeSysSize(HTHEME theme, int sizeId) { return call<0, int>("GetThemeSysSize", theme, sizeId); }

HRESULT CUxTheme::GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font) {
  return call<E_FAIL, HRESULT>("GetThemeSysFont", theme, fontId, font);
}

HRESULT CUxTheme::GetThemeSysString(HTHEME theme, int stringId, LPWSTR buffer, int maxChars) {
  return call<E_FAIL, HRESULT>("GetThemeSysString", theme, stringId, buffer, maxChars);
}

HRESULT CUxTheme::GetThemeSysInt(HTHEME theme, int intId, int* value) {
  return call<E_FAIL, HRESULT>("GetThemeSysInt", theme, intId, value);
}

// With no arguments the pack is empty and Function becomes a pointer to a function taking nothing.
BOOL CUxTheme::IsThemeActive() { return call<FALSE, BOOL>("IsThemeActive"); }

BOOL CUxTheme::IsAppThemed() { return call<FALSE, BOOL>("IsAppThemed"); }

// Looks up a handle the window already has and opens none, so it calls for no CloseThemeData of
// its own.
HTHEME CUxTheme::GetWindowTheme(HWND window) { return call<nullptr, HTHEME>("GetWindowTheme", window); }

HRESULT CUxTheme::EnableThemeDialogTexture(HWND window, DWORD flags) {
  return call<E_FAIL, HRESULT>("EnableThemeDialogTexture", window, flags);
}

BOOL CUxTheme::IsThemeDialogTextureEnabled(HWND window) {
  return call<FALSE, BOOL>("IsThemeDialogTextureEnabled", window);
}

// As a set of flags 0 has no bit set, so any test for a themed area of the application fails.
DWORD CUxTheme::GetThemeAppProperties() { return call<0u, DWORD>("GetThemeAppProperties"); }

// The 0 only fills the template parameter; with a void Result it is never returned.
void CUxTheme::SetThemeAppProperties(DWORD flags) { call<0, void>("SetThemeAppProperties", flags); }

// Each buffer is paired with its own capacity in WCHARs, so the order of the six arguments
// matters.
HRESULT CUxTheme::GetCurrentThemeName(LPWSTR themeFileName, int maxNameChars, LPWSTR colorName, int maxColorChars,
                                      LPWSTR sizeName, int maxSizeChars) {
  return call<E_FAIL, HRESULT>("GetCurrentThemeName", themeFileName, maxNameChars, colorName, maxColorChars, sizeName,
                               maxSizeChars);
}

// Works from a theme file's name instead of an HTHEME, so no OpenThemeData is needed before it.
HRESULT CUxTheme::GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propertyName, LPWSTR value,
                                                int maxValueChars) {
  return call<E_FAIL, HRESULT>("GetThemeDocumentationProperty", themeName, propertyName, value, maxValueChars);
}

HRESULT CUxTheme::DrawThemeParentBackground(HWND window, HDC dc, RECT* rect) {
  return call<E_FAIL, HRESULT>("DrawThemeParentBackground", window, dc, rect);
}

HRESULT CUxTheme::EnableTheming(BOOL enable) { return call<E_FAIL, HRESULT>("EnableTheming", enable); }
