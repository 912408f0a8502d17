// CBitmapButton: loading its pictures by id and by name through the resource chain, the picture drawn for
// each item state, sizing to the picture and loading from a dialog button's caption.
#include "platform/win/bitmapbutton.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// The four colours all differ, so reading back one pixel is enough to tell which picture was
// drawn.
constexpr COLORREF kNormal = RGB(10, 20, 200);
constexpr COLORREF kSelected = RGB(10, 200, 20);
constexpr COLORREF kFocus = RGB(200, 200, 20);
constexpr COLORREF kDisabled = RGB(90, 90, 90);
constexpr int kWidth = 12;
constexpr int kHeight = 7;

// Builds the bytes of a one-colour bitmap file, 12 by 7 pixels, and returns a reference into
// storage that lasts until the program ends. Each call adds a new entry, even for a colour that
// was asked for before.
const std::vector<unsigned char>& picture(COLORREF colour) {
  static std::deque<std::vector<unsigned char>> kept;  // elements stay where they are
  kept.push_back(bmpFile(std::vector<std::vector<COLORREF>>(kHeight, std::vector<COLORREF>(kWidth, colour))));
  return kept.back();
}

// The record holds only a pointer and a size, so it relies on the bytes kept by picture(). An
// entry is found either by id, with a null name, or by name, with id 0.
platform::BitmapResource resource(UINT id, const char* name, COLORREF colour) {
  const std::vector<unsigned char>& bytes = picture(colour);
  return {id, name, bytes.data(), bytes.size()};
}

// There is deliberate absence here too: no entry has the id 999 or the name GOX, and the tests use
// both as pictures that cannot be found.
const platform::BitmapResource kBitmaps[] = {
    resource(801, nullptr, kNormal),   resource(802, nullptr, kSelected), resource(803, nullptr, kFocus),
    resource(804, nullptr, kDisabled), resource(0, "GOU", kNormal),       resource(0, "GOD", kSelected),
    resource(0, "GOF", kFocus),
};

// The caption GO is the stem from which AutoLoad forms the picture names. As the only tab stop,
// this control also gets the focus when the dialog opens.
constexpr platform::DialogControl kControls[] = {
    platform::control("GO", 900, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, {10, 10, 60, 20}),
};
constexpr platform::DialogTemplate kTemplates[] = {{
    .id = 890,
    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 100,
    .cy = 50,
    .caption = "Pictures",
    .controls = kControls,
}};
const platform::ResourceTable kTable{.dialogs = kTemplates, .bitmaps = kBitmaps};

// The colour DrawItem leaves at the middle of a picture-sized target for that item state.
COLORREF drawnFor(CBitmapButton& button, UINT itemState) {
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  // The surface is made from the screen DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with that would lose the colours.
  HBITMAP surface = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ previous = SelectObject(target, surface);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState;
  item.hDC = target;
  item.rcItem = RECT{0, 0, kWidth, kHeight};
  button.DrawItem(&item);
  // For a 12 by 7 picture the middle is pixel (6, 3). It has to be read while the surface is still
  // selected.
  const COLORREF colour = GetPixel(target, kWidth / 2, kHeight / 2);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(target, previous);
  DeleteObject(surface);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  return colour;
}

class BitmapButtons : public testing::Test {
 protected:
  LauncherResources resources{&kTable};
};

TEST_F(BitmapButtons, LoadBitmapsNeedsTheNormalPictureAndASelectedOneAskedFor) {
  struct Case {
    const char* name;
    UINT normal, selected, focus, disabled;
    BOOL answer;
    bool normalLoaded, selectedLoaded, focusLoaded;
  };
  // A failed answer does not mean that nothing was loaded. With 999 as the selected picture the
  // answer is FALSE, yet 801 and 803 are both held afterwards.
  const Case cases[] = {
      {"all four", 801, 802, 803, 804, TRUE, true, true, true},
      {"the normal one alone", 801, 0, 0, 0, TRUE, true, false, false},
      {"a missing focus picture is optional", 801, 802, 999, 0, TRUE, true, true, false},
      {"a missing selected picture fails", 801, 999, 803, 0, FALSE, true, false, true},
      {"a missing normal picture fails", 999, 802, 0, 0, FALSE, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBitmapButton button;
    button.LoadBitmaps(801, 802, 803, 804);  // what was loaded before goes
    EXPECT_EQ(button.LoadBitmaps(c.normal, c.selected, c.focus, c.disabled), c.answer);
    EXPECT_EQ(button.m_bitmap.m_hObject != nullptr, c.normalLoaded);
    EXPECT_EQ(button.m_bitmapSel.m_hObject != nullptr, c.selectedLoaded);
    EXPECT_EQ(button.m_bitmapFocus.m_hObject != nullptr, c.focusLoaded);
    // Each case passes either 804 or 0 for the disabled picture, so this comparison gives the
    // expected outcome without another column.
    EXPECT_EQ(button.m_bitmapDisabled.m_hObject != nullptr, c.disabled == 804);
  }
}

TEST_F(BitmapButtons, DrawItemPicksThePictureByTheItemState) {
  struct Case {
    const char* name;
    UINT state;
    COLORREF all;
    COLORREF normalOnly;
  };
  // The combined states fix the precedence: ODS_SELECTED wins over ODS_FOCUS, which wins over
  // ODS_DISABLED.
  const Case cases[] = {
      {"normal", 0, kNormal, kNormal},
      {"selected", ODS_SELECTED, kSelected, kNormal},
      {"focused", ODS_FOCUS, kFocus, kNormal},
      {"disabled", ODS_DISABLED, kDisabled, kNormal},
      {"selected before focused", ODS_SELECTED | ODS_FOCUS, kSelected, kNormal},
      {"focused before disabled", ODS_FOCUS | ODS_DISABLED, kFocus, kNormal},
  };
  CBitmapButton all;
  ASSERT_TRUE(all.LoadBitmaps(801, 802, 803, 804));
  CBitmapButton normalOnly;
  ASSERT_TRUE(normalOnly.LoadBitmaps(801));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawnFor(all, c.state), c.all);
    EXPECT_EQ(drawnFor(normalOnly, c.state), c.normalOnly) << "a missing picture falls back to the normal one";
  }
}

TEST_F(BitmapButtons, AutoLoadTakesThePicturesTheCaptionNamesAndSizesTheButton) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(890u, nullptr));
  CBitmapButton button;
  // AutoLoad adds a letter to the caption: GO gives GOU, GOD, GOF and GOX. The last two are
  // optional, so the missing GOX still leaves the answer TRUE.
  EXPECT_TRUE(button.AutoLoad(900, &dialog)) << "GOU and GOD exist; GOF is loaded, GOX is missing";
  EXPECT_NE(button.m_bitmapFocus.m_hObject, nullptr);
  EXPECT_EQ(button.m_bitmapDisabled.m_hObject, nullptr);
  RECT rect;
  button.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, kWidth);
  EXPECT_EQ(rect.bottom - rect.top, kHeight);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), button.m_hWnd);
  // The button has the focus, so its focus picture is expected here and not the normal one.
  EXPECT_EQ(WindowImage(button.m_hWnd).at(kWidth / 2, kHeight / 2), kFocus) << "drawn through WM_DRAWITEM";
  CBitmapButton missing;
  EXPECT_FALSE(missing.AutoLoad(901, &dialog)) << "no such control";
  dialog.DestroyWindow();
}

}  // namespace
