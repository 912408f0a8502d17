// The LISTBOX and ComboLBox classes and CListBox.
#include "platform/win/listbox.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/scrollbar.h"

namespace platform::controls {
namespace {

// Implements list box windows and the drop-down lists of combo boxes with one window procedure,
// and the CListBox methods that drive such a window by messages. One ListBox per window, kept in a
// window slot from WM_NCCREATE to WM_NCDESTROY, holds the items, selection, caret and top row.
// Messages change that state through a few helpers that keep the indexes in range, move the scroll
// bar and invalidate the window, and WM_PAINT draws from it. A plain list reports to its parent, a
// drop-down list to its combo box. Those reports can destroy the window, so the state is fetched
// again, or left alone, afterwards.
constexpr int kTextMargin = 2;
constexpr int kWheelLines = 3;
constexpr int kMaxItemHeight = 255;
constexpr LRESULT kKeyHandled = -2;  // WM_VKEYTOITEM / WM_CHARTOITEM: the parent did it all

// `data` is the caller's own value: it is stored and handed back, and nothing is freed through it
// when the item goes.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

// Between messages `top` lies in 0..lastTop, `caret` in 0..count-1 (0 when empty), and `selection`
// is an item or -1. `itemHeight` is a divisor, so it must stay at least 1; fontHeight and
// setItemHeight see to that.
struct ListBox {
  std::vector<Item> items;
  int selection = -1;
  int caret = 0;
  int top = 0;
  int itemHeight = 1;
  HFONT font = nullptr;
  bool focused = false;
  bool hasScrollBar = false;  // created with WS_VSCROLL
  HWND combo = nullptr;       // a ComboLBox's combo box
  bool pressed = false;       // the left button is held in the list
  // Compared with the selection when the button goes up, so that a drag over several items is told
  // as one change, or as none when it ends where it began.
  int selectionAtPress = -1;
  // Tells captureLost whether losing the capture cancels the list; it is cleared before the list
  // gives the capture up by itself.
  bool dropped = false;    // ComboLBox: shown and holding the capture
  // While this is set, captureLost ignores the loss of the capture, because the scroll bar may
  // take it for its own tracking.
  bool scrolling = false;  // ComboLBox: its scroll bar is being pressed
  // Kept apart from the real height so that a later font starts from the full space. Given 100
  // with items of 13 the list becomes 91; with a font of 16 it then becomes 96, not 80.
  int wantedHeight = 0;    // the client height the list was last given, before whole items cut it
  int wholeHeight = -1;    // the height the list cut itself to
  // SetWindowPos sends WM_SIZE back into this procedure; the flag stops that nested message from
  // taking the cut height as a new wish or cutting again.
  bool shrinking = false;  // the list is cutting its own height
};

ListBox* listOf(HWND list) { return stateOf<ListBox>(list); }
int countOf(const ListBox& box) { return static_cast<int>(box.items.size()); }
bool isIndex(const ListBox& box, int index) { return index >= 0 && index < countOf(box); }
int indexOf(WPARAM wParam) { return static_cast<int>(static_cast<INT_PTR>(wParam)); }

// Texts without regard to case

unsigned char lowerCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);  // À..Þ
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

bool sameLetter(char a, char b) {
  return lowerCase(static_cast<unsigned char>(a)) == lowerCase(static_cast<unsigned char>(b));
}

// The letter a Windows-1252 letter sorts with (its base letter in lower case); 0 for other characters.
char baseLetter(unsigned char c) {
  c = lowerCase(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  // 32 entries for 0xE0..0xFF. The zero for the division sign makes sortWeight treat it as a
  // symbol.
  static constexpr char kFromE0[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";  // à..ÿ (÷ is none)
  if (c >= 0xE0) return kFromE0[c - 0xE0];
  switch (c) {
    case 0xDF: return 's';  // ß
    case 0x9A: return 's';  // š
    case 0x9C: return 'o';  // œ
    case 0x9E: return 'z';  // ž
    case 0x83: return 'f';  // ƒ
    default: return 0;
  }
}

// Hyphens and apostrophes only break ties, as in Windows' word sort.
bool breaksTiesOnly(char c) { return c == '-' || c == '\''; }

// Symbols before digits before letters; letters by their base letter.
int sortWeight(char c) {
  // Through unsigned char, since a plain char may be negative from 0x80 up and would give wrong
  // weights.
  const auto byte = static_cast<unsigned char>(c);
  // The three bases keep the groups apart whatever the byte: a space is 0x120, '5' is 0x235, and
  // 'e', 'E' and é are all 0x365.
  if (char letter = baseLetter(byte)) return 0x300 + static_cast<unsigned char>(letter);
  if (byte >= '0' && byte <= '9') return 0x200 + byte;
  return 0x100 + byte;
}

std::string primaryKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (!breaksTiesOnly(c)) key += c;
  }
  return key;
}

// Windows' case-insensitive order: by the weights, then accents, then fewer hyphens and apostrophes.
bool sortsBefore(std::string_view a, std::string_view b) {
  // Each pass runs in both directions: when neither key is less, they are equal at that level and
  // the next pass decides. "resume" and "résumé" tie by weight, then the plain e (0x65) comes
  // before é (0xE9).
  const std::string keyA = primaryKey(a);
  const std::string keyB = primaryKey(b);
  auto byWeight = [](char x, char y) { return sortWeight(x) < sortWeight(y); };
  if (std::lexicographical_compare(keyA.begin(), keyA.end(), keyB.begin(), keyB.end(), byWeight)) return true;
  if (std::lexicographical_compare(keyB.begin(), keyB.end(), keyA.begin(), keyA.end(), byWeight)) return false;
  auto byLetter = [](char x, char y) {
    return lowerCase(static_cast<unsigned char>(x)) < lowerCase(static_cast<unsigned char>(y));
  };
  if (std::lexicographical_compare(keyA.begin(), keyA.end(), keyB.begin(), keyB.end(), byLetter)) return true;
  if (std::lexicographical_compare(keyB.begin(), keyB.end(), keyA.begin(), keyA.end(), byLetter)) return false;
  // The keys are equal here apart from case, so a difference in length comes from hyphens and
  // apostrophes alone: "coop" (4) comes before "co-op" (5). Texts differing in case alone are
  // equal, and neither sorts before the other.
  return a.size() < b.size();
}

bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), sameLetter);
}

// With equal lengths a prefix match covers the whole text.
bool equalNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && beginsWith(a, b); }

// The first item after `after` (any bad index: from the start), wrapping round, that matches; LB_ERR.
int findItem(const ListBox& box, int after, std::string_view text, bool exact) {
  const int count = countOf(box);
  if (!isIndex(box, after)) after = -1;
  // Steps through all items once and tests `after` itself last: with 5 items and after = 3 the
  // order is 4, 0, 1, 2, 3. An empty list skips the loop, so there is no remainder by zero.
  for (int step = 1; step <= count; ++step) {
    const int index = (after + step) % count;
    const std::string& item = box.items[static_cast<std::size_t>(index)].text;
    if (exact ? equalNoCase(item, text) : beginsWith(item, text)) return index;
  }
  return LB_ERR;
}

// Telling

// A ComboLBox tells its combo box; a list box its parent.
void tell(HWND list, const ListBox& box, int code) {
  if (box.combo != nullptr) {
    SendMessage(box.combo, WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(list));
  } else {
    commandToParent(list, static_cast<UINT>(code));
  }
}

// Concerns plain lists alone. A combo box's list answers false here and tells its choices from
// droppedUp, without regard to LBS_NOTIFY.
bool notifies(HWND list, const ListBox& box) { return box.combo == nullptr && (styleOf(list) & LBS_NOTIFY) != 0; }

// Geometry and scrolling

int clientHeight(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  return client.bottom - client.top;
}

// Counts whole rows, so a cut-off last row does not count: 100 / 13 gives 7. At least 1 even in a
// window lower than one item, so that paging and scrolling still move.
int visibleCount(HWND list, const ListBox& box) { return std::max(1, clientHeight(list) / box.itemHeight); }
// One row less than fits, so a row of the old page stays in view: 7 visible rows move by 6.
int pageStep(HWND list, const ListBox& box) { return std::max(1, visibleCount(list, box) - 1); }
// The highest top that still fills the window: 20 items with 7 visible give 13. A list that fits
// whole stays at 0.
int lastTop(HWND list, const ListBox& box) { return std::max(0, countOf(box) - visibleCount(list, box)); }

void updateScrollBar(HWND list, const ListBox& box) {
  if (!box.hasScrollBar) return;
  // The range end is inclusive, hence count - 1. With range 0..19 and page 7 the thumb's last
  // position is 19 - 7 + 1 = 13, the same as lastTop.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(countOf(box) - 1, 0),
                  static_cast<UINT>(visibleCount(list, box)), box.top, 0};
  if ((styleOf(list) & LBS_DISABLENOSCROLL) != 0) info.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void setTop(HWND list, ListBox& box, int top) {
  // Callers may pass any number, such as a negative top from the wheel or the item count for
  // SB_BOTTOM; this brings it into range.
  top = std::clamp(top, 0, lastTop(list, box));
  if (top == box.top) return;
  // The new top is stored before updateScrollBar, which takes the thumb position from it.
  box.top = top;
  InvalidateRect(list, nullptr, FALSE);
  updateScrollBar(list, box);
}

// Scrolls by the least that shows the item. With 7 visible rows and top 0, item 9 gives top 9 - 7
// + 1 = 3 and becomes the last whole row; an item above the top becomes the first.
void ensureVisible(HWND list, ListBox& box, int index) {
  if (index < box.top) {
    setTop(list, box, index);
  } else if (index >= box.top + visibleCount(list, box)) {
    setTop(list, box, index - visibleCount(list, box) + 1);
  }
}

// After the items changed: the top within range, the bar and the picture up to date.
void itemsChanged(HWND list, ListBox& box) {
  // Removing items or growing the window lowers lastTop, and an old top beyond it would leave
  // blank rows at the end. The selection is not touched here: whoever inserts or deletes adjusts
  // it first.
  box.top = std::clamp(box.top, 0, lastTop(list, box));
  box.caret = std::clamp(box.caret, 0, std::max(countOf(box) - 1, 0));
  updateScrollBar(list, box);
  InvalidateRect(list, nullptr, FALSE);
}

// Changes the selection without telling anyone, so the LB_ messages can use it; telling is left to
// the callers that act for the user. An index outside the items clears the selection and leaves
// the caret and the scroll position.
void select(HWND list, ListBox& box, int index) {
  box.selection = isIndex(box, index) ? index : -1;
  if (box.selection >= 0) {
    box.caret = index;
    ensureVisible(list, box, index);
  }
  InvalidateRect(list, nullptr, FALSE);
}

// The item under a client y, or a number outside the items.
int itemAt(const ListBox& box, int y) {
  // Negative y needs its own formula because division rounds towards zero and would put y = -1 in
  // row 0. With height 13, y = -1 and -13 give row -1, and -14 gives row -2.
  const int row = y >= 0 ? y / box.itemHeight : -1 - (-y - 1) / box.itemHeight;
  return box.top + row;
}

RECT itemRect(HWND list, const ListBox& box, int index) {
  RECT client;
  GetClientRect(list, &client);
  const int y = (index - box.top) * box.itemHeight;
  return RECT{0, y, client.right, y + box.itemHeight};
}

int fontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  // The previous font goes back before the DC is released, so the DC does not keep hold of the
  // control's font.
  HGDIOBJ previous = selectControlFont(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  // The metrics start at zero, so when they cannot be read the height becomes 1 and stays usable
  // as a divisor.
  return std::clamp(static_cast<int>(metrics.tmHeight), 1, kMaxItemHeight);
}

// Cuts the height the list was given to whole items (LBS_NOINTEGRALHEIGHT keeps it as it is).
void keepWholeItems(HWND list, ListBox& box) {
  if (box.combo != nullptr || (styleOf(list) & LBS_NOINTEGRALHEIGHT) != 0 || box.shrinking) return;
  const int height = clientHeight(list);
  const int whole =
      box.wantedHeight < box.itemHeight ? box.wantedHeight : box.wantedHeight / box.itemHeight * box.itemHeight;
  box.wholeHeight = whole;
  if (whole == height) return;
  RECT window;
  GetWindowRect(list, &window);
  box.shrinking = true;
  SetWindowPos(list, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - height + whole,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  box.shrinking = false;
}

void sized(HWND list, ListBox& box) {
  // A WM_SIZE that brings back the height the list cut itself to, as when just the width changes,
  // must not replace the wanted height; otherwise the list would forget the space it was given.
  if (!box.shrinking && clientHeight(list) != box.wholeHeight) box.wantedHeight = clientHeight(list);
  keepWholeItems(list, box);
  itemsChanged(list, box);
}

// Items

LRESULT outOfMemory(HWND list, const ListBox& box) {
  tell(list, box, LBN_ERRSPACE);
  return LB_ERRSPACE;
}

// `index` must already lie in 0..count; both callers see to it. Running out of memory becomes
// LB_ERRSPACE plus a notification, so no exception leaves through the window procedure.
LRESULT insertItem(HWND list, ListBox& box, int index, LPCSTR text) {
  const bool hadItems = !box.items.empty();
  try {
    box.items.insert(box.items.begin() + index, Item{text != nullptr ? text : "", 0});
  } catch (const std::bad_alloc&) {
    return outOfMemory(list, box);
  } catch (const std::length_error&) {
    return outOfMemory(list, box);
  }
  // Selection and caret follow their items: with item 3 selected, an insertion at 1 or at 3 makes
  // it 4.
  if (box.selection >= index) ++box.selection;
  // In an empty list the caret is 0 without standing on an item, so the first insertion must not
  // push it to 1.
  if (hadItems && box.caret >= index) ++box.caret;
  itemsChanged(list, box);
  return index;
}

LRESULT addString(HWND list, ListBox& box, LPCSTR text) {
  int index = countOf(box);
  if ((styleOf(list) & LBS_SORT) != 0) {
    const std::string_view key = text != nullptr ? text : "";
    // The binary search relies on the items already being in sortsBefore order. upper_bound puts a
    // text equal to existing ones after them, so equal texts keep the order in which they were
    // added.
    auto after = std::upper_bound(box.items.begin(), box.items.end(), key,
                                  [](std::string_view k, const Item& item) { return sortsBefore(k, item.text); });
    index = static_cast<int>(after - box.items.begin());
  }
  return insertItem(list, box, index, text);
}

LRESULT insertString(HWND list, ListBox& box, WPARAM wParam, LPCSTR text) {
  int index = indexOf(wParam);
  // -1 appends, and so does an index equal to the count. LBS_SORT is not looked at here: the
  // caller's place stands.
  if (index == -1) index = countOf(box);
  if (index < 0 || index > countOf(box)) return LB_ERR;
  return insertItem(list, box, index, text);
}

LRESULT deleteString(HWND list, ListBox& box, WPARAM wParam) {
  const int index = indexOf(wParam);
  if (!isIndex(box, index)) return LB_ERR;
  box.items.erase(box.items.begin() + index);
  // Deleting the selected item leaves nothing selected; a later selection moves down with its
  // item. No LBN_SELCHANGE is sent, since the change comes from the program.
  if (box.selection == index) {
    box.selection = -1;
  } else if (box.selection > index) {
    --box.selection;
  }
  // A caret on the deleted item keeps its number and so stands on the next item; if that was the
  // last one, itemsChanged pulls it back.
  if (box.caret > index) --box.caret;
  itemsChanged(list, box);
  return countOf(box);
}

void resetContent(HWND list, ListBox& box) {
  box.items.clear();
  box.selection = -1;
  box.caret = 0;
  box.top = 0;
  itemsChanged(list, box);
}

LRESULT getText(const ListBox& box, WPARAM wParam, LPSTR buffer) {
  const int index = indexOf(wParam);
  if (!isIndex(box, index) || buffer == nullptr) return LB_ERR;
  const std::string& text = box.items[static_cast<std::size_t>(index)].text;
  // The message carries no buffer size: the caller must provide room for LB_GETTEXTLEN's answer
  // plus one byte for the terminator.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

LRESULT setCurSel(HWND list, ListBox& box, WPARAM wParam) {
  const int index = indexOf(wParam);
  select(list, box, index);
  // -1 is the way to clear the selection, and it too is answered with LB_ERR, so that answer alone
  // does not mean failure.
  return isIndex(box, index) ? index : LB_ERR;
}

LRESULT selectString(HWND list, ListBox& box, WPARAM after, LPCSTR text) {
  const int found = findItem(box, indexOf(after), text != nullptr ? text : "", false);
  if (found != LB_ERR) select(list, box, found);
  return found;
}

LRESULT itemFromPoint(HWND list, const ListBox& box, LPARAM lParam) {
  // With no items the clamp below would have an upper bound of -1, under its lower one.
  if (box.items.empty()) return MAKELONG(0, 1);
  const POINT at = pointOf(lParam);
  RECT client;
  GetClientRect(list, &client);
  const int index = itemAt(box, at.y);
  const bool outside = !PtInRect(&client, at) || !isIndex(box, index);
  // The low word is the nearest item from the top row on, the high word 1 when the point is not on
  // an item. Below the last of 3 items the answer is item 2 with 1.
  return MAKELONG(std::clamp(index, box.top, countOf(box) - 1), outside ? 1 : 0);
}

// The user's changes

// Selects for the user: a change is told with LBS_NOTIFY.
void userSelect(HWND list, ListBox& box, int index) {
  // Also catches LB_ERR from a search that found nothing: the selection then stays.
  if (!isIndex(box, index)) return;
  if (index == box.selection) {
    ensureVisible(list, box, index);
    return;
  }
  select(list, box, index);
  // Must stay the last step: the parent may destroy the list while handling the notification, and
  // `box` would then be gone.
  if (notifies(list, box)) tell(list, box, LBN_SELCHANGE);
}

// Where a navigation key takes the selection; -2 for a key that is not one.
int keyTarget(HWND list, const ListBox& box, WPARAM key) {
  const int last = countOf(box) - 1;
  const int from = std::max(box.selection, 0);
  // With nothing selected an arrow key selects item 0 instead of moving past it. The page keys
  // count from item 0 in that case.
  const bool none = box.selection < 0;
  switch (key) {
    case VK_UP:
    case VK_LEFT: return none ? 0 : std::max(from - 1, 0);
    case VK_DOWN:
    case VK_RIGHT: return none ? 0 : std::min(from + 1, last);
    case VK_PRIOR: return std::max(from - pageStep(list, box), 0);
    // From item 2 with 7 visible rows this goes to 2 + 6 = 8, or to the last item if that is
    // nearer.
    case VK_NEXT: return std::min(from + pageStep(list, box), last);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -2;
  }
}

// With LBS_WANTKEYBOARDINPUT the parent decides first; answers whether it left nothing to do.
bool parentTookKey(HWND list, ListBox& box, UINT message, WPARAM key) {
  if (box.combo != nullptr || (styleOf(list) & LBS_WANTKEYBOARDINPUT) == 0) return false;
  const LRESULT answer = SendMessage(GetParent(list), message, MAKEWPARAM(static_cast<WORD>(key), box.caret),
                                     reinterpret_cast<LPARAM>(list));
  // IsWindow is asked before anything touches the list again, because the parent may have
  // destroyed it. Answering true then makes the callers return without using `box`.
  if (answer == kKeyHandled || !IsWindow(list)) return true;
  // Any other negative answer asks for the normal handling of the key. An answer from 0 up is an
  // item to select in its place.
  if (answer < 0) return false;
  userSelect(list, *listOf(list), static_cast<int>(answer));
  return true;
}

bool keyDown(HWND list, ListBox& box, WPARAM key) {
  if (parentTookKey(list, box, WM_VKEYTOITEM, key)) return true;
  if (box.items.empty()) return false;
  // The list is not empty here, so keyTarget's last item is at least 0 and its targets are items;
  // -2 lets the key go on to DefWindowProc.
  const int target = keyTarget(list, box, key);
  if (target == -2) return false;
  userSelect(list, box, target);
  return true;
}

void character(HWND list, ListBox& box, WPARAM wParam) {
  if (parentTookKey(list, box, WM_CHARTOITEM, wParam)) return;
  const char typed = static_cast<char>(wParam);
  if (static_cast<unsigned char>(typed) < ' ' || box.items.empty()) return;
  // The search starts after the selection, so typing the same letter again walks through its
  // items: in apple, banana, berry, a repeated b goes 1, 2, 1. When nothing else matches it comes
  // back to the selected item, which is no change.
  userSelect(list, box, findItem(box, box.selection, std::string_view(&typed, 1), false));
}

void wheel(HWND list, ListBox& box, WPARAM wParam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  // A positive delta means away from the user and lowers the top: one notch of 120 moves from row
  // 10 to row 7. The selection stays.
  setTop(list, box, box.top - notches * kWheelLines);
}

void scroll(HWND list, ListBox& box, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP: setTop(list, box, box.top - 1); break;
    case SB_LINEDOWN: setTop(list, box, box.top + 1); break;
    case SB_PAGEUP: setTop(list, box, box.top - pageStep(list, box)); break;
    case SB_PAGEDOWN: setTop(list, box, box.top + pageStep(list, box)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setTop(list, box, HIWORD(wParam)); break;
    case SB_TOP: setTop(list, box, 0); break;
    case SB_BOTTOM: setTop(list, box, countOf(box)); break;
    default: break;
  }
}

// The mouse: list boxes

void endPress(HWND list, ListBox& box) {
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with `pressed` still
  // set, captureLost would end the same press a second time.
  box.pressed = false;
  if (GetCapture() == list) ReleaseCapture();
}

void pressMove(HWND list, ListBox& box, POINT at) {
  if (box.items.empty()) return;
  // Clamped to all items, not to the visible ones, so dragging past an edge scrolls: just above a
  // list with top 4 this is item 3, and select brings it into view.
  const int index = std::clamp(itemAt(box, at.y), 0, countOf(box) - 1);
  if (index != box.selection) select(list, box, index);
}

void mouseDown(HWND list, ListBox& box, POINT at, bool doubleClick) {
  if (!box.focused) SetFocus(list);
  ListBox* alive = listOf(list);  // the focus change may have destroyed the list
  if (alive == nullptr) return;
  alive->pressed = true;
  // Taken before the press selects anything. The selection then follows the mouse silently, and
  // mouseUp tells the result.
  alive->selectionAtPress = alive->selection;
  SetCapture(list);
  const int index = itemAt(*alive, at.y);
  if (isIndex(*alive, index)) select(list, *alive, index);
  // Last, because the parent may close the window on a double click. It is told even when the
  // press is below the last item.
  if (doubleClick && notifies(list, *alive)) tell(list, *alive, LBN_DBLCLK);
}

void mouseUp(HWND list, ListBox& box) {
  if (!box.pressed) return;
  endPress(list, box);
  if (box.selection != box.selectionAtPress && notifies(list, box)) tell(list, box, LBN_SELCHANGE);
}

// The mouse: a dropped ComboLBox (it has the capture)

bool overItem(HWND list, const ListBox& box, POINT at, int* index) {
  RECT client;
  GetClientRect(list, &client);
  *index = itemAt(box, at.y);
  // Both tests are needed: the blank space under the last item is inside the client area, while
  // with the capture a point outside it may still compute to an existing item's row.
  return PtInRect(&client, at) != FALSE && isIndex(box, *index);
}

void hover(HWND list, ListBox& box, POINT at) {
  int index = -1;
  // Off the items the highlight stays where it was. The combo box hears nothing until the button
  // is released.
  if (overItem(list, box, at, &index) && index != box.selection) select(list, box, index);
}

// A press on the list's own scroll bar, while it keeps the capture.
void pressScrollBar(HWND list, ListBox& box, POINT screen) {
  const LPARAM where = MAKELPARAM(screen.x, screen.y);
  // The list holds the capture, so the system delivers this press as a client message; asking for
  // the hit test finds out whether it was really on the scroll bar.
  if (SendMessage(list, WM_NCHITTEST, 0, where) != HTVSCROLL) return;
  box.scrolling = true;
  // Replays the press as a non-client one, so that DefWindowProc runs its scroll bar handling. The
  // list may be closed or destroyed before this returns, hence the fresh look at its state.
  SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, where);
  ListBox* alive = listOf(list);
  if (alive == nullptr) return;
  alive->scrolling = false;
  // The scroll bar's tracking may have taken the capture; without getting it back, a later click
  // outside the list would not reach it and could not close it.
  if (alive->dropped) SetCapture(list);
}

// Sorts a press by place: in the client area it begins a choice, elsewhere within the window it
// may be on the scroll bar, and outside the window it cancels the list.
void droppedDown(HWND list, ListBox& box, POINT at) {
  RECT client;
  GetClientRect(list, &client);
  if (PtInRect(&client, at)) {
    box.pressed = true;
    hover(list, box, at);
    return;
  }
  POINT screen = at;
  ClientToScreen(list, &screen);
  RECT window;
  GetWindowRect(list, &window);
  if (PtInRect(&window, screen)) {
    pressScrollBar(list, box, screen);
  } else {
    tell(list, box, LBN_SELCANCEL);
  }
}

void droppedUp(HWND list, ListBox& box, POINT at) {
  // A release counts after a press in the list, or when beginTracking was told that the button is
  // already down. A release off the items ends the press and leaves the list dropped.
  if (!box.pressed) return;
  box.pressed = false;
  int index = -1;
  if (!overItem(list, box, at, &index)) return;
  select(list, box, index);
  // Told even when hovering had already selected this item, since this is how the combo box learns
  // that the user has chosen.
  tell(list, box, LBN_SELCHANGE);
}

void beginTracking(HWND list, ListBox& box, bool buttonDown) {
  box.dropped = true;
  // With the button still down from opening the list, the user can drag to an item and choose it
  // by letting go.
  box.pressed = buttonDown;
  SetCapture(list);
}

void endTracking(HWND list, ListBox& box) {
  // Cleared before endPress releases the capture, so that captureLost does not report this
  // ordinary end as a cancel.
  box.dropped = false;
  endPress(list, box);
}

void captureLost(HWND list, ListBox& box, HWND taker) {
  if (taker == list) return;
  if (box.combo == nullptr) {
    // Losing the capture counts as letting go: the selection reached so far stays and is told if
    // it changed.
    if (box.pressed) mouseUp(list, box);
    return;
  }
  if (!box.dropped || box.scrolling) return;
  // The state is settled before the combo box is told, so that its answer, such as
  // kListEndTracking, finds the list no longer dropped.
  box.dropped = false;
  box.pressed = false;
  tell(list, box, LBN_SELCANCEL);
}

void buttonDown(HWND list, ListBox& box, LPARAM lParam, bool doubleClick) {
  if (box.combo == nullptr) {
    mouseDown(list, box, pointOf(lParam), doubleClick);
  } else if (box.dropped) {
    droppedDown(list, box, pointOf(lParam));
  }
}

void buttonUp(HWND list, ListBox& box, LPARAM lParam) {
  if (box.combo == nullptr) {
    mouseUp(list, box);
  } else if (box.dropped) {
    droppedUp(list, box, pointOf(lParam));
  }
}

void mouseMove(HWND list, ListBox& box, LPARAM lParam) {
  if (box.combo == nullptr) {
    if (box.pressed) pressMove(list, box, pointOf(lParam));
  } else if (box.dropped) {
    hover(list, box, pointOf(lParam));
  }
}

// Drawing

HBRUSH backgroundBrush(HWND list, const ListBox& box, HDC dc) {
  if (box.combo == nullptr) return parentBrush(list, dc, WM_CTLCOLORLISTBOX);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(box.combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
  // A combo box that gives no brush gets the default colours, set on the same DC.
  return brush != nullptr ? brush : reinterpret_cast<HBRUSH>(win::defaultControlColor(dc, WM_CTLCOLORLISTBOX));
}

void drawItem(HDC dc, const ListBox& box, int index, const RECT& rect, HBRUSH brush, COLORREF textColour) {
  const bool selected = index == box.selection;
  FillRect(dc, &rect, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : brush);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
  const std::string& text = box.items[static_cast<std::size_t>(index)].text;
  RECT area = rect;
  area.left += kTextMargin;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
}

void paintList(HWND list, const ListBox& box, HDC dc) {
  RECT client;
  GetClientRect(list, &client);
  // Comes before SaveDC and before the text colour is read: whoever answers WM_CTLCOLORLISTBOX
  // sets the colours on this DC.
  HBRUSH brush = backgroundBrush(list, box, dc);
  const int saved = SaveDC(dc);
  selectControlFont(dc, box.font);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColour = IsWindowEnabled(list) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  int y = 0;
  // Runs until the client area is full, so a last row that is partly cut off is drawn too, unlike
  // in visibleCount.
  for (int index = box.top; index < countOf(box) && y < client.bottom; ++index, y += box.itemHeight) {
    drawItem(dc, box, index, RECT{0, y, client.right, y + box.itemHeight}, brush, textColour);
  }
  // What is left below the items must be filled here, because WM_ERASEBKGND is answered without
  // erasing. Items and remainder together cover the whole client area without a flicker between.
  RECT rest{0, y, client.right, client.bottom};
  if (rest.top < rest.bottom) FillRect(dc, &rest, brush);
  if (box.focused && box.combo == nullptr) {
    // The caret of an empty list is 0, so the focus frame then shows on the first, empty row.
    RECT focus = itemRect(list, box, box.caret);
    DrawFocusRect(dc, &focus);
  }
  RestoreDC(dc, saved);
}

void paint(HWND list, const ListBox& box) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint are called as a pair even without a DC; together they mark the window
  // as painted.
  HDC dc = BeginPaint(list, &ps);
  if (dc != nullptr) paintList(list, box, dc);
  EndPaint(list, &ps);
}

// Life

void create(HWND list, ListBox& box, const CREATESTRUCT* cs) {
  box.hasScrollBar = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
  box.itemHeight = fontHeight(nullptr);
  char className[16];
  if (GetClassName(list, className, sizeof className) > 0 && std::strcmp(className, WC_COMBOLBOX) == 0) {
    box.combo = static_cast<HWND>(cs->lpCreateParams);
  }
}

void focusChanged(HWND list, ListBox& box, bool gained) {
  box.focused = gained;
  // Ends a press under way, so that the button release that follows is ignored.
  if (!gained && box.pressed) endPress(list, box);
  InvalidateRect(list, nullptr, FALSE);
  tell(list, box, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void setFont(HWND list, ListBox& box, WPARAM font) {
  box.font = reinterpret_cast<HFONT>(font);
  // The new item height must be known before keepWholeItems divides by it. itemsChanged follows
  // even when the window keeps its size, as the number of visible rows may have changed.
  box.itemHeight = fontHeight(box.font);
  keepWholeItems(list, box);
  itemsChanged(list, box);
}

LRESULT setItemHeight(HWND list, ListBox& box, LPARAM lParam) {
  // One height serves the whole list; the item index in wParam is not used. Zero is refused
  // because the row computations divide by the height.
  const int height = LOWORD(lParam);
  if (height == 0 || height > kMaxItemHeight) return LB_ERR;
  box.itemHeight = height;
  itemsChanged(list, box);
  return LB_OKAY;
}

LRESULT placeMessage(HWND list, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = indexOf(wParam);
  switch (message) {
    case LB_GETTOPINDEX: return box.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted in an empty list, so a program can reset the scroll position without
      // checking the count.
      if (!isIndex(box, index) && !(index == 0 && box.items.empty())) return LB_ERR;
      // The top may end lower than asked: 18 with 20 items and 7 visible rows becomes 13, still
      // answered with LB_OKAY.
      setTop(list, box, index);
      return LB_OKAY;
    case LB_GETCARETINDEX: return box.caret;
    case LB_SETCARETINDEX:
      if (!isIndex(box, index)) return LB_ERR;
      // Moves the focus frame alone; the selection stays.
      box.caret = index;
      ensureVisible(list, box, index);
      InvalidateRect(list, nullptr, FALSE);
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return box.itemHeight;
    case LB_SETITEMHEIGHT: return setItemHeight(list, box, lParam);
    case LB_GETITEMRECT:
      if (!isIndex(box, index) || lParam == 0) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = itemRect(list, box, index);
      return LB_OKAY;
    case LB_ITEMFROMPOINT: return itemFromPoint(list, box, lParam);
    default: return LB_ERR;
  }
}

LRESULT itemMessage(HWND list, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = indexOf(wParam);
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  switch (message) {
    case LB_ADDSTRING: return addString(list, box, text);
    case LB_INSERTSTRING: return insertString(list, box, wParam, text);
    case LB_DELETESTRING: return deleteString(list, box, wParam);
    case LB_RESETCONTENT: resetContent(list, box); return LB_OKAY;
    case LB_GETCOUNT: return countOf(box);
    case LB_GETCURSEL: return box.selection;
    case LB_SETCURSEL: return setCurSel(list, box, wParam);
    case LB_GETSEL: return isIndex(box, index) ? (index == box.selection ? 1 : 0) : LB_ERR;
    case LB_GETTEXT: return getText(box, wParam, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
      return isIndex(box, index) ? static_cast<LRESULT>(box.items[static_cast<std::size_t>(index)].text.size())
                                 : LB_ERR;
    case LB_FINDSTRING: return text != nullptr ? findItem(box, index, text, false) : LB_ERR;
    case LB_FINDSTRINGEXACT: return text != nullptr ? findItem(box, index, text, true) : LB_ERR;
    case LB_SELECTSTRING: return selectString(list, box, wParam, text);
    case LB_GETITEMDATA:
      return isIndex(box, index) ? static_cast<LRESULT>(box.items[static_cast<std::size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!isIndex(box, index)) return LB_ERR;
      box.items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    default: return placeMessage(list, box, message, wParam, lParam);
  }
}

bool isListMessage(UINT message) { return message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT; }

LRESULT listProcedure(HWND list, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isListMessage(message)) return itemMessage(list, box, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: updateScrollBar(list, box); return 0;
    case WM_NCCREATE: create(list, box, reinterpret_cast<const CREATESTRUCT*>(lParam)); break;
    case WM_PAINT: paint(list, box); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: sized(list, box); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: setFont(list, box, wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(box.font);
    case WM_ENABLE: InvalidateRect(list, nullptr, FALSE); return 0;
    case WM_SETFOCUS: focusChanged(list, box, true); return 0;
    case WM_KILLFOCUS: focusChanged(list, box, false); return 0;
    case WM_MOUSEACTIVATE:
      if (box.combo != nullptr) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN: buttonDown(list, box, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: buttonDown(list, box, lParam, true); return 0;
    case WM_LBUTTONUP: buttonUp(list, box, lParam); return 0;
    case WM_MOUSEMOVE: mouseMove(list, box, lParam); return 0;
    case WM_CAPTURECHANGED: captureLost(list, box, reinterpret_cast<HWND>(lParam)); return 0;
    case WM_KEYDOWN:
      if (keyDown(list, box, wParam)) return 0;
      break;
    case WM_CHAR: character(list, box, wParam); return 0;
    case WM_MOUSEWHEEL: wheel(list, box, wParam); return 0;
    case WM_VSCROLL: scroll(list, box, wParam); return 0;
    case kListBeginTracking: beginTracking(list, box, wParam != 0); return 0;
    case kListEndTracking: endTracking(list, box); return 0;
    default: break;
  }
  return DefWindowProc(list, message, wParam, lParam);
}

struct ClassInstaller {
  ClassInstaller() {
    registerControlClass(WC_LISTBOX, &statefulProcedure<ListBox, &listProcedure>, kStateSlots);
    registerControlClass(WC_COMBOLBOX, &statefulProcedure<ListBox, &listProcedure>, kStateSlots);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CListBox

IMPLEMENT_DYNAMIC(CListBox, CWnd)

CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is added; every other style, including LBS_NOTIFY and WS_VSCROLL, is up to the
  // caller.
  return CWnd::Create(WC_LISTBOX, nullptr, style | WS_CHILD, rect, parent, id);
}

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
int CListBox::GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int index, BOOL scroll) {
  return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), scroll));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
}
int CListBox::GetText(int index, LPSTR buffer) const {
  return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  const int length = GetTextLen(index);
  if (length == LB_ERR) {
    text.Empty();
    return;
  }
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetText(index, buffer.data());
  text = buffer.c_str();
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}
UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  const auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
  outside = HIWORD(answer) != 0;
  return LOWORD(answer);
}
int CListBox::AddString(LPCSTR text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CListBox::InsertString(int index, LPCSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::FindString(int startAfter, LPCSTR text) const {
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int startAfter, LPCSTR text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, LPCSTR text) {
  return static_cast<int>(
      SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
