#include "brimla/dialog/imagebuttonwithstyle.h"

#include "brimla/dialog/uxtheme.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/icons.h"
#include "platform/win/msgqueue.h"
#include "platform/win/staticctrl.h"

namespace {

// The push-button part of the "BUTTON" theme class and its states.
constexpr int BP_PUSHBUTTON = 1;
constexpr int PBS_NORMAL = 1;
constexpr int PBS_HOT = 2;
constexpr int PBS_PRESSED = 3;
constexpr int PBS_DISABLED = 4;
constexpr int PBS_DEFAULTED = 5;

bool themesActive() { return theUxTheme.IsAppThemed() != FALSE && theUxTheme.IsThemeActive() != FALSE; }

int pushButtonState(DWORD style, UINT itemState) {
  if ((style & WS_DISABLED) != 0) return PBS_DISABLED;
  if ((itemState & CDIS_SELECTED) != 0) return PBS_PRESSED;
  if ((itemState & CDIS_HOT) != 0) return PBS_HOT;
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return PBS_DEFAULTED;
  return PBS_NORMAL;
}

// The themed frame in `bounds`; answers its content rectangle (the bounds when the theme gives none).
RECT drawThemedFrame(HWND button, HDC dc, const RECT& bounds, int state) {
  RECT content = bounds;
  HTHEME theme = theUxTheme.OpenThemeData(button, u"BUTTON");
  theUxTheme.DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &bounds, nullptr);
  theUxTheme.GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &bounds, &content);
  theUxTheme.CloseThemeData(theme);
  return content;
}

// One axis of the image's place: at the start, at the end, or centred; an image longer than the room goes
// to the start (`oversizeAtStart`) or is placed as if as long as the room.
int placeOnAxis(int start, int end, int size, bool atStart, bool atEnd, bool oversizeAtStart) {
  const int room = end - start;
  if (size > room) {
    if (oversizeAtStart) return start;
    size = room;
  }
  if (atStart) return start;
  if (atEnd) return end - size;
  return start + (room - size) / 2;
}

// The size of an icon's image: its colour bitmap's, or its mask's with half the mask's height.
SIZE iconImageSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP bitmap{};
  GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  SIZE size{bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return size;
}

// The button's bitmap (BS_BITMAP) or icon (BS_ICON) placed in the content rectangle by the alignment styles.
void drawImage(HWND button, HDC dc, const RECT& content, DWORD style) {
  const bool bitmap = (style & BS_BITMAP) != 0;
  const auto image = ::SendMessage(button, BM_GETIMAGE, bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0);
  SIZE size{0, 0};
  if (bitmap) {
    BITMAP info{};
    if (image != 0 && GetObject(reinterpret_cast<HBITMAP>(image), sizeof info, &info) != 0) {
      size = SIZE{info.bmWidth, info.bmHeight};
    }
  } else {
    size = iconImageSize(reinterpret_cast<HICON>(image));
  }
  if (size.cx <= 0 || size.cy <= 0) return;
  const DWORD horizontal = style & BS_CENTER;
  const DWORD vertical = style & BS_VCENTER;
  const int x = placeOnAxis(content.left, content.right, size.cx, horizontal == BS_LEFT, horizontal == BS_RIGHT, true);
  const int y = placeOnAxis(content.top, content.bottom, size.cy, vertical == BS_TOP, vertical == BS_BOTTOM, false);
  ::DrawState(dc, nullptr, nullptr, image, 0, x, y, size.cx, size.cy,
              (bitmap ? DST_BITMAP : DST_ICON) | ((style & WS_DISABLED) != 0 ? DSS_DISABLED : DSS_NORMAL));
}

}  // namespace

IMPLEMENT_DYNAMIC(CImageButtonWithStyle, CBitmapButton)

CImageButtonWithStyle::~CImageButtonWithStyle() = default;

BEGIN_MESSAGE_MAP(CImageButtonWithStyle, CBitmapButton)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnNotifyCustomDraw)
END_MESSAGE_MAP()

void CImageButtonWithStyle::OnNotifyCustomDraw(NMHDR* header, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  const DWORD style = GetStyle();
  if ((style & (BS_BITMAP | BS_ICON)) == 0 || !themesActive()) return;
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  if (draw->dwDrawStage != CDDS_PREERASE && draw->dwDrawStage != CDDS_PREPAINT) return;
  if (draw->dwDrawStage == CDDS_PREERASE) theUxTheme.DrawThemeParentBackground(m_hWnd, draw->hdc, &draw->rc);
  RECT content = drawThemedFrame(m_hWnd, draw->hdc, draw->rc, pushButtonState(style, draw->uItemState));
  drawImage(m_hWnd, draw->hdc, content, style);
  if ((draw->uItemState & CDIS_FOCUS) != 0) ::DrawFocusRect(draw->hdc, &content);
  *result = CDRF_SKIPDEFAULT;
}
