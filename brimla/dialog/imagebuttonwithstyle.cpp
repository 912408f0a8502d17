#include "brimla/dialog/imagebuttonwithstyle.h"

#include "brimla/dialog/uxtheme.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/drawing.h"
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

void drawBitmapImage(HWND button, HDC dc, const RECT& content, DWORD style) {
  auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return;
  const DWORD horizontal = style & BS_CENTER;
  const DWORD vertical = style & BS_VCENTER;
  const int x =
      placeOnAxis(content.left, content.right, info.bmWidth, horizontal == BS_LEFT, horizontal == BS_RIGHT, true);
  const int y =
      placeOnAxis(content.top, content.bottom, info.bmHeight, vertical == BS_TOP, vertical == BS_BOTTOM, false);
  ::DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, x, y, info.bmWidth, info.bmHeight,
              DST_BITMAP | ((style & WS_DISABLED) != 0 ? DSS_DISABLED : DSS_NORMAL));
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
  if ((style & BS_BITMAP) != 0) drawBitmapImage(m_hWnd, draw->hdc, content, style);
  if ((draw->uItemState & CDIS_FOCUS) != 0) ::DrawFocusRect(draw->hdc, &content);
  *result = CDRF_SKIPDEFAULT;
}
