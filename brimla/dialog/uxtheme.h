// The visual-styles wrapper: the one way the framework calls the visual-styles library. The library is never
// linked; CUxTheme loads "UxTheme.dll" (uxtheme.so, platform/core/libraryloader.h) when it is constructed and
// offers each of the library's 47 functions as a method with the function's own arguments and result. A
// method calls the library's export of its name when the library is loaded and exports it, looking it up
// again on every call, and otherwise answers its fixed fallback without looking at its arguments or
// changing anything:
//   null handle  OpenThemeData, GetThemeSysColorBrush, GetWindowTheme
//   FALSE        IsThemePartDefined, IsThemeBackgroundPartiallyTransparent, GetThemeSysBool, IsThemeActive,
//                IsAppThemed, IsThemeDialogTextureEnabled
//   0            GetThemeSysSize, GetThemeAppProperties
//   0xFFFFFF     GetThemeSysColor (white)
//   nothing      SetThemeAppProperties
//   E_FAIL       every other method
// So without the library (none exists on this platform unless one is installed) IsAppThemed and
// IsThemeActive answer FALSE and the themed buttons draw in the classic look.
//
// Texts are wide (WCHAR); fonts and text metrics are the platform's one LOGFONT and TEXTMETRIC records.
//
// theUxTheme is the process-wide instance of the library, constructed with the library's global objects and
// destroyed at unload; its handle does not change in between. Copying is deleted.
//
// Threads: any thread may call; the wrapper's only state is the handle, fixed from construction to
// destruction.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/libraryloader.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/fonts.h"

class CUxTheme {
 public:
  // LoadLibraryA("UxTheme.dll"); the handle, or null, is kept.
  CUxTheme();
  // FreeLibrary of a kept handle; the handle becomes null.
  ~CUxTheme();
  CUxTheme(const CUxTheme&) = delete;
  CUxTheme& operator=(const CUxTheme&) = delete;

  // The loaded library's handle, or null when it did not load.
  HMODULE module() const { return module_; }

  // The library's export of that name when the library is loaded and exports it, else the fallback.
  template <class Function>
  Function GetProc(const char* exportName, Function fallback) const {
    if (module_ == nullptr) return fallback;
    const FARPROC address = ::GetProcAddress(module_, exportName);
    return address == nullptr ? fallback : reinterpret_cast<Function>(address);
  }

  HTHEME OpenThemeData(HWND window, LPCWSTR classList);
  HRESULT CloseThemeData(HTHEME theme);
  HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, const RECT* clipRect);
  HRESULT DrawThemeText(HTHEME theme, HDC dc, int partId, int stateId, LPCWSTR text, int charCount, DWORD textFlags,
                        DWORD textFlags2, const RECT* rect);
  HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int partId, int stateId, const RECT* bounding,
                                        RECT* content);
  HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int partId, int stateId, const RECT* content, RECT* extent);
  HRESULT GetThemePartSize(HTHEME theme, HDC dc, int partId, int stateId, RECT* rect, THEMESIZE size, SIZE* partSize);
  HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int partId, int stateId, LPCWSTR text, int charCount,
                             DWORD textFlags, const RECT* bounding, RECT* extent);
  HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int partId, int stateId, TEXTMETRIC* metrics);
  HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, HRGN* region);
  HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, DWORD options, const RECT* rect,
                                 HRGN region, POINT test, WORD* hitTestCode);
  HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int partId, int stateId, const RECT* destination, UINT edge, UINT flags,
                        RECT* content);
  HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, HIMAGELIST images,
                        int imageIndex);
  BOOL IsThemePartDefined(HTHEME theme, int partId, int stateId);
  BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId);
  HRESULT GetThemeColor(HTHEME theme, int partId, int stateId, int propertyId, COLORREF* color);
  HRESULT GetThemeMetric(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, int* value);
  HRESULT GetThemeString(HTHEME theme, int partId, int stateId, int propertyId, LPWSTR buffer, int maxChars);
  HRESULT GetThemeBool(HTHEME theme, int partId, int stateId, int propertyId, BOOL* value);
  HRESULT GetThemeInt(HTHEME theme, int partId, int stateId, int propertyId, int* value);
  HRESULT GetThemeEnumValue(HTHEME theme, int partId, int stateId, int propertyId, int* value);
  HRESULT GetThemePosition(HTHEME theme, int partId, int stateId, int propertyId, POINT* point);
  HRESULT GetThemeFont(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, LOGFONT* font);
  HRESULT GetThemeRect(HTHEME theme, int partId, int stateId, int propertyId, RECT* rect);
  HRESULT GetThemeMargins(HTHEME theme, HDC dc, int partId, int stateId, int propertyId, RECT* rect, MARGINS* margins);
  HRESULT GetThemeIntList(HTHEME theme, int partId, int stateId, int propertyId, INTLIST* list);
  HRESULT GetThemePropertyOrigin(HTHEME theme, int partId, int stateId, int propertyId, PROPERTYORIGIN* origin);
  HRESULT SetWindowTheme(HWND window, LPCWSTR subAppName, LPCWSTR subIdList);
  HRESULT GetThemeFilename(HTHEME theme, int partId, int stateId, int propertyId, LPWSTR buffer, int maxChars);
  COLORREF GetThemeSysColor(HTHEME theme, int colorId);
  HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
  BOOL GetThemeSysBool(HTHEME theme, int boolId);
  int GetThemeSysSize(HTHEME theme, int sizeId);
  HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font);
  HRESULT GetThemeSysString(HTHEME theme, int stringId, LPWSTR buffer, int maxChars);
  HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
  BOOL IsThemeActive();
  BOOL IsAppThemed();
  HTHEME GetWindowTheme(HWND window);
  HRESULT EnableThemeDialogTexture(HWND window, DWORD flags);
  BOOL IsThemeDialogTextureEnabled(HWND window);
  DWORD GetThemeAppProperties();
  void SetThemeAppProperties(DWORD flags);
  HRESULT GetCurrentThemeName(LPWSTR themeFileName, int maxNameChars, LPWSTR colorName, int maxColorChars,
                              LPWSTR sizeName, int maxSizeChars);
  HRESULT GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propertyName, LPWSTR value, int maxValueChars);
  HRESULT DrawThemeParentBackground(HWND window, HDC dc, RECT* rect);
  HRESULT EnableTheming(BOOL enable);

 private:
  // Calls the export named exportName with the arguments, or answers `answer` (of type Result) without it.
  template <auto answer, class Result, class... Arguments>
  Result call(const char* exportName, Arguments... arguments) const;

  HMODULE module_ = nullptr;
};

extern CUxTheme theUxTheme;
