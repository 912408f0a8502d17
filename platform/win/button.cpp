// The BUTTON class and CButton.
#include "platform/win/button.h"

#include <algorithm>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/customdraw.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/msgqueue.h"
#include "platform/win/staticctrl.h"

namespace platform::controls {
namespace {

// What a button keeps: its check and press state, its font and its image.
struct ButtonState {
  LONG_PTR state = 0;
  LONG_PTR font = 0;
  LONG_PTR image = 0;
  LONG_PTR imageType = 0;
};

// State bits beyond the BM_GETSTATE ones: how a press is being tracked.
constexpr LONG_PTR kCheckMask = 0x0003;
constexpr LONG_PTR kTrackingMouse = 0x0100;
constexpr LONG_PTR kTrackingSpace = 0x0200;
constexpr LONG_PTR kTracking = kTrackingMouse | kTrackingSpace;
constexpr LONG_PTR kVisibleState = kCheckMask | BST_PUSHED | BST_FOCUS;
// What BM_GETSTATE adds while a press is tracked, and while the mouse holds it.
constexpr LONG_PTR kPressTracked = 0x0020;
constexpr LONG_PTR kPressByMouse = 0x0040;

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;
constexpr int kGroupTextIndent = 8;

DWORD typeOf(HWND button) { return styleOf(button) & BS_TYPEMASK; }

bool isPush(DWORD type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_PUSHBOX;
}
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool isCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

LONG_PTR buttonState(HWND button) { return fieldOf(button, &ButtonState::state); }
void setButtonState(HWND button, LONG_PTR state) { setField(button, &ButtonState::state, state); }
// The image of that type (IMAGE_BITMAP, IMAGE_ICON), 0 when the button shows none of it.
LONG_PTR imageOf(HWND button, WPARAM type) {
  const bool ofType = fieldOf(button, &ButtonState::imageType) == static_cast<LONG_PTR>(type);
  return ofType ? fieldOf(button, &ButtonState::image) : 0;
}

// Drawing

void sendDrawItem(HWND button, HDC dc, UINT action) {
  const LONG_PTR state = buttonState(button);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
  item.itemAction = action;
  item.itemState = ((state & BST_PUSHED) != 0 ? ODS_SELECTED : 0u) | ((state & BST_FOCUS) != 0 ? ODS_FOCUS : 0u) |
                   (IsWindowEnabled(button) ? 0u : ODS_DISABLED);
  item.hwndItem = button;
  item.hDC = dc;
  GetClientRect(button, &item.rcItem);
  SendMessage(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// The text format for the button's alignment styles; `centred` is the type's own horizontal default.
UINT textFormat(DWORD style, bool centred) {
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top.
  UINT format = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  // BS_CENTER is BS_LEFT and BS_RIGHT together (0x300 = 0x100 | 0x200), so this mask isolates both
  // bits. With neither set, the type's own default applies.
  switch (style & BS_CENTER) {
    case BS_LEFT: return format | DT_LEFT;
    case BS_RIGHT: return format | DT_RIGHT;
    case BS_CENTER: return format | DT_CENTER;
    default: return format | (centred ? DT_CENTER : DT_LEFT);
  }
}

// The image a BS_BITMAP or BS_ICON button shows, its DrawState type and size; false when it shows none.
bool imageToDraw(HWND button, LPARAM& image, UINT& kind, SIZE& size) {
  const DWORD style = styleOf(button);
  const LONG_PTR type = fieldOf(button, &ButtonState::imageType);
  image = fieldOf(button, &ButtonState::image);
  if (image == 0) return false;
  if ((style & BS_BITMAP) != 0 && type == IMAGE_BITMAP) {
    BITMAP info{};
    if (GetObject(reinterpret_cast<HBITMAP>(image), sizeof info, &info) == 0) return false;
    kind = DST_BITMAP;
    size = SIZE{info.bmWidth, info.bmHeight};
    return true;
  }
  kind = DST_ICON;
  return (style & BS_ICON) != 0 && type == IMAGE_ICON && platform::iconSize(reinterpret_cast<HICON>(image), size);
}

bool drawImage(HWND button, HDC dc, const RECT& area, bool enabled) {
  LPARAM image = 0;
  UINT kind = 0;
  SIZE size{};
  if (!imageToDraw(button, image, kind, size)) return false;
  int x = area.left + (area.right - area.left - size.cx) / 2;
  int y = area.top + (area.bottom - area.top - size.cy) / 2;
  DrawState(dc, nullptr, nullptr, image, 0, x, y, size.cx, size.cy, kind | (enabled ? DSS_NORMAL : DSS_DISABLED));
  return true;
}

// Draws the label in `area`; answers the rectangle the text took (for the focus rectangle).
RECT drawLabel(HWND button, HDC dc, RECT area, UINT format, bool enabled) {
  if (drawImage(button, dc, area, enabled)) return area;
  std::string text = windowText(button);
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT extent = area;
  // DT_CALCRECT measures into a copy and draws nothing; area must stay whole for the real drawing
  // and for the placing below.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &extent, format | DT_CALCRECT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  // Where the measured text lands inside `area` under the format's alignment.
  const int width = extent.right - extent.left;
  const int height = extent.bottom - extent.top;
  RECT placed = area;
  // Left and top alignment have no case because placed starts at the area's corner. A centred text
  // 40 wide in an area from 0 to 100 gets 30 to 70.
  if ((format & DT_CENTER) != 0) placed.left = area.left + (area.right - area.left - width) / 2;
  if ((format & DT_RIGHT) != 0) placed.left = area.right - width;
  if ((format & DT_VCENTER) != 0) placed.top = area.top + (area.bottom - area.top - height) / 2;
  placed.right = placed.left + width;
  placed.bottom = placed.top + height;
  return placed;
}

void paintPush(HWND button, HDC dc) {
  const LONG_PTR state = buttonState(button);
  const bool pushed = (state & BST_PUSHED) != 0;
  const bool enabled = IsWindowEnabled(button) != FALSE;
  RECT rect;
  GetClientRect(button, &rect);
  parentBrush(button, dc, WM_CTLCOLORBTN);
  if (typeOf(button) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&rect, -1, -1);
  }
  RECT face = rect;
  DrawFrameControl(dc, &face, DFC_BUTTON,
                   DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
  RECT content = rect;
  InflateRect(&content, -3, -3);
  if (pushed) OffsetRect(&content, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  drawLabel(button, dc, content, textFormat(styleOf(button), true), enabled);
  if ((state & BST_FOCUS) != 0) {
    RECT focus = rect;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

UINT checkFrameState(DWORD type, LONG_PTR state, bool enabled) {
  UINT flags = isRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  // The check value is a number from the two low bits, not a set of flags, hence the equality
  // tests.
  const LONG_PTR check = state & kCheckMask;
  if (check == BST_CHECKED) flags |= DFCS_CHECKED;
  if (check == BST_INDETERMINATE) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  if ((state & BST_PUSHED) != 0) flags |= DFCS_PUSHED;
  if (!enabled) flags |= DFCS_INACTIVE;
  return flags;
}

void paintCheck(HWND button, HDC dc) {
  const LONG_PTR state = buttonState(button);
  const DWORD style = styleOf(button);
  const bool enabled = IsWindowEnabled(button) != FALSE;
  RECT client;
  GetClientRect(button, &client);
  FillRect(dc, &client, parentBrush(button, dc, WM_CTLCOLORSTATIC));
  const bool boxRight = (style & BS_LEFTTEXT) != 0;
  RECT box{0, 0, kCheckBoxSize, kCheckBoxSize};
  OffsetRect(&box, boxRight ? client.right - kCheckBoxSize : client.left,
             client.top + (client.bottom - client.top - kCheckBoxSize) / 2);
  DrawFrameControl(dc, &box, DFC_BUTTON, checkFrameState(style & BS_TYPEMASK, state, enabled));
  RECT text = client;
  if (boxRight) {
    text.right = box.left - kCheckTextGap;
  } else {
    text.left = box.right + kCheckTextGap;
  }
  RECT placed = drawLabel(button, dc, text, textFormat(style, false), enabled);
  if ((state & BST_FOCUS) != 0) {
    InflateRect(&placed, 1, 1);
    IntersectRect(&placed, &placed, &client);
    DrawFocusRect(dc, &placed);
  }
}

void paintGroupBox(HWND button, HDC dc) {
  RECT client;
  GetClientRect(button, &client);
  HBRUSH brush = parentBrush(button, dc, WM_CTLCOLORSTATIC);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string text = windowText(button);
  if (text.empty()) return;
  RECT label{client.left + kGroupTextIndent, client.top, client.right - kGroupTextIndent,
             client.top + metrics.tmHeight};
  RECT extent = label;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_SINGLELINE | DT_CALCRECT);
  extent.right = std::min(extent.right, label.right);
  RECT behind = extent;
  InflateRect(&behind, 2, 0);
  FillRect(dc, &behind, brush);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(button)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_SINGLELINE);
}

// Asks the parent (NM_CUSTOMDRAW) how to draw a stage; its CDRF_* answer.
LRESULT customDraw(HWND button, HDC dc, DWORD stage) {
  const LONG_PTR state = buttonState(button);
  NMCUSTOMDRAW draw{};
  draw.dwDrawStage = stage;
  draw.hdc = dc;
  GetClientRect(button, &draw.rc);
  draw.dwItemSpec = static_cast<DWORD_PTR>(GetDlgCtrlID(button));
  draw.uItemState = ((state & BST_PUSHED) != 0 ? CDIS_SELECTED : 0u) | ((state & BST_FOCUS) != 0 ? CDIS_FOCUS : 0u) |
                    (IsWindowEnabled(button) ? 0u : CDIS_DISABLED) |
                    (typeOf(button) == BS_DEFPUSHBUTTON ? CDIS_DEFAULT : 0u);
  return notifyToParent(button, NM_CUSTOMDRAW, &draw.hdr);
}

void paintClassic(HWND button, HDC dc, DWORD type) {
  if (type == BS_GROUPBOX) {
    paintGroupBox(button, dc);
  } else if (isCheck(type) || isRadio(type)) {
    paintCheck(button, dc);
  } else {
    paintPush(button, dc);
  }
}

void paintButton(HWND button, HDC dc, UINT action) {
  const DWORD type = typeOf(button);
  if (type == BS_OWNERDRAW) {
    sendDrawItem(button, dc, action);
    return;
  }
  const int saved = SaveDC(dc);
  selectControlFont(dc, reinterpret_cast<HFONT>(fieldOf(button, &ButtonState::font)));
  if (type == BS_GROUPBOX) {
    paintClassic(button, dc, type);
  } else if ((customDraw(button, dc, CDDS_PREERASE) & CDRF_SKIPDEFAULT) == 0) {
    const LRESULT answer = customDraw(button, dc, CDDS_PREPAINT);
    if ((answer & CDRF_SKIPDEFAULT) == 0) {
      paintClassic(button, dc, type);
      if ((answer & CDRF_NOTIFYPOSTPAINT) != 0) customDraw(button, dc, CDDS_POSTPAINT);
    }
  }
  RestoreDC(dc, saved);
}

// A state change shows at once for owner-drawn buttons (WM_DRAWITEM with the change), at the next paint
// for the others.
void redraw(HWND button, UINT action) {
  if (typeOf(button) != BS_OWNERDRAW) {
    InvalidateRect(button, nullptr, FALSE);
    return;
  }
  if (HDC dc = GetDC(button)) {
    sendDrawItem(button, dc, action);
    ReleaseDC(button, dc);
  }
}

void setPushed(HWND button, bool pushed) {
  const LONG_PTR state = buttonState(button);
  if (((state & BST_PUSHED) != 0) == pushed) return;
  setButtonState(button, pushed ? state | BST_PUSHED : state & ~static_cast<LONG_PTR>(BST_PUSHED));
  redraw(button, ODA_SELECT);
}

void setCheck(HWND button, LONG_PTR check) {
  const LONG_PTR state = buttonState(button);
  if ((state & kCheckMask) == check) return;
  setButtonState(button, (state & ~kCheckMask) | (check & kCheckMask));
  redraw(button, ODA_SELECT);
}

// Pressing and clicking

void beginPress(HWND button, LONG_PTR how) {
  setButtonState(button, buttonState(button) | how);
  setPushed(button, true);
  SetCapture(button);
}

// Ends a press (the tracking first, so the capture's loss does not end it twice).
void endPress(HWND button) {
  setButtonState(button, buttonState(button) & ~kTracking);
  setPushed(button, false);
  if (GetCapture() == button) ReleaseCapture();
}

void uncheckGroupRadios(HWND button) {
  for (HWND member : controlGroup(button)) {
    // Sent as a message and not set directly, so each member handles it in its own window
    // procedure. Plain BS_RADIOBUTTON members are left alone.
    if (member != button && typeOf(member) == BS_AUTORADIOBUTTON) SendMessage(member, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void click(HWND button) {
  switch (typeOf(button)) {
    case BS_AUTOCHECKBOX:
      setCheck(button, (buttonState(button) & kCheckMask) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE: setCheck(button, ((buttonState(button) & kCheckMask) + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      setCheck(button, BST_CHECKED);
      uncheckGroupRadios(button);
      break;
    default: break;
  }
  commandToParent(button, BN_CLICKED);  // the button may be gone after this
}

bool notifies(HWND button) { return (styleOf(button) & BS_NOTIFY) != 0; }

void mouseDown(HWND button, bool doubleClick) {
  const DWORD type = typeOf(button);
  if (type == BS_GROUPBOX) return;
  SetFocus(button);
  beginPress(button, kTrackingMouse);
  const bool tellsDoubleClicks =
      notifies(button) || type == BS_RADIOBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON;
  if (doubleClick && tellsDoubleClicks) commandToParent(button, BN_DOUBLECLICKED);
}

void mouseUp(HWND button, LPARAM lParam) {
  if ((buttonState(button) & kTrackingMouse) == 0) return;
  RECT client;
  GetClientRect(button, &client);
  const bool inside = PtInRect(&client, pointOf(lParam)) != FALSE;
  endPress(button);
  if (inside) click(button);
}

void mouseMove(HWND button, LPARAM lParam) {
  if ((buttonState(button) & kTrackingMouse) == 0) return;
  RECT client;
  GetClientRect(button, &client);
  setPushed(button, PtInRect(&client, pointOf(lParam)) != FALSE);
}

// Plays a click through the mouse messages, so focus, capture, check changes and notifications
// happen as for a real one. For a client of 75 by 23 the point is (37, 11). An empty client
// contains no point, so mouseUp finds it outside and no click follows.
void clickMessage(HWND button) {
  if (!IsWindowEnabled(button)) return;
  RECT client;
  GetClientRect(button, &client);
  LPARAM middle = MAKELPARAM((client.left + client.right) / 2, (client.top + client.bottom) / 2);
  SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  // The focus change or a notification during the press may have destroyed the button.
  if (IsWindow(button)) SendMessage(button, WM_LBUTTONUP, 0, middle);
}

void focusChanged(HWND button, bool gained, HWND other) {
  const LONG_PTR state = buttonState(button);
  setButtonState(button, gained ? state | BST_FOCUS : state & ~static_cast<LONG_PTR>(BST_FOCUS));
  if (!gained && (state & kTracking) != 0) endPress(button);
  redraw(button, ODA_FOCUS);
  if (isPush(typeOf(button))) {
    if (HWND root = navigationRoot(button)) updateDefaultButton(root, gained ? button : other);
  }
  if (notifies(button)) commandToParent(button, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

UINT dialogCodeOf(HWND button) {
  const DWORD type = typeOf(button);
  // Tested before isPush, which also accepts BS_DEFPUSHBUTTON.
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (isPush(type)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (isRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

LRESULT stateAnswer(LONG_PTR state) {
  LRESULT answer = state & kVisibleState;
  if ((state & kTracking) != 0) answer |= kPressTracked;
  if ((state & kTrackingMouse) != 0) answer |= kPressByMouse;
  return answer;
}

LRESULT setImage(HWND button, WPARAM type, LPARAM image) {
  LRESULT previous = imageOf(button, type);
  setField(button, &ButtonState::imageType, static_cast<LONG_PTR>(type));
  setField(button, &ButtonState::image, image);
  InvalidateRect(button, nullptr, FALSE);
  return previous;
}

void setStyle(HWND button, WPARAM style, LPARAM redrawNow) {
  const DWORD current = styleOf(button);
  // Only the low word, which holds the button styles, is replaced: 0x50010000 with style 1 becomes
  // 0x50010001, keeping the window's general style bits.
  const DWORD changed = (current & 0xFFFF0000u) | LOWORD(style);
  if (changed != current) SetWindowLongPtr(button, GWL_STYLE, static_cast<LONG_PTR>(changed));
  if (redrawNow != 0) InvalidateRect(button, nullptr, FALSE);
}

void paint(HWND button) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(button, &ps);
  if (dc != nullptr) paintButton(button, dc, ODA_DRAWENTIRE);
  EndPaint(button, &ps);
}

LRESULT buttonProcedure(HWND button, ButtonState&, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paint(button); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return dialogCodeOf(button);
    case WM_NCHITTEST:
      if (typeOf(button) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_SETFONT:
      setField(button, &ButtonState::font, static_cast<LONG_PTR>(wParam));
      if (lParam != 0) InvalidateRect(button, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return fieldOf(button, &ButtonState::font);
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(button, message, wParam, lParam);
      InvalidateRect(button, nullptr, FALSE);
      return result;
    }
    case WM_ENABLE: InvalidateRect(button, nullptr, FALSE); return 0;
    case WM_SETFOCUS: focusChanged(button, true, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: focusChanged(button, false, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_LBUTTONDOWN: mouseDown(button, false); return 0;
    case WM_LBUTTONDBLCLK: mouseDown(button, true); return 0;
    case WM_LBUTTONUP: mouseUp(button, lParam); return 0;
    case WM_MOUSEMOVE: mouseMove(button, lParam); return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != button && (buttonState(button) & kTracking) != 0) endPress(button);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && (buttonState(button) & kTracking) == 0 && typeOf(button) != BS_GROUPBOX) {
        beginPress(button, kTrackingSpace);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (buttonState(button) & kTrackingSpace) != 0) {
        endPress(button);
        click(button);
        return 0;
      }
      break;
    case BM_CLICK: clickMessage(button); return 0;
    case BM_GETCHECK: return isCheck(typeOf(button)) || isRadio(typeOf(button)) ? buttonState(button) & kCheckMask : 0;
    case BM_SETCHECK:
      if (isCheck(typeOf(button)) || isRadio(typeOf(button)))
        setCheck(button, static_cast<LONG_PTR>(wParam) & kCheckMask);
      return 0;
    case BM_GETSTATE: return stateAnswer(buttonState(button));
    case BM_SETSTATE: setPushed(button, wParam != 0); return 0;
    case BM_SETSTYLE: setStyle(button, wParam, lParam); return 0;
    case BM_SETIMAGE: return setImage(button, wParam, lParam);
    case BM_GETIMAGE: return imageOf(button, wParam);
    default: break;
  }
  return DefWindowProc(button, message, wParam, lParam);
}

struct ClassInstaller {
  ClassInstaller() { registerControlClass(WC_BUTTON, &statefulProcedure<ButtonState, &buttonProcedure>, kStateSlots); }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CButton

IMPLEMENT_DYNAMIC(CButton, CWnd)

CButton::~CButton() = default;

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is added whether or not the caller gave it.
  return CWnd::Create(WC_BUTTON, text, style | WS_CHILD, rect, parent, id);
}

UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
// The low word holds the type together with the alignment and other button flags, so mask with
// BS_TYPEMASK to compare types.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
// Returns the bitmap set before, or null if there was none or an icon was stored. The control does
// not delete the old one.
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
// Shares the one image slot with SetBitmap: after this call GetBitmap returns null.
HICON CButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }

// Draws nothing by itself; OnChildNotify calls it with the item to draw.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Takes WM_DRAWITEM for itself and reports it as handled; other messages go on to CWnd.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
