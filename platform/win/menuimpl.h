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

// How far a submenu overlaps the pop-up it opens from.
constexpr int kSubmenuOverlap = 3;

// The pop-up window's raised edge and a pixel of space.
constexpr int kPopupEdge = 3;

struct PopupLayout {
  SIZE size{};
  std::vector<RECT> items;  // client coordinates of the pop-up window
  int acceleratorX = 0;     // where accelerator texts start, in item coordinates
};

// menu.cpp: the objects, and windows with their menus
MenuTable& menuTable();
MenuRecord* recordOf(HMENU menu);
std::vector<MenuItem> itemsOf(HMENU menu);
std::optional<MenuItem> itemAt(HMENU menu, int index);
bool isSeparator(const MenuItem& item);
bool isChoosable(const MenuItem& item);
bool opensSubmenu(const MenuItem& item);
char mnemonicOf(const std::string& text);
std::string labelOf(const std::string& text);
std::string acceleratorOf(const std::string& text);
HMENU barOf(HWND window);
RECT barRectInWindow(HWND window);
RECT barRectOnScreen(HWND window);
void applyWindowState(HMENU system, HWND window);

// menudraw.cpp: measuring and drawing
PopupLayout layoutPopup(const std::vector<MenuItem>& items);
std::vector<RECT> layoutBar(const std::vector<MenuItem>& items, const RECT& bar);
void drawPopup(HDC dc, HMENU menu, const SIZE& size, int selected);

// menuloop.cpp: the menu loop

// The screen rectangles of a menu's items while the running loop shows it, else none.
std::vector<RECT> openPopupItems(HMENU menu);

}  // namespace platform::win::menus
