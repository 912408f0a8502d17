// The list view (report view) and CListCtrl.
#include "platform/win/listctrl.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/cformat.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/cursor.h"
#include "platform/win/imagelist.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/scrollbar.h"

namespace platform::controls {
namespace {

// Rows scrolled for one full notch of the wheel; WM_MOUSEWHEEL multiplies the whole notches by it.
constexpr int kWheelRows = 3;
constexpr DWORD kSearchTimeout = 1000;  // ms between typed characters of one search
// The two states that a plain selection moves together: selectOnly takes both from the other items
// and gives both to the chosen one, and a Ctrl click sets both in one change.
constexpr UINT kSelectionStates = LVIS_SELECTED | LVIS_FOCUSED;

using Column = HeaderColumn;

// One row. texts[0] is the item's own text and the rest are its sub items. insertItem makes at
// least one slot and deleteColumn puts one back if it took the last, because sorting, finding and
// type-ahead read texts[0] unchecked. Apart from that texts may be shorter than the column list:
// textOfItem answers an empty text for a missing slot, and textSlot adds slots when one is
// written.
struct Item {
  std::vector<std::string> texts;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
  int indent = 0;
};

// What one list window remembers between messages. The header row is built with a reference to
// this object and works through the HeaderOwner overrides, so the columns live in headerRow while
// the items and the scroll position live here. Selection and focus are kept as bits in each item's
// state and in no second place, so they move with the items on insert and delete.
struct ListState final : HeaderOwner {
  explicit ListState(HWND window) : list(window) {}

  HWND list;
  HeaderRow headerRow{*this};
  // In display order; an item's index in the messages is its place in this vector, so an insert or
  // a delete renumbers the items after it.
  std::vector<Item> items;
  HFONT font = nullptr;
  DWORD exStyle = 0;
  // Kept within range by clampScroll, which runs through updateScrollBars after changes to the
  // items, the columns, the font or the window size.
  int top = 0;      // first row shown
  int scrollX = 0;  // pixels scrolled to the left
  // Moves along when items are inserted or deleted before it, and is -1 when its own item is
  // deleted. LVM_SETSELECTIONMARK stores what it is given without a check, so code that uses the
  // mark as an index must test it first, as selectRange does.
  int mark = -1;    // the selection mark (anchor of Shift selections)
  // The colours stay CLR_DEFAULT until a message sets them; they are read through colourOr, which
  // is also given the system colour to fall back on.
  COLORREF back = CLR_DEFAULT;
  COLORREF text = CLR_DEFAULT;
  COLORREF textBack = CLR_DEFAULT;
  // A press on an item being followed (for NM_CLICK).
  bool itemPress = false;
  // Remembered at the press because NM_CLICK is sent at the release but reports the item, sub item
  // and point of the press. It is -1 for a press beside the items, which is followed and reported
  // too.
  int pressItem = -1;
  int pressSubItem = 0;
  POINT pressPoint{};
  // True while updateScrollBars sets the bars. A bar that appears or goes changes the client area
  // and so brings a WM_SIZE, whose handler calls updateScrollBars again; the flag stops that inner
  // call from starting another round.
  bool updatingBars = false;
  std::string search;  // the characters typed so far (incremental search)
  DWORD searchTime = 0;
  // Indexed directly by the LVSIL_ value of the message. The list stores the handles and hands the
  // former one back on a change; it destroys none of them.
  HIMAGELIST images[3] = {};  // LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE

  HWND ownerWindow() const override { return list; }
  // The header moves with the rows when the list is scrolled sideways: with scrollX 30 its first
  // column begins at x = -30, the same place columnLeft gives the cells.
  int headerOrigin() const override { return -scrollX; }
  int headerHeight() const override;
  HIMAGELIST ownerImages() const override { return images[LVSIL_SMALL]; }
  void columnResized(int column, int width) override;
};

bool singleSelection(HWND list) { return (styleOf(list) & LVS_SINGLESEL) != 0; }
// A header exists for the report view alone, and there only without LVS_NOCOLUMNHEADER.
// headerHeight answers 0 otherwise, so the rows then start at the top of the client area and no
// press is taken for a header press.
bool hasHeader(HWND list) {
  const DWORD style = styleOf(list);
  return (style & LVS_TYPEMASK) == LVS_REPORT && (style & LVS_NOCOLUMNHEADER) == 0;
}
int itemCount(const ListState& state) { return static_cast<int>(state.items.size()); }
bool validItem(const ListState& state, int index) { return index >= 0 && index < itemCount(state); }
bool validColumn(const ListState& state, int column) {
  return column >= 0 && column < static_cast<int>(state.headerRow.columns.size());
}

// Geometry

int rowHeight(const ListState& state) { return fontMetrics(state.font).tmHeight + 2; }
int headerHeight(HWND list, const ListState& state) {
  return hasHeader(list) ? fontMetrics(state.font).tmHeight + 7 : 0;
}

RECT clientRect(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  return client;
}

int totalWidth(const ListState& state) { return state.headerRow.totalWidth(); }

// Counts whole rows only. With a row height of 15, a header of 20 and a client height of 100 it
// answers (100 - 20) / 15 = 5, and the 5 pixels left over show part of a sixth row. A window lower
// than its header gives a height below zero, which is raised to 0.
int countPerPage(HWND list, const ListState& state) {
  const int height = clientRect(list).bottom - headerHeight(list, state);
  return std::max(0, height / rowHeight(state));
}
// The page used for moving and painting. It is at least 1 even when no whole row fits, so that
// ensureVisible can still put the wanted row at the top.
int pageRows(HWND list, const ListState& state) { return std::max(1, countPerPage(list, state)); }

// Left edge in client coordinates, negative for a column scrolled out. The loop reads the widths
// of the columns before `column`, so `column` may be at most the number of columns; 0 is fine with
// no columns at all.
int columnLeft(const ListState& state, int column) {
  int left = -state.scrollX;
  for (int c = 0; c < column; ++c) left += state.headerRow.columns[static_cast<std::size_t>(c)].width;
  return left;
}

// Works for rows out of view as well. With a header of 20, a row height of 15 and the top row 3,
// item 5 starts at 20 + 2 * 15 = 50 and item 2 at 5, behind the header.
RECT rowRect(HWND list, const ListState& state, int index) {
  const int top = headerHeight(list, state) + (index - state.top) * rowHeight(state);
  return RECT{-state.scrollX, top, -state.scrollX + totalWidth(state), top + rowHeight(state)};
}

// The row's band cut down to one column. For column 0 of a list without columns the cell has no
// width, which lets callers ask for the label's place without testing for that case.
RECT cellRect(HWND list, const ListState& state, int index, int column) {
  RECT row = rowRect(list, state, index);
  row.left = columnLeft(state, column);
  const auto& columns = state.headerRow.columns;
  row.right = row.left + (validColumn(state, column) ? columns[static_cast<std::size_t>(column)].width : 0);
  return row;
}

// The part of a row drawn selected and hit by the mouse.
RECT selectionRect(HWND list, const ListState& state, int index) {
  // The highlight, the focus rectangle and LVIR_SELECTBOUNDS all take their area from here.
  // hitTest applies the same rule (whole row or first column) by its own test, so a change to one
  // needs the same change in the other.
  if ((state.exStyle & LVS_EX_FULLROWSELECT) != 0 || state.headerRow.columns.empty()) {
    return rowRect(list, state, index);
  }
  return cellRect(list, state, index, 0);
}

// Hit testing in client coordinates; `anyCell` hits every cell (LVM_SUBITEMHITTEST).
int hitTest(HWND list, const ListState& state, POINT point, bool anyCell, UINT* flags, int* subItem) {
  const RECT client = clientRect(list);
  const int itemsTop = headerHeight(list, state);
  UINT where = LVHT_NOWHERE;
  int found = -1;
  int column = -1;
  // Points outside the item area, the header included, hit no item. The flags tell on which side a
  // point outside the client area lies, and a corner combines two of them.
  if (point.y < itemsTop || point.y >= client.bottom || point.x < 0 || point.x >= client.right) {
    where = point.y < 0 ? LVHT_ABOVE : point.y >= client.bottom ? LVHT_BELOW : LVHT_NOWHERE;
    if (point.x < 0) where |= LVHT_TOLEFT;
    if (point.x >= client.right) where |= LVHT_TORIGHT;
  } else {
    // Counted from the first row shown: with the items starting at 20, a row height of 15 and the
    // top row 3, y = 52 gives 3 + 32 / 15 = 5. The result may lie past the last item, so it is
    // checked below.
    const int row = state.top + (point.y - itemsTop) / rowHeight(state);
    column = state.headerRow.columnAt(point.x);
    // The conditional binds last: with full-row selection or `anyCell` a point in some column
    // counts, and otherwise only one in column 0. To the right of the last column nothing is hit
    // in either case.
    const bool rowHit = (state.exStyle & LVS_EX_FULLROWSELECT) != 0 || anyCell ? column >= 0 : column == 0;
    if (validItem(state, row) && rowHit) {
      found = row;
      where = LVHT_ONITEMLABEL;
    }
  }
  if (flags != nullptr) *flags = where;
  // The column is reported only together with an item, so a caller never gets a sub item without
  // its row.
  if (subItem != nullptr) *subItem = found >= 0 ? column : -1;
  return found;
}

// Scrolling

void clampScroll(HWND list, ListState& state) {
  // The last page is kept full: with 12 items and 5 whole rows a page the top goes no further than
  // 7, and with fewer items than rows it stays 0. Callers can therefore pass any target, negative
  // or far too large, and leave the limits to this function. The same holds for scrollX in pixels.
  state.top = std::clamp(state.top, 0, std::max(0, itemCount(state) - countPerPage(list, state)));
  state.scrollX =
      std::clamp(state.scrollX, 0, std::max(0, totalWidth(state) - static_cast<int>(clientRect(list).right)));
}

void setBar(HWND list, int bar, int maximum, int page, int position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(std::max(page, 0));
  info.nPos = position;
  SetScrollInfo(list, bar, &info, TRUE);
}

// Sets both bars; a bar that comes or goes changes the client area and so the page: two rounds settle it.
void updateScrollBars(HWND list, ListState& state) {
  // With LVS_NOSCROLL, or inside a round already running, the bars are left alone, but the
  // position must still be brought into range because the item count or the page may have changed.
  if (state.updatingBars || (styleOf(list) & LVS_NOSCROLL) != 0) {
    clampScroll(list, state);
    return;
  }
  state.updatingBars = true;
  for (int round = 0; round < 2; ++round) {
    clampScroll(list, state);
    // A scroll bar's range includes its maximum, hence the count less one. With 12 items and a
    // page of 5 the bar's last position is 11 - 5 + 1 = 7, the same limit clampScroll uses.
    setBar(list, SB_VERT, itemCount(state) - 1, countPerPage(list, state), state.top);
    setBar(list, SB_HORZ, totalWidth(state) - 1, clientRect(list).right, state.scrollX);
  }
  state.updatingBars = false;
}

void redraw(HWND list) { InvalidateRect(list, nullptr, TRUE); }

// The one way to change the scroll position: the target may be out of range, updateScrollBars
// clamps it and moves the bars, and the whole list is drawn again.
void scrollTo(HWND list, ListState& state, int top, int x) {
  state.top = top;
  state.scrollX = x;
  updateScrollBars(list, state);
  redraw(list);
}

// Scrolls as little as possible: an item above the view becomes the top row, one below it becomes
// the last whole row. With 5 rows a page and the top at 0, item 7 gives 7 - 5 + 1 = 3, so rows 3
// to 7 are shown. An invalid index does nothing.
void ensureVisible(HWND list, ListState& state, int index, bool partialOk) {
  if (!validItem(state, index)) return;
  const int rows = pageRows(list, state);
  int top = state.top;
  if (index < top) top = index;
  if (index >= top + rows) {
    // Only the row directly after the last whole one can be accepted as partly shown. When not
    // even one whole row fits, pageRows still answers 1, so the count is tested as well and the
    // item is scrolled to the top instead.
    const bool partlyShown = partialOk && index == top + rows && countPerPage(list, state) > 0;
    if (!partlyShown) top = index - rows + 1;
  }
  if (top != state.top) scrollTo(list, state, top, state.scrollX);
}

void scrollMessage(HWND list, ListState& state, int bar, WPARAM wParam) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // The thumb position is read from the bar, because the one packed into wParam has only 16 bits
  // and would wrap in a long list.
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(list, bar, &info);
  const int code = LOWORD(wParam);
  if (bar == SB_VERT) {
    const int rows = pageRows(list, state);
    // Vertical positions are rows: a line is one row and a page the whole rows shown. Horizontal
    // ones are pixels: a line is an average character's width and a page the client width.
    // scrollTo limits the result of both.
    scrollTo(list, state, scrollCodeTarget(code, state.top, 1, rows, info.nTrackPos, itemCount(state)), state.scrollX);
  } else {
    const int page = std::max(1, static_cast<int>(clientRect(list).right));
    const int line = std::max(1, fontMetrics(state.font).tmAveCharWidth);
    scrollTo(list, state, state.top,
             scrollCodeTarget(code, state.scrollX, line, page, info.nTrackPos, totalWidth(state)));
  }
}

// Item states

void redrawItem(HWND list, const ListState& state, int index) {
  RECT row = rowRect(list, state, index);
  // Invalidates the whole width of the window and not just the columns, whatever the horizontal
  // scroll position.
  row.left = 0;
  row.right = clientRect(list).right;
  InvalidateRect(list, &row, TRUE);
}

// The common start of the LVN_ notices. An index of -1 (or another invalid one) is allowed for
// notices about the whole list or a column; lParam then stays 0.
NMLISTVIEW itemNotice(const ListState& state, int index) {
  NMLISTVIEW notice{};
  notice.iItem = index;
  if (validItem(state, index)) notice.lParam = state.items[static_cast<std::size_t>(index)].param;
  return notice;
}

// One item's change: LVN_ITEMCHANGING (vetoed by a nonzero answer), the change, LVN_ITEMCHANGED.
bool changeState(HWND list, ListState& state, int index, UINT value, UINT mask) {
  const UINT old = state.items[static_cast<std::size_t>(index)].state;
  // Bits outside the mask are kept. With LVIS_FOCUSED (1) set, a value and mask of LVIS_SELECTED
  // (2) give (1 & ~2) | (2 & 2) = 3.
  const UINT updated = (old & ~mask) | (value & mask);
  // No change sends no notice and counts as success, so callers can apply a state to items that
  // already have it without bothering the parent.
  if (updated == old) return true;
  // Built anew for each of the two notices, since the parent receives a pointer it can write
  // through and may have changed the item's data while it handled the first.
  auto noticeOf = [&] {
    NMLISTVIEW notice = itemNotice(state, index);
    notice.uOldState = old;
    notice.uNewState = updated;
    notice.uChanged = LVIF_STATE;
    return notice;
  };
  NMLISTVIEW changing = noticeOf();
  // The parent may destroy the list or delete items while it handles the notice, so the window and
  // the index are both tested again before the item is written.
  if (notifyToParent(list, LVN_ITEMCHANGING, &changing.hdr) != 0 || !IsWindow(list) || !validItem(state, index)) {
    return false;
  }
  state.items[static_cast<std::size_t>(index)].state = updated;
  redrawItem(list, state, index);
  NMLISTVIEW changed = noticeOf();
  notifyToParent(list, LVN_ITEMCHANGED, &changed.hdr);
  // False tells the caller that the change was refused or that the window is gone. Loops over the
  // items rely on this to stop.
  return IsWindow(list) != FALSE;
}

// Takes `drop` from every item but `keep`.
void clearOthers(HWND list, ListState& state, int keep, UINT drop) {
  // Items without the dropped bits are passed over. A refusal by the parent ends the loop just as
  // the end of the window does, so the items after the refused one keep their states.
  for (int i = 0; i < itemCount(state); ++i) {
    if (i != keep && (state.items[static_cast<std::size_t>(i)].state & drop) != 0) {
      if (!changeState(list, state, i, 0, drop)) return;
    }
  }
}

// A state change that keeps one focused item, and one selected item under LVS_SINGLESEL.
bool setState(HWND list, ListState& state, int index, UINT value, UINT mask) {
  // Only bits being set are exclusive; taking a state away leaves the other items alone. Setting
  // focus and selection together clears both elsewhere under LVS_SINGLESEL, but just the focus in
  // a list with multiple selection. The others are cleared before the item itself changes, so the
  // parent hears of the loss before the gain.
  UINT exclusive = 0;
  if ((mask & value & LVIS_FOCUSED) != 0) exclusive |= LVIS_FOCUSED;
  if ((mask & value & LVIS_SELECTED) != 0 && singleSelection(list)) exclusive |= LVIS_SELECTED;
  if (exclusive != 0) clearOthers(list, state, index, exclusive);
  return IsWindow(list) && validItem(state, index) && changeState(list, state, index, value, mask);
}

// Goes through changeState and not setState, which would take the exclusive bits from the other
// items at each step. This is what LVM_SETITEMSTATE with index -1 uses to select or clear a whole
// list.
void setAllStates(HWND list, ListState& state, UINT value, UINT mask) {
  for (int i = 0; i < itemCount(state); ++i) {
    if (!changeState(list, state, i, value, mask)) return;
  }
}

// Answers the first focused item, or -1. Setting the focus takes it from the other items in
// setState, selectOnly and insertItem.
int focusedItem(const ListState& state) {
  for (int i = 0; i < itemCount(state); ++i) {
    if ((state.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) != 0) return i;
  }
  return -1;
}

// Selects only `index` and gives it the focus.
void selectOnly(HWND list, ListState& state, int index) {
  state.mark = index;  // first: a notification may end the control
  clearOthers(list, state, index, kSelectionStates);
  // Tested again because clearOthers may have sent notices for many items, and one of them may
  // have ended the list or removed this item.
  if (IsWindow(list) && validItem(state, index)) changeState(list, state, index, kSelectionStates, kSelectionStates);
}

// Selects the items from the mark to `index` (and only those), focus on `index`.
void selectRange(HWND list, ListState& state, int index) {
  // The mark itself is not moved, so further Shift selections turn around the same anchor: with
  // the mark at 3, a Shift click on 6 selects 3 to 6 and a following one on 1 selects 1 to 3.
  // Without a valid mark the range is `index` alone.
  const int anchor = validItem(state, state.mark) ? state.mark : index;
  const int low = std::min(anchor, index);
  const int high = std::max(anchor, index);
  // The limit is read afresh on each pass, since the parent may delete items while it is notified.
  // Unlike clearOthers this loop goes on after a refusal.
  for (int i = 0; i < itemCount(state) && IsWindow(list); ++i) {
    if (i < low || i > high) changeState(list, state, i, 0, LVIS_SELECTED);
  }
  for (int i = low; i <= high && IsWindow(list) && validItem(state, i); ++i) {
    changeState(list, state, i, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (IsWindow(list) && validItem(state, index)) setState(list, state, index, LVIS_FOCUSED, LVIS_FOCUSED);
}

// A selection by the user at `index` with the modifiers held.
void userSelect(HWND list, ListState& state, int index, bool control, bool shift) {
  // Under LVS_SINGLESEL the modifiers have no effect, and Shift wins when both keys are held.
  // `index` must be valid here: the Ctrl branch reads the item directly.
  if (singleSelection(list) || (!control && !shift)) {
    selectOnly(list, state, index);
  } else if (shift) {
    selectRange(list, state, index);
  } else {
    const UINT selected = state.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED;
    state.mark = index;
    // Ctrl turns the selection of this item over and leaves the others selected. For a selected
    // item the value is (2 ^ 2) | 1 = 1, focus without selection; for another it is 3. The mark
    // moves too, so a later Shift selection starts here.
    setState(list, state, index, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, kSelectionStates);
  }
}

// Items

std::string& textSlot(Item& item, int subItem) {
  // Used for writing: it adds empty slots up to the sub item asked for, so the caller must have
  // ruled out a negative number. The reference is good only until the item's texts change again.
  if (static_cast<int>(item.texts.size()) <= subItem) item.texts.resize(static_cast<std::size_t>(subItem) + 1);
  return item.texts[static_cast<std::size_t>(subItem)];
}

std::string textOfItem(const Item& item, int subItem) {
  return subItem >= 0 && subItem < static_cast<int>(item.texts.size()) ? item.texts[static_cast<std::size_t>(subItem)]
                                                                       : std::string();
}

// LPSTR_TEXTCALLBACK is a marker and not the address of a text, so it must be caught before
// anything reads through the pointer. Such an item or column simply gets an empty text.
std::string givenText(LPCSTR text) { return text == LPSTR_TEXTCALLBACKA ? std::string() : textOf(text); }

// Compares byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which accented letters have where char is signed.
bool lessCaseBlind(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

bool equalCaseBlind(const std::string& a, const std::string& b) {
  return a.size() == b.size() && !lessCaseBlind(a, b) && !lessCaseBlind(b, a);
}

// Finds the place after items that compare equal, so equal texts stay in the order they came: with
// "Ant", "bee" and "Cat", a new "BEE" goes to index 2. The scan is linear and not a binary search,
// which would need a sorted list, and setItem changes texts without moving the item.
int sortedPosition(HWND list, const ListState& state, const std::string& text) {
  const bool descending = (styleOf(list) & LVS_SORTDESCENDING) != 0;
  int index = 0;
  while (index < itemCount(state)) {
    const std::string& other = state.items[static_cast<std::size_t>(index)].texts[0];
    if (descending ? lessCaseBlind(other, text) : lessCaseBlind(text, other)) break;
    ++index;
  }
  return index;
}

LRESULT insertItem(HWND list, ListState& state, const LVITEM* given) {
  // Inserts whole items only; the texts of the sub items are set afterwards through setItem. The
  // answer of -1 means nothing was inserted and no notice was sent.
  if (given == nullptr || given->iSubItem != 0) return -1;
  Item item;
  item.texts.resize(std::max<std::size_t>(1, state.headerRow.columns.size()));
  if ((given->mask & LVIF_TEXT) != 0) item.texts[0] = givenText(given->pszText);
  if ((given->mask & LVIF_PARAM) != 0) item.param = given->lParam;
  if ((given->mask & LVIF_IMAGE) != 0) item.image = given->iImage;
  if ((given->mask & LVIF_INDENT) != 0) item.indent = given->iIndent;
  if ((given->mask & LVIF_STATE) != 0) item.state = given->state & given->stateMask;
  // An index past the end appends and a negative one inserts at the start. A sorting style
  // overrides the wish altogether, so callers must use the index returned and not the one they
  // gave.
  int index = std::clamp(given->iItem, 0, itemCount(state));
  if ((styleOf(list) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0) {
    index = sortedPosition(list, state, item.texts[0]);
  }
  // Keeps the rule of one focused item. The bit is taken from the others directly, without
  // LVN_ITEMCHANGING or LVN_ITEMCHANGED.
  if ((item.state & LVIS_FOCUSED) != 0) {
    for (Item& other : state.items) other.state &= ~static_cast<UINT>(LVIS_FOCUSED);
  }
  state.items.insert(state.items.begin() + index, std::move(item));
  // The mark follows its item: with the mark at 4, an insert at 4 pushes that item to 5, and the
  // mark with it.
  if (state.mark >= index) ++state.mark;
  updateScrollBars(list, state);
  redraw(list);
  NMLISTVIEW notice = itemNotice(state, index);
  // Sent last, when the item, the mark and the bars are in order, so the parent can call back into
  // the list from its handler. After it only the local index is used.
  notifyToParent(list, LVN_INSERTITEM, &notice.hdr);
  return index;
}

LRESULT deleteItem(HWND list, ListState& state, int index) {
  if (!validItem(state, index)) return FALSE;
  // The parent is told while the item still exists, so it can read the item or release what lParam
  // points to. It may delete items or the list itself meanwhile, hence the second check before the
  // erase.
  NMLISTVIEW notice = itemNotice(state, index);
  notifyToParent(list, LVN_DELETEITEM, &notice.hdr);
  if (!IsWindow(list) || !validItem(state, index)) return FALSE;
  state.items.erase(state.items.begin() + index);
  // The mark is dropped with its item, or moves down by one when an item before it goes. The focus
  // bit goes with the item and is not passed to a neighbour, so the list can be left without a
  // focused item.
  if (state.mark == index) {
    state.mark = -1;
  } else if (state.mark > index) {
    --state.mark;
  }
  updateScrollBars(list, state);
  redraw(list);
  return TRUE;
}

LRESULT deleteAllItems(HWND list, ListState& state) {
  NMLISTVIEW notice = itemNotice(state, -1);
  // A nonzero answer means the parent wants no LVN_DELETEITEM for the single items. Otherwise one
  // is sent for each while all the items are still in place, and they are cleared together
  // afterwards.
  const bool quiet = notifyToParent(list, LVN_DELETEALLITEMS, &notice.hdr) != 0;
  for (int i = 0; !quiet && i < itemCount(state) && IsWindow(list); ++i) {
    notice = itemNotice(state, i);
    notifyToParent(list, LVN_DELETEITEM, &notice.hdr);
  }
  if (!IsWindow(list)) return FALSE;
  state.items.clear();
  state.mark = -1;
  state.top = 0;
  updateScrollBars(list, state);
  redraw(list);
  return TRUE;
}

// Fills only the fields named in the mask. The sub item matters for the text alone; the data
// value, image, indent and state are those of the whole item. The caller must have checked iItem.
void readItem(const ListState& state, LVITEM& item) {
  const Item& found = state.items[static_cast<std::size_t>(item.iItem)];
  if ((item.mask & LVIF_TEXT) != 0) copyText(textOfItem(found, item.iSubItem), item.pszText, item.cchTextMax);
  if ((item.mask & LVIF_PARAM) != 0) item.lParam = found.param;
  if ((item.mask & LVIF_IMAGE) != 0) item.iImage = found.image;
  if ((item.mask & LVIF_INDENT) != 0) item.iIndent = found.indent;
  if ((item.mask & LVIF_STATE) != 0) item.state = found.state & item.stateMask;
}

bool setParam(HWND list, ListState& state, int index, LPARAM value) {
  NMLISTVIEW notice = itemNotice(state, index);
  notice.uChanged = LVIF_PARAM;
  // LVN_ITEMCHANGING carries the new value, so the old one filled in by itemNotice is replaced.
  // Unlike changeState, this sends both notices even when the value is the same as before.
  notice.lParam = value;
  if (notifyToParent(list, LVN_ITEMCHANGING, &notice.hdr) != 0 || !IsWindow(list) || !validItem(state, index)) {
    return false;
  }
  state.items[static_cast<std::size_t>(index)].param = value;
  notice = itemNotice(state, index);
  notice.uChanged = LVIF_PARAM;
  notifyToParent(list, LVN_ITEMCHANGED, &notice.hdr);
  return IsWindow(list) != FALSE;
}

LRESULT setItem(HWND list, ListState& state, const LVITEM* given) {
  if (given == nullptr || !validItem(state, given->iItem) || given->iSubItem < 0) return FALSE;
  const int index = given->iItem;
  // This reference is used only before setParam and setState. They notify the parent, which may
  // insert or delete items and so move the vector's elements; from there on the index is passed
  // instead.
  Item& item = state.items[static_cast<std::size_t>(index)];
  if ((given->mask & LVIF_TEXT) != 0) textSlot(item, given->iSubItem) = givenText(given->pszText);
  redrawItem(list, state, index);
  // Sub items have nothing but a text, so the other fields in the mask are ignored for them and
  // the call still succeeds.
  if (given->iSubItem != 0) return TRUE;
  if ((given->mask & LVIF_IMAGE) != 0) item.image = given->iImage;
  if ((given->mask & LVIF_INDENT) != 0) item.indent = given->iIndent;
  // Text, image and indent are already written by now and are not taken back: a FALSE from here on
  // means that the parent refused the data or the state, or that the list or item has gone.
  if ((given->mask & LVIF_PARAM) != 0 && !setParam(list, state, index, given->lParam)) return FALSE;
  if ((given->mask & LVIF_STATE) != 0 && !setState(list, state, index, given->state, given->stateMask)) return FALSE;
  return TRUE;
}

// Index -1 stands for every item. The answer tells that the request was valid and not that the
// state changed: a refusal by the parent still answers TRUE, unlike the same change made through
// LVM_SETITEM.
LRESULT setItemState(HWND list, ListState& state, int index, const LVITEM* given) {
  if (given == nullptr) return FALSE;
  if (index == -1) {
    setAllStates(list, state, given->state, given->stateMask);
    return TRUE;
  }
  if (!validItem(state, index)) return FALSE;
  setState(list, state, index, given->state, given->stateMask);
  return TRUE;
}

LRESULT nextItem(const ListState& state, int start, UINT flags) {
  // The LVNI_ state flags have the same values as the LVIS_ bits, so they can be compared with an
  // item's state directly. All the states asked for must be present; with none asked for, the
  // neighbouring item matches.
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  const int step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0 ? -1 : 1;
  // `start` itself is not examined, so -1 begins at the first item and passing the last answer
  // back walks through the matches: with items 2 and 5 selected, the answers are 2, 5 and then -1.
  for (int i = start + step; i >= 0 && i < itemCount(state); i += step) {
    if ((state.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  }
  return -1;
}

bool startsWithCaseBlind(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalCaseBlind(text.substr(0, prefix.size()), prefix);
}

// LVFI_PARAM goes before the text flags, and the text is then not looked at. Only the item's own
// text is searched, not those of its sub items. With LVFI_PARTIAL an empty text matches every
// item.
bool matches(const Item& item, const LVFINDINFO& find) {
  if ((find.flags & LVFI_PARAM) != 0) return item.param == find.lParam;
  const std::string wanted = textOf(find.psz);
  if ((find.flags & LVFI_PARTIAL) != 0) return startsWithCaseBlind(item.texts[0], wanted);
  return equalCaseBlind(item.texts[0], wanted);
}

LRESULT findItem(const ListState& state, int start, const LVFINDINFO* find) {
  if (find == nullptr) return -1;
  const int count = itemCount(state);
  // The search begins after `start`. With 5 items and a start of 2, it looks at 3 and 4; with
  // LVFI_WRAP it makes 5 steps, 3, 4, 0, 1 and 2, so the start item is tried last.
  const int searched = (find->flags & LVFI_WRAP) != 0 ? count : count - (start + 1);
  for (int n = 0; n < searched; ++n) {
    const int i = (start + 1 + n) % std::max(count, 1);
    if (matches(state.items[static_cast<std::size_t>(i)], *find)) return i;
  }
  return -1;
}

// Columns

int autoWidth(const ListState& state, int column, bool withHeader) {
  // Measures the text of every item in this column, so the cost grows with the list. The padding
  // added at the end is the same that insertColumn gives a column measured by its title.
  int widest = 0;
  for (const Item& item : state.items) {
    widest = std::max(widest, static_cast<int>(textExtent(state.font, textOfItem(item, column)).cx));
  }
  if (withHeader) {
    widest = std::max(
        widest,
        static_cast<int>(textExtent(state.font, state.headerRow.columns[static_cast<std::size_t>(column)].title).cx));
  }
  return widest + 2 * kCellPadding;
}

void writeColumn(Column& column, const LVCOLUMN& given) {
  if ((given.mask & LVCF_TEXT) != 0) column.title = givenText(given.pszText);
  if ((given.mask & LVCF_FMT) != 0) column.format = given.fmt;
  if ((given.mask & LVCF_IMAGE) != 0) column.image = given.iImage;
  if ((given.mask & LVCF_WIDTH) != 0) column.width = std::max(0, given.cx);
}

LRESULT insertColumn(HWND list, ListState& state, int index, const LVCOLUMN* given) {
  if (given == nullptr || index < 0) return -1;
  index = std::min(index, static_cast<int>(state.headerRow.columns.size()));
  Column column;
  // Marks the width as not given. writeColumn raises a given width to at least 0, so a value still
  // negative afterwards can only mean that LVCF_WIDTH was missing, and the title is measured
  // instead.
  column.width = -1;
  writeColumn(column, *given);
  if (column.width < 0) column.width = static_cast<int>(textExtent(state.font, column.title).cx) + 2 * kCellPadding;
  // Left alignment is the value 0 of the justification bits, so clearing them makes the first
  // column left-aligned whatever the caller asked for.
  if (index == 0) column.format &= ~LVCFMT_JUSTIFYMASK;
  state.headerRow.columns.insert(state.headerRow.columns.begin() + index, column);
  for (Item& item : state.items) {
    // The texts move along with their columns: {"a", "b"} with a column inserted at 1 becomes
    // {"a", "", "b"}. An item with fewer slots than `index` has nothing to move and reads as empty
    // there.
    if (static_cast<int>(item.texts.size()) >= index) item.texts.insert(item.texts.begin() + index, std::string());
  }
  updateScrollBars(list, state);
  redraw(list);
  return index;
}

LRESULT deleteColumn(HWND list, ListState& state, int index) {
  if (!validColumn(state, index)) return FALSE;
  state.headerRow.columns.erase(state.headerRow.columns.begin() + index);
  for (Item& item : state.items) {
    // The text goes with its column, so the later sub items move down by one; after column 0 is
    // deleted, the former sub item 1 is the item's own text.
    if (static_cast<int>(item.texts.size()) > index) item.texts.erase(item.texts.begin() + index);
    // Keeps the one slot that the sorting and searching code reads without a check.
    if (item.texts.empty()) item.texts.emplace_back();
  }
  updateScrollBars(list, state);
  redraw(list);
  return TRUE;
}

void readColumn(const ListState& state, int index, LVCOLUMN& info) {
  const Column& column = state.headerRow.columns[static_cast<std::size_t>(index)];
  if ((info.mask & LVCF_TEXT) != 0) copyText(column.title, info.pszText, info.cchTextMax);
  if ((info.mask & LVCF_FMT) != 0) info.fmt = column.format;
  if ((info.mask & LVCF_WIDTH) != 0) info.cx = column.width;
  if ((info.mask & LVCF_IMAGE) != 0) info.iImage = column.image;
  // Neither number is stored: a column shows the sub item of its own index, and the columns appear
  // in the order of their indexes.
  if ((info.mask & LVCF_SUBITEM) != 0) info.iSubItem = index;
  if ((info.mask & LVCF_ORDER) != 0) info.iOrder = index;
}

// Shared by the width message and by the header row when it reports a new width through
// columnResized. The caller answers for the index; a negative width becomes 0.
void resizeColumn(HWND list, ListState& state, int index, int width) {
  state.headerRow.columns[static_cast<std::size_t>(index)].width = std::max(0, width);
  updateScrollBars(list, state);
  redraw(list);
}

LRESULT setColumnWidth(HWND list, ListState& state, int index, int width) {
  if (!validColumn(state, index)) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    const bool header = width == LVSCW_AUTOSIZE_USEHEADER;
    width = autoWidth(state, index, header);
    // Sizing the last column by its header also makes it fill the window. Adding scrollX takes the
    // scrolling out of the left edge again: with a client width of 300 and 180 pixels of columns
    // before it, the rest is 120, used if the texts are narrower.
    if (header && index == static_cast<int>(state.headerRow.columns.size()) - 1) {
      const int rest = static_cast<int>(clientRect(list).right) - (columnLeft(state, index) + state.scrollX);
      width = std::max(width, rest);
    }
  }
  resizeColumn(list, state, index, width);
  return TRUE;
}

// The namespace is named because inside the class a plain headerHeight would find this member and
// not the function.
int ListState::headerHeight() const { return controls::headerHeight(list, *this); }
void ListState::columnResized(int column, int width) { resizeColumn(list, *this, column, width); }

// Mouse and keys

UINT keyFlags() {
  // GetKeyState answers a negative value while a key is down, as of the message being handled and
  // not of this very moment.
  UINT flags = 0;
  if (GetKeyState(VK_MENU) < 0) flags |= LVKF_ALT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= LVKF_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) flags |= LVKF_SHIFT;
  return flags;
}

// Shared by the click, double-click, right-click and activation notices. The item is checked
// because a press beside the items gives -1, and because the item of a press may have been deleted
// before its release; its states and lParam then stay 0.
void sendActivate(HWND list, ListState& state, UINT code, int index, int subItem, POINT point) {
  NMITEMACTIVATE notice{};
  notice.iItem = index;
  notice.iSubItem = subItem;
  notice.ptAction = point;
  notice.uKeyFlags = keyFlags();
  if (validItem(state, index)) {
    notice.uNewState = notice.uOldState = state.items[static_cast<std::size_t>(index)].state;
    notice.lParam = state.items[static_cast<std::size_t>(index)].param;
  }
  notifyToParent(list, code, &notice.hdr);
}

// A press in the item area: the selection it makes; answers the item hit.
int pressItems(HWND list, ListState& state, POINT point, WPARAM keys, int* subItem) {
  // Two tests with different rules: the first decides what is selected (the first column alone
  // unless full rows are selected), the second which column to report. Both run before the
  // selection changes, since its notices may alter or end the list.
  const int hit = hitTest(list, state, point, false, nullptr, nullptr);
  hitTest(list, state, point, true, nullptr, subItem);
  const bool control = (keys & MK_CONTROL) != 0;
  if (hit >= 0) {
    userSelect(list, state, hit, control, (keys & MK_SHIFT) != 0);
  } else if (!control) {
    setAllStates(list, state, 0, LVIS_SELECTED);
  }
  return hit;
}

void buttonDown(HWND list, ListState& state, WPARAM keys, LPARAM lParam, bool doubleClick) {
  const POINT point = pointOf(lParam);
  // Taking the focus notifies the parent, which may destroy the list; hence the check that
  // follows.
  if (GetFocus() != list) SetFocus(list);
  if (!IsWindow(list)) return;
  if (point.y < headerHeight(list, state)) {
    state.headerRow.press(point, (styleOf(list) & LVS_NOSORTHEADER) == 0);
    return;
  }
  int subItem = -1;
  const int hit = pressItems(list, state, point, keys, &subItem);
  if (!IsWindow(list)) return;
  if (doubleClick) {
    // The release after a double click must not send another NM_CLICK, so the press is not
    // followed. NM_DBLCLK is sent beside the items too, LVN_ITEMACTIVATE only for an item.
    state.itemPress = false;
    sendActivate(list, state, NM_DBLCLK, hit, subItem, point);
    if (IsWindow(list) && hit >= 0) sendActivate(list, state, LVN_ITEMACTIVATE, hit, subItem, point);
    return;
  }
  state.itemPress = true;
  state.pressItem = hit;
  state.pressSubItem = subItem;
  state.pressPoint = point;
  // With the capture the release arrives here even if the mouse has left the window by then.
  SetCapture(list);
}

void buttonUp(HWND list, ListState& state, LPARAM lParam) {
  int clicked = -1;
  // The header row is asked first; if the release ended a press of its own, it answers true and
  // sets `clicked` only for a click on a column, not for example after a drag.
  if (state.headerRow.buttonUp(pointOf(lParam), &clicked)) {
    if (clicked < 0 || !IsWindow(list) || !state.headerRow.validColumn(clicked)) return;  // the parent ended it
    NMLISTVIEW notice = itemNotice(state, -1);
    notice.iSubItem = clicked;
    notifyToParent(list, LVN_COLUMNCLICK, &notice.hdr);
    return;
  }
  if (!state.itemPress) return;
  // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED at once
  // and its handler resets the press as well. The details of the press are not touched by that and
  // are still there for the notice.
  state.itemPress = false;
  if (GetCapture() == list) ReleaseCapture();
  sendActivate(list, state, NM_CLICK, state.pressItem, state.pressSubItem, state.pressPoint);
}

void mouseMove(ListState& state, LPARAM lParam) { state.headerRow.mouseMove(pointOf(lParam)); }

// Another window took the capture, so the release will not come here: the press is forgotten and
// sends no NM_CLICK.
void captureLost(ListState& state) {
  state.headerRow.captureLost();
  state.itemPress = false;
}

void rightButtonDown(HWND list, ListState& state, LPARAM lParam) {
  if (GetFocus() != list) SetFocus(list);
  const int hit = hitTest(list, state, pointOf(lParam), false, nullptr, nullptr);
  // An item already selected keeps the whole selection, so a context menu can act on several
  // items. A press beside the items changes nothing. NM_RCLICK follows at the release.
  if (IsWindow(list) && hit >= 0 && (state.items[static_cast<std::size_t>(hit)].state & LVIS_SELECTED) == 0) {
    selectOnly(list, state, hit);
  }
}

bool isNavigationKey(WPARAM key) {
  return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT;
}

// Where a navigation key takes the focus from `focus` (not yet kept within the items).
int navigationTarget(HWND list, const ListState& state, WPARAM key, int focus) {
  // The result may lie outside the items, for example -1 for Up on the first one; keyDown clamps
  // it. Without a focused item (-1) Up and Down both lead to item 0.
  const int last = itemCount(state) - 1;
  const int rows = pageRows(list, state);
  switch (key) {
    case VK_UP: return focus < 0 ? 0 : focus - 1;
    case VK_DOWN: return focus + 1;
    case VK_HOME: return 0;
    case VK_END: return last;
    // Paging goes first to the edge of the view and then by a page less one row, so one row stays
    // in sight. With rows 10 to 14 shown, Page Down takes the focus from 12 to 14 and from 14 to
    // 18, Page Up from 12 to 10 and from 10 to 6.
    case VK_PRIOR: return focus > state.top ? state.top : focus - (rows - 1);
    case VK_NEXT: {
      const int lastShown = std::min(last, state.top + rows - 1);
      return focus < lastShown ? lastShown : focus + rows - 1;
    }
    default: return focus;
  }
}

void keyDown(HWND list, ListState& state, WPARAM key, LPARAM lParam) {
  NMLVKEYDOWN notice{};
  notice.wVKey = static_cast<WORD>(key);
  notice.flags = HIWORD(lParam);
  // The parent hears of every key before the list acts on it. Its answer is not used, but it may
  // have ended or emptied the list, so both are tested before going on.
  notifyToParent(list, LVN_KEYDOWN, &notice.hdr);
  if (!IsWindow(list) || state.items.empty()) return;
  const int focus = focusedItem(state);
  // Ctrl counts only with multiple selection; in a single-selection list an arrow key with Ctrl
  // selects as it does without.
  const bool control = GetKeyState(VK_CONTROL) < 0 && !singleSelection(list);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (key == VK_RETURN) {
    notifyToParent(list, NM_RETURN);
    if (IsWindow(list) && focus >= 0) sendActivate(list, state, LVN_ITEMACTIVATE, focus, 0, POINT{0, 0});
    return;
  }
  if (key == VK_SPACE) {
    if (focus < 0) return;
    const UINT selected = state.items[static_cast<std::size_t>(focus)].state & LVIS_SELECTED;
    state.mark = focus;
    // Space adds the focused item to the selection, and Ctrl+Space turns its selection over. The
    // other items stay selected unless LVS_SINGLESEL makes setState clear them.
    setState(list, state, focus, control ? selected ^ LVIS_SELECTED : LVIS_SELECTED, LVIS_SELECTED);
    return;
  }
  if (!isNavigationKey(key)) return;
  // The list is known not to be empty here, so the upper limit is at least 0, as clamp needs.
  const int target = std::clamp(navigationTarget(list, state, key, focus), 0, itemCount(state) - 1);
  // Ctrl with a navigation key moves the focus alone; selection and mark stay, so Ctrl+Space can
  // then pick items one by one.
  if (control) {
    setState(list, state, target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    userSelect(list, state, target, false, shift && !singleSelection(list));
  }
  if (IsWindow(list)) ensureVisible(list, state, target, false);
}

// The first item from `start` on (wrapping) whose text starts with `prefix`, or -1.
int itemStartingWith(const ListState& state, int start, const std::string& prefix) {
  const int count = itemCount(state);
  for (int n = 0; n < count; ++n) {
    // `start` is tried first and may equal the count: the item after the last of 5 gives 5 % 5 =
    // 0, the first one.
    const int i = (start + n) % count;
    if (startsWithCaseBlind(state.items[static_cast<std::size_t>(i)].texts[0], prefix)) return i;
  }
  return -1;
}

// Typed characters select the next item whose text starts with them; one character typed again and
// again steps through the items starting with it. No match beeps.
void typeAhead(HWND list, ListState& state, WPARAM character) {
  // Control characters such as Enter, Escape and Backspace also arrive as WM_CHAR and must not
  // become part of the search.
  if (character < 0x20 || character > 0xFF || state.items.empty()) return;
  const DWORD now = GetMessageTime();
  // The subtraction is unsigned and so stays right when the millisecond counter wraps: from
  // 0xFFFFFF00 to 0x00000100 it gives 0x200, or 512 ms, and the search goes on.
  const bool continuing = !state.search.empty() && now - state.searchTime < kSearchTimeout;
  state.search = (continuing ? state.search : std::string()) + static_cast<char>(character);
  state.searchTime = now;
  const int focus = focusedItem(state);
  const bool repeated =
      std::all_of(state.search.begin(), state.search.end(), [&](char c) { return c == state.search[0]; });
  // A longer search starts at the focused item itself, so typing "ca" stays on "Cat" if "c" led
  // there. A new search starts after it, so that the same letter typed later moves on.
  int found = itemStartingWith(state, continuing ? std::max(focus, 0) : focus + 1, state.search);
  // "ss" is first tried as it stands; if no text begins with it, it counts as "s" typed again and
  // leads to the next item with that letter.
  if (found < 0 && repeated) found = itemStartingWith(state, focus + 1, state.search.substr(0, 1));
  if (found < 0) {
    MessageBeep(0);
    return;
  }
  selectOnly(list, state, found);
  if (IsWindow(list)) ensureVisible(list, state, found, false);
}

// Drawing

void drawRow(HWND list, const ListState& state, HDC dc, int index, bool focusHere) {
  const Item& item = state.items[static_cast<std::size_t>(index)];
  // Without the focus the selection is hidden unless LVS_SHOWSELALWAYS is set, and then it is
  // shown in the button colour instead of the highlight colour.
  const bool selected = (item.state & LVIS_SELECTED) != 0 && (focusHere || (styleOf(list) & LVS_SHOWSELALWAYS) != 0);
  const bool fullRow = (state.exStyle & LVS_EX_FULLROWSELECT) != 0;
  const RECT highlight = selectionRect(list, state, index);
  if (selected) FillRect(dc, &highlight, GetSysColorBrush(focusHere ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  const COLORREF selectedText = GetSysColor(focusHere ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  for (int c = 0; c < static_cast<int>(state.headerRow.columns.size()); ++c) {
    // The selected text colour goes only to cells that the highlight lies behind: every cell with
    // full-row selection, otherwise the first column.
    SetTextColor(dc, selected && (fullRow || c == 0) ? selectedText : colourOr(state.text, COLOR_WINDOWTEXT));
    drawCellText(dc, cellRect(list, state, index, c), textOfItem(item, c),
                 state.headerRow.columns[static_cast<std::size_t>(c)].format);
  }
  if (focusHere && (item.state & LVIS_FOCUSED) != 0) DrawFocusRect(dc, &highlight);
}

void drawGridLines(HWND list, const ListState& state, HDC dc) {
  const RECT client = clientRect(list);
  const int top = headerHeight(list, state);
  const int right = -state.scrollX + totalWidth(state);
  // A line lies on the last pixel of its row: with a header of 20 and a row height of 15, at y =
  // 34, 49 and so on. The lines continue below the last item to the bottom of the window.
  for (int y = top + rowHeight(state) - 1; y < client.bottom; y += rowHeight(state)) {
    horizontalLine(dc, -state.scrollX, right, y, COLOR_BTNFACE);
  }
  int x = -state.scrollX;
  for (const Column& column : state.headerRow.columns) {
    x += column.width;
    verticalLine(dc, x - 1, top, client.bottom, COLOR_BTNFACE);
  }
}

void paintList(HWND list, const ListState& state, HDC dc) {
  const RECT client = clientRect(list);
  HBRUSH back = CreateSolidBrush(colourOr(state.back, COLOR_WINDOW));
  // Covers the whole client area, because WM_ERASEBKGND paints nothing and leaves the background
  // to this function.
  FillRect(dc, &client, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  const bool focusHere = GetFocus() == list;
  // One row more than a page, for the row that is cut off at the bottom.
  const int shown = pageRows(list, state) + 1;
  for (int i = state.top; i < std::min(itemCount(state), state.top + shown); ++i) {
    drawRow(list, state, dc, i, focusHere);
  }
  if ((state.exStyle & LVS_EX_GRIDLINES) != 0) drawGridLines(list, state, dc);
  if (hasHeader(list)) state.headerRow.draw(dc, clientRect(list).right);
}

// Messages

LRESULT setExtendedStyle(HWND list, ListState& state, WPARAM mask, LPARAM style) {
  const DWORD previous = state.exStyle;
  // A mask of 0 means that all bits change. With grid lines (0x01) on, mask 0x20 and style 0x20
  // give 0x21, while mask 0 and style 0x20 give 0x20 and so turn the grid lines off.
  const DWORD changed = mask == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(mask);
  state.exStyle = (state.exStyle & ~changed) | (static_cast<DWORD>(style) & changed);
  redraw(list);
  return previous;
}

LRESULT itemRect(HWND list, const ListState& state, int index, RECT* rect) {
  if (rect == nullptr || !validItem(state, index)) return FALSE;
  // The caller passes the wanted part in rect->left, so it must be read before the rectangle is
  // overwritten. An unknown value is answered like the label.
  switch (rect->left) {
    case LVIR_BOUNDS: *rect = rowRect(list, state, index); break;
    case LVIR_ICON:
      *rect = cellRect(list, state, index, 0);
      // drawRow draws no image before the text, so the icon's place is an empty strip at the left
      // edge of the label.
      rect->right = rect->left;
      break;
    case LVIR_SELECTBOUNDS: *rect = selectionRect(list, state, index); break;
    default: *rect = cellRect(list, state, index, 0); break;
  }
  return TRUE;
}

LRESULT subItemRect(HWND list, const ListState& state, int index, RECT* rect) {
  if (rect == nullptr || !validItem(state, index)) return FALSE;
  // The column comes in through rect->top and the wanted part through rect->left. The part matters
  // for column 0 only, which goes through itemRect; for the others the answer is the whole cell.
  const int column = rect->top;
  if (column == 0) return itemRect(list, state, index, rect);
  if (!validColumn(state, column)) return FALSE;
  *rect = cellRect(list, state, index, column);
  return TRUE;
}

LRESULT approximateViewRect(HWND list, const ListState& state, int rows) {
  // A negative count stands for the items now in the list. The size answered is that of the whole
  // window with all these rows in view, so the scroll bars are left out of the frame: 4 rows of 15
  // under a header of 20 need 80 pixels plus the frame.
  if (rows < 0) rows = itemCount(state);
  RECT window{0, 0, totalWidth(state), headerHeight(list, state) + rows * rowHeight(state)};
  const DWORD withoutBars = styleOf(list) & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
  const RECT insets = nonClientInsets(withoutBars, static_cast<DWORD>(GetWindowLongPtr(list, GWL_EXSTYLE)), false);
  window.right += insets.left + insets.right;
  window.bottom += insets.top + insets.bottom;
  // Width and height are packed into one value with 16 bits each; CListCtrl::ApproximateViewRect
  // takes them apart again.
  return MAKELONG(window.right, window.bottom);
}

LRESULT hitTestMessage(HWND list, const ListState& state, LVHITTESTINFO* info, bool anyCell) {
  if (info == nullptr) return -1;
  int subItem = -1;
  info->iItem = hitTest(list, state, info->pt, anyCell, &info->flags, &subItem);
  // LVM_HITTEST leaves the caller's iSubItem as it was; only LVM_SUBITEMHITTEST fills it.
  if (anyCell) info->iSubItem = subItem;
  return info->iItem;
}

LRESULT columnMessage(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_INSERTCOLUMN: return insertColumn(list, state, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return deleteColumn(list, state, index);
    case LVM_GETCOLUMN:
      if (!validColumn(state, index) || lParam == 0) return FALSE;
      readColumn(state, index, *reinterpret_cast<LVCOLUMN*>(lParam));
      return TRUE;
    case LVM_SETCOLUMN:
      if (!validColumn(state, index) || lParam == 0) return FALSE;
      writeColumn(state.headerRow.columns[static_cast<std::size_t>(index)], *reinterpret_cast<const LVCOLUMN*>(lParam));
      // The new settings may include a width, which changes the total width and so the horizontal
      // bar.
      updateScrollBars(list, state);
      redraw(list);
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      return validColumn(state, index) ? state.headerRow.columns[static_cast<std::size_t>(index)].width : 0;
    // The width is the signed low word, so the automatic widths, which are negative numbers, come
    // through: -2 arrives as 0xFFFE and is read as -2 again.
    case LVM_SETCOLUMNWIDTH: return setColumnWidth(list, state, index, GET_X_LPARAM(lParam));
    default: return 0;
  }
}

LRESULT itemMessage(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  // Meaningful only for the messages that pass an LVITEM; in others lParam is a flag word, a mask
  // or another structure, so it must not be read through before the message is known.
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  switch (message) {
    case LVM_GETITEMCOUNT: return itemCount(state);
    case LVM_INSERTITEM: return insertItem(list, state, item);
    case LVM_DELETEITEM: return deleteItem(list, state, index);
    case LVM_DELETEALLITEMS: return deleteAllItems(list, state);
    case LVM_GETITEM:
      if (item == nullptr || !validItem(state, item->iItem)) return FALSE;
      readItem(state, *item);
      return TRUE;
    case LVM_SETITEM: return setItem(list, state, item);
    case LVM_GETITEMTEXT: {
      if (item == nullptr || !validItem(state, index)) return 0;
      return copyText(textOfItem(state.items[static_cast<std::size_t>(index)], item->iSubItem), item->pszText,
                      item->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
      if (item == nullptr || !validItem(state, index)) return FALSE;
      // Works on a copy because this message names the item in wParam and callers need not fill in
      // iItem or the mask; their structure stays unchanged.
      LVITEM text = *item;
      text.iItem = index;
      text.mask = LVIF_TEXT;
      return setItem(list, state, &text);
    }
    case LVM_SETITEMSTATE: return setItemState(list, state, index, item);
    case LVM_GETITEMSTATE:
      return validItem(state, index) ? state.items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam)
                                     : 0;
    case LVM_GETNEXTITEM: return nextItem(state, index, LOWORD(lParam));
    case LVM_FINDITEM: return findItem(state, index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK: return state.mark;
    case LVM_SETSELECTIONMARK: {
      const int previous = state.mark;
      state.mark = static_cast<int>(lParam);
      return previous;
    }
    default: return 0;
  }
}

LRESULT viewMessage(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_ENSUREVISIBLE:
      if (!validItem(state, static_cast<int>(wParam))) return FALSE;
      ensureVisible(list, state, static_cast<int>(wParam), lParam != 0);
      return TRUE;
    case LVM_SCROLL:
      // The vertical distance is given in pixels but the list scrolls by whole rows, cut toward
      // zero: 40 pixels with a row height of 15 are 2 rows, 10 pixels none. The horizontal
      // distance is used as it is.
      scrollTo(list, state, state.top + static_cast<int>(static_cast<INT_PTR>(lParam)) / rowHeight(state),
               state.scrollX + static_cast<int>(static_cast<INT_PTR>(wParam)));
      return TRUE;
    case LVM_GETTOPINDEX: return state.top;
    case LVM_GETCOUNTPERPAGE: return countPerPage(list, state);
    case LVM_APPROXIMATEVIEWRECT:
      return approximateViewRect(list, state, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case LVM_GETITEMRECT: return itemRect(list, state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return subItemRect(list, state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST: return hitTestMessage(list, state, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return hitTestMessage(list, state, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_GETSTRINGWIDTH: return textExtent(state.font, textOf(reinterpret_cast<LPCSTR>(lParam))).cx;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return setExtendedStyle(list, state, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.exStyle;
    case LVM_GETBKCOLOR: return colourOr(state.back, COLOR_WINDOW);
    case LVM_SETBKCOLOR:
      state.back = static_cast<COLORREF>(lParam);
      redraw(list);
      return TRUE;
    case LVM_GETTEXTCOLOR: return colourOr(state.text, COLOR_WINDOWTEXT);
    case LVM_SETTEXTCOLOR:
      state.text = static_cast<COLORREF>(lParam);
      redraw(list);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return colourOr(state.textBack, COLOR_WINDOW);
    case LVM_SETTEXTBKCOLOR:
      state.textBack = static_cast<COLORREF>(lParam);
      redraw(list);
      return TRUE;
    // Both redraw the whole list, whichever items the caller names.
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: redraw(list); return TRUE;
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state.headerRow.window());
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam > LVSIL_STATE) return 0;
      // The former handle goes back to the caller, who decides what becomes of it. wParam has no
      // sign, so the one comparison above keeps the index within the array.
      HIMAGELIST previous = std::exchange(state.images[wParam], reinterpret_cast<HIMAGELIST>(lParam));
      redraw(list);
      return reinterpret_cast<LRESULT>(previous);
    }
    default: return 0;
  }
}

LRESULT windowMessage(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: state.headerRow.createWindow(); return 0;
    case WM_PAINT: paintControl(list, state.font, [&](HDC dc) { paintList(list, state, dc); }); return 0;
    // Answers that the background is done; paintList fills it, which saves the list from being
    // painted over twice.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      // Row height, header height and the columns' line step follow from the font, so the page and
      // the bars change with it. The handle is only kept and not copied or deleted here.
      updateScrollBars(list, state);
      if (lParam != 0) redraw(list);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // Makes a dialog leave the arrow keys and typed characters to the list instead of using them
    // to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      updateScrollBars(list, state);
      redraw(list);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      redraw(list);
      notifyToParent(list, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_VSCROLL: scrollMessage(list, state, SB_VERT, wParam); return 0;
    case WM_HSCROLL: scrollMessage(list, state, SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL:
      // Turning away from the user gives a positive delta and moves toward the first item: 120
      // scrolls up 3 rows, -240 down 6. The division comes first, so only whole notches within one
      // message count.
      scrollTo(list, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows, state.scrollX);
      return 0;
    case WM_LBUTTONDOWN: buttonDown(list, state, wParam, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: buttonDown(list, state, wParam, lParam, true); return 0;
    case WM_LBUTTONUP: buttonUp(list, state, lParam); return 0;
    case WM_MOUSEMOVE: mouseMove(state, lParam); return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gets the capture. If it is the list itself, a press is still
      // being followed and must not be dropped.
      if (reinterpret_cast<HWND>(lParam) != list) captureLost(state);
      return 0;
    case WM_RBUTTONDOWN: rightButtonDown(list, state, lParam); return 0;
    case WM_RBUTTONUP: {
      const POINT point = pointOf(lParam);
      int subItem = -1;
      const int hit = hitTest(list, state, point, true, nullptr, &subItem);
      sendActivate(list, state, NM_RCLICK, hit, subItem, point);
      return 0;
    }
    case WM_KEYDOWN: keyDown(list, state, wParam, lParam); return 0;
    case WM_CHAR: typeAhead(list, state, wParam); return 0;
    default: return DefWindowProc(list, message, wParam, lParam);
  }
}

// The column messages are numbered in a row, so a range test is enough here; the item messages are
// scattered and need the list below.
bool isColumnMessage(UINT message) { return (message >= LVM_GETCOLUMN && message <= LVM_SETCOLUMNWIDTH); }
// Must name the same messages as the cases in itemMessage: one missing here would go to
// viewMessage instead, which answers 0 for messages it does not know.
bool isItemMessage(UINT message) {
  switch (message) {
    case LVM_GETITEMCOUNT:
    case LVM_INSERTITEM:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_GETITEM:
    case LVM_SETITEM:
    case LVM_GETITEMTEXT:
    case LVM_SETITEMTEXT:
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_FINDITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_SETSELECTIONMARK: return true;
    default: return false;
  }
}

// The order matters: column and item messages also lie in the LVM_ range tested third, so they
// must be picked out first. An LVM_ message nobody handles answers 0 and does not reach
// DefWindowProc.
LRESULT listProcedure(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isColumnMessage(message)) return columnMessage(list, state, message, wParam, lParam);
  if (isItemMessage(message)) return itemMessage(list, state, message, wParam, lParam);
  if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) return viewMessage(list, state, message, wParam, lParam);
  return windowMessage(list, state, message, wParam, lParam);
}

// The static object below registers the window class while the program's static objects are set
// up, so a list can be created without an explicit call first.
struct ClassInstaller {
  ClassInstaller() {
    controls::registerControlClass(WC_LISTVIEW, &statefulProcedure<ListState, &listProcedure>, kStateSlots);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CListCtrl

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::~CListCtrl() { m_header.Detach(); }

namespace {

// T may be const, so structures the control only reads can be passed on without a cast at each
// call.
template <class T>
LPARAM asParam(T* pointer) {
  return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, nullptr, style | WS_CHILD, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), asParam(info)));
}
int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem) {
  LVCOLUMN info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  // pszText is not const because the same structure is used to read a column back; inserting only
  // reads the text.
  info.pszText = const_cast<LPSTR>(heading);
  info.fmt = format;
  // -1 means no width given: LVCF_WIDTH is left out and the control makes the column as wide as
  // its heading.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}
BOOL CListCtrl::DeleteColumn(int column) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(column), asParam(info)));
}
BOOL CListCtrl::SetColumn(int column, const LVCOLUMN* info) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(column), asParam(info)));
}
int CListCtrl::GetColumnWidth(int column) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  // Attaches m_header when the header window is first seen or has changed. A window already
  // wrapped by another permanent CWnd is left to that one, since a handle can have only one, and
  // the answer is then null. The object returned belongs to this list control; callers must not
  // delete it.
  if (header != m_header.m_hWnd) {
    m_header.Detach();
    if (header != nullptr && CWnd::FromHandlePermanent(header) == nullptr) m_header.Attach(header);
  }
  return m_header.m_hWnd != nullptr ? &m_header : nullptr;
}

CImageList* CListCtrl::GetImageList(int kind) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}

CImageList* CListCtrl::SetImageList(CImageList* images, int kind) {
  const LRESULT previous = SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                                       reinterpret_cast<LPARAM>(images != nullptr ? images->m_hImageList : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, asParam(item)));
}
// The index returned can differ from the one given, as a sorting style or an index past the end
// changes the place.
int CListCtrl::InsertItem(int index, LPCSTR text) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  return InsertItem(&item);
}
int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, asParam(item))); }
BOOL CListCtrl::SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, asParam(item))); }
// `mask` decides which of the other arguments count. Data and state are used for sub item 0 only,
// and the parent can refuse them, which answers FALSE.
BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam) {
  LVITEM item{};
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPSTR>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = lParam;
  return SetItem(&item);
}
int CListCtrl::GetItemText(int index, int subItem, LPSTR text, int length) const {
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = text;
  item.cchTextMax = length;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), asParam(&item)));
}
CString CListCtrl::GetItemText(int index, int subItem) const {
  // Grows the buffer until the text fits.
  for (int size = 256;; size *= 2) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int length = GetItemText(index, subItem, buffer.data(), size);
    // A text that fills the buffer up to the terminator may have been cut, so it is read again
    // into a larger one: a length of 255 in 256 bytes leads to a second try with 512. An invalid
    // item gives length 0 and so an empty string.
    if (length < size - 1) return CString(buffer.c_str());
  }
}
BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), asParam(&item)));
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // An invalid index answers 0, which looks the same as an item whose data value is 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
// Sends LVN_ITEMCHANGING and LVN_ITEMCHANGED like other changes, so the parent can refuse it; the
// answer is then FALSE.
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item{};
  // Only the state and its mask are filled in, because the item is named in wParam. An index of -1
  // changes every item.
  item.state = state;
  item.stateMask = mask;
  return SetItemState(index, &item);
}
BOOL CListCtrl::SetItemState(int index, LVITEM* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), asParam(item)));
}
int CListCtrl::GetNextItem(int index, int flags) const {
  // The flags travel in the low word. Pass -1 as the index to begin with the first item.
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), MAKELPARAM(flags, 0)));
}
int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
  return static_cast<int>(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(start), asParam(info)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int index) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(index)));
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
CSize CListCtrl::ApproximateViewRect(CSize size, int count) const {
  const auto answer = static_cast<DWORD>(
      SendMessage(LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(count), MAKELPARAM(size.cx, size.cy)));
  return CSize(LOWORD(answer), HIWORD(answer));
}
BOOL CListCtrl::Scroll(CSize size) {
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), static_cast<LPARAM>(size.cy)));
}
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (rect == nullptr) return FALSE;
  // The structure carries the request in and the answer out, so on failure the caller's rectangle
  // is left with the code in its left field.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), asParam(rect)));
}
BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, CRect& rect) const {
  rect.top = subItem;
  rect.left = area;
  return static_cast<BOOL>(
      SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), asParam(static_cast<RECT*>(&rect))));
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, asParam(info)));
}
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int index = HitTest(&info);
  // The flags are optional; the index alone tells whether an item was hit, -1 meaning none.
  if (flags != nullptr) *flags = info.flags;
  return index;
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, asParam(info)));
}
int CListCtrl::GetStringWidth(LPCSTR text) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text)));
}
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  // Sends a mask of 0, so the given styles replace the old ones completely. To add one, combine it
  // with GetExtendedStyle first. The answer is the former set.
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF colour) {
  return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF colour) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour)));
}
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF colour) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(colour)));
}
BOOL CListCtrl::RedrawItems(int first, int last) {
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last)));
}
BOOL CListCtrl::Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index))); }
