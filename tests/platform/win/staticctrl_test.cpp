// Statics: transparent to the mouse unless SS_NOTIFY (then STN_CLICKED and friends), the parent's colours
// through WM_CTLCOLORSTATIC, text alignment and '&' prefixes measured with the test font, bitmaps set by
// STM_SETIMAGE or named by the template, and the shapes.
#include "platform/win/staticctrl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// The rectangle is in the parent's client coordinates. The instance matters for SS_BITMAP, where
// the text names a bitmap to be found through it.
HWND makeStatic(HWND parent, const char* text, DWORD style, int id, RECT at, HINSTANCE instance = nullptr) {
  return CreateWindowEx(0, "STATIC", text, style | WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance,
                        nullptr);
}

// The centre is in screen coordinates, as the click needs.
POINT middleOf(HWND window) { return CRect(input::controlState(window).screenRect).CenterPoint(); }

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class Statics : public testing::Test {
 protected:
  void SetUp() override {
    platform::setTestClock(5'000'000);
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  // The font mode is reset here and not in the one test that turns it on, so a failed assertion
  // there can't leave it on for later tests.
  void TearDown() override {
    platform::useRealClock();
    platform::setTestFontMode(false);
  }
  RecordingParent parent;
};

TEST_F(Statics, APlainStaticLetsTheMouseThroughAndSsNotifyTakesItWithNotifications) {
  HWND plain = makeStatic(parent.m_hWnd, "plain", SS_LEFT, 1, RECT{10, 10, 110, 30});
  HWND notifying = makeStatic(parent.m_hWnd, "notify", SS_LEFT | SS_NOTIFY, 2, RECT{10, 40, 110, 60});
  // HTTRANSPARENT makes the system look for a window beneath, which is how the click on the plain
  // static ends up with the parent.
  EXPECT_EQ(SendMessage(plain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  EXPECT_EQ(SendMessage(notifying, WM_NCHITTEST, 0, 0), HTCLIENT);
  EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  input::click(middleOf(plain));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(parent.mouseDowns.size(), 1u);  // the click reached the window beneath
  EXPECT_TRUE(parent.notices.empty());
  // The second on the clock keeps the next click apart from the one on the plain static. The click
  // after it follows without an advance and so counts as a double click.
  platform::advanceTestClock(1000);
  input::click(middleOf(notifying));
  ASSERT_TRUE(input::waitUntilIdle());
  input::click(middleOf(notifying));  // at once again: a double click
  ASSERT_TRUE(input::waitUntilIdle());
  EnableWindow(notifying, FALSE);
  EnableWindow(notifying, TRUE);
  // The count is still 1 from the plain static: the clicks on the notifying one did not go through
  // to the parent.
  EXPECT_EQ(parent.mouseDowns.size(), 1u);
  EXPECT_EQ(parent.notices,
            (std::vector<Notice>{{2, STN_CLICKED}, {2, STN_DBLCLK}, {2, STN_DISABLE}, {2, STN_ENABLE}}));
}

TEST_F(Statics, TheParentChoosesTheColoursThroughWmCtlColorStatic) {
  class Painter : public RecordingParent {
   public:
    HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
    ~Painter() override { DeleteObject(brush); }
    HWND asked = nullptr;

   protected:
    // The message brings the control's DC in wParam and its handle in lParam. The text colour is
    // set on that DC, while the background is the brush returned, which stays the parent's and
    // goes with its destructor.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != WM_CTLCOLORSTATIC) return RecordingParent::WindowProc(message, wParam, lParam);
      asked = reinterpret_cast<HWND>(lParam);
      SetTextColor(reinterpret_cast<HDC>(wParam), kBlue);
      return reinterpret_cast<LRESULT>(brush);
    }
  };
  Painter painter;
  ASSERT_TRUE(painter.make(RECT{600, 100, 900, 300}));
  HWND label = makeStatic(painter.m_hWnd, "Colour", SS_LEFT, 3, RECT{10, 10, 110, 40});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(painter.asked, label);
  WindowImage image(label);
  // The point is near the label's lower right corner, clear of the short text, so it shows the
  // brush.
  EXPECT_EQ(image.at(95, 25), RGB(0, 160, 0));
  // Letters are blue and the background (0, 160, 0), so high blue with low green picks out the
  // text alone.
  RECT ink = image.boxOf(RECT{0, 0, 100, 30}, [](COLORREF c) { return GetBValue(c) > 0x80 && GetGValue(c) < 0x80; });
  EXPECT_FALSE(IsRectEmpty(&ink));
}

TEST_F(Statics, TextAlignsAsItsStyleSaysAndAmpersandsMarkUnlessSsNoPrefix) {
  platform::setTestFontMode(true);
  HFONT font =
      CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, platform::testFontFace);
  // The test font: 16 pixels high, 8 wide per character, each a box one column narrower than its advance.
  struct Case {
    const char* name;
    const char* text;
    DWORD style;
    int left;
    int right;
  };
  // Four characters advance 4 * 8 = 32 pixels, and the last column is blank, so the ink is 0 to
  // 31. Centred in 200 it starts at (200 - 32) / 2 = 84, and on the right at 200 - 32 = 168. With
  // SS_NOPREFIX five characters end at 39; "A&&B" draws three and ends at 23.
  const Case cases[] = {
      {"SS_LEFT", "ABCD", SS_LEFT, 0, 31},
      {"SS_CENTER", "ABCD", SS_CENTER, 84, 115},
      {"SS_RIGHT", "ABCD", SS_RIGHT, 168, 199},
      {"an '&' takes no room", "A&BCD", SS_LEFT, 0, 31},
      {"SS_NOPREFIX shows the '&'", "A&BCD", SS_LEFT | SS_NOPREFIX, 0, 39},
      {"\"&&\" shows one '&'", "A&&B", SS_LEFT, 0, 23},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND label = makeStatic(parent.m_hWnd, c.text, c.style, ++id, RECT{10, 10, 210, 30});
    SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Paints at once, so the image taken next shows the new font.
    UpdateWindow(label);
    WindowImage image(label);
    RECT ink = image.boxOf(RECT{0, 0, 200, 12}, &isDark);  // above the baseline: the letters only
    EXPECT_EQ(ink.left, c.left);
    EXPECT_EQ(ink.right, c.right);
    DestroyWindow(label);
  }
  // The marked character is underlined below the baseline; the others are not.
  HWND marked = makeStatic(parent.m_hWnd, "A&BC", SS_LEFT, 20, RECT{10, 10, 210, 30});
  SendMessage(marked, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  UpdateWindow(marked);
  WindowImage image(marked);
  RECT under = image.boxOf(RECT{0, 13, 200, 20}, &isDark);
  EXPECT_FALSE(IsRectEmpty(&under));
  // B is the second character, so its underline must stay within columns 8 to 16.
  EXPECT_GE(under.left, 8);
  EXPECT_LE(under.right, 16);
  DestroyWindow(marked);
  // The labels that used the font are destroyed by now. WM_SETFONT does not hand it over, so the
  // test deletes it.
  DeleteObject(font);
}

TEST_F(Statics, StmSetImageShowsABitmapSizingTheControlOrCentringItWithSsCenterImage) {
  // Six rows of ten pixels, blue but for a red top-left corner, which serves as both a marker of
  // place and the fill colour checked below.
  std::vector<std::vector<COLORREF>> pixels(6, std::vector<COLORREF>(10, kBlue));
  pixels[0][0] = kRed;
  std::vector<unsigned char> file = bmpFile(pixels);
  HBITMAP first = platform::loadBitmapMemory(file.data(), file.size());
  // A second bitmap from the same bytes gives a different handle, so the test can tell which one
  // SetBitmap hands back.
  HBITMAP second = platform::loadBitmapMemory(file.data(), file.size());
  ASSERT_NE(first, nullptr);
  CStatic sized;
  ASSERT_TRUE(sized.Create("", SS_BITMAP | WS_VISIBLE, RECT{10, 10, 60, 60}, &parent, 30));
  EXPECT_EQ(sized.SetBitmap(first), nullptr);
  EXPECT_EQ(sized.GetBitmap(), first);
  RECT client;
  sized.GetClientRect(&client);
  EXPECT_EQ(client.right, 10);
  EXPECT_EQ(client.bottom, 6);
  // The previous bitmap comes back undeleted: the centred control uses it next, and the test
  // deletes both at the end.
  EXPECT_EQ(sized.SetBitmap(second), first);
  CStatic centred;
  // This control is 40 by 30 and keeps that size. The 10 by 6 bitmap therefore starts at ((40 -
  // 10) / 2, (30 - 6) / 2) = (15, 12).
  ASSERT_TRUE(centred.Create("", SS_BITMAP | SS_CENTERIMAGE | WS_VISIBLE, RECT{10, 80, 50, 110}, &parent, 31));
  centred.SetBitmap(first);
  centred.UpdateWindow();
  centred.GetClientRect(&client);
  EXPECT_EQ(client.right, 40);
  EXPECT_EQ(client.bottom, 30);
  WindowImage image(centred.m_hWnd);
  EXPECT_EQ(image.at(1, 1), kRed);      // filled with the bitmap's corner colour
  EXPECT_EQ(image.at(20, 15), kBlue);   // the bitmap in the middle
  EXPECT_EQ(image.at(15, 12), kRed);    // its own top-left pixel, at (15, 12)
  EXPECT_EQ(image.at(16, 12), kBlue);
  sized.DestroyWindow();
  centred.DestroyWindow();
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(Statics, AnSsBitmapStaticLoadsTheBitmapItsTextNamesFromTheResourceChain) {
  std::vector<std::vector<COLORREF>> pixels(3, std::vector<COLORREF>(4, kRed));
  // The resource entries point into this vector's data, so it is static like the tables that refer
  // to it.
  static std::vector<unsigned char> file = bmpFile(pixels);
  static const platform::BitmapResource bitmaps[] = {
      {.id = 7, .name = nullptr, .data = file.data(), .size = file.size()},
      {.id = 0, .name = "Logo", .data = file.data(), .size = file.size()}};
  static const platform::ResourceTable table{.bitmaps = bitmaps};
  LauncherResources resources(&table);
  // "#7" asks for the number 7. "logo" must find the entry "Logo", so names match whatever their
  // case.
  for (const char* name : {"#7", "logo"}) {
    SCOPED_TRACE(name);
    HWND picture = makeStatic(parent.m_hWnd, name, SS_BITMAP, 40, RECT{10, 10, 100, 100}, resources.module());
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    RECT client;
    GetClientRect(picture, &client);
    // The control was made 90 wide and has shrunk to the bitmap's 4 pixels.
    EXPECT_EQ(client.right, 4);
    UpdateWindow(picture);
    EXPECT_EQ(WindowImage(picture).at(2, 1), kRed);
    DestroyWindow(picture);  // the static deletes the bitmap it loaded
    // GetObject answers 0 for a handle that no longer exists, which shows that the bitmap went
    // with its control.
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
  }
  // No entry has the number 8, so the static has no bitmap and answers 0.
  HWND missing = makeStatic(parent.m_hWnd, "#8", SS_BITMAP, 41, RECT{10, 10, 100, 100});
  EXPECT_EQ(SendMessage(missing, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(Statics, RectanglesFramesAndEtchedLinesUseTheirSystemColours) {
  HWND black = makeStatic(parent.m_hWnd, "", SS_BLACKRECT, 50, RECT{10, 10, 40, 40});
  HWND frame = makeStatic(parent.m_hWnd, "", SS_WHITEFRAME, 51, RECT{50, 10, 80, 40});
  HWND etched = makeStatic(parent.m_hWnd, "", SS_ETCHEDHORZ, 52, RECT{90, 10, 190, 12});
  ASSERT_TRUE(input::waitUntilIdle());
  // The filled rectangle is sampled in its middle, the frame on its leftmost column. The etched
  // line is two pixels high: shadow in the upper row, highlight in the lower.
  EXPECT_EQ(WindowImage(black).at(15, 15), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(WindowImage(frame).at(0, 15), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(WindowImage(etched).at(50, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(WindowImage(etched).at(50, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace
