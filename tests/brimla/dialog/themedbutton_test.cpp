// The bitmap button with visual styles: this program runs with the stand-in visual-styles library in APROGS
// (tests/support/uxtheme), so the process-wide wrapper has it and the custom draw takes the themed path: the
// frame in the state of the button, the bitmap placed in the frame's content by the alignment styles, the
// focus rectangle; a button without a bitmap style keeps the classic look.
#include <gtest/gtest.h>

#include "brimla/dialog/imagebuttonwithstyle.h"
#include "brimla/dialog/uxtheme.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/dialog/controltesting.h"
#include "tests/support/uxtheme/themestate.h"

namespace input = platform::testinput;
using controltest::middleOf;
using controltest::PictureResources;
using controltest::TestDialog;
using dialogtest::WindowImage;

namespace {

constexpr UINT kDialog = 500;
constexpr int kName = 5000;
constexpr int kPicture = 5001;
constexpr int kDefaultPicture = 5002;
constexpr int kText = 5003;
constexpr UINT kImageId = 710;
constexpr COLORREF kImage = RGB(0, 0, 128);
constexpr int kImageSize = 8;

constexpr int PBS_NORMAL = 1;
constexpr int PBS_PRESSED = 3;
constexpr int PBS_DISABLED = 4;
constexpr int PBS_DEFAULTED = 5;

constexpr platform::DialogControl kControls[] = {
    platform::editText(kName, {7, 7, 60, 12}, WS_TABSTOP | WS_BORDER),
    platform::pushButton("", kPicture, {80, 7, 40, 16}, WS_TABSTOP | BS_BITMAP),
    platform::defPushButton("", kDefaultPicture, {80, 27, 40, 16}, WS_TABSTOP | BS_BITMAP),
    platform::pushButton("Text", kText, {80, 47, 40, 16}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {
    controltest::captionedDialog(kDialog, "Themed", 200, 110, kControls)};

COLORREF pixelOf(HWND window, POINT at) { return WindowImage(window).at(at.x, at.y); }

RECT clientOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

// Where the image shows in the button (window coordinates); empty when nowhere.
RECT imageBox(HWND window) {
  return WindowImage(window).boxOf(clientOf(window), [](COLORREF c) { return c == kImage; });
}

class ThemedButtonTest : public controltest::DialogControlTest {
 protected:
  void SetUp() override {
    ASSERT_NE(theUxTheme.module(), nullptr) << "the stand-in library is in APROGS";
    ASSERT_TRUE(image.LoadBitmap(kImageId));
    openDialog(kDialog);
  }
  void setUpControls(TestDialog& d) override {
    picture.SubclassDlgItem(kPicture, &d);
    defaultPicture.SubclassDlgItem(kDefaultPicture, &d);
    text.SubclassDlgItem(kText, &d);
    picture.SetBitmap(image);
    defaultPicture.SetBitmap(image);
  }
  HWND makeButton(DWORD style, RECT at) {
    HWND window = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP | style, at.left,
                                 at.top, at.right - at.left, at.bottom - at.top, dialog.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(++nextId)), nullptr, nullptr);
    return window;
  }

  PictureResources resources{{{kImageId, controltest::bmpFile(kImageSize, kImageSize, kImage)}}, kTemplates};
  CBitmap image;
  CImageButtonWithStyle picture;
  CImageButtonWithStyle defaultPicture;
  CImageButtonWithStyle text;
  int nextId = 5100;
};

TEST_F(ThemedButtonTest, TheFrameFollowsTheButtonsState) {
  EXPECT_EQ(pixelOf(picture.m_hWnd, POINT{1, 1}), themeStateColour(PBS_NORMAL));
  EXPECT_EQ(pixelOf(defaultPicture.m_hWnd, POINT{1, 1}), themeStateColour(PBS_DEFAULTED));
  EXPECT_EQ(imageBox(picture.m_hWnd).right - imageBox(picture.m_hWnd).left, kImageSize);
  input::pressButton(middleOf(picture.m_hWnd));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(picture.m_hWnd, POINT{1, 1}), themeStateColour(PBS_PRESSED));
  input::releaseButton(middleOf(picture.m_hWnd));
  ASSERT_TRUE(input::waitUntilIdle());
  picture.EnableWindow(FALSE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(picture.m_hWnd, POINT{1, 1}), themeStateColour(PBS_DISABLED));
  EXPECT_EQ(imageBox(picture.m_hWnd).right, 0) << "a disabled image is embossed";
}

TEST_F(ThemedButtonTest, TheFocusedButtonHasAFocusRectangleAroundTheContent) {
  const RECT client = clientOf(picture.m_hWnd);
  auto marksOnContentTop = [&] {
    WindowImage shown(picture.m_hWnd);
    int marks = 0;
    for (int x = client.left + themeContentInset; x < client.right - themeContentInset; ++x) {
      if (shown.at(x, client.top + themeContentInset) != themeStateColour(PBS_NORMAL)) ++marks;
    }
    return marks;
  };
  EXPECT_EQ(marksOnContentTop(), 0);
  picture.SetFocus();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_GT(marksOnContentTop(), 0);
}

TEST_F(ThemedButtonTest, TheImageIsPlacedByTheAlignmentStyles) {
  // Buttons of 40 x 24 pixels: the content is 32 x 16 from (4, 4); the image is 8 x 8.
  struct Case {
    const char* name;
    DWORD style;
    int width;
    RECT expected;
  };
  const Case cases[] = {
      {"centred", 0, 40, {16, 8, 24, 16}},
      {"left", BS_LEFT, 40, {4, 8, 12, 16}},
      {"right", BS_RIGHT, 40, {28, 8, 36, 16}},
      {"top", BS_TOP, 40, {16, 4, 24, 12}},
      {"bottom", BS_BOTTOM, 40, {16, 12, 24, 20}},
      {"right and bottom", BS_RIGHT | BS_BOTTOM, 40, {28, 12, 36, 20}},
      {"wider than the content: at its left edge", BS_RIGHT, 14, {4, 8, 12, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = makeButton(c.style, RECT{0, 70, c.width, 94});
    CImageButtonWithStyle button;
    ASSERT_TRUE(button.SubclassWindow(window));
    button.SetBitmap(image);
    ASSERT_TRUE(input::waitUntilIdle());
    const RECT box = imageBox(window);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, std::min<LONG>(c.expected.right, c.width));
    EXPECT_EQ(box.bottom, c.expected.bottom);
    button.DestroyWindow();
  }
}

TEST_F(ThemedButtonTest, AnIconButtonShowsItsIconInTheFrame) {
  // A monochrome icon of 6 x 6 (its mask 6 x 12): black where the mask and the image are both 0.
  const unsigned char bits[24] = {};
  HBITMAP mask = CreateBitmap(6, 12, 1, 1, bits);
  ICONINFO info{TRUE, 0, 0, mask, nullptr};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  ASSERT_NE(icon, nullptr);
  HWND window = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON | BS_LEFT | BS_TOP, 0,
                               70, 40, 24, dialog.m_hWnd, reinterpret_cast<HMENU>(5200), nullptr, nullptr);
  CImageButtonWithStyle button;
  ASSERT_TRUE(button.SubclassWindow(window));
  button.SetIcon(icon);
  ASSERT_TRUE(input::waitUntilIdle());
  const RECT box = WindowImage(window).boxOf(clientOf(window), [](COLORREF c) { return c == RGB(0, 0, 0); });
  EXPECT_EQ(box.left, themeContentInset);
  EXPECT_EQ(box.top, themeContentInset);
  EXPECT_EQ(box.right - box.left, 6) << "half the mask's height makes a square icon";
  EXPECT_EQ(box.bottom - box.top, 6);
  EXPECT_EQ(pixelOf(window, POINT{1, 1}), themeStateColour(PBS_NORMAL));
  button.DestroyWindow();
  DestroyIcon(icon);
}

TEST_F(ThemedButtonTest, AButtonWithoutABitmapStyleKeepsTheClassicLook) {
  for (int state = 1; state <= PBS_DEFAULTED; ++state) {
    EXPECT_NE(pixelOf(text.m_hWnd, POINT{4, 4}), themeStateColour(state));
  }
  EXPECT_EQ(pixelOf(text.m_hWnd, POINT{4, 4}), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
