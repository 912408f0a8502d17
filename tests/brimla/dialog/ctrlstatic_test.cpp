// The framework's static text in a dialog with a caption and a border: its colours as answered and as drawn,
// flashing driven by the timer on the test clock, mouse forwarding to the dialog, and SS_NOPREFIX.
#include "brimla/dialog/ctrlstatic.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/dialog/controltesting.h"

namespace input = platform::testinput;
using controltest::middleOf;
using controltest::PictureResources;
using controltest::TestDialog;
using dialogtest::WindowImage;

namespace {

constexpr UINT kDialog = 400;
constexpr int kPlain = 4001;
constexpr int kNotifying = 4002;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

constexpr platform::DialogControl kControls[] = {
    platform::lText("Totals & more", kPlain, {7, 7, 80, 10}),
    platform::lText("Pictures", kNotifying, {7, 24, 80, 10}, SS_NOTIFY),
};

constexpr platform::DialogTemplate kTemplates[] = {
    controltest::captionedDialog(kDialog, "Statics", 120, 50, kControls)};

// Near enough: the text's edges are smoothed into the background.
bool near(COLORREF a, COLORREF b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 0x30; };
  return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

// Whether any pixel of the window shows about that colour.
bool shows(HWND window, COLORREF colour) {
  WindowImage image(window);
  RECT own;
  GetWindowRect(window, &own);
  const RECT area{0, 0, own.right - own.left, own.bottom - own.top};
  return image.boxOf(area, [colour](COLORREF c) { return near(c, colour); }).right > 0;
}

COLORREF brushColour(HBRUSH brush) {
  LOGBRUSH info{};
  GetObject(brush, sizeof info, &info);
  return info.lbColor;
}

class CtrlStaticTest : public controltest::DialogControlTest {
 protected:
  void SetUp() override { openDialog(kDialog); }
  void setUpControls(TestDialog& d) override {
    plain.SubclassDlgItem(kPlain, &d);
    notifying.SubclassDlgItem(kNotifying, &d);
  }
  void tick(unsigned long long milliseconds) {
    platform::advanceTestClock(milliseconds);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  // What the dialog's WM_CTLCOLORSTATIC answers for `control` and the colours it leaves in the DC.
  struct ColourAnswer {
    HBRUSH brush;
    COLORREF text;
    COLORREF back;
  };
  ColourAnswer askColours(CWnd& control) {
    HDC dc = CreateCompatibleDC(nullptr);
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control.m_hWnd)));
    ColourAnswer answer{brush, GetTextColor(dc), GetBkColor(dc)};
    DeleteDC(dc);
    return answer;
  }

  PictureResources resources{{}, kTemplates};
  CtrlStatic plain;
  CtrlStatic notifying;
};

TEST_F(CtrlStaticTest, StartsAsAPlainStaticField) {
  EXPECT_EQ(plain.GetType(), CT_STATIC);
  EXPECT_EQ(plain.length, 79);
  EXPECT_EQ(plain.justification, 'L');
  EXPECT_EQ(plain.bkColor, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(plain.textColor, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(brushColour(plain.backBrush), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(plain.flashTimer, 0u);
  EXPECT_EQ(plain.flashInterval, 500);
}

TEST_F(CtrlStaticTest, ItsColoursAreAnsweredAndDrawn) {
  plain.SetTextColor(kRed);
  plain.SetBkColor(kBlue);
  EXPECT_NE(plain.GetStyle() & SS_NOPREFIX, 0u);
  const ColourAnswer answer = askColours(plain);
  EXPECT_EQ(answer.brush, static_cast<HBRUSH>(plain.backBrush));
  EXPECT_EQ(brushColour(answer.brush), kBlue);
  EXPECT_EQ(answer.text, kRed);
  EXPECT_EQ(answer.back, kBlue);
  EXPECT_TRUE(shows(plain.m_hWnd, kRed)) << "the text";
  EXPECT_TRUE(shows(plain.m_hWnd, kBlue)) << "the background";
  // The text colour alone leaves the brush as it was.
  plain.SetTextColor(kGreen);
  EXPECT_EQ(brushColour(plain.backBrush), kBlue);
  EXPECT_TRUE(shows(plain.m_hWnd, kGreen));
  EXPECT_FALSE(shows(plain.m_hWnd, kRed));
}

TEST_F(CtrlStaticTest, StartFlashSetsTheColoursItsChoiceNames) {
  struct Case {
    const char* name;
    short which;
    COLORREF text, altText, back, altBack;
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const Case cases[] = {
      {"the text flashes", 1, kRed, kWhite, face, face},
      {"the background flashes", 2, ink, ink, kWhite, kRed},
      {"another choice changes no colour", 3, ink, ink, face, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plain.StartFlash(kRed, kWhite, 300, c.which);
    EXPECT_NE(plain.flashTimer, 0u);
    EXPECT_EQ(plain.flashInterval, 300);
    EXPECT_EQ(plain.textColor, c.text);
    EXPECT_EQ(plain.altTextColor, c.altText);
    EXPECT_EQ(plain.bkColor, c.back);
    EXPECT_EQ(plain.altBkColor, c.altBack);
    tick(300);
    EXPECT_EQ(plain.textColor, c.altText) << "a tick swaps the colours";
    EXPECT_EQ(plain.bkColor, c.altBack);
    EXPECT_EQ(plain.altTextColor, c.text);
    plain.StopFlash();
  }
}

TEST_F(CtrlStaticTest, ARunningFlashKeepsItsPeriodAndTheDrawnTextAlternates) {
  plain.StartFlash(kGreen, kWhite, 500, 1);
  plain.StartFlash(kRed, kWhite, 300, 1);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(plain.flashInterval, 300);
  tick(300);
  EXPECT_EQ(plain.textColor, kRed) << "no tick after 300 ms: the timer still runs every 500";
  tick(200);
  EXPECT_EQ(plain.textColor, kWhite);
  EXPECT_TRUE(shows(plain.m_hWnd, kWhite));
  EXPECT_FALSE(shows(plain.m_hWnd, kRed));
  tick(500);
  EXPECT_EQ(plain.textColor, kRed);
  EXPECT_TRUE(shows(plain.m_hWnd, kRed));
}

TEST_F(CtrlStaticTest, StopFlashPutsTheSystemColoursBackAndStopsTheTimer) {
  plain.SetBkColor(kBlue);
  plain.StartFlash(kRed, kWhite, 300, 2);
  tick(300);
  plain.StopFlash();
  EXPECT_EQ(plain.flashTimer, 0u);
  EXPECT_EQ(plain.flashInterval, 500);
  EXPECT_EQ(brushColour(askColours(plain).brush), GetSysColor(COLOR_BTNFACE));
  tick(1000);
  EXPECT_EQ(plain.bkColor, GetSysColor(COLOR_BTNFACE)) << "no tick swaps any more";
  EXPECT_EQ(plain.altBkColor, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(plain.textColor, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(plain.altTextColor, GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(CtrlStaticTest, WithSsNotifyTheMouseReachesTheDialogAtItsClientPoint) {
  const POINT screen = middleOf(notifying.m_hWnd);
  POINT expected = screen;
  ScreenToClient(dialog.m_hWnd, &expected);
  // The dialog's frame is not the fixed 3 by 29 pixels, so a guess from those would miss.
  RECT staticRect, dialogRect;
  GetWindowRect(notifying.m_hWnd, &staticRect);
  GetWindowRect(dialog.m_hWnd, &dialogRect);
  POINT own = screen;
  ScreenToClient(notifying.m_hWnd, &own);
  const POINT guess{staticRect.left - dialogRect.left + own.x - 3, staticRect.top - dialogRect.top + own.y - 29};
  ASSERT_FALSE(guess.x == expected.x && guess.y == expected.y);

  input::click(screen);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_GE(dialog.mouse.size(), 2u);
  const auto& down = dialog.mouse[dialog.mouse.size() - 2];
  const auto& up = dialog.mouse.back();
  EXPECT_EQ(down.message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(down.flags, static_cast<UINT>(MK_LBUTTON));
  EXPECT_EQ(up.message, static_cast<UINT>(WM_LBUTTONUP));
  for (const auto& m : dialog.mouse) {
    EXPECT_EQ(m.point.x, expected.x);
    EXPECT_EQ(m.point.y, expected.y);
  }
}

TEST_F(CtrlStaticTest, WithoutSsNotifyNothingIsForwarded) {
  plain.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  plain.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
  plain.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 3));
  EXPECT_TRUE(dialog.mouse.empty());
}

TEST_F(CtrlStaticTest, GetWndAddsSsNoPrefix) {
  ASSERT_EQ(plain.GetStyle() & SS_NOPREFIX, 0u);
  EXPECT_EQ(plain.GetWnd(), &plain);
  EXPECT_NE(plain.GetStyle() & SS_NOPREFIX, 0u);
}

}  // namespace
