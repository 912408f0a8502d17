// Menu objects and their calls: the menus, their items, the menu bar and the system menu, and CMenu.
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

// The flags an item keeps (type and state).
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                            MF_HILITE | MFT_RADIOCHECK | MF_SEPARATOR | MF_DEFAULT | MF_RIGHTJUSTIFY;
// An item with either bit set is inactive, so tests and changes of the enabled state use both bits
// together.
constexpr UINT kInactive = MF_GRAYED | MF_DISABLED;
// Popups can be nested by handle, even into a loop, so the recursive walks stop by count. The
// starting menu is depth 0 and a walk gives up beyond depth 32.
constexpr int kMaxDepth = 32;  // submenus looked through for MF_BYCOMMAND

// Where an item is: the menu holding it (a submenu for MF_BYCOMMAND) and its position there.
struct ItemPlace {
  HMENU menu = nullptr;
  // Points into the menu table, so it may be used only while the lock is held and the menu exists.
  MenuRecord* record = nullptr;
  std::size_t index = 0;
  // The index must still be in range, and the reference ends with the next insert into or erase
  // from that item list.
  MenuItem& item() const { return record->items[index]; }
};

}  // namespace

MenuTable& menuTable() {
  static auto* table = new MenuTable;  // lives as long as the process: menus may be used at exit
  return *table;
}

// With the lock held.
MenuRecord* recordOf(HMENU menu) {
  auto& menus = menuTable().menus;
  auto found = menus.find(menu);
  return found != menus.end() ? &found->second : nullptr;
}

namespace {

// For calls that report a bad handle to the application. Code that merely asks whether a menu
// exists uses recordOf, which leaves the last error alone.
MenuRecord* recordOrError(HMENU menu) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return record;
}

// A handle is a counter value, not an address. As the counter only moves forward here, the stale
// handle of a destroyed menu fails the lookup instead of reaching a newer menu.
HMENU newMenu() {
  MenuGuard guard(menuTable().lock);
  auto handle = reinterpret_cast<HMENU>(menuTable().next);
  menuTable().next += 2;
  menuTable().menus[handle] = MenuRecord{};
  return handle;
}

// Searches depth first, in item order, and the first match wins. With a first item opening a
// submenu that holds id 100 and a second item that is itself 100, the one in the submenu is found.
// Needs the lock, as the answer points into the table.
std::optional<ItemPlace> findByCommand(HMENU menu, UINT id, int depth) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || depth > kMaxDepth) return std::nullopt;
  for (std::size_t i = 0; i < record->items.size(); ++i) {
    const MenuItem& item = record->items[i];
    // Separators carry an id too (often 0), so they are passed over to keep a search for that id
    // from landing on one.
    if (item.id == id && (item.flags & MF_SEPARATOR) == 0) return ItemPlace{menu, record, i};
    if (item.submenu != nullptr) {
      if (auto inside = findByCommand(item.submenu, id, depth + 1)) return inside;
    }
  }
  return std::nullopt;
}

// With the lock held; sets ERROR_MENU_ITEM_NOT_FOUND (or ERROR_INVALID_MENU_HANDLE) when it answers none.
std::optional<ItemPlace> findItem(HMENU menu, UINT position, UINT flags) {
  MenuRecord* record = recordOrError(menu);
  if (record == nullptr) return std::nullopt;
  std::optional<ItemPlace> place;
  // MF_BYCOMMAND is zero and cannot be tested for, so a missing MF_BYPOSITION means a search by
  // command. A position counts in this menu alone, while a command is also looked for in its
  // submenus.
  if ((flags & MF_BYPOSITION) != 0) {
    if (position < record->items.size()) place = ItemPlace{menu, record, position};
  } else {
    place = findByCommand(menu, position, 0);
  }
  if (!place) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return place;
}

// Removes a menu and everything below it; call with the lock held. A submenu that is already gone
// is passed over silently.
void destroyMenuTree(HMENU menu, int depth) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || depth > kMaxDepth) return;
  // The handles are copied first because erasing the menu below frees the record and its items.
  std::vector<HMENU> submenus;
  for (const MenuItem& item : record->items) {
    if (item.submenu != nullptr) submenus.push_back(item.submenu);
  }
  auto& table = menuTable();
  // Without this the window would keep answering the handle of a destroyed system menu.
  if (record->systemOf != nullptr) table.systemMenus.erase(record->systemOf);
  // Erased before the submenus are visited, so a menu that contains itself is not found a second
  // time and the recursion ends.
  table.menus.erase(menu);
  for (HMENU submenu : submenus) destroyMenuTree(submenu, depth + 1);
}

// The item AppendMenu, InsertMenu and ModifyMenu describe; nullopt (with the error set) when it cannot be.
std::optional<MenuItem> describeItem(UINT flags, UINT_PTR item, LPCSTR text) {
  // Items are text, separators or popups; pictures and owner drawing are refused before anything
  // is changed.
  if ((flags & (MF_BITMAP | MF_OWNERDRAW)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  MenuItem made;
  // The mask drops bits that only steer the call, such as the MF_BYPOSITION that AppendMenu adds.
  made.flags = flags & kItemFlags;
  if ((flags & MF_POPUP) != 0) {
    made.submenu = reinterpret_cast<HMENU>(item);
    // The submenu has to exist already, so nested menus are built from the inside out. The lookup
    // relies on the caller's lock.
    if (recordOf(made.submenu) == nullptr) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return std::nullopt;
    }
    // A popup's id is its handle cut to 32 bits, so a search by command with that value finds the
    // popup item itself.
    made.id = static_cast<UINT>(item);
  } else {
    made.id = static_cast<UINT>(item);
  }
  if ((flags & MF_SEPARATOR) == 0 && text != nullptr) made.text = text;
  return made;
}

}  // namespace

// A copy of a menu's items, for drawing and the menu loop (empty for no menu).
std::vector<MenuItem> itemsOf(HMENU menu) {
  // Copying under the lock lets the caller draw or wait for input without holding it; later
  // changes to the menu do not reach the copy.
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  return record != nullptr ? record->items : std::vector<MenuItem>{};
}

// Answers a copy, or nothing for an unknown menu or a position out of range, and sets no error.
std::optional<MenuItem> itemAt(HMENU menu, int index) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || index < 0 || static_cast<std::size_t>(index) >= record->items.size()) return std::nullopt;
  return record->items[static_cast<std::size_t>(index)];
}

namespace {

// The lock covers just the lookup, so the frame is invalidated by the caller after it is released.
HWND systemOwnerOf(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  return record != nullptr ? record->systemOf : nullptr;
}

// A change of a system menu's Close item shows in the close box at once.
void stateChanged(HMENU menu) {
  // An ordinary menu has no system owner, so changing its items repaints nothing.
  if (HWND window = systemOwnerOf(menu)) invalidateFrame(window);
}

}  // namespace

bool isSeparator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }

// An item that can be picked as a command; a popup only leads further, so it does not count.
bool isChoosable(const MenuItem& item) { return (item.flags & (kInactive | MF_POPUP | MF_SEPARATOR)) == 0; }

// Goes by the submenu handle and not by MF_POPUP; an inactive popup stays closed.
bool opensSubmenu(const MenuItem& item) { return item.submenu != nullptr && (item.flags & kInactive) == 0; }

// The item's mnemonic (the letter after a single '&'), lower case; 0 when it has none.
char mnemonicOf(const std::string& text) {
  // The bound i + 1 < size leaves out a lone '&' at the end and copes with empty text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // The cast to unsigned char is required, since tolower is undefined for negative char values.
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    // "&&" is a literal ampersand, so both characters are stepped over: "Cut && &Paste" gives 'p',
    // not a mnemonic from the pair.
    ++i;
  }
  return 0;
}

// Without a tab, find answers npos and substr returns the whole text. "&Close\tAlt+F4" gives
// "&Close".
std::string labelOf(const std::string& text) { return text.substr(0, text.find('\t')); }

// The part after the first tab, "Alt+F4" for "&Close\tAlt+F4", or empty when there is no tab.
std::string acceleratorOf(const std::string& text) {
  std::size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

namespace {

// Windows and their menus

bool isTopLevelWindow(HWND window) {
  return readWindow(window, [](const Window& w) { return w.parent == nullptr && (w.style & WS_CHILD) == 0; }, false);
}

}  // namespace

HMENU barOf(HWND window) {
  if (!isTopLevelWindow(window)) return nullptr;
  // A top-level window keeps its menu handle in the id slot, where a child window has its control
  // id; hence the test for top level first. IsMenu turns an empty slot or a destroyed menu into
  // null.
  auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(GetWindowLongPtr(window, GWLP_ID)));
  return IsMenu(menu) ? menu : nullptr;
}

// The menu bar's rectangle in window coordinates: below the caption, inside the outer frame.
RECT barRectInWindow(HWND window) {
  RECT rect{};
  readWindow(
      window,
      [&](const Window& w) {
        // Scroll bars and client edges lie inside the bar's area, so their styles are removed;
        // otherwise they would push the bar inwards.
        const DWORD style = w.style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
        const DWORD exStyle = w.exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
        RECT insets = platform::nonClientInsets(style, exStyle, true);
        const LONG width = w.rect.right - w.rect.left;
        // insets.top is taken as the bar's lower edge, and the bar is the strip above it. With
        // insets of 4 left, 42 top and 4 right, a bar height of 20 and a window 300 wide, it is
        // (4, 22, 296, 42).
        rect = RECT{insets.left, insets.top - metrics::kMenuBar, width - insets.right, insets.top};
        return true;
      },
      false);
  return rect;
}

RECT barRectOnScreen(HWND window) {
  RECT bar = barRectInWindow(window);
  RECT windowRect;
  GetWindowRect(window, &windowRect);
  OffsetRect(&bar, windowRect.left, windowRect.top);
  return bar;
}

// Greys the size and move commands to fit the window's state. Minimized leaves Restore, Move and
// Maximize enabled; maximized leaves Restore and Minimize. SC_CLOSE is not touched, so an
// application's own greying of it survives.
void applyWindowState(HMENU system, HWND window) {
  const bool minimized = IsIconic(window) != FALSE;
  const bool maximized = IsZoomed(window) != FALSE;
  const bool normal = !minimized && !maximized;
  // Commands that makeSystemMenu left out are simply not found, so no test for them is needed.
  auto set = [&](UINT command, bool enabled) { EnableMenuItem(system, command, enabled ? MF_ENABLED : MF_GRAYED); };
  set(SC_RESTORE, !normal);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, normal);
  set(SC_MINIMIZE, !minimized);
  set(SC_MAXIMIZE, !maximized);
}

namespace {

// The styles are read once, so a later style change does not add or remove commands until the menu
// is reverted and built again. A window without sizing border or boxes gets Move, a separator and
// Close.
HMENU makeSystemMenu(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  HMENU menu = CreatePopupMenu();
  if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  if ((style & WS_THICKFRAME) != 0) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  if ((style & WS_MINIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  if ((style & WS_MAXIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  MenuGuard guard(menuTable().lock);
  // The link is kept in both directions: by window to find its menu, and in the record so that
  // destroying the menu can clear the window's entry.
  recordOf(menu)->systemOf = window;
  menuTable().systemMenus[window] = menu;
  return menu;
}

// Never creates the menu, so asking about a window does not give it one.
HMENU systemMenuIfAny(HWND window) {
  MenuGuard guard(menuTable().lock);
  auto found = menuTable().systemMenus.find(window);
  return found != menuTable().systemMenus.end() ? found->second : nullptr;
}

}  // namespace

}  // namespace platform::win::menus

namespace platform::win {

using namespace menus;

bool closeCommandEnabled(HWND window) {
  HMENU system = systemMenuIfAny(window);
  // A window whose system menu was never requested has nothing that could disable Close.
  if (system == nullptr) return true;
  UINT state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
  // The -1 for a missing item is tested first, because all its bits are set and it would read as
  // inactive. A removed Close item therefore counts as enabled.
  return state == static_cast<UINT>(-1) || (state & kInactive) == 0;
}

void attachClassMenu(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  std::string name;
  HINSTANCE instance;
  {
    WindowGuard guard(windowLock());
    // A nonzero id means the window was given a menu of its own, which takes precedence over the
    // class menu; child windows keep their control id.
    if (record->parent != nullptr || (record->style & WS_CHILD) != 0 || record->id != 0) return;
    // Copied, because the name is used after the window lock is released for loading.
    name = record->windowClass->menuName;
    instance = record->instance;
  }
  if (name.empty()) return;
  HMENU menu = LoadMenu(instance, name.c_str());
  if (menu == nullptr) return;
  WindowGuard guard(windowLock());
  // From here on barOf finds the menu, and destroyWindowMenus destroys it with the window's
  // others.
  record->id = reinterpret_cast<UINT_PTR>(menu);
}

// Destroys the current bar with its submenus. A bar replaced earlier through SetMenu is not
// reached and stays its holder's to destroy. For a child window barOf answers null, so its control
// id is not mistaken for a menu.
void destroyWindowMenus(HWND window) {
  if (HMENU system = systemMenuIfAny(window)) DestroyMenu(system);
  if (HMENU bar = barOf(window)) DestroyMenu(bar);
}

}  // namespace platform::win

using namespace platform::win;
using namespace platform::win::menus;

// Menu objects

HMENU CreateMenu() { return newMenu(); }
// Both calls make the same kind of object; whether it acts as a bar or a popup depends on where it
// is used.
HMENU CreatePopupMenu() { return newMenu(); }

// Takes the submenus along. An item in another menu that opens this one is not changed and keeps
// the dead handle.
BOOL DestroyMenu(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  if (recordOrError(menu) == nullptr) return FALSE;
  destroyMenuTree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  return recordOf(menu) != nullptr;
}

namespace {

BOOL fillFromTemplate(HMENU menu, std::span<const platform::MenuItemTemplate> items, int depth) {
  if (depth > kMaxDepth) return FALSE;
  for (const platform::MenuItemTemplate& item : items) {
    UINT_PTR idOrMenu = item.id;
    if ((item.flags & MF_POPUP) != 0) {
      HMENU submenu = CreatePopupMenu();
      // The submenu is filled before it is appended, so on failure no parent refers to it yet and
      // it is destroyed here. Submenus already appended go with the menu the caller destroys.
      if (!fillFromTemplate(submenu, item.items, depth + 1)) {
        DestroyMenu(submenu);
        return FALSE;
      }
      idOrMenu = reinterpret_cast<UINT_PTR>(submenu);
    }
    if (!AppendMenu(menu, item.flags, idOrMenu, item.text)) return FALSE;
  }
  return TRUE;
}

}  // namespace

HMENU LoadMenuIndirect(const platform::MenuTemplate* menuTemplate) {
  if (menuTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HMENU menu = CreateMenu();
  // The caller gets the complete menu or null, never a partly filled one.
  if (!fillFromTemplate(menu, menuTemplate->items, 0)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

HMENU LoadMenu(HINSTANCE module, LPCSTR nameOrId) {
  HRSRC found = FindResource(module, nameOrId, RT_MENU);
  if (found == nullptr) return nullptr;
  // The resource data is used directly as a MenuTemplate; a null pointer ends in
  // LoadMenuIndirect's own check.
  return LoadMenuIndirect(static_cast<const platform::MenuTemplate*>(LockResource(LoadResource(module, found))));
}

// Items

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  // -1 becomes the largest UINT, which InsertMenu limits to the item count: in a menu of 3 items
  // the new one gets position 3. MF_BYPOSITION is forced so that -1 is not searched for as a
  // command.
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOrError(menu);
  if (record == nullptr) return FALSE;
  // Built before any list is touched, so a refused item leaves the menu as it was.
  auto made = describeItem(flags, item, text);
  if (!made) return FALSE;
  if ((flags & MF_BYPOSITION) != 0) {
    // A position past the end appends, whereas the calls that go through findItem fail for one.
    auto at = std::min<std::size_t>(position, record->items.size());
    record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), *made);
    return TRUE;
  }
  // By command the new item goes in front of the one found, in whichever submenu holds it; an
  // unknown id fails and is not appended.
  auto place = findItem(menu, position, MF_BYCOMMAND);
  if (!place) return FALSE;
  place->record->items.insert(place->record->items.begin() + static_cast<std::ptrdiff_t>(place->index), *made);
  return TRUE;
}

// Replaces the whole item: text, id, check mark and greying all come from the new arguments. The
// same flags say how to find the item and what it becomes.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  HMENU dropped = nullptr;
  {
    MenuGuard guard(menuTable().lock);
    auto place = findItem(menu, position, flags);
    if (!place) return FALSE;
    auto made = describeItem(flags, item, text);
    if (!made) return FALSE;
    // Compared before the assignment overwrites the old handle. Passing the same submenu again
    // keeps it; any other change destroys the old one.
    if (place->item().submenu != made->submenu) dropped = place->item().submenu;
    place->item() = *made;
  }
  // By now the item refers to its new content, so it never shows a submenu that has been
  // destroyed.
  if (dropped != nullptr) DestroyMenu(dropped);
  stateChanged(menu);
  return TRUE;
}

namespace {

BOOL takeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  HMENU submenu = nullptr;
  {
    MenuGuard guard(menuTable().lock);
    auto place = findItem(menu, position, flags);
    if (!place) return FALSE;
    // Read before the erase, which ends the item. Later items move down by one, so callers
    // deleting by position in a loop should go from the end.
    submenu = place->item().submenu;
    place->record->items.erase(place->record->items.begin() + static_cast<std::ptrdiff_t>(place->index));
  }
  if (destroySubmenu && submenu != nullptr) DestroyMenu(submenu);
  return TRUE;
}

// Changes the state bits `mask` of an item to `bits`; answers the previous flags, or -1.
UINT changeState(HMENU menu, UINT item, UINT flags, UINT mask, UINT bits) {
  UINT previous;
  {
    MenuGuard guard(menuTable().lock);
    auto place = findItem(menu, item, flags);
    if (!place) return static_cast<UINT>(-1);
    previous = place->item().flags;
    // Bits outside the mask survive, and call flags such as MF_BYPOSITION in bits are not stored.
    // Enabling a checked, greyed item: previous 0x9, mask 0x3, bits 0 gives 0x8, still checked.
    place->item().flags = (previous & ~mask) | (bits & mask);
  }
  stateChanged(menu);
  return previous;
}

}  // namespace

// DeleteMenu destroys the item's submenu as well; RemoveMenu leaves it alive, to be reused or
// destroyed by whoever holds its handle.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  UINT previous = changeState(menu, item, check, MF_CHECKED, check);
  // -1 has to be passed on unmasked; masked, it would look like an item that was checked.
  return previous == static_cast<UINT>(-1) ? previous : (previous & MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  // Both inactive bits are replaced together, so MF_ENABLED (zero) clears greyed and disabled
  // alike. The answer is 0 for an item that was enabled and -1 for one not found.
  UINT previous = changeState(menu, item, enable, kInactive, enable);
  return static_cast<BOOL>(previous == static_cast<UINT>(-1) ? previous : (previous & kInactive));
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuGuard guard(menuTable().lock);
  // The item to check decides which menu is worked on; the range is applied to that menu's items
  // alone, not to its submenus.
  auto place = findItem(menu, check, flags);
  if (!place) return FALSE;
  const bool byPosition = (flags & MF_BYPOSITION) != 0;
  const UINT key = byPosition ? static_cast<UINT>(place->index) : check;
  // The range includes both ends. A choice outside it changes nothing, so the group keeps its
  // earlier mark.
  if (key < first || key > last) return FALSE;
  auto& items = place->record->items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UINT itemKey = byPosition ? static_cast<UINT>(i) : items[i].id;
    if (itemKey < first || itemKey > last || isSeparator(items[i])) continue;
    items[i].flags &= ~static_cast<UINT>(MF_CHECKED);
    // Compared by index, so of two items sharing an id just the one found is checked. With ids 10
    // to 12 and 11 checked, choosing 12 clears 10 and 11 and marks 12.
    if (i == place->index) items[i].flags |= MF_CHECKED | MFT_RADIOCHECK;
  }
  return TRUE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuGuard guard(menuTable().lock);
  auto place = findItem(menu, item, flags);
  if (!place) return static_cast<UINT>(-1);
  const MenuItem& found = place->item();
  if (found.submenu == nullptr) return found.flags;
  MenuRecord* submenu = recordOf(found.submenu);
  // A submenu destroyed behind the item's back counts as having no items.
  const auto count = static_cast<UINT>(submenu != nullptr ? submenu->items.size() : 0);
  // For a popup the low byte holds flags and the next byte the item count: 5 items under a plain
  // MF_POPUP (0x10) give 0x0510. Counts wrap at 256, and flags above 0xFF are lost.
  return ((count & 0xFF) << 8) | (found.flags & 0xFF);
}

int GetMenuItemCount(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOrError(menu);
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto item = itemAt(menu, position);
  // A popup does hold an id internally, but callers get -1 for it, as for a bad position.
  if (!item || item->submenu != nullptr) return static_cast<UINT>(-1);
  return item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto item = itemAt(menu, position);
  return item ? item->submenu : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags) {
  std::string text;
  {
    MenuGuard guard(menuTable().lock);
    auto place = findItem(menu, item, flags);
    if (!place) return 0;
    // Copied so that the caller's buffer is written after the lock is released.
    text = place->item().text;
  }
  // Without a buffer the call answers the length needed, not counting the terminator.
  if (buffer == nullptr || bufferSize <= 0) return static_cast<int>(text.size());
  // One place is kept for the terminator: "&Close" into 4 bytes gives "&Cl" and answers 3.
  const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// Windows

HMENU GetMenu(HWND window) { return barOf(window); }

// Null removes the bar. The menu set before is not destroyed and stays the caller's.
BOOL SetMenu(HWND window, HMENU menu) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  if (!isTopLevelWindow(window)) {
    SetLastError(ERROR_CHILD_WINDOW_MENU);
    return FALSE;
  }
  if (menu != nullptr && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  {
    WindowGuard guard(windowLock());
    record->id = reinterpret_cast<UINT_PTR>(menu);
  }
  // Gaining or losing the bar changes the client area, so the frame has to be computed anew and
  // not just repainted.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// Inserting or removing items repaints nothing by itself; callers changing a visible bar call this
// afterwards.
BOOL DrawMenuBar(HWND window) {
  if (windowOrError(window) == nullptr) return FALSE;
  invalidateFrame(window);
  return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (windowOrError(window) == nullptr) return nullptr;
  HMENU copy = systemMenuIfAny(window);
  if (revert) {
    // The application's changes go with the menu, and the next request builds a fresh one. The
    // frame is redrawn because the close box may have been disabled through the old menu.
    if (copy != nullptr) DestroyMenu(copy);
    invalidateFrame(window);
    return nullptr;
  }
  return copy != nullptr ? copy : makeSystemMenu(window);
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  std::vector<RECT> items;
  // A window's own bar is laid out afresh in screen coordinates; any other menu is looked up among
  // the open popups.
  if (window != nullptr && GetMenu(window) == menu && menu != nullptr) {
    items = layoutBar(itemsOf(menu), barRectOnScreen(window));
  } else {
    items = openPopupItems(menu);
  }
  if (position >= items.size()) return FALSE;
  *rect = items[position];
  return TRUE;
}

// CMenu

namespace {

// The calling thread's CMenu objects by handle.
struct MenuObjects {
  // Objects that hold a menu through Attach; the map does not own them.
  std::unordered_map<HMENU, CMenu*> permanent;
  // Wrappers made by FromHandle, owned here until clearTemporary runs.
  std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporary;
  void clearTemporary() {
    // Moved out first, so the map is already empty while the wrappers are being destroyed.
    auto objects = std::move(temporary);
    temporary.clear();
    for (auto& entry : objects) entry.second->m_hMenu = nullptr;  // the menu stays
  }
  MenuObjects() = default;
  MenuObjects(const MenuObjects&) = delete;
  MenuObjects& operator=(const MenuObjects&) = delete;
  // Clearing the handles matters at thread exit too: plain destruction of the map would run ~CMenu
  // on each wrapper and destroy menus that belong to others.
  ~MenuObjects() { clearTemporary(); }
};

MenuObjects& menuObjects() {
  // Each thread has its own maps, so a CMenu attached on one thread is not found from another,
  // which gets a temporary wrapper instead.
  thread_local MenuObjects objects;
  return objects;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  // The object owns its menu and destroys it with all submenus; call Detach first to keep the menu
  // alive.
  if (m_hMenu != nullptr) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
  auto& permanent = menuObjects().permanent;
  auto found = permanent.find(menu);
  return found != permanent.end() ? found->second : nullptr;
}

// Repeated calls answer the same wrapper until DeleteTempMap, after which the pointer is dead, so
// it must not be stored.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (menu == nullptr) return nullptr;
  if (CMenu* permanent = FromHandlePermanent(menu)) return permanent;
  auto& slot = menuObjects().temporary[menu];
  if (slot == nullptr) {
    slot = std::make_unique<CMenu>();
    // Set directly, since Attach would enter the wrapper as a permanent object.
    slot->m_hMenu = menu;
  }
  return slot.get();
}

void CMenu::DeleteTempMap() { menuObjects().clearTemporary(); }

BOOL CMenu::Attach(HMENU menu) {
  // Turns a failed create or load into FALSE for the members that pass their result straight in.
  if (menu == nullptr) return FALSE;
  auto& objects = menuObjects();
  if (auto found = objects.temporary.find(menu); found != objects.temporary.end()) {
    // The wrapper's handle is cleared before it is erased, or its destructor would destroy the
    // very menu being attached. Pointers from an earlier FromHandle for this menu end here.
    found->second->m_hMenu = nullptr;
    objects.temporary.erase(found);
  }
  objects.permanent[menu] = this;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  auto& permanent = menuObjects().permanent;
  // The entry is removed only if it is this object's, as a later Attach of the same handle may
  // have given it to another.
  if (auto found = permanent.find(menu); found != permanent.end() && found->second == this) permanent.erase(found);
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCSTR nameOrId) {
  return Attach(::LoadMenu(AfxFindResourceHandle(nameOrId, RT_MENU), nameOrId));
}
BOOL CMenu::LoadMenuIndirect(const platform::MenuTemplate* menuTemplate) {
  return Attach(::LoadMenuIndirect(menuTemplate));
}
BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detach runs first, so the object and the map have let go of the handle before the menu
  // disappears.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR item, LPCSTR text) { return ::AppendMenu(m_hMenu, flags, item, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  return ::InsertMenu(m_hMenu, position, flags, item, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  return ::ModifyMenu(m_hMenu, position, flags, item, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}
// The -1 for an invalid menu arrives as the largest UINT, so it should be compared as such and not
// used as a loop bound.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuString(UINT item, LPSTR buffer, int bufferSize, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, bufferSize, flags);
}
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The first call measures and the second copies: "&Open" answers 5 and needs 6 bytes. An item
  // not found measures 0 and leaves the text empty.
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = ::GetMenuString(m_hMenu, item, buffer.data(), length + 1, flags);
  // Cut to what the second call really copied, which also drops the terminator.
  buffer.resize(static_cast<std::size_t>(copied));
  text = buffer.c_str();
  return copied;
}
// The result is usually a temporary wrapper with FromHandle's short lifetime, or null when the
// item has no submenu.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT ignored) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, ignored);
}

CMenu* platform::menuFromHandle(HMENU menu) { return CMenu::FromHandle(menu); }
