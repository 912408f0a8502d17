// The tab control and CTabCtrl.
#include "platform/win/tabctrl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/input.h"

namespace platform::controls {
namespace {

constexpr int kTabPadding = 6;  // each side of a tab's text
// Applies to widths taken from the text; a fixed width may be smaller.
constexpr int kMinTabWidth = 16;
constexpr int kRowTop = 2;  // unselected tabs start this far down (the selected one at 0)
constexpr int kFirstTabLeft = 2;
constexpr int kSelectedOutset = 2;  // the selected tab's growth to the left and right
constexpr int kFrameInset = 4;      // the raised frame and the margin inside it

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  // TCIS_ bits, stored and answered through TCIF_STATE; drawing does not look at them.
  DWORD state = 0;
};

struct TabState {
  std::vector<Tab> tabs;
  // -1 means none. Every change of selected gives focused the same value, so TCM_GETCURSEL and
  // TCM_GETCURFOCUS answer alike; keep the two in step when adding a change.
  int selected = -1;
  int focused = -1;
  // Belongs to the sender of WM_SETFONT and is never deleted here.
  HFONT font = nullptr;
  // Zero means not set: the width then comes from each tab's text and the height from the font.
  int fixedWidth = 0;
  int fixedHeight = 0;
};

// The size is cast to int so that a negative index compares as negative. An index of -1 sent in
// wParam is cast back to -1 by the callers and refused.
bool validIndex(const TabState& state, int index) { return index >= 0 && index < static_cast<int>(state.tabs.size()); }

int tabHeight(const TabState& state) {
  // A font 13 pixels high gives tabs of 19, and the row then ends at 2 + 19 = 21.
  return state.fixedHeight > 0 ? state.fixedHeight : fontMetrics(state.font).tmHeight + 6;
}

int rowBottom(const TabState& state) { return kRowTop + tabHeight(state); }

int tabWidth(HWND control, const TabState& state, const Tab& tab) {
  // Both the style and a width are needed. A width set without TCS_FIXEDWIDTH is kept but has no
  // effect on the layout.
  if ((styleOf(control) & TCS_FIXEDWIDTH) != 0 && state.fixedWidth > 0) return state.fixedWidth;
  // A text 30 pixels wide gives 30 + 12 = 42. An empty text would give 12 and is raised to 16.
  return std::max(kMinTabWidth, static_cast<int>(textExtent(state.font, tab.text).cx) + 2 * kTabPadding);
}

// The tab's rectangle as when it is not selected.
RECT tabRect(HWND control, const TabState& state, int index) {
  // No positions are stored: each call adds up the widths of the tabs before this one, so a
  // changed text or font moves the later tabs by itself. With widths 42 and 30, tab 1 runs from 2
  // + 42 = 44 to 74. The index must be valid.
  int left = kFirstTabLeft;
  for (int i = 0; i < index; ++i) left += tabWidth(control, state, state.tabs[static_cast<std::size_t>(i)]);
  const int width = tabWidth(control, state, state.tabs[static_cast<std::size_t>(index)]);
  return RECT{left, kRowTop, left + width, rowBottom(state)};
}

// Grows the plain rectangle on three sides up to the control's top: {2, 2, 44, 21} becomes {0, 0,
// 46, 22}.
RECT selectedTabRect(HWND control, const TabState& state, int index) {
  RECT rect = tabRect(control, state, index);
  rect.left -= kSelectedOutset;
  rect.right += kSelectedOutset;
  rect.top -= kRowTop;
  rect.bottom += 1;  // over the frame's top edge
  return rect;
}

// Tests the rectangles as they are drawn, so the selected tab also answers in its outset. The
// flags pointer may be null, as in buttonDown. Icon and label are not told apart: a hit reports
// both bits.
int hitTest(HWND control, const TabState& state, POINT point, UINT* flags) {
  for (int i = 0; i < static_cast<int>(state.tabs.size()); ++i) {
    RECT rect = i == state.selected ? selectedTabRect(control, state, i) : tabRect(control, state, i);
    if (PtInRect(&rect, point)) {
      if (flags != nullptr) *flags = TCHT_ONITEM;
      return i;
    }
  }
  if (flags != nullptr) *flags = TCHT_NOWHERE;
  return -1;
}

// Moves each side by a fixed amount, and the sign alone turns the direction, so the two
// conversions undo each other exactly. With tabs 19 high the top moves by 21 + 4 = 25: the window
// {0, 0, 200, 100} gives the display area {4, 25, 196, 96}, and TRUE leads back.
void adjustRect(const TabState& state, BOOL larger, RECT* rect) {
  const int top = rowBottom(state) + kFrameInset;
  const int sign = larger ? -1 : 1;
  rect->left += sign * kFrameInset;
  rect->right -= sign * kFrameInset;
  rect->bottom -= sign * kFrameInset;
  rect->top += sign * top;
}

// Drawing

void drawTab(HDC dc, const RECT& rect, const std::string& text, bool selected) {
  RECT inside{rect.left, rect.top, rect.right, rect.bottom};
  FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
  // The side lines start below the top and the top line stops short of the sides, with short
  // pieces between them, which rounds the corners. No bottom line is drawn, so the selected tab
  // opens into the frame.
  verticalLine(dc, rect.left, rect.top + 2, rect.bottom, COLOR_BTNHIGHLIGHT);
  horizontalLine(dc, rect.left + 1, rect.left + 2, rect.top + 1, COLOR_BTNHIGHLIGHT);
  horizontalLine(dc, rect.left + 2, rect.right - 2, rect.top, COLOR_BTNHIGHLIGHT);
  verticalLine(dc, rect.right - 2, rect.top + 1, rect.bottom, COLOR_BTNSHADOW);
  verticalLine(dc, rect.right - 1, rect.top + 2, rect.bottom, COLOR_3DDKSHADOW);
  horizontalLine(dc, rect.right - 2, rect.right - 1, rect.top + 1, COLOR_3DDKSHADOW);
  RECT label = rect;
  if (!selected) label.top += 1;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // Without DT_NOPREFIX an '&' in the text underlines the character after it.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// The classic tab frame: a highlight on the top and left, shadows on the right and bottom.
void drawFrame(HDC dc, const RECT& frame) {
  // The order decides the corners: the dark lines come last and cover the ends of the highlight
  // where they meet.
  horizontalLine(dc, frame.left, frame.right - 1, frame.top, COLOR_BTNHIGHLIGHT);
  verticalLine(dc, frame.left, frame.top, frame.bottom - 1, COLOR_BTNHIGHLIGHT);
  verticalLine(dc, frame.right - 2, frame.top + 1, frame.bottom - 1, COLOR_BTNSHADOW);
  verticalLine(dc, frame.right - 1, frame.top, frame.bottom, COLOR_3DDKSHADOW);
  horizontalLine(dc, frame.left + 1, frame.right - 1, frame.bottom - 2, COLOR_BTNSHADOW);
  horizontalLine(dc, frame.left, frame.right, frame.bottom - 1, COLOR_3DDKSHADOW);
}

void paintTabs(HWND control, const TabState& state, HDC dc) {
  RECT client;
  GetClientRect(control, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // The order matters: first the frame, then the other tabs, and the selected tab last. That one
  // overlaps its neighbours by two pixels and the frame's top edge by one row, and drawn earlier
  // it would be cut by them.
  drawFrame(dc, RECT{client.left, rowBottom(state), client.right, client.bottom});
  for (int i = 0; i < static_cast<int>(state.tabs.size()); ++i) {
    if (i != state.selected) {
      drawTab(dc, tabRect(control, state, i), state.tabs[static_cast<std::size_t>(i)].text, false);
    }
  }
  if (!validIndex(state, state.selected)) return;
  RECT selected = selectedTabRect(control, state, state.selected);
  drawTab(dc, selected, state.tabs[static_cast<std::size_t>(state.selected)].text, true);
  // The focus rectangle depends on the window focus, which is why WM_SETFOCUS and WM_KILLFOCUS
  // repaint the strip.
  if (GetFocus() == control && state.focused == state.selected) {
    RECT focus = selected;
    // Three pixels in from each side keeps it clear of the tab's edge lines: {0, 0, 46, 22}
    // becomes {3, 3, 43, 19}.
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

// Selection

void redraw(HWND control) { InvalidateRect(control, nullptr, TRUE); }

// A change of the tabs repaints their strip down to the display area, never the display area itself,
// where the pages of a tabbed dialog lie (sibling windows the control does not clip).
void redrawStrip(HWND control, const TabState& state) {
  RECT strip;
  GetClientRect(control, &strip);
  RECT display = strip;
  // The strip ends where the display area begins. With tabs 19 high it covers rows 0 to 24, which
  // takes in the frame's top edge at row 21 that the selected tab covers.
  adjustRect(state, FALSE, &display);
  strip.bottom = display.top;
  InvalidateRect(control, &strip, TRUE);
}

// The user's change: TCN_SELCHANGING (a nonzero answer vetoes), the change, TCN_SELCHANGE.
bool selectByUser(HWND control, TabState& state, int index) {
  // This refusal also keeps the arrow keys from wrapping: Left on the first tab asks for -1 and
  // Right on the last asks for the count, and neither sends a notification.
  if (!validIndex(state, index) || index == state.selected) return false;
  // The parent runs its own code inside the notification and may destroy the control. The state
  // may then be gone, so IsWindow must be asked before anything is written to it.
  if (notifyToParent(control, TCN_SELCHANGING) != 0 || !IsWindow(control)) return false;
  state.selected = index;
  state.focused = index;
  redrawStrip(control, state);
  // Sent last, so a parent that asks for TCM_GETCURSEL in its handler gets the new tab. The state
  // is not touched afterwards, because this handler too may destroy the control.
  notifyToParent(control, TCN_SELCHANGE);
  return true;
}

LRESULT setSelection(HWND control, TabState& state, int index) {
  if (!validIndex(state, index)) return -1;
  // -1 also comes back after a successful change when no tab was selected before, so that answer
  // alone does not prove a bad index.
  const int previous = state.selected;
  state.selected = index;
  state.focused = index;
  redrawStrip(control, state);
  return previous;
}

// Items

void readItem(const Tab& tab, TCITEM& item) {
  // The mask picks the fields to write, and the others keep what the caller had in them. For the
  // text the caller must supply both the buffer and its size.
  if ((item.mask & TCIF_TEXT) != 0) copyText(tab.text, item.pszText, item.cchTextMax);
  if ((item.mask & TCIF_IMAGE) != 0) item.iImage = tab.image;
  if ((item.mask & TCIF_PARAM) != 0) item.lParam = tab.param;
  if ((item.mask & TCIF_STATE) != 0) item.dwState = tab.state & item.dwStateMask;
}

void writeItem(Tab& tab, const TCITEM& item) {
  if ((item.mask & TCIF_TEXT) != 0) tab.text = textOf(item.pszText);
  if ((item.mask & TCIF_IMAGE) != 0) tab.image = item.iImage;
  if ((item.mask & TCIF_PARAM) != 0) tab.param = item.lParam;
  // Only the bits in dwStateMask change: state 0x1 with mask 0x2 and new bits 0x2 gives 0x3. Under
  // a mask of 0 nothing changes.
  if ((item.mask & TCIF_STATE) != 0) tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

LRESULT insertItem(HWND control, TabState& state, int index, const TCITEM* item) {
  if (item == nullptr || index < 0) return -1;
  // An index past the end appends: 99 in a control of three tabs becomes 3, and 3 is the answer.
  index = std::min(index, static_cast<int>(state.tabs.size()));
  Tab tab;
  // Fields the mask leaves out keep the defaults of a new Tab, such as -1 for the image.
  writeItem(tab, *item);
  state.tabs.insert(state.tabs.begin() + index, tab);
  // This also applies after the selected tab was deleted: the next insertion selects tab 0,
  // whichever index was inserted. No notification is sent.
  if (state.selected < 0) {
    state.selected = 0;
    state.focused = 0;
  } else if (index <= state.selected) {
    // The selected tab has moved one to the right. With tab 1 selected, inserting at 1 makes it
    // tab 2, while inserting at 2 changes nothing.
    ++state.selected;
    ++state.focused;
  }
  redrawStrip(control, state);
  return index;
}

LRESULT deleteItem(HWND control, TabState& state, int index) {
  if (!validIndex(state, index)) return FALSE;
  state.tabs.erase(state.tabs.begin() + index);
  // Keeps a stored index on its tab. With 2 stored, deleting 0 gives 1, deleting 2 gives -1 and
  // deleting 3 leaves 2. A stored -1 stays, as it is below every valid index.
  auto follow = [index](int& position) {
    if (position == index) {
      position = -1;
    } else if (position > index) {
      --position;
    }
  };
  follow(state.selected);
  follow(state.focused);
  redrawStrip(control, state);
  return TRUE;
}

// Input

void keyDown(HWND control, TabState& state, WPARAM key, LPARAM lParam) {
  NMTCKEYDOWN notice{};
  notice.wVKey = static_cast<WORD>(key);
  // The high word of WM_KEYDOWN's lParam holds the scan code and the key's flags.
  notice.flags = HIWORD(lParam);
  notifyToParent(control, TCN_KEYDOWN, &notice.hdr);
  // The handler of TCN_KEYDOWN may have destroyed the control or removed tabs. The count is
  // therefore read after it, and an empty control stops here, before the remainder by count below.
  if (!IsWindow(control) || state.tabs.empty()) return;
  const int count = static_cast<int>(state.tabs.size());
  // With no tab selected this is -1, so Right selects tab 0 and Left asks for -2, which is
  // refused.
  const int from = state.focused >= 0 ? state.focused : state.selected;
  switch (key) {
    case VK_LEFT: selectByUser(control, state, from - 1); break;
    case VK_RIGHT: selectByUser(control, state, from + 1); break;
    case VK_TAB:
      if (GetKeyState(VK_CONTROL) < 0) {
        // A step of count - 1 goes one back without a negative remainder. With three tabs, going
        // back from 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives (2 + 1) % 3 = 0.
        const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
        selectByUser(control, state, (std::max(from, 0) + step) % count);
      }
      break;
    default: break;
  }
}

void buttonDown(HWND control, TabState& state, LPARAM lParam) {
  if ((styleOf(control) & TCS_FOCUSONBUTTONDOWN) != 0) SetFocus(control);
  const int hit = hitTest(control, state, pointOf(lParam), nullptr);
  // A press on the tab already selected sends no selection notification, as selectByUser refuses
  // it.
  if (hit >= 0) selectByUser(control, state, hit);
}

UINT dialogCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // The answer depends on the keys held when the dialog asks. A plain Tab is left to the dialog,
  // which uses it to move the focus.
  if (GetKeyState(VK_CONTROL) < 0) code |= DLGC_WANTTAB;
  return code;
}

LRESULT tabProcedure(HWND control, TabState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paintControl(control, state.font, [&](HDC dc) { paintTabs(control, state, dc); }); return 0;
    // paintTabs fills the whole client area itself, so nothing is erased beforehand.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      // The font sets the row's height and with it the frame's position, so the strip alone would
      // not be enough.
      if (lParam != 0) redraw(control);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_GETDLGCODE: return dialogCode();
    case WM_SIZE:
    case WM_ENABLE: redraw(control); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: redrawStrip(control, state); return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; handling it like a press keeps
    // fast clicks on different tabs from being lost.
    case WM_LBUTTONDBLCLK: buttonDown(control, state, lParam); return 0;
    // Sent for a release anywhere in the control, on a tab or not.
    case WM_LBUTTONUP: notifyToParent(control, NM_CLICK); return 0;
    case WM_RBUTTONUP: notifyToParent(control, NM_RCLICK); return 0;
    case WM_KEYDOWN: keyDown(control, state, wParam, lParam); return 0;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(state.tabs.size());
    case TCM_GETITEM:
      if (!validIndex(state, static_cast<int>(wParam)) || lParam == 0) return FALSE;
      readItem(state.tabs[wParam], *reinterpret_cast<TCITEM*>(lParam));
      return TRUE;
    case TCM_SETITEM:
      if (!validIndex(state, static_cast<int>(wParam)) || lParam == 0) return FALSE;
      writeItem(state.tabs[wParam], *reinterpret_cast<const TCITEM*>(lParam));
      redrawStrip(control, state);
      return TRUE;
    case TCM_INSERTITEM:
      return insertItem(control, state, static_cast<int>(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM: return deleteItem(control, state, static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
      state.tabs.clear();
      state.selected = state.focused = -1;
      redraw(control);
      return TRUE;
    case TCM_GETCURSEL: return state.selected;
    case TCM_SETCURSEL: return setSelection(control, state, static_cast<int>(wParam));
    case TCM_GETCURFOCUS: return state.focused;
    // Takes the user's route, so the parent is notified and can veto; the answer is 0 either way.
    case TCM_SETCURFOCUS: selectByUser(control, state, static_cast<int>(wParam)); return 0;
    // Gives the plain rectangle even for the selected tab, without its outset.
    case TCM_GETITEMRECT:
      if (!validIndex(state, static_cast<int>(wParam)) || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = tabRect(control, state, static_cast<int>(wParam));
      return TRUE;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      return info != nullptr ? hitTest(control, state, info->pt, &info->flags) : -1;
    }
    case TCM_ADJUSTRECT:
      if (lParam != 0) adjustRect(state, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_SETITEMSIZE: {
      const int width = state.fixedWidth > 0 ? state.fixedWidth : 0;
      // Must be computed before the fields change. The height is the one in use, even if it came
      // from the font: a first call with 80 by 24 over 19 pixel tabs answers 0 and 19, the next
      // one 80 and 24.
      const LRESULT previous = MAKELPARAM(width, tabHeight(state));
      state.fixedWidth = GET_X_LPARAM(lParam);
      // A height of zero or less keeps the present one, whereas a width of zero is stored and
      // returns the tabs to their text widths.
      if (GET_Y_LPARAM(lParam) > 0) state.fixedHeight = GET_Y_LPARAM(lParam);
      redraw(control);
      return previous;
    }
    case TCM_GETROWCOUNT: return 1;
    case TCM_SETITEMEXTRA: return TRUE;
    default: break;
  }
  return DefWindowProc(control, message, wParam, lParam);
}

struct ClassInstaller {
  // Runs during static initialisation, when the global object is built. The unnamed namespace
  // keeps this type and object apart from those of the same name in the static control.
  ClassInstaller() {
    controls::registerControlClass(WC_TABCONTROL, &statefulProcedure<TabState, &tabProcedure>, kStateSlots);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CTabCtrl

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROL, nullptr, style | WS_CHILD, rect, parent, id);
}

int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
BOOL CTabCtrl::GetItem(int item, TCITEM* tabItem) const {
  return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tabItem)));
}
BOOL CTabCtrl::SetItem(int item, TCITEM* tabItem) {
  return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tabItem)));
}
LONG CTabCtrl::InsertItem(int item, TCITEM* tabItem) {
  return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tabItem)));
}
// The mask carries the text alone, so the image argument of 0 is not stored and the new tab keeps
// -1.
LONG CTabCtrl::InsertItem(int item, LPCSTR text) { return InsertItem(TCIF_TEXT, item, text, 0, 0); }
LONG CTabCtrl::InsertItem(int item, LPCSTR text, int image) {
  return InsertItem(TCIF_TEXT | TCIF_IMAGE, item, text, image, 0);
}
LONG CTabCtrl::InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM lParam) {
  TCITEM tab{};
  tab.mask = mask;
  // The cast is sound because insertion only reads the text, and the tab keeps its own
  // std::string.
  tab.pszText = const_cast<LPSTR>(text);
  tab.iImage = image;
  tab.lParam = lParam;
  return InsertItem(item, &tab);
}
BOOL CTabCtrl::DeleteItem(int item) {
  return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(item)));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int item) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item))); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
// Unlike SetCurSel this notifies the parent, which can refuse; ask GetCurSel for the outcome.
void CTabCtrl::SetCurFocus(int item) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(item)); }
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
  SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}
BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const {
  return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
CSize CTabCtrl::SetItemSize(CSize size) {
  // Both sizes travel as 16-bit halves of one value and are read back signed, so each must stay
  // within 32767.
  LRESULT previous = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return CSize(GET_X_LPARAM(previous), GET_Y_LPARAM(previous));
}
int CTabCtrl::GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }
