// The picture button in a dialog from a template: owner-drawn with the template's default state kept, the
// dialog manager's Enter and default moves, the four pictures by state read back as pixels, red showing the
// dialog through, the dialog codes by button type, and the toolbar refresh on focus.
#include "brimla/dialog/ctrlbutton.h"

#include <gtest/gtest.h>

#include "brimla/dialog/fieldhooks.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/dialog/controltesting.h"

namespace input = platform::testinput;
using controltest::middleOf;
using controltest::PictureResources;
using controltest::TestDialog;
using dialogtest::WindowImage;

namespace {

constexpr UINT kDialog = 300;
constexpr int kName = 3001;
constexpr int kNext = 3002;

constexpr COLORREF kNormal = RGB(0, 0, 200);
constexpr COLORREF kPressed = RGB(0, 160, 0);
constexpr COLORREF kHover = RGB(230, 230, 0);
constexpr COLORREF kDisabled = RGB(90, 90, 90);
constexpr COLORREF kImage = RGB(200, 0, 200);
constexpr UINT kImageId = 700;
constexpr POINT kRedDot{2, 2};
constexpr POINT kProbe{8, 5};

constexpr platform::DialogControl kControls[] = {
    platform::editText(kName, {7, 7, 60, 12}, WS_TABSTOP | WS_BORDER),
    platform::defPushButton("OK", IDOK, {80, 7, 40, 14}, WS_TABSTOP),
    platform::pushButton("Next", kNext, {80, 30, 40, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {
    controltest::captionedDialog(kDialog, "Buttons", 140, 60, kControls)};

std::vector<PictureResources::Picture> defaultPictures() {
  return {
      {229, controltest::bmpFile(20, 10, kNormal, {{kRedDot.x, kRedDot.y, CtrlButton::transparentColour}})},
      {251, controltest::bmpFile(20, 10, kPressed)},
      {230, controltest::bmpFile(20, 10, kHover)},
      {250, controltest::bmpFile(20, 10, kDisabled)},
      {kImageId, controltest::bmpFile(8, 8, kImage)},
  };
}

UINT dialogCode(HWND window) { return static_cast<UINT>(SendMessage(window, WM_GETDLGCODE, 0, 0)); }
DWORD typeBits(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)) & BS_TYPEMASK; }

COLORREF pixelOf(HWND window, POINT at) {
  WindowImage image(window);
  return image.at(at.x, at.y);
}

std::vector<HWND> refreshedParents;
void recordRefresh(CWnd* parent) { refreshedParents.push_back(parent->m_hWnd); }

class CtrlButtonTest : public controltest::DialogControlTest {
 protected:
  void SetUp() override {
    refreshedParents.clear();
    setFieldHooks(FieldHooks{.refreshToolbar = &recordRefresh});
    openDialog(kDialog);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, kName));
    restingPoint = middleOf(GetDlgItem(dialog.m_hWnd, kName));
  }
  void TearDown() override {
    DialogControlTest::TearDown();
    setFieldHooks(FieldHooks{});
  }
  void setUpControls(TestDialog& d) override {
    ok.SubclassDlgItem(IDOK, &d);
    next.SubclassDlgItem(kNext, &d);
  }
  // Moves the mouse somewhere else in the dialog and lets everything settle.
  void rest() {
    input::moveMouse(restingPoint);
    ASSERT_TRUE(input::waitUntilIdle());
  }

  PictureResources resources{defaultPictures(), kTemplates};
  CtrlButton ok;
  CtrlButton next;
  POINT restingPoint{};
};

TEST_F(CtrlButtonTest, ATemplateDefaultPushButtonEndsOwnerDrawnAndEnterClicksIt) {
  EXPECT_EQ(typeBits(ok.m_hWnd), static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(typeBits(next.m_hWnd), static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(ok.getButtonStyle(), BS_PUSHBUTTON);
  EXPECT_TRUE(ok.isDefaultButton());
  EXPECT_TRUE(ok.canBeDefault);
  EXPECT_FALSE(next.isDefaultButton());
  EXPECT_TRUE(next.canBeDefault);
  EXPECT_EQ(dialogCode(ok.m_hWnd), static_cast<UINT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
  EXPECT_EQ(dialogCode(next.m_hWnd), static_cast<UINT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
  EXPECT_EQ(ok.GetType(), CT_BUTTON);
  EXPECT_EQ(ok.GetWnd(), &ok);
  dialogtest::press(VK_RETURN);
  EXPECT_EQ(dialog.clicks, (std::vector<int>{IDOK}));
}

TEST_F(CtrlButtonTest, BmSetStyleMovesTheDefaultStateAndKeepsTheButtonOwnerDrawn) {
  struct Case {
    const char* name;
    DWORD sent;
    BOOL okDefault;
    UINT okCode;
  };
  const Case cases[] = {
      {"made a plain push button", BS_PUSHBUTTON, FALSE, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {"made the default again", BS_DEFPUSHBUTTON, TRUE, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {"another type leaves the default state", BS_CHECKBOX, TRUE, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessage(ok.m_hWnd, BM_SETSTYLE, c.sent, TRUE);
    EXPECT_EQ(typeBits(ok.m_hWnd), static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(ok.isDefaultButton(), c.okDefault);
    EXPECT_EQ(dialogCode(ok.m_hWnd), c.okCode);
  }
  // A button that may not be default does not become it.
  next.setCanBeDefault(FALSE);
  SendMessage(next.m_hWnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_FALSE(next.isDefaultButton());
  EXPECT_EQ(dialogCode(next.m_hWnd), static_cast<UINT>(DLGC_BUTTON));
}

TEST_F(CtrlButtonTest, RefusingTheDefaultToTheDefaultButtonMakesItPlainAndKeepsTheDialogsDefaultId) {
  ok.setCanBeDefault(FALSE);
  EXPECT_FALSE(ok.isDefaultButton());
  EXPECT_EQ(typeBits(ok.m_hWnd), static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(dialogCode(ok.m_hWnd), static_cast<UINT>(DLGC_BUTTON));
  EXPECT_EQ(SendMessage(dialog.m_hWnd, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(CtrlButtonTest, UpdateDefaultButtonMakesTheNewIdTheDefault) {
  CtrlButton::updateDefaultButton(&dialog, kNext);
  EXPECT_EQ(SendMessage(dialog.m_hWnd, DM_GETDEFID, 0, 0), MAKELONG(kNext, DC_HASDEFID));
  EXPECT_TRUE(next.isDefaultButton());
  EXPECT_FALSE(ok.isDefaultButton());
  dialogtest::press(VK_RETURN);
  EXPECT_EQ(dialog.clicks, (std::vector<int>{kNext}));
  // With the focus on a push button, the focused one is the default.
  next.SetFocus();
  CtrlButton::updateDefaultButton(&dialog, IDOK);
  EXPECT_TRUE(next.isDefaultButton());
  EXPECT_FALSE(ok.isDefaultButton());
}

TEST_F(CtrlButtonTest, EachStateShowsItsPicture) {
  HWND button = next.m_hWnd;
  EXPECT_EQ(pixelOf(button, kProbe), kNormal);
  input::moveMouse(middleOf(button));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(next.hovering);
  EXPECT_EQ(pixelOf(button, kProbe), kHover) << "hover after a mouse move";
  rest();
  EXPECT_FALSE(next.hovering);
  EXPECT_EQ(pixelOf(button, kProbe), kNormal) << "normal again after WM_MOUSELEAVE";
  input::pressButton(middleOf(button));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(button, kProbe), kPressed) << "pressed while the mouse is down";
  next.Invalidate();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(button, kProbe), kPressed) << "a paint during the press shows it too";
  input::releaseButton(middleOf(button));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.clicks, (std::vector<int>{kNext}));
  EXPECT_EQ(pixelOf(button, kProbe), kHover) << "the focused button shows the hover picture";
  rest();
  next.EnableWindow(FALSE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(button, kProbe), kDisabled);
  EXPECT_TRUE(IsWindowVisible(button));
  next.EnableWindow(TRUE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_NE(pixelOf(button, kProbe), kDisabled);
}

TEST_F(CtrlButtonTest, ARedPixelShowsTheDialogsBackground) {
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(background, CtrlButton::transparentColour);
  EXPECT_EQ(pixelOf(next.m_hWnd, kRedDot), background);
  EXPECT_EQ(pixelOf(next.m_hWnd, POINT{kRedDot.x + 1, kRedDot.y}), kNormal);
}

TEST_F(CtrlButtonTest, EnablingAHiddenButtonLeavesItHidden) {
  next.ShowWindow(SW_HIDE);
  next.EnableWindow(FALSE);
  next.EnableWindow(TRUE);
  EXPECT_FALSE(IsWindowVisible(next.m_hWnd));
}

TEST_F(CtrlButtonTest, GainingTheFocusRefreshesTheDialogsToolbar) {
  next.readOnly = 1;
  input::clickWindow(next.m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), next.m_hWnd);
  EXPECT_EQ(refreshedParents, (std::vector<HWND>{dialog.m_hWnd}));
  EXPECT_EQ(next.readOnly, 0) << "an enabled button may be changed";
}

TEST_F(CtrlButtonTest, AMissingPictureStaysEmpty) {
  CtrlButton button;
  button.SetBitmaps(229, 9999, 230, 9998);
  EXPECT_NE(button.m_bitmap.m_hObject, nullptr);
  EXPECT_EQ(button.m_bitmapSel.m_hObject, nullptr);
  EXPECT_NE(button.m_bitmapFocus.m_hObject, nullptr);
  EXPECT_EQ(button.m_bitmapDisabled.m_hObject, nullptr);
  EXPECT_EQ(button.pressedBitmap, 9999u);
}

TEST_F(CtrlButtonTest, TheDialogCodeFollowsTheTemplatesButtonType) {
  struct Case {
    const char* name;
    DWORD type;
    UINT code;
  };
  const Case cases[] = {
      {"push button", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {"default push button", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {"check box", BS_CHECKBOX, DLGC_BUTTON},
      {"auto check box", BS_AUTOCHECKBOX, DLGC_BUTTON},
      {"three-state box", BS_3STATE, DLGC_BUTTON},
      {"radio button", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {"auto radio button", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {"group box", BS_GROUPBOX, DLGC_STATIC},
      {"owner-drawn", BS_OWNERDRAW, DLGC_BUTTON},
  };
  int id = 3100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = CreateWindowEx(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | c.type, 0, 60, 40, 14, dialog.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(++id)), nullptr, nullptr);
    CtrlButton button;
    ASSERT_TRUE(button.SubclassWindow(window));
    EXPECT_EQ(button.getButtonStyle(), c.type == BS_DEFPUSHBUTTON ? BS_PUSHBUTTON : static_cast<int>(c.type));
    EXPECT_EQ(dialogCode(window), c.code);
    button.DestroyWindow();
  }
}

TEST_F(CtrlButtonTest, WithoutVisualStylesABitmapButtonDrawsClassically) {
  CBitmap image;
  ASSERT_TRUE(image.LoadBitmap(kImageId));
  HWND window = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 0, 60, 40, 24,
                               dialog.m_hWnd, reinterpret_cast<HMENU>(3200), nullptr, nullptr);
  CImageButtonWithStyle button;
  ASSERT_TRUE(button.SubclassWindow(window));
  button.SetBitmap(image);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(pixelOf(window, POINT{20, 12}), kImage);
  EXPECT_EQ(pixelOf(window, POINT{4, 4}), GetSysColor(COLOR_BTNFACE)) << "the classic face, no themed frame";
  button.DestroyWindow();
}

TEST(CtrlButtonDefaults, TheDefaultPicturesAreTheHostsCancelPictures) {
  ASSERT_TRUE(hostresources::registerHostResources());
  CtrlButton button;
  CBitmap* const pictures[] = {&button.m_bitmap, &button.m_bitmapSel, &button.m_bitmapFocus, &button.m_bitmapDisabled};
  for (CBitmap* picture : pictures) {
    BITMAP info{};
    ASSERT_NE(picture->GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, hostresources::kButtonPictureWidth);
    EXPECT_EQ(info.bmHeight, hostresources::kButtonPictureHeight);
  }
  const hostresources::ButtonPictures cancel = hostresources::kCancelPictures;
  EXPECT_EQ(button.normalBitmap, cancel.normal);
  EXPECT_EQ(button.pressedBitmap, cancel.pressed);
  EXPECT_EQ(button.hoverBitmap, cancel.hover);
  EXPECT_EQ(button.disabledBitmap, cancel.disabled);
}

}  // namespace
