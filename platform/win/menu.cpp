// Menus: the menu objects, the menu bar and the system menu, the pop-up windows, the menu loop and CMenu.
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
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// ---- The menu objects ----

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

MenuTable& menuTable() {
  static auto* table = new MenuTable;  // lives as long as the process: menus may be used at exit
  return *table;
}

using MenuGuard = std::lock_guard<std::recursive_mutex>;

// With the lock held.
MenuRecord* recordOf(HMENU menu) {
  auto& menus = menuTable().menus;
  auto found = menus.find(menu);
  return found != menus.end() ? &found->second : nullptr;
}

MenuRecord* recordOrError(HMENU menu) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return record;
}

HMENU newMenu() {
  MenuGuard guard(menuTable().lock);
  auto handle = reinterpret_cast<HMENU>(menuTable().next);
  menuTable().next += 2;
  menuTable().menus[handle] = MenuRecord{};
  return handle;
}

// Where an item is: the menu holding it (a submenu for MF_BYCOMMAND) and its position there.
struct ItemPlace {
  HMENU menu = nullptr;
  MenuRecord* record = nullptr;
  std::size_t index = 0;
  MenuItem& item() const { return record->items[index]; }
};

std::optional<ItemPlace> findByCommand(HMENU menu, UINT id, int depth) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || depth > kMaxDepth) return std::nullopt;
  for (std::size_t i = 0; i < record->items.size(); ++i) {
    const MenuItem& item = record->items[i];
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
  if ((flags & MF_BYPOSITION) != 0) {
    if (position < record->items.size()) place = ItemPlace{menu, record, position};
  } else {
    place = findByCommand(menu, position, 0);
  }
  if (!place) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return place;
}

void destroyMenuTree(HMENU menu, int depth) {
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || depth > kMaxDepth) return;
  std::vector<HMENU> submenus;
  for (const MenuItem& item : record->items) {
    if (item.submenu != nullptr) submenus.push_back(item.submenu);
  }
  auto& table = menuTable();
  if (record->systemOf != nullptr) table.systemMenus.erase(record->systemOf);
  table.menus.erase(menu);
  for (HMENU submenu : submenus) destroyMenuTree(submenu, depth + 1);
}

// The item AppendMenu, InsertMenu and ModifyMenu describe; nullopt (with the error set) when it cannot be.
std::optional<MenuItem> describeItem(UINT flags, UINT_PTR item, LPCSTR text) {
  if ((flags & (MF_BITMAP | MF_OWNERDRAW)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  MenuItem made;
  made.flags = flags & kItemFlags;
  if ((flags & MF_POPUP) != 0) {
    made.submenu = reinterpret_cast<HMENU>(item);
    if (recordOf(made.submenu) == nullptr) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return std::nullopt;
    }
    made.id = static_cast<UINT>(item);
  } else {
    made.id = static_cast<UINT>(item);
  }
  if ((flags & MF_SEPARATOR) == 0 && text != nullptr) made.text = text;
  return made;
}

// A copy of a menu's items, for drawing and the menu loop (empty for no menu).
std::vector<MenuItem> itemsOf(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  return record != nullptr ? record->items : std::vector<MenuItem>{};
}

std::optional<MenuItem> itemAt(HMENU menu, int index) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  if (record == nullptr || index < 0 || static_cast<std::size_t>(index) >= record->items.size()) return std::nullopt;
  return record->items[static_cast<std::size_t>(index)];
}

HWND systemOwnerOf(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  return record != nullptr ? record->systemOf : nullptr;
}

// A change of a system menu's Close item shows in the close box at once.
void stateChanged(HMENU menu) {
  if (HWND window = systemOwnerOf(menu)) invalidateFrame(window);
}

bool isSeparator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool isChoosable(const MenuItem& item) { return (item.flags & (kInactive | MF_POPUP | MF_SEPARATOR)) == 0; }
bool opensSubmenu(const MenuItem& item) { return item.submenu != nullptr && (item.flags & kInactive) == 0; }

// The item's mnemonic (the letter after a single '&'), lower case; 0 when it has none.
char mnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

std::string labelOf(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string acceleratorOf(const std::string& text) {
  std::size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// ---- Windows and their menus ----

bool isTopLevelWindow(HWND window) {
  return readWindow(window, [](const Window& w) { return w.parent == nullptr && (w.style & WS_CHILD) == 0; }, false);
}

HMENU barOf(HWND window) {
  if (!isTopLevelWindow(window)) return nullptr;
  auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(GetWindowLongPtr(window, GWLP_ID)));
  return IsMenu(menu) ? menu : nullptr;
}

// The menu bar's rectangle in window coordinates: below the caption, inside the outer frame.
RECT barRectInWindow(HWND window) {
  RECT rect{};
  readWindow(
      window,
      [&](const Window& w) {
        const DWORD style = w.style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
        const DWORD exStyle = w.exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
        RECT insets = platform::nonClientInsets(style, exStyle, true);
        const LONG width = w.rect.right - w.rect.left;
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

void applyWindowState(HMENU system, HWND window) {
  const bool minimized = IsIconic(window) != FALSE;
  const bool maximized = IsZoomed(window) != FALSE;
  const bool normal = !minimized && !maximized;
  auto set = [&](UINT command, bool enabled) { EnableMenuItem(system, command, enabled ? MF_ENABLED : MF_GRAYED); };
  set(SC_RESTORE, !normal);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, normal);
  set(SC_MINIMIZE, !minimized);
  set(SC_MAXIMIZE, !maximized);
}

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
  recordOf(menu)->systemOf = window;
  menuTable().systemMenus[window] = menu;
  return menu;
}

HMENU systemMenuIfAny(HWND window) {
  MenuGuard guard(menuTable().lock);
  auto found = menuTable().systemMenus.find(window);
  return found != menuTable().systemMenus.end() ? found->second : nullptr;
}

// ---- Measuring and drawing ----

constexpr int kItemHeight = metrics::kMenuBar - 1;
constexpr int kSeparatorHeight = 9;
constexpr int kPopupEdge = 3;      // the raised edge and a pixel of space
constexpr int kCheckColumn = 17;   // left of the text: the check mark
constexpr int kArrowColumn = 17;   // right of the text: the submenu arrow
constexpr int kAcceleratorGap = 14;
constexpr int kBarPadding = 6;     // either side of a menu-bar item's text
constexpr int kSubmenuOverlap = 3;

HFONT menuFont() {
  static HFONT font = [] {
    LOGFONT logFont = platform::defaultGuiLogFont();
    return CreateFontIndirect(&logFont);  // kept for the process, as the system's menu font
  }();
  return font;
}

// Measures texts with the menu font on the screen DC.
class Measure {
 public:
  Measure() : dc_(GetDC(nullptr)), previous_(SelectObject(dc_, menuFont())) {}
  ~Measure() {
    SelectObject(dc_, previous_);
    ReleaseDC(nullptr, dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int width(const std::string& text) const {
    if (text.empty()) return 0;
    RECT rect{0, 0, 0, 0};
    DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    return rect.right - rect.left;
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

struct PopupLayout {
  SIZE size{};
  std::vector<RECT> items;  // client coordinates of the pop-up window
  int acceleratorX = 0;     // where accelerator texts start, in item coordinates
};

PopupLayout layoutPopup(const std::vector<MenuItem>& items) {
  Measure measure;
  int labels = 0;
  int accelerators = 0;
  for (const MenuItem& item : items) {
    labels = std::max(labels, measure.width(labelOf(item.text)));
    accelerators = std::max(accelerators, measure.width(acceleratorOf(item.text)));
  }
  PopupLayout layout;
  const int inner = kCheckColumn + labels + (accelerators > 0 ? kAcceleratorGap + accelerators : 0) + kArrowColumn;
  layout.acceleratorX = kCheckColumn + labels + kAcceleratorGap;
  int y = kPopupEdge;
  for (const MenuItem& item : items) {
    const int height = isSeparator(item) ? kSeparatorHeight : kItemHeight;
    layout.items.push_back(RECT{kPopupEdge, y, kPopupEdge + inner, y + height});
    y += height;
  }
  layout.size = SIZE{inner + 2 * kPopupEdge, y + kPopupEdge};
  return layout;
}

// Menu-bar items from the left of `bar` (any coordinates).
std::vector<RECT> layoutBar(const std::vector<MenuItem>& items, const RECT& bar) {
  Measure measure;
  std::vector<RECT> rects;
  int x = bar.left;
  for (const MenuItem& item : items) {
    const int width = measure.width(labelOf(item.text)) + 2 * kBarPadding;
    rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
    x += width;
  }
  return rects;
}

BOOL drawGlyphImage(HDC dc, LPARAM state, WPARAM, int cx, int cy) {
  RECT box{0, 0, cx, cy};
  return DrawFrameControl(dc, &box, DFC_MENU, static_cast<UINT>(state));
}

// A menu glyph (check mark, bullet, arrow) in the colour, or embossed when `embossed`.
void drawGlyph(HDC dc, const RECT& box, UINT glyph, COLORREF colour, bool embossed) {
  HBRUSH brush = CreateSolidBrush(colour);
  DrawState(dc, brush, &drawGlyphImage, static_cast<LPARAM>(glyph), 0, box.left, box.top, box.right - box.left,
            box.bottom - box.top, DST_COMPLEX | (embossed ? DSS_DISABLED : DSS_MONO));
  DeleteObject(brush);
}

void drawLabel(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_VCENTER);
}

// A text as a greyed item shows it: embossed when not selected, COLOR_GRAYTEXT on the highlight.
void drawItemText(HDC dc, const std::string& text, const RECT& rect, UINT format, bool greyed, bool selected) {
  if (!greyed) {
    drawLabel(dc, text, rect, format, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  } else if (selected) {
    drawLabel(dc, text, rect, format, GetSysColor(COLOR_GRAYTEXT));
  } else {
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    drawLabel(dc, text, shifted, format, GetSysColor(COLOR_BTNHIGHLIGHT));
    drawLabel(dc, text, rect, format, GetSysColor(COLOR_BTNSHADOW));
  }
}

void drawPopupItem(HDC dc, const MenuItem& item, const RECT& rect, int acceleratorX, bool selected) {
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (isSeparator(item)) {
    RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  const bool greyed = (item.flags & MF_GRAYED) != 0;
  const COLORREF colour = GetSysColor(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const bool embossed = greyed && !selected;
  if ((item.flags & MF_CHECKED) != 0) {
    RECT box{rect.left, rect.top, rect.left + kCheckColumn, rect.bottom};
    drawGlyph(dc, box, (item.flags & MFT_RADIOCHECK) != 0 ? DFCS_MENUBULLET : DFCS_MENUCHECK, colour, embossed);
  }
  if (item.submenu != nullptr) {
    RECT box{rect.right - kArrowColumn, rect.top, rect.right, rect.bottom};
    drawGlyph(dc, box, DFCS_MENUARROW, colour, embossed);
  }
  RECT label{rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom};
  drawItemText(dc, labelOf(item.text), label, DT_LEFT, greyed, selected);
  std::string accelerator = acceleratorOf(item.text);
  if (!accelerator.empty()) {
    RECT column{rect.left + acceleratorX, rect.top, rect.right - kArrowColumn, rect.bottom};
    drawItemText(dc, accelerator, column, DT_LEFT | DT_NOPREFIX, greyed, selected);
  }
}

void drawPopup(HDC dc, HMENU menu, const SIZE& size, int selected) {
  std::vector<MenuItem> items = itemsOf(menu);
  PopupLayout layout = layoutPopup(items);
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  HGDIOBJ previous = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    drawPopupItem(dc, items[i], layout.items[i], layout.acceleratorX, static_cast<int>(i) == selected);
  }
  SelectObject(dc, previous);
}

// ---- The menu loop ----

// MF_HILITE on the item at `index` of the menu bar and on no other.
void highlightOnly(HMENU menu, int index) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOf(menu);
  if (record == nullptr) return;
  for (std::size_t i = 0; i < record->items.size(); ++i) {
    UINT& flags = record->items[i].flags;
    flags = static_cast<int>(i) == index ? flags | MF_HILITE : flags & ~static_cast<UINT>(MF_HILITE);
  }
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr char kPopupClass[] = "#32768";

void registerPopupClass() {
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
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<RECT> items;  // screen coordinates
  RECT area{};              // screen coordinates
  int selected = -1;
};

class MenuLoop;
thread_local MenuLoop* runningLoop = nullptr;

enum class Mode { popup, bar, system };

// A menu loop on the calling thread, from start to end; the pop-up windows go with it.
class MenuLoop {
 public:
  MenuLoop(HWND owner, Mode mode, UINT flags) : owner_(owner), mode_(mode), flags_(flags) { runningLoop = this; }
  ~MenuLoop() {
    NoCancellation shield;  // a destructor never unwinds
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
  void cancel() { ended_ = true; }

  // The bar's item to open at once (Alt+letter, a click on the bar): selected, its pop-up opened.
  void openBarItem(int index, bool selectFirst, bool byMouse);
  void selectBarItem(int index);

  const Level* levelOf(HWND window) const {
    for (const Level& level : levels_) {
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
  std::size_t firstPopup() const { return mode_ == Mode::bar ? 1 : 0; }
  bool isBarLevel(std::size_t level) const { return mode_ == Mode::bar && level == 0; }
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
  std::vector<Level> levels_;
  bool ended_ = false;
  UINT chosen_ = 0;
};

void MenuLoop::begin(HMENU menu) {
  SetCapture(owner_);
  tell(WM_ENTERMENULOOP, mode_ == Mode::popup, 0);
  tell(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

void MenuLoop::startBar(HMENU bar) {
  begin(bar);
  Level level;
  level.menu = bar;
  level.area = barRectOnScreen(owner_);
  level.items = layoutBar(itemsOf(bar), level.area);
  levels_.push_back(level);
}

void MenuLoop::startPopup(HMENU menu, POINT at) {
  begin(menu);
  if (isSystem()) applyWindowState(menu, owner_);
  RECT none{at.x, at.y, at.x, at.y};
  openPopup(menu, 0, at, none, false);
}

// Places a pop-up of `size`: at `at` by the TPM_* alignment, or beside `avoid` (a parent item) for a
// submenu; kept on the screen.
POINT placePopup(SIZE size, POINT at, const RECT& avoid, bool beside, UINT flags) {
  const RECT screen = screenRect();
  POINT place = at;
  if (beside) {
    if (place.x + size.cx > screen.right) place.x = avoid.left - size.cx + kSubmenuOverlap;
  } else {
    if ((flags & TPM_RIGHTALIGN) != 0) place.x -= size.cx;
    if ((flags & TPM_CENTERALIGN) != 0) place.x -= size.cx / 2;
    if ((flags & TPM_BOTTOMALIGN) != 0) place.y -= size.cy;
    if ((flags & TPM_VCENTERALIGN) != 0) place.y -= size.cy / 2;
    if (place.x + size.cx > screen.right) place.x = at.x - size.cx;
  }
  if (place.y + size.cy > screen.bottom) place.y = std::max(avoid.top, screen.bottom) - size.cy;
  place.x = std::max(place.x, screen.left);
  place.y = std::max(place.y, screen.top);
  return place;
}

void MenuLoop::openPopup(HMENU menu, int indexInParent, POINT at, const RECT& avoid, bool beside) {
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
  levels_.push_back(level);
  if (level.window == nullptr) return;
  SetWindowPos(level.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(level.window);
}

void MenuLoop::openSubmenuOf(std::size_t level, bool selectFirst, bool byMouse) {
  const Level& parent = levels_[level];
  auto item = itemAt(parent.menu, parent.selected);
  if (!item || !opensSubmenu(*item)) return;
  const RECT itemRect = parent.items[static_cast<std::size_t>(parent.selected)];
  closeFrom(level + 1);
  if (isBarLevel(level)) {
    openPopup(item->submenu, parent.selected, POINT{itemRect.left, itemRect.bottom}, itemRect, false);
  } else {
    RECT beside{parent.area.left, itemRect.top, parent.area.right, itemRect.bottom};
    openPopup(item->submenu, parent.selected, POINT{parent.area.right - kSubmenuOverlap, itemRect.top - kPopupEdge},
              beside, true);
  }
  if (selectFirst) {
    const std::vector<MenuItem> items = itemsOf(item->submenu);
    auto first = std::find_if(items.begin(), items.end(), [](const MenuItem& i) { return !isSeparator(i); });
    if (first != items.end()) select(levels_.size() - 1, static_cast<int>(first - items.begin()), byMouse);
  }
}

void MenuLoop::closeFrom(std::size_t level) {
  const std::size_t keep = std::max(level, firstPopup());  // the bar stays until the loop ends
  while (levels_.size() > keep) {
    Level closing = levels_.back();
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
  highlightOnly(shown.menu, shown.selected);
  SendMessage(owner_, WM_NCPAINT, 1, 0);
}

void MenuLoop::select(std::size_t level, int index, bool byMouse) {
  Level& shown = levels_[level];
  if (shown.selected == index) return;
  shown.selected = index;
  redraw(level);
  auto item = itemAt(shown.menu, index);
  if (!item) return;
  UINT flags = item->flags | MF_HILITE;
  if (byMouse) flags |= MF_MOUSESELECT;
  if (isSystem()) flags |= MF_SYSMENU;
  const UINT idOrIndex = item->submenu != nullptr ? static_cast<UINT>(index) : item->id;
  tell(WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags & 0xFFFF), reinterpret_cast<LPARAM>(shown.menu));
}

void MenuLoop::choose(std::size_t level, int index) {
  auto item = itemAt(levels_[level].menu, index);
  if (!item || !isChoosable(*item)) return;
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
  closeFrom(1);
  select(0, index, byMouse);
  openSubmenuOf(0, selectFirst, byMouse);
}

void MenuLoop::selectBarItem(int index) { select(0, index, false); }

void MenuLoop::moveVertically(bool down) {
  const std::size_t level = levels_.size() - 1;
  if (isBarLevel(level)) {
    openSubmenuOf(0, true, false);
    return;
  }
  const std::vector<MenuItem> items = itemsOf(levels_[level].menu);
  const int count = static_cast<int>(items.size());
  int index = levels_[level].selected;
  for (int step = 0; step < count; ++step) {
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
  const int index = (std::max(levels_[0].selected, 0) + step + count) % count;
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
    auto next = std::upper_bound(matches.begin(), matches.end(), shown.selected);
    select(level, next != matches.end() ? *next : matches[0], false);
    return;
  }
  const UINT kind = isSystem() ? MF_SYSMENU : MF_POPUP;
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
    default: TranslateMessage(&message); return;
  }
}

MenuLoop::Hit MenuLoop::hitTest(POINT screen) const {
  for (std::size_t level = levels_.size(); level-- > 0;) {
    const Level& shown = levels_[level];
    if (!PtInRect(&shown.area, screen)) continue;
    Hit hit{static_cast<int>(level), -1};
    const std::vector<MenuItem> items = itemsOf(shown.menu);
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
    if (press && open && levels_[0].selected == hit.index) {
      cancel();
    } else if (press || (open && levels_[0].selected != hit.index)) {
      openBarItem(hit.index, false, true);
    } else if (message.message == WM_MOUSEMOVE) {
      select(0, hit.index, true);
    } else if (choosesWith(message.message)) {
      choose(0, hit.index);
    }
    return;
  }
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
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

UINT MenuLoop::run() {
  bool idleTold = false;
  while (!ended_) {
    if (!IsWindow(owner_) || GetCapture() != owner_) break;
    MSG message;
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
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
      DispatchMessage(&message);
    }
  }
  finish();
  return chosen_;
}

void MenuLoop::finish() {
  closeFrom(0);
  if (mode_ == Mode::bar && !levels_.empty()) {
    levels_[0].selected = -1;
    redraw(0);
  }
  levels_.clear();
  if (GetCapture() == owner_) ReleaseCapture();
  tell(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  tell(WM_EXITMENULOOP, mode_ == Mode::popup, 0);
  if (chosen_ == 0 || (flags_ & (TPM_RETURNCMD | TPM_NONOTIFY)) != 0 || !IsWindow(owner_)) return;
  if (isSystem()) {
    PostMessage(owner_, WM_SYSCOMMAND, chosen_, 0);
  } else {
    PostMessage(owner_, WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
  }
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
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
  loop.startPopup(system, POINT{rect.left + bar.left, rect.top + bar.top});
  loop.run();
}

thread_local bool altAlone = false;  // Alt went down and nothing else since

}  // namespace

// ---- For DefWindowProc and the frame painter ----

bool closeCommandEnabled(HWND window) {
  HMENU system = systemMenuIfAny(window);
  if (system == nullptr) return true;
  UINT state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || (state & kInactive) == 0;
}

void trackMenuByKey(HWND window, UINT letter) {
  if (platform::inMenuLoop() || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  const bool hasSystemMenu = (GetWindowLongPtr(window, GWL_STYLE) & WS_SYSMENU) != 0;
  if (letter == ' ') {
    if (hasSystemMenu) trackSystemMenu(window);
    return;
  }
  HMENU bar = barOf(window);
  if (bar == nullptr) return;
  if (letter == 0) {
    runBarLoop(window, bar, [](MenuLoop& loop) { loop.selectBarItem(0); });
    return;
  }
  const int index = barItemWithMnemonic(bar, static_cast<char>(letter));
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
  if (message == WM_SYSCHAR && withAlt && key >= ' ') {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
  }
}

LRESULT menuBarHitTest(HWND window, POINT screen, LRESULT answer) {
  if (answer == HTCLIENT || barOf(window) == nullptr) return answer;
  RECT bar = barRectOnScreen(window);
  return PtInRect(&bar, screen) ? HTMENU : answer;
}

void drawMenuBarInFrame(HDC dc, HWND window, RECT& rect) {
  HMENU bar = barOf(window);
  if (bar == nullptr) return;
  RECT area{rect.left, rect.top, rect.right, rect.top + metrics::kMenuBar};
  rect.top = area.bottom;
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  const std::vector<MenuItem> items = itemsOf(bar);
  const std::vector<RECT> rects = layoutBar(items, area);
  HGDIOBJ previous = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool lit = (items[i].flags & MF_HILITE) != 0;
    if (lit) FillRect(dc, &rects[i], GetSysColorBrush(COLOR_HIGHLIGHT));
    drawItemText(dc, labelOf(items[i].text), rects[i], DT_CENTER, (items[i].flags & MF_GRAYED) != 0, lit);
  }
  SelectObject(dc, previous);
}

void attachClassMenu(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  std::string name;
  HINSTANCE instance;
  {
    WindowGuard guard(windowLock());
    if (record->parent != nullptr || (record->style & WS_CHILD) != 0 || record->id != 0) return;
    name = record->windowClass->menuName;
    instance = record->instance;
  }
  if (name.empty()) return;
  HMENU menu = LoadMenu(instance, name.c_str());
  if (menu == nullptr) return;
  WindowGuard guard(windowLock());
  record->id = reinterpret_cast<UINT_PTR>(menu);
}

void destroyWindowMenus(HWND window) {
  if (HMENU system = systemMenuIfAny(window)) DestroyMenu(system);
  if (HMENU bar = barOf(window)) DestroyMenu(bar);
}

}  // namespace platform::win

using namespace platform::win;

bool platform::inMenuLoop() { return runningLoop != nullptr; }

// ---- Menu objects ----

HMENU CreateMenu() { return newMenu(); }
HMENU CreatePopupMenu() { return newMenu(); }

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
  if (!fillFromTemplate(menu, menuTemplate->items, 0)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

HMENU LoadMenu(HINSTANCE module, LPCSTR nameOrId) {
  HRSRC found = FindResource(module, nameOrId, RT_MENU);
  if (found == nullptr) return nullptr;
  return LoadMenuIndirect(static_cast<const platform::MenuTemplate*>(LockResource(LoadResource(module, found))));
}

// ---- Items ----

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOrError(menu);
  if (record == nullptr) return FALSE;
  auto made = describeItem(flags, item, text);
  if (!made) return FALSE;
  if ((flags & MF_BYPOSITION) != 0) {
    auto at = std::min<std::size_t>(position, record->items.size());
    record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), *made);
    return TRUE;
  }
  auto place = findItem(menu, position, MF_BYCOMMAND);
  if (!place) return FALSE;
  place->record->items.insert(place->record->items.begin() + static_cast<std::ptrdiff_t>(place->index), *made);
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  HMENU dropped = nullptr;
  {
    MenuGuard guard(menuTable().lock);
    auto place = findItem(menu, position, flags);
    if (!place) return FALSE;
    auto made = describeItem(flags, item, text);
    if (!made) return FALSE;
    if (place->item().submenu != made->submenu) dropped = place->item().submenu;
    place->item() = *made;
  }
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
    place->item().flags = (previous & ~mask) | (bits & mask);
  }
  stateChanged(menu);
  return previous;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  UINT previous = changeState(menu, item, check, MF_CHECKED, check);
  return previous == static_cast<UINT>(-1) ? previous : (previous & MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  UINT previous = changeState(menu, item, enable, kInactive, enable);
  return static_cast<BOOL>(previous == static_cast<UINT>(-1) ? previous : (previous & kInactive));
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuGuard guard(menuTable().lock);
  auto place = findItem(menu, check, flags);
  if (!place) return FALSE;
  const bool byPosition = (flags & MF_BYPOSITION) != 0;
  const UINT key = byPosition ? static_cast<UINT>(place->index) : check;
  if (key < first || key > last) return FALSE;
  auto& items = place->record->items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UINT itemKey = byPosition ? static_cast<UINT>(i) : items[i].id;
    if (itemKey < first || itemKey > last || isSeparator(items[i])) continue;
    items[i].flags &= ~static_cast<UINT>(MF_CHECKED);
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
  const auto count = static_cast<UINT>(submenu != nullptr ? submenu->items.size() : 0);
  return ((count & 0xFF) << 8) | (found.flags & 0xFF);
}

int GetMenuItemCount(HMENU menu) {
  MenuGuard guard(menuTable().lock);
  MenuRecord* record = recordOrError(menu);
  return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto item = itemAt(menu, position);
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
    text = place->item().text;
  }
  if (buffer == nullptr || bufferSize <= 0) return static_cast<int>(text.size());
  const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// ---- Windows ----

HMENU GetMenu(HWND window) { return barOf(window); }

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
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL DrawMenuBar(HWND window) {
  if (windowOrError(window) == nullptr) return FALSE;
  invalidateFrame(window);
  return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (windowOrError(window) == nullptr) return nullptr;
  HMENU copy = systemMenuIfAny(window);
  if (revert) {
    if (copy != nullptr) DestroyMenu(copy);
    invalidateFrame(window);
    return nullptr;
  }
  return copy != nullptr ? copy : makeSystemMenu(window);
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  std::vector<RECT> items;
  if (window != nullptr && GetMenu(window) == menu && menu != nullptr) {
    items = layoutBar(itemsOf(menu), barRectOnScreen(window));
  } else if (const Level* level = runningLoop != nullptr ? runningLoop->levelOfMenu(menu) : nullptr) {
    items = level->items;
  }
  if (position >= items.size()) return FALSE;
  *rect = items[position];
  return TRUE;
}

// ---- The menu loop ----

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
  if (platform::inMenuLoop()) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuLoop loop(owner, Mode::popup, flags);
  loop.startPopup(menu, POINT{x, y});
  const UINT chosen = loop.run();
  return (flags & TPM_RETURNCMD) != 0 ? static_cast<BOOL>(chosen) : TRUE;
}

BOOL EndMenu() {
  if (runningLoop == nullptr) return FALSE;
  runningLoop->cancel();
  PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the loop
  return TRUE;
}

// ---- CMenu ----

namespace {

// The calling thread's CMenu objects by handle.
struct MenuObjects {
  std::unordered_map<HMENU, CMenu*> permanent;
  std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporary;
  void clearTemporary() {
    auto objects = std::move(temporary);
    temporary.clear();
    for (auto& entry : objects) entry.second->m_hMenu = nullptr;  // the menu stays
  }
  MenuObjects() = default;
  MenuObjects(const MenuObjects&) = delete;
  MenuObjects& operator=(const MenuObjects&) = delete;
  ~MenuObjects() { clearTemporary(); }
};

MenuObjects& menuObjects() {
  thread_local MenuObjects objects;
  return objects;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  if (m_hMenu != nullptr) DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
  auto& permanent = menuObjects().permanent;
  auto found = permanent.find(menu);
  return found != permanent.end() ? found->second : nullptr;
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (menu == nullptr) return nullptr;
  if (CMenu* permanent = FromHandlePermanent(menu)) return permanent;
  auto& slot = menuObjects().temporary[menu];
  if (slot == nullptr) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
  }
  return slot.get();
}

void CMenu::DeleteTempMap() { menuObjects().clearTemporary(); }

BOOL CMenu::Attach(HMENU menu) {
  if (menu == nullptr) return FALSE;
  auto& objects = menuObjects();
  if (auto found = objects.temporary.find(menu); found != objects.temporary.end()) {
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
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuString(UINT item, LPSTR buffer, int bufferSize, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, bufferSize, flags);
}
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = ::GetMenuString(m_hMenu, item, buffer.data(), length + 1, flags);
  buffer.resize(static_cast<std::size_t>(copied));
  text = buffer.c_str();
  return copied;
}
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT ignored) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, ignored);
}

CMenu* platform::menuFromHandle(HMENU menu) { return CMenu::FromHandle(menu); }
