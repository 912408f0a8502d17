// Internal to the menus (menu.cpp, menudraw.cpp, menuloop.cpp): the menu records and what the objects,
// the drawing and the menu loop call of one another. The menu table is the process's, guarded by its own
// lock (MenuGuard); the drawing and the loop run on the thread of the window whose menu they show.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/metrics.h"
#include "platform/win/menu.h"

namespace platform::win::menus {

// The flags an item keeps (type and state).
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                            MF_HILITE | MFT_RADIOCHECK | MF_SEPARATOR | MF_DEFAULT | MF_RIGHTJUSTIFY;
constexpr UINT kInactive = MF_GRAYED | MF_DISABLED;
constexpr int kMaxDepth = 32;  // submenus looked through for MF_BYCOMMAND

struct MenuItem {
  UINT flags = MF_STRING;
  UINT id = 0;  // the command id; a pop-up item's submenu handle value
  HMENU submenu = nullptr;
  std::string text;
};

struct MenuRecord {
  std::vector<MenuItem> items;
  HWND systemOf = nullptr;  // the window whose system menu copy this is
};

struct MenuTable {
  std::recursive_mutex lock;
  std::unordered_map<HMENU, MenuRecord> menus;
  std::unordered_map<HWND, HMENU> systemMenus;
  UINT_PTR next = 0x4D0001;  // odd values: never a window's or a kernel object's handle
};

using MenuGuard = std::lock_guard<std::recursive_mutex>;

// Where an item is: the menu holding it (a submenu for MF_BYCOMMAND) and its position there.
struct ItemPlace {
  HMENU menu = nullptr;
  MenuRecord* record = nullptr;
  std::size_t index = 0;
  MenuItem& item() const { return record->items[index]; }
};

constexpr int kItemHeight = metrics::kMenuBar - 1;
constexpr int kSeparatorHeight = 9;
constexpr int kPopupEdge = 3;      // the raised edge and a pixel of space
constexpr int kCheckColumn = 17;   // left of the text: the check mark
constexpr int kArrowColumn = 17;   // right of the text: the submenu arrow
constexpr int kAcceleratorGap = 14;
constexpr int kBarPadding = 6;     // either side of a menu-bar item's text
constexpr int kSubmenuOverlap = 3;

struct PopupLayout {
  SIZE size{};
  std::vector<RECT> items;  // client coordinates of the pop-up window
  int acceleratorX = 0;     // where accelerator texts start, in item coordinates
};

// ---- menu.cpp: the objects, and windows with their menus ----
MenuTable& menuTable();
MenuRecord* recordOf(HMENU menu);
MenuRecord* recordOrError(HMENU menu);
HMENU newMenu();
std::optional<ItemPlace> findByCommand(HMENU menu, UINT id, int depth);
std::optional<ItemPlace> findItem(HMENU menu, UINT position, UINT flags);
void destroyMenuTree(HMENU menu, int depth);
std::optional<MenuItem> describeItem(UINT flags, UINT_PTR item, LPCSTR text);
std::vector<MenuItem> itemsOf(HMENU menu);
std::optional<MenuItem> itemAt(HMENU menu, int index);
HWND systemOwnerOf(HMENU menu);
void stateChanged(HMENU menu);
bool isSeparator(const MenuItem& item);
bool isChoosable(const MenuItem& item);
bool opensSubmenu(const MenuItem& item);
char mnemonicOf(const std::string& text);
std::string labelOf(const std::string& text);
std::string acceleratorOf(const std::string& text);
bool isTopLevelWindow(HWND window);
HMENU barOf(HWND window);
RECT barRectInWindow(HWND window);
RECT barRectOnScreen(HWND window);
void applyWindowState(HMENU system, HWND window);
HMENU makeSystemMenu(HWND window);
HMENU systemMenuIfAny(HWND window);

// ---- menudraw.cpp: measuring and drawing ----
HFONT menuFont();
PopupLayout layoutPopup(const std::vector<MenuItem>& items);
std::vector<RECT> layoutBar(const std::vector<MenuItem>& items, const RECT& bar);
BOOL drawGlyphImage(HDC dc, LPARAM state, WPARAM, int cx, int cy);
void drawGlyph(HDC dc, const RECT& box, UINT glyph, COLORREF colour, bool embossed);
void drawLabel(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour);
void drawItemText(HDC dc, const std::string& text, const RECT& rect, UINT format, bool greyed, bool selected);
void drawPopupItem(HDC dc, const MenuItem& item, const RECT& rect, int acceleratorX, bool selected);
void drawPopup(HDC dc, HMENU menu, const SIZE& size, int selected);

// ---- menuloop.cpp: the menu loop ----
// The screen rectangles of a menu's items while the running loop shows it, else none.
std::vector<RECT> openPopupItems(HMENU menu);

}  // namespace platform::win::menus
