// The menu loop: pop-up windows, keys and the mouse while a menu is open, TrackPopupMenu.
#include "platform/win/menu.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/cursor.h"
#include "platform/win/cwnd.h"
#include "platform/win/menuimpl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win::menus {

namespace {

// MF_HILITE on the item at `index` of the menu bar and on no other.
void highlightOnly(HMENU menu, int index) {
  // The recordOf() pointer is used under one hold of the table's lock, so another thread that
  // takes MenuGuard cannot change the items midway. An index of -1 matches no item and so clears
  // the whole bar.
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  if (record == nullptr) return;
  for (std::size_t i = 0; i < record->items.size(); ++i) {
    UINT& flags = record->items[i].flags;
    flags = static_cast<int>(i) == index ? flags | MF_HILITE : flags & ~static_cast<UINT>(MF_HILITE);
  }
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The system's own class name for menu windows, so code that looks for pop-ups by class finds
// these as well.
constexpr char kPopupClass[] = "#32768";

void registerPopupClass() {
  // openPopup() calls this for each pop-up. The static's initializer runs once per process,
  // whichever thread comes first.
  static const bool registered = [] {
    WNDCLASS windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
    windowClass.lpfnWndProc = &popupProcedure;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kPopupClass;
    return RegisterClass(&windowClass) != 0;
  }();
  (void)registered;
}

// One menu that shows: the menu bar (no window) or a pop-up.
struct Level {
  // The area and item rectangles are computed once, when the level opens, while the items
  // themselves are read afresh from the menu table. Code that uses both has to allow for their
  // counts differing.
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<RECT> items;  // screen coordinates
  RECT area{};              // screen coordinates
  // -1 while no item is selected.
  int selected = -1;
};

class MenuLoop;

// Set for the lifetime of a MenuLoop. It is how popupProcedure(), EndMenu(), inMenuLoop() and
// openPopupItems() reach the loop; being thread-local, each of them sees only the loop of its own
// thread.
thread_local MenuLoop* runningLoop = nullptr;

// A bar loop has the bar as level 0, without a window; the other two start with a pop-up. Only
// `popup` reports TRUE in WM_ENTERMENULOOP and WM_EXITMENULOOP, and only `system` adds MF_SYSMENU
// and answers with WM_SYSCOMMAND.
enum class Mode { popup, bar, system };

// A menu loop on the calling thread, from start to end; the pop-up windows go with it.
class MenuLoop {
 public:
  // Use in this order: construct, startBar() or startPopup(), optionally select or open an item,
  // then run(). Callers check inMenuLoop() first, because a second loop on the thread would
  // overwrite runningLoop and clear it when it ends.
  MenuLoop(HWND owner, Mode mode, UINT flags) : owner_(owner), mode_(mode), flags_(flags) { runningLoop = this; }
  ~MenuLoop() {
    NoCancellation shield;  // a destructor never unwinds
    // After run() the levels are already gone and this does nothing. It matters when the stack
    // unwinds out of the loop, where it takes down pop-ups that finish() never reached.
    for (Level& level : levels_) {
      if (level.window != nullptr && IsWindow(level.window)) DestroyWindow(level.window);
    }
    if (GetCapture() == owner_) ReleaseCapture();
    runningLoop = nullptr;
  }
  MenuLoop(const MenuLoop&) = delete;
  MenuLoop& operator=(const MenuLoop&) = delete;

  // The loop over the menu bar (`menu` the window's bar) or a pop-up at a point (with TPM_* alignment).
  void startBar(HMENU bar);
  void startPopup(HMENU menu, POINT at);
  // Runs until a choice or a cancellation; answers the chosen command (0 for none).
  UINT run();
  // Only sets a flag, which run() tests before it takes the next message. The levels stay in
  // place, so an owner may call EndMenu() from within a notification without pulling them from
  // under the method that sent it.
  void cancel() { ended_ = true; }

  // The bar's item to open at once (Alt+letter, a click on the bar): selected, its pop-up opened.
  void openBarItem(int index, bool selectFirst, bool byMouse);
  void selectBarItem(int index);

  const Level* levelOf(HWND window) const {
    for (const Level& level : levels_) {
      // The bar's level has a null window, so a null argument must not match it.
      if (level.window == window && window != nullptr) return &level;
    }
    return nullptr;
  }
  const Level* levelOfMenu(HMENU menu) const {
    for (const Level& level : levels_) {
      if (level.menu == menu) return &level;
    }
    return nullptr;
  }

 private:
  bool notifies() const { return (flags_ & TPM_NONOTIFY) == 0; }
  bool isSystem() const { return mode_ == Mode::system; }
  // Index of the outermost pop-up in levels_. closeFrom() never goes below it, which keeps the
  // bar's level alive.
  std::size_t firstPopup() const { return mode_ == Mode::bar ? 1 : 0; }
  bool isBarLevel(std::size_t level) const { return mode_ == Mode::bar && level == 0; }
  // Sends synchronously, so the owner's handler runs before the menu goes on. The owner may have
  // been destroyed by an earlier handler, hence the test on each call; the answer is then 0, as it
  // is under TPM_NONOTIFY.
  LRESULT tell(UINT message, WPARAM wParam, LPARAM lParam) const {
    return notifies() && IsWindow(owner_) ? SendMessage(owner_, message, wParam, lParam) : 0;
  }

  void begin(HMENU menu);
  void finish();
  void openPopup(HMENU menu, int indexInParent, POINT at, const RECT& avoid, bool beside);
  void openSubmenuOf(std::size_t level, bool selectFirst, bool byMouse);
  void closeFrom(std::size_t level);
  void select(std::size_t level, int index, bool byMouse);
  void redraw(std::size_t level);
  void choose(std::size_t level, int index);
  void activate(std::size_t level, int index);

  void onKey(const MSG& message);
  void onCharacter(char character);
  void moveVertically(bool down);
  void moveAcrossBar(int step);
  void onMouse(const MSG& message);
  bool choosesWith(UINT message) const;
  struct Hit {
    int level = -1;
    int index = -1;
  };
  Hit hitTest(POINT screen) const;

  HWND owner_;
  Mode mode_;
  UINT flags_;
  // A stack from the outermost menu to the deepest submenu. The keyboard acts on the last level,
  // the mouse on whichever level it hits.
  std::vector<Level> levels_;
  bool ended_ = false;
  // 0 means no choice, so an item whose command id is 0 ends the loop as if nothing had been
  // chosen.
  UINT chosen_ = 0;
};

void MenuLoop::begin(HMENU menu) {
  // The capture brings mouse messages to the owner's thread wherever the pointer is, and run()
  // ends once the owner no longer holds it. Taken before the notifications, it lets a handler that
  // captures elsewhere stop the loop before its first message.
  SetCapture(owner_);
  tell(WM_ENTERMENULOOP, mode_ == Mode::popup, 0);
  tell(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

void MenuLoop::startBar(HMENU bar) {
  begin(bar);
  Level level;
  level.menu = bar;
  level.area = barRectOnScreen(owner_);
  // trackMenuByMouse() uses the same layout call, so the index it finds there fits these
  // rectangles.
  level.items = layoutBar(itemsOf(bar), level.area);
  levels_.push_back(level);
}

void MenuLoop::startPopup(HMENU menu, POINT at) {
  begin(menu);
  // Comes after WM_INITMENU and before openPopup() measures and draws, so the pop-up shows the
  // items in the state set here.
  if (isSystem()) applyWindowState(menu, owner_);
  // An empty rectangle at the point stands in for the parent item that a submenu would have to
  // avoid.
  RECT none{at.x, at.y, at.x, at.y};
  openPopup(menu, 0, at, none, false);
}

// Places a pop-up of `size`: at `at` by the TPM_* alignment, or beside `avoid` (a parent item) for a
// submenu; kept on the screen.
POINT placePopup(SIZE size, POINT at, const RECT& avoid, bool beside, UINT flags) {
  const RECT screen = screenRect();
  POINT place = at;
  if (beside) {
    // No room on the right, so the submenu flips to the left of its parent. With the screen's
    // right edge at 300, at.x 197 and a width of 150, it would end at 347; a parent whose left
    // edge is 160 puts it at 160 - 150 + 3 = 13.
    if (place.x + size.cx > screen.right) place.x = avoid.left - size.cx + kSubmenuOverlap;
  } else {
    if ((flags & TPM_RIGHTALIGN) != 0) place.x -= size.cx;
    if ((flags & TPM_CENTERALIGN) != 0) place.x -= size.cx / 2;
    if ((flags & TPM_BOTTOMALIGN) != 0) place.y -= size.cy;
    if ((flags & TPM_VCENTERALIGN) != 0) place.y -= size.cy / 2;
    // A pop-up that would cross the right edge is put to the left of the point, whatever the
    // alignment flags asked for.
    if (place.x + size.cx > screen.right) place.x = at.x - size.cx;
  }
  if (place.y + size.cy > screen.bottom) place.y = std::max(avoid.top, screen.bottom) - size.cy;
  // The left and top edges are applied last and so win: a pop-up larger than the screen shows its
  // beginning and loses its end.
  place.x = std::max(place.x, screen.left);
  place.y = std::max(place.y, screen.top);
  return place;
}

void MenuLoop::openPopup(HMENU menu, int indexInParent, POINT at, const RECT& avoid, bool beside) {
  // Sent before the items are read and measured, so what the owner adds, removes or greys in its
  // handler is already in the layout.
  tell(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, isSystem() ? 1 : 0));
  registerPopupClass();
  PopupLayout layout = layoutPopup(itemsOf(menu));
  POINT place = placePopup(layout.size, at, avoid, beside, flags_);
  Level level;
  level.menu = menu;
  level.area = RECT{place.x, place.y, place.x + layout.size.cx, place.y + layout.size.cy};
  for (RECT item : layout.items) {
    OffsetRect(&item, place.x, place.y);
    level.items.push_back(item);
  }
  level.window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, "", WS_POPUP,
                                place.x, place.y, layout.size.cx, layout.size.cy, owner_, nullptr, nullptr, nullptr);
  // The level has to be on the stack before the window is shown, since UpdateWindow() paints at
  // once and popupProcedure() looks the level up by window. It is pushed even if the window could
  // not be created, so that closeFrom() still sends the matching WM_UNINITMENUPOPUP.
  levels_.push_back(level);
  if (level.window == nullptr) return;
  SetWindowPos(level.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(level.window);
}

void MenuLoop::openSubmenuOf(std::size_t level, bool selectFirst, bool byMouse) {
  const Level& parent = levels_[level];
  // With nothing selected, or an item that opens no submenu, this does nothing, so callers need
  // not check first.
  auto item = itemAt(parent.menu, parent.selected);
  if (!item || !opensSubmenu(*item)) return;
  // A copy, because openPopup() pushes onto levels_, which may move the levels and leave `parent`
  // dangling. Nothing below uses `parent` once that call has begun.
  const RECT itemRect = parent.items[static_cast<std::size_t>(parent.selected)];
  closeFrom(level + 1);
  if (isBarLevel(level)) {
    openPopup(item->submenu, parent.selected, POINT{itemRect.left, itemRect.bottom}, itemRect, false);
  } else {
    // The whole width of the parent pop-up at the height of the item, so a submenu that flips to
    // the left clears the parent and not just the item.
    RECT beside{parent.area.left, itemRect.top, parent.area.right, itemRect.bottom};
    // Raised by the pop-up's edge, so that the submenu's first item lines up with the parent item.
    openPopup(item->submenu, parent.selected, POINT{parent.area.right - kSubmenuOverlap, itemRect.top - kPopupEdge},
              beside, true);
  }
  if (selectFirst) {
    const std::vector<MenuItem> items = itemsOf(item->submenu);
    auto first = std::find_if(items.begin(), items.end(), [](const MenuItem& i) { return !isSeparator(i); });
    // The submenu is now the last level. If it holds nothing but separators, it stays open with no
    // selection.
    if (first != items.end()) select(levels_.size() - 1, static_cast<int>(first - items.begin()), byMouse);
  }
}

void MenuLoop::closeFrom(std::size_t level) {
  const std::size_t keep = std::max(level, firstPopup());  // the bar stays until the loop ends
  // Deepest first, so a submenu goes before the menu it was opened from.
  while (levels_.size() > keep) {
    Level closing = levels_.back();
    // Off the stack before its window is destroyed, so messages sent during the destruction no
    // longer find the level. The copy keeps the handles for the lines below.
    levels_.pop_back();
    if (closing.window != nullptr && IsWindow(closing.window)) DestroyWindow(closing.window);
    tell(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing.menu), MAKELPARAM(0, isSystem() ? MF_SYSMENU : 0));
  }
}

void MenuLoop::redraw(std::size_t level) {
  Level& shown = levels_[level];
  if (shown.window != nullptr) {
    InvalidateRect(shown.window, nullptr, FALSE);
    UpdateWindow(shown.window);
    return;
  }
  // The bar is part of the owner's frame and has no window of its own: the selection travels as
  // MF_HILITE in the menu's items, and a WM_NCPAINT with region 1, the whole window, has the owner
  // draw it.
  highlightOnly(shown.menu, shown.selected);
  SendMessage(owner_, WM_NCPAINT, 1, 0);
}

void MenuLoop::select(std::size_t level, int index, bool byMouse) {
  Level& shown = levels_[level];
  // Also keeps repeated mouse moves over one item from redrawing it and sending WM_MENUSELECT
  // again.
  if (shown.selected == index) return;
  shown.selected = index;
  redraw(level);
  auto item = itemAt(shown.menu, index);
  if (!item) return;
  UINT flags = item->flags | MF_HILITE;
  if (byMouse) flags |= MF_MOUSESELECT;
  if (isSystem()) flags |= MF_SYSMENU;
  // WM_MENUSELECT names an item with a submenu by its position, since it has no command id, and
  // other items by their id.
  const UINT idOrIndex = item->submenu != nullptr ? static_cast<UINT>(index) : item->id;
  tell(WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags & 0xFFFF), reinterpret_cast<LPARAM>(shown.menu));
}

void MenuLoop::choose(std::size_t level, int index) {
  auto item = itemAt(levels_[level].menu, index);
  if (!item || !isChoosable(*item)) return;
  // Selected before the loop ends, so the owner gets WM_MENUSELECT for the item ahead of its
  // command.
  select(level, index, false);
  chosen_ = item->id;
  ended_ = true;
}

// What a mnemonic or Enter does to an item: a submenu opens with its first item selected, a command is
// chosen, anything else is only selected.
void MenuLoop::activate(std::size_t level, int index) {
  select(level, index, false);
  auto item = itemAt(levels_[level].menu, index);
  if (!item) return;
  if (item->submenu != nullptr) {
    openSubmenuOf(level, true, false);
  } else {
    choose(level, index);
  }
}

void MenuLoop::openBarItem(int index, bool selectFirst, bool byMouse) {
  // Closes the old pop-up while its bar item is still selected; only then does the selection move
  // and the new pop-up open.
  closeFrom(1);
  select(0, index, byMouse);
  openSubmenuOf(0, selectFirst, byMouse);
}

void MenuLoop::selectBarItem(int index) { select(0, index, false); }

void MenuLoop::moveVertically(bool down) {
  const std::size_t level = levels_.size() - 1;
  if (isBarLevel(level)) {
    // On the bar itself, both Up and Down open the selected item's pop-up.
    openSubmenuOf(0, true, false);
    return;
  }
  const std::vector<MenuItem> items = itemsOf(levels_[level].menu);
  const int count = static_cast<int>(items.size());
  int index = levels_[level].selected;
  // At most one round, so a menu made up of separators ends the search and an empty one never
  // reaches the modulo.
  for (int step = 0; step < count; ++step) {
    // Wraps at both ends. Of 5 items, Up from 0 gives (0 + 4) % 5 = 4 and Down from 4 gives (4 +
    // 1) % 5 = 0; with no selection, Down starts at 0 and Up at 4.
    index = index < 0 ? (down ? 0 : count - 1) : (index + (down ? 1 : count - 1)) % count;
    if (!isSeparator(items[static_cast<std::size_t>(index)])) {
      select(level, index, false);
      return;
    }
  }
}

void MenuLoop::moveAcrossBar(int step) {
  const int count = static_cast<int>(levels_[0].items.size());
  if (count == 0) return;
  const bool wasOpen = levels_.size() > 1;
  // Adding the count keeps the sum from going negative: of 4 items, Left from item 0 gives (0 - 1
  // + 4) % 4 = 3.
  const int index = (std::max(levels_[0].selected, 0) + step + count) % count;
  // An open pop-up is replaced by the neighbour's; with the bar alone active, only the highlight
  // moves.
  if (wasOpen) {
    openBarItem(index, true, false);
  } else {
    selectBarItem(index);
  }
}

void MenuLoop::onCharacter(char character) {
  const std::size_t level = levels_.size() - 1;
  const Level& shown = levels_[level];
  const std::vector<MenuItem> items = itemsOf(shown.menu);
  // The cast to unsigned char is needed because tolower() is undefined for negative values, which
  // a signed char gives for codes above 127.
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  std::vector<int> matches;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (mnemonicOf(items[i].text) == wanted) matches.push_back(static_cast<int>(i));
  }
  if (matches.size() == 1) {
    activate(level, matches[0]);
    return;
  }
  if (!matches.empty()) {  // several: each press selects the next of them
    // The matches are in ascending order. With matches 1, 4 and 6, a selection of 4 goes on to 6,
    // and from 6 it wraps to 1; without a selection (-1) the first is taken.
    auto next = std::upper_bound(matches.begin(), matches.end(), shown.selected);
    select(level, next != matches.end() ? *next : matches[0], false);
    return;
  }
  const UINT kind = isSystem() ? MF_SYSMENU : MF_POPUP;
  // No item has the letter, so the owner decides: the high word of its answer is the action, the
  // low word an item's position. Without notifications the answer is 0, which beeps.
  auto answer = static_cast<DWORD>(
      tell(WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(character), kind), reinterpret_cast<LPARAM>(shown.menu)));
  switch (HIWORD(answer)) {
    case MNC_EXECUTE: activate(level, LOWORD(answer)); break;
    case MNC_SELECT: select(level, LOWORD(answer), false); break;
    case MNC_CLOSE: cancel(); break;
    default: MessageBeep(0); break;
  }
}

void MenuLoop::onKey(const MSG& message) {
  if (message.message == WM_CHAR || message.message == WM_SYSCHAR) {
    onCharacter(static_cast<char>(message.wParam));
    return;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return;  // releases are the menu's
  const std::size_t deepest = levels_.size() - 1;
  const bool inSubmenu = deepest > firstPopup();
  switch (message.wParam) {
    case VK_ESCAPE:
      // Escape goes back one step. In bar mode the first pop-up is not counted as a submenu, so it
      // has its own test: closing it returns to the bar, and the next Escape ends the loop.
      if (inSubmenu || (mode_ == Mode::bar && deepest == 1)) {
        closeFrom(deepest);
      } else {
        cancel();
      }
      return;
    case VK_UP:
    case VK_DOWN: moveVertically(message.wParam == VK_DOWN); return;
    case VK_RIGHT: {
      auto item = itemAt(levels_[deepest].menu, levels_[deepest].selected);
      // Right opens a submenu if the selected item has one; otherwise, even from deep inside
      // nested pop-ups, it moves on to the next item of the bar.
      if (!isBarLevel(deepest) && item && opensSubmenu(*item)) {
        openSubmenuOf(deepest, true, false);
      } else if (mode_ == Mode::bar) {
        moveAcrossBar(1);
      }
      return;
    }
    case VK_LEFT:
      if (inSubmenu) {
        closeFrom(deepest);
      } else if (mode_ == Mode::bar) {
        moveAcrossBar(-1);
      }
      return;
    case VK_RETURN:
      if (levels_[deepest].selected >= 0) activate(deepest, levels_[deepest].selected);
      return;
    case VK_MENU:
    case VK_F10: cancel(); return;
    // Turns a letter key into a WM_CHAR or WM_SYSCHAR, which comes back through the queue to
    // onCharacter(). The keys handled above are not translated and so leave no character behind.
    default: TranslateMessage(&message); return;
  }
}

MenuLoop::Hit MenuLoop::hitTest(POINT screen) const {
  // Deepest level first, because a submenu overlaps its parent by a few pixels and lies on top
  // there.
  for (std::size_t level = levels_.size(); level-- > 0;) {
    const Level& shown = levels_[level];
    if (!PtInRect(&shown.area, screen)) continue;
    Hit hit{static_cast<int>(level), -1};
    const std::vector<MenuItem> items = itemsOf(shown.menu);
    // Bounded by both counts, since the owner may have changed the menu after its rectangles were
    // laid out. A separator or the edge gives the level with index -1, which is inside the menu
    // and so does not close it.
    for (std::size_t i = 0; i < shown.items.size() && i < items.size(); ++i) {
      if (PtInRect(&shown.items[i], screen) && !isSeparator(items[i])) hit.index = static_cast<int>(i);
    }
    return hit;
  }
  return Hit{};
}

bool MenuLoop::choosesWith(UINT message) const {
  return message == WM_LBUTTONUP || (message == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON) != 0);
}

void MenuLoop::onMouse(const MSG& message) {
  const Hit hit = hitTest(message.pt);
  const bool press = message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
                     message.message == WM_MBUTTONDOWN || message.message == WM_LBUTTONDBLCLK ||
                     message.message == WM_RBUTTONDBLCLK;
  if (hit.level < 0) {
    if (press) cancel();  // a click elsewhere closes the menu
    return;
  }
  const auto level = static_cast<std::size_t>(hit.level);
  if (hit.index < 0) return;
  if (isBarLevel(level)) {
    const bool open = levels_.size() > 1;
    // A press on the bar item whose pop-up is open closes the menu. While a pop-up is open, moving
    // to another bar item switches to that one without a press.
    if (press && open && levels_[0].selected == hit.index) {
      cancel();
    } else if (press || (open && levels_[0].selected != hit.index)) {
      openBarItem(hit.index, false, true);
    } else if (message.message == WM_MOUSEMOVE) {
      select(0, hit.index, true);
    } else if (choosesWith(message.message)) {
      // Reached by a release over a bar item, which is how an item that is a plain command gets
      // chosen.
      choose(0, hit.index);
    }
    return;
  }
  // Skipped while the pointer rests on the item whose submenu is already open, so that submenu is
  // neither closed nor reopened. If the item is selected but nothing is open beyond it, as after
  // the arrow keys, the mouse opens it here.
  if (levels_[level].selected != hit.index || levels_.size() == level + 1) {
    const bool changed = levels_[level].selected != hit.index;
    if (changed) closeFrom(level + 1);
    select(level, hit.index, true);
    if (changed || levels_.size() == level + 1) openSubmenuOf(level, false, true);
  }
  if (choosesWith(message.message)) choose(level, hit.index);
}

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool isMouseMessage(UINT message) {
  // The wheel is left out, so run() dispatches it as an ordinary message.
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

UINT MenuLoop::run() {
  bool idleTold = false;
  while (!ended_) {
    // Checked before each message: the owner may have been destroyed, or another window may have
    // taken the capture, by a handler run since the last one. Either ends the loop without a
    // choice.
    if (!IsWindow(owner_) || GetCapture() != owner_) break;
    MSG message;
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      // WM_ENTERIDLE goes out once per idle spell; only a key or mouse message makes the next one
      // due, not timers or paints.
      if (!idleTold) {
        idleTold = true;
        HWND shown = levels_.empty() ? nullptr : levels_.back().window;
        tell(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(shown));
      }
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
      break;
    }
    if (isKeyMessage(message.message)) {
      idleTold = false;
      onKey(message);
    } else if (isMouseMessage(message.message)) {
      idleTold = false;
      onMouse(message);
    } else {
      // Keeps the thread's windows alive while the menu is open, the pop-ups' own painting
      // included.
      DispatchMessage(&message);
    }
  }
  finish();
  return chosen_;
}

void MenuLoop::finish() {
  closeFrom(0);
  if (mode_ == Mode::bar && !levels_.empty()) {
    // The bar's level must still exist here, because redraw() takes the highlight off through it;
    // the levels are cleared only afterwards.
    levels_[0].selected = -1;
    redraw(0);
  }
  levels_.clear();
  if (GetCapture() == owner_) ReleaseCapture();
  // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
  tell(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  tell(WM_EXITMENULOOP, mode_ == Mode::popup, 0);
  if (chosen_ == 0 || (flags_ & (TPM_RETURNCMD | TPM_NONOTIFY)) != 0 || !IsWindow(owner_)) return;
  if (isSystem()) {
    // Posted rather than sent, so the command is handled after this loop has gone and its handler
    // may open a menu of its own.
    PostMessage(owner_, WM_SYSCOMMAND, chosen_, 0);
  } else {
    PostMessage(owner_, WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
  }
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // A click on a pop-up must not take the activation from the owner's window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint() is called even when no level is found, since it validates the window;
      // otherwise WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      const Level* level = runningLoop != nullptr ? runningLoop->levelOf(window) : nullptr;
      if (dc != nullptr && level != nullptr) {
        SIZE size{level->area.right - level->area.left, level->area.bottom - level->area.top};
        drawPopup(dc, level->menu, size, level->selected);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// Runs a loop over the window's menu bar; `prepare` opens or selects what the user asked for.
template <class Prepare>
void runBarLoop(HWND window, HMENU bar, Prepare prepare) {
  // The order matters: startBar() pushes the bar as level 0, and `prepare` works on that level.
  MenuLoop loop(window, Mode::bar, 0);
  loop.startBar(bar);
  prepare(loop);
  loop.run();
}

int barItemWithMnemonic(HMENU bar, char letter) {
  const std::vector<MenuItem> items = itemsOf(bar);
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (mnemonicOf(items[i].text) == wanted) return static_cast<int>(i);
  }
  return -1;
}

void trackSystemMenu(HWND window) {
  HMENU system = GetSystemMenu(window, FALSE);
  RECT rect;
  GetWindowRect(window, &rect);
  RECT bar = barRectInWindow(window);
  MenuLoop loop(window, Mode::system, 0);
  // The bar's rectangle is relative to the window, so the window's origin is added: a window at
  // (100, 50) with its bar at (4, 23) opens the menu at (104, 73).
  loop.startPopup(system, POINT{rect.left + bar.left, rect.top + bar.top});
  loop.run();
}

thread_local bool altAlone = false;  // Alt went down and nothing else since

}  // namespace

std::vector<RECT> openPopupItems(HMENU menu) {
  const Level* level = runningLoop != nullptr ? runningLoop->levelOfMenu(menu) : nullptr;
  return level != nullptr ? level->items : std::vector<RECT>{};
}

}  // namespace platform::win::menus

namespace platform::win {

using namespace menus;

void trackMenuByKey(HWND window, UINT letter) {
  // The loop reads the calling thread's queue and is recorded per thread, so it can only serve a
  // window of this thread, and only one at a time.
  if (platform::inMenuLoop() || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  const bool hasSystemMenu = (GetWindowLongPtr(window, GWL_STYLE) & WS_SYSMENU) != 0;
  if (letter == ' ') {
    if (hasSystemMenu) trackSystemMenu(window);
    return;
  }
  HMENU bar = barOf(window);
  if (bar == nullptr) return;
  // 0 stands for Alt or F10 alone: the first bar item is highlighted but not opened. A space asks
  // for the system menu, anything else is looked up as a mnemonic.
  if (letter == 0) {
    runBarLoop(window, bar, [](MenuLoop& loop) { loop.selectBarItem(0); });
    return;
  }
  const int index = barItemWithMnemonic(bar, static_cast<char>(letter));
  // Settled before a loop is made, so an unknown letter beeps without the owner seeing
  // WM_ENTERMENULOOP.
  if (index < 0) {
    MessageBeep(0);
    return;
  }
  runBarLoop(window, bar, [index](MenuLoop& loop) { loop.openBarItem(index, true, false); });
}

void trackMenuByMouse(HWND window, POINT screen) {
  if (platform::inMenuLoop() || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  HMENU bar = barOf(window);
  if (bar == nullptr) return;
  const std::vector<RECT> items = layoutBar(itemsOf(bar), barRectOnScreen(window));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!PtInRect(&items[i], screen)) continue;
    runBarLoop(window, bar, [i](MenuLoop& loop) { loop.openBarItem(static_cast<int>(i), false, true); });
    return;
  }
}

void menuKeyMessage(HWND window, UINT message, WPARAM key, LPARAM lParam) {
  HWND top = GetAncestor(window, GA_ROOT);
  if (top == nullptr) return;
  if (message == WM_SYSKEYDOWN) {
    // Any other key pressed while Alt is down clears this. Alt, then F, then both released leaves
    // it false, so letting go of Alt does not enter the menu bar.
    altAlone = key == VK_MENU;
    return;
  }
  if (message == WM_SYSKEYUP) {
    const bool enters = key == VK_F10 || (key == VK_MENU && altAlone);
    altAlone = false;
    if (enters && barOf(top) != nullptr) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return;
  }
  const bool withAlt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
  // Bit 29 is set while Alt is held. Codes below the space, such as Tab, Enter and Escape, are not
  // mnemonics and are left alone.
  if (message == WM_SYSCHAR && withAlt && key >= ' ') {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
  }
}

}  // namespace platform::win

using namespace platform::win;
using namespace platform::win::menus;

bool platform::inMenuLoop() { return runningLoop != nullptr; }

// The menu loop

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (windowOrError(owner) == nullptr) return FALSE;
  if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return FALSE;
  }
  // Refused here because the constructor would replace the running loop's entry.
  if (platform::inMenuLoop()) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuLoop loop(owner, Mode::popup, flags);
  loop.startPopup(menu, POINT{x, y});
  const UINT chosen = loop.run();
  // With TPM_RETURNCMD the result is the command, and 0 means that nothing was chosen. Without it
  // the result is TRUE even after a cancellation.
  return (flags & TPM_RETURNCMD) != 0 ? static_cast<BOOL>(chosen) : TRUE;
}

BOOL EndMenu() {
  if (runningLoop == nullptr) return FALSE;
  runningLoop->cancel();
  // The flag alone is not enough: run() may be in WaitMessage(), or about to enter it if this is
  // called while WM_ENTERIDLE is handled.
  PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the loop
  return TRUE;
}
