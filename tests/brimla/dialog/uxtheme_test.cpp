#include "brimla/dialog/uxtheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "tests/support/tempdir.h"

namespace {

const HTHEME kTheme = reinterpret_cast<HTHEME>(static_cast<std::uintptr_t>(0x7E57));

struct Call {
  const char* name;
  std::function<long long(CUxTheme&)> call;
  long long answer;
};

long long fromHandle(const void* handle) { return static_cast<long long>(reinterpret_cast<std::uintptr_t>(handle)); }

// Every method with plain arguments, and the answer it gives without the library.
std::vector<Call> everyMethodWithoutTheLibrary() {
  RECT rect{0, 0, 10, 10};
  static RECT out;
  static SIZE size;
  static TEXTMETRIC metrics;
  static LOGFONT font;
  static HRGN region;
  static WORD code;
  static COLORREF color;
  static int value;
  static BOOL flag;
  static POINT point;
  static MARGINS margins;
  static INTLIST list;
  static PROPERTYORIGIN origin;
  static WCHAR text[16];
  const long long fail = E_FAIL;
  return {
      {"OpenThemeData", [](CUxTheme& t) { return fromHandle(t.OpenThemeData(nullptr, u"Button")); }, 0},
      {"CloseThemeData", [](CUxTheme& t) { return t.CloseThemeData(kTheme); }, fail},
      {"DrawThemeBackground",
       [rect](CUxTheme& t) { return t.DrawThemeBackground(kTheme, nullptr, 1, 1, &rect, nullptr); }, fail},
      {"DrawThemeText", [rect](CUxTheme& t) { return t.DrawThemeText(kTheme, nullptr, 1, 1, u"OK", 2, 0, 0, &rect); },
       fail},
      {"GetThemeBackgroundContentRect",
       [rect](CUxTheme& t) { return t.GetThemeBackgroundContentRect(kTheme, nullptr, 1, 1, &rect, &out); }, fail},
      {"GetThemeBackgroundExtent",
       [rect](CUxTheme& t) { return t.GetThemeBackgroundExtent(kTheme, nullptr, 1, 1, &rect, &out); }, fail},
      {"GetThemePartSize",
       [](CUxTheme& t) { return t.GetThemePartSize(kTheme, nullptr, 1, 1, nullptr, TS_TRUE, &size); }, fail},
      {"GetThemeTextExtent",
       [rect](CUxTheme& t) { return t.GetThemeTextExtent(kTheme, nullptr, 1, 1, u"OK", 2, 0, &rect, &out); }, fail},
      {"GetThemeTextMetrics", [](CUxTheme& t) { return t.GetThemeTextMetrics(kTheme, nullptr, 1, 1, &metrics); }, fail},
      {"GetThemeBackgroundRegion",
       [rect](CUxTheme& t) { return t.GetThemeBackgroundRegion(kTheme, nullptr, 1, 1, &rect, &region); }, fail},
      {"HitTestThemeBackground",
       [rect](CUxTheme& t) {
         return t.HitTestThemeBackground(kTheme, nullptr, 1, 1, 0, &rect, nullptr, POINT{1, 2}, &code);
       },
       fail},
      {"DrawThemeEdge", [rect](CUxTheme& t) { return t.DrawThemeEdge(kTheme, nullptr, 1, 1, &rect, 0, 0, &out); },
       fail},
      {"DrawThemeIcon", [rect](CUxTheme& t) { return t.DrawThemeIcon(kTheme, nullptr, 1, 1, &rect, nullptr, 0); },
       fail},
      {"IsThemePartDefined", [](CUxTheme& t) { return t.IsThemePartDefined(kTheme, 1, 1); }, FALSE},
      {"IsThemeBackgroundPartiallyTransparent",
       [](CUxTheme& t) { return t.IsThemeBackgroundPartiallyTransparent(kTheme, 1, 1); }, FALSE},
      {"GetThemeColor", [](CUxTheme& t) { return t.GetThemeColor(kTheme, 1, 1, 3803, &color); }, fail},
      {"GetThemeMetric", [](CUxTheme& t) { return t.GetThemeMetric(kTheme, nullptr, 1, 1, 1, &value); }, fail},
      {"GetThemeString", [](CUxTheme& t) { return t.GetThemeString(kTheme, 1, 1, 1, text, 16); }, fail},
      {"GetThemeBool", [](CUxTheme& t) { return t.GetThemeBool(kTheme, 1, 1, 1, &flag); }, fail},
      {"GetThemeInt", [](CUxTheme& t) { return t.GetThemeInt(kTheme, 1, 1, 1, &value); }, fail},
      {"GetThemeEnumValue", [](CUxTheme& t) { return t.GetThemeEnumValue(kTheme, 1, 1, 1, &value); }, fail},
      {"GetThemePosition", [](CUxTheme& t) { return t.GetThemePosition(kTheme, 1, 1, 1, &point); }, fail},
      {"GetThemeFont", [](CUxTheme& t) { return t.GetThemeFont(kTheme, nullptr, 1, 1, 1, &font); }, fail},
      {"GetThemeRect", [](CUxTheme& t) { return t.GetThemeRect(kTheme, 1, 1, 1, &out); }, fail},
      {"GetThemeMargins", [](CUxTheme& t) { return t.GetThemeMargins(kTheme, nullptr, 1, 1, 1, nullptr, &margins); },
       fail},
      {"GetThemeIntList", [](CUxTheme& t) { return t.GetThemeIntList(kTheme, 1, 1, 1, &list); }, fail},
      {"GetThemePropertyOrigin", [](CUxTheme& t) { return t.GetThemePropertyOrigin(kTheme, 1, 1, 1, &origin); }, fail},
      {"SetWindowTheme", [](CUxTheme& t) { return t.SetWindowTheme(nullptr, u"", u""); }, fail},
      {"GetThemeFilename", [](CUxTheme& t) { return t.GetThemeFilename(kTheme, 1, 1, 1, text, 16); }, fail},
      {"GetThemeSysColor", [](CUxTheme& t) { return t.GetThemeSysColor(kTheme, 5); }, 0xFFFFFF},
      {"GetThemeSysColorBrush", [](CUxTheme& t) { return fromHandle(t.GetThemeSysColorBrush(kTheme, 5)); }, 0},
      {"GetThemeSysBool", [](CUxTheme& t) { return t.GetThemeSysBool(kTheme, 1); }, FALSE},
      {"GetThemeSysSize", [](CUxTheme& t) { return t.GetThemeSysSize(kTheme, 1); }, 0},
      {"GetThemeSysFont", [](CUxTheme& t) { return t.GetThemeSysFont(kTheme, 1, &font); }, fail},
      {"GetThemeSysString", [](CUxTheme& t) { return t.GetThemeSysString(kTheme, 1, text, 16); }, fail},
      {"GetThemeSysInt", [](CUxTheme& t) { return t.GetThemeSysInt(kTheme, 1, &value); }, fail},
      {"IsThemeActive", [](CUxTheme& t) { return t.IsThemeActive(); }, FALSE},
      {"IsAppThemed", [](CUxTheme& t) { return t.IsAppThemed(); }, FALSE},
      {"GetWindowTheme", [](CUxTheme& t) { return fromHandle(t.GetWindowTheme(nullptr)); }, 0},
      {"EnableThemeDialogTexture", [](CUxTheme& t) { return t.EnableThemeDialogTexture(nullptr, 6); }, fail},
      {"IsThemeDialogTextureEnabled", [](CUxTheme& t) { return t.IsThemeDialogTextureEnabled(nullptr); }, FALSE},
      {"GetThemeAppProperties", [](CUxTheme& t) { return t.GetThemeAppProperties(); }, 0},
      {"SetThemeAppProperties",
       [](CUxTheme& t) {
         t.SetThemeAppProperties(7);
         return 0LL;
       },
       0},
      {"GetCurrentThemeName", [](CUxTheme& t) { return t.GetCurrentThemeName(text, 16, text, 16, text, 16); }, fail},
      {"GetThemeDocumentationProperty", [](CUxTheme& t) { return t.GetThemeDocumentationProperty(u"", u"", text, 16); },
       fail},
      {"DrawThemeParentBackground", [](CUxTheme& t) { return t.DrawThemeParentBackground(nullptr, nullptr, &out); },
       fail},
      {"EnableTheming", [](CUxTheme& t) { return t.EnableTheming(TRUE); }, fail},
  };
}

class UxThemeTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::setLibraryFolder(""); }
  testsupport::TempDir emptyFolder_;
};

TEST_F(UxThemeTest, WithoutTheLibraryEveryMethodAnswersItsFallback) {
  platform::setLibraryFolder(emptyFolder_.path());
  CUxTheme theme;
  ASSERT_EQ(theme.module(), nullptr);
  const std::vector<Call> calls = everyMethodWithoutTheLibrary();
  EXPECT_EQ(calls.size(), 47u);
  for (const Call& c : calls) EXPECT_EQ(c.call(theme), c.answer) << c.name;
}

TEST_F(UxThemeTest, AFallbackLeavesWhatItIsGivenAlone) {
  platform::setLibraryFolder(emptyFolder_.path());
  CUxTheme theme;
  COLORREF color = 0x123456;
  RECT rect{1, 2, 3, 4};
  SIZE size{5, 6};
  EXPECT_EQ(theme.GetThemeColor(kTheme, 1, 1, 1, &color), E_FAIL);
  EXPECT_EQ(theme.GetThemeRect(kTheme, 1, 1, 1, &rect), E_FAIL);
  EXPECT_EQ(theme.GetThemePartSize(kTheme, nullptr, 1, 1, &rect, TS_DRAW, &size), E_FAIL);
  EXPECT_EQ(color, 0x123456u);
  EXPECT_EQ(rect.left + rect.top * 10 + rect.right * 100 + rect.bottom * 1000, 4321);
  EXPECT_EQ(size.cx * 10 + size.cy, 56);
}

TEST_F(UxThemeTest, WithTheLibraryItsExportsAnswerAndTheMissingOnesFallBack) {
  platform::setLibraryFolder(UXTHEME_STANDIN_FOLDER);
  CUxTheme theme;
  ASSERT_NE(theme.module(), nullptr);
  const RECT rect{10, 0, 35, 20};
  WORD hit = 0;
  COLORREF color = 0;
  const Call calls[] = {
      {"OpenThemeData", [](CUxTheme& t) { return fromHandle(t.OpenThemeData(nullptr, u"Button")); }, 0x7E57},
      {"OpenThemeData of another class", [](CUxTheme& t) { return fromHandle(t.OpenThemeData(nullptr, u"Edit")); }, 0},
      {"CloseThemeData", [](CUxTheme& t) { return t.CloseThemeData(kTheme); }, S_OK},
      {"DrawThemeBackground",
       [&rect](CUxTheme& t) { return t.DrawThemeBackground(kTheme, nullptr, 2, 3, &rect, nullptr); }, 35025},
      {"HitTestThemeBackground",
       [&](CUxTheme& t) {
         return t.HitTestThemeBackground(kTheme, nullptr, 1, 1, 0, &rect, nullptr, POINT{4, 7}, &hit) + hit;
       },
       407},
      {"GetThemeColor", [&](CUxTheme& t) { return t.GetThemeColor(kTheme, 1, 1, 3803, &color) + color; }, 3803},
      {"GetThemeSysColor", [](CUxTheme& t) { return t.GetThemeSysColor(kTheme, 9); }, RGB(9, 1, 2)},
      {"IsAppThemed", [](CUxTheme& t) { return t.IsAppThemed(); }, TRUE},
      {"IsThemeActive", [](CUxTheme& t) { return t.IsThemeActive(); }, TRUE},
      {"GetThemeSysSize (missing)", [](CUxTheme& t) { return t.GetThemeSysSize(kTheme, 1); }, 0},
      {"GetWindowTheme (missing)", [](CUxTheme& t) { return fromHandle(t.GetWindowTheme(nullptr)); }, 0},
      {"IsThemePartDefined (missing)", [](CUxTheme& t) { return t.IsThemePartDefined(kTheme, 1, 1); }, FALSE},
      {"EnableTheming (missing)", [](CUxTheme& t) { return t.EnableTheming(TRUE); }, E_FAIL},
  };
  for (const Call& c : calls) EXPECT_EQ(c.call(theme), c.answer) << c.name;
  theme.SetThemeAppProperties(0x5);
  EXPECT_EQ(theme.GetThemeAppProperties(), 0x5u) << "a call without a result reaches the library too";
}

TEST_F(UxThemeTest, GetProcAnswersTheExportOrTheFallback) {
  using IsAppThemedFunction = BOOL (*)();
  const IsAppThemedFunction fallback = [] { return BOOL{42}; };
  platform::setLibraryFolder(UXTHEME_STANDIN_FOLDER);
  CUxTheme theme;
  EXPECT_EQ(theme.GetProc("IsAppThemed", fallback)(), TRUE);
  EXPECT_EQ(theme.GetProc("IsCompositionActive", fallback), fallback);
  platform::setLibraryFolder(emptyFolder_.path());
  CUxTheme without;
  EXPECT_EQ(without.GetProc("IsAppThemed", fallback), fallback);
}

TEST_F(UxThemeTest, TheLibraryIsFreedWithTheWrapper) {
  platform::setLibraryFolder(UXTHEME_STANDIN_FOLDER);
  HMODULE module = nullptr;
  {
    CUxTheme theme;
    module = theme.module();
    ASSERT_NE(module, nullptr);
  }
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(module)) << "the wrapper gave back its reference";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
