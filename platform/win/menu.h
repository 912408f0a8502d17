// Menus: menu objects (HMENU) with their items, the menu bar of a top-level window, the system menu,
// TrackPopupMenu's modal menu loop, and MFC's CMenu.
//
//   - A menu is a process-wide object named by its HMENU until DestroyMenu; any thread may build, change and
//     query menus (each call is atomic).
//   - DestroyMenu destroys the submenus the menu holds; DeleteMenu destroys the submenu of the item it deletes,
//     RemoveMenu only takes it out.
//   - MF_BYCOMMAND looks through the submenus too, as Windows does; a pop-up item's command id is its submenu
//     handle's value.
//   - Failures answer FALSE/null/-1 with GetLastError set: ERROR_INVALID_MENU_HANDLE for a handle that names no
//     menu, ERROR_MENU_ITEM_NOT_FOUND for a missing item, ERROR_INVALID_PARAMETER for MF_BITMAP and MF_OWNERDRAW
//     items (not kept here).
//   - A top-level window's menu bar is the menu of SetMenu (or of CreateWindowEx's hMenu, else the one its class
//     names, loaded from the window's module); it takes metrics::kMenuBar pixels of the frame below the caption.
//     The window owns it: it is destroyed with the window (as is the window's copy of the system menu,
//     GetSystemMenu(window, FALSE)). DrawMenuBar redraws it after changes.
//   - The menu loop (TrackPopupMenu, Alt, Alt+letter, F10 or a click on the menu bar, Alt+Space for the system
//     menu) runs on the owner window's thread, inside the call, and keeps that thread's other messages flowing
//     (sent, posted, paint, timers); its keyboard and mouse input goes to the menus, and the owner holds the
//     capture meanwhile.
//   - Pop-ups are top-level WS_POPUP windows of the class "#32768" with WS_EX_TOPMOST, WS_EX_TOOLWINDOW and
//     WS_EX_NOACTIVATE (a display backend shows them without decoration or activation), owned by the owner
//     window and never activated.
//   - The owner gets, as on Windows and unless TPM_NONOTIFY: WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP
//     before each pop-up shows (the submenu, MAKELPARAM(its index in the parent, whether it is the system
//     menu)), WM_MENUSELECT for each selection (MAKEWPARAM(command id, or the index of a pop-up item, with its
//     MF_* flags and MF_HILITE, MF_POPUP, MF_MOUSESELECT, MF_SYSMENU), the menu holding it),
//     WM_ENTERIDLE(MSGF_MENU, the deepest pop-up) when its queue runs empty, WM_MENUCHAR for a letter no item
//     takes (MNC_IGNORE beeps), WM_UNINITMENUPOPUP as each pop-up goes, WM_MENUSELECT(MAKEWPARAM(0, 0xFFFF), 0)
//     once the menu closes, WM_EXITMENULOOP.
//   - Then a choice is posted: WM_COMMAND(MAKEWPARAM(id, 0), 0), or WM_SYSCOMMAND(id, 0) from the system menu
//     (TPM_RETURNCMD answers it instead; TPM_NONOTIFY sends and posts none of these). Greyed (MF_GRAYED) and
//     disabled (MF_DISABLED) items are selected but never chosen.
//   - Keys: the arrows (Right and Left into and out of submenus, and along the menu bar), Enter, Escape (out of a
//     submenu, then out of the menu), mnemonic letters, Alt or F10 to leave. The mouse: hovering selects and
//     opens submenus, a release on an item chooses it (the right button too with TPM_RIGHTBUTTON), a press
//     outside every menu closes it.
//   - Submenus open at once on hover; menu bars keep to one line; MF_MENUBREAK and MF_RIGHTJUSTIFY are kept but
//     not laid out.
//   - GetSystemMenu(window, FALSE) makes the window's copy of the system menu on first use, with the items its
//     styles call for: "&Restore" (SC_RESTORE, with a minimize or maximize box), "&Move", "&Size" (with
//     WS_THICKFRAME), "Mi&nimize", "Ma&ximize" (with their boxes), a separator and "&Close\tAlt+F4".
//   - When SC_CLOSE is greyed or disabled there, the close box shows inactive and neither it nor Alt+F4 closes
//     the window (WM_SYSCOMMAND SC_CLOSE sent by a program still does).
#pragma once

#include "platform/core/cobject.h"
#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/win/resources.h"

class CWnd;

// Menu item flags (resources.h defines those a menu template holds).
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RADIOCHECK 0x00000200L
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// WM_MENUCHAR answers (high word).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

#define WM_UNINITMENUPOPUP 0x0125

#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#define ERROR_CHILD_WINDOW_MENU 1436L
#define ERROR_POPUP_ALREADY_ACTIVE 1446L

// Menu objects
HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a pop-up (or submenu)
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A menu made from a menu template of the module (null: through the resource chain); the caller owns it.
HMENU LoadMenu(HINSTANCE module, LPCSTR nameOrId);
HMENU LoadMenuIndirect(const platform::MenuTemplate* menuTemplate);

// Items

// `item` is a command id (MF_STRING, MF_SEPARATOR) or, with MF_POPUP, the submenu's HMENU; `text` the
// item's text ('&' marks the mnemonic, a '\t' starts the accelerator text). InsertMenu inserts before the
// item named (position -1, or past the end: appends); ModifyMenu replaces the item (a submenu it held is
// destroyed unless the new item holds it again).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Answer the item's previous state (MF_CHECKED / MF_UNCHECKED; MF_ENABLED, MF_GRAYED, MF_DISABLED), or
// -1 (0xFFFFFFFF) when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Checks `check` with a radio bullet (MFT_RADIOCHECK) and unchecks the others of first..last.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// The item's MF_* flags (for a pop-up item the submenu's item count in the high byte), or -1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// The command id at a position; -1 for a pop-up item or no item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies the item's text (truncated, always terminated); answers its length, the length needed when
// `buffer` is null, 0 when there is no such item.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);

// Windows
HMENU GetMenu(HWND window);
// Gives a top-level window its menu bar (null: none) and recomputes its frame. The previous menu is not
// destroyed. FALSE with ERROR_CHILD_WINDOW_MENU for a child window.
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
// The window's copy of the system menu (made on first use); with `revert` the copy is destroyed and null
// answered.
HMENU GetSystemMenu(HWND window, BOOL revert);
// The screen rectangle of a menu-bar item (`menu` the window's menu bar) or of an item of a pop-up that
// shows (window null); FALSE when it does not show.
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect);

// The menu loop

// Shows a pop-up at (x, y) (TPM_* alignment, kept on the screen) and runs the menu loop until an item is
// chosen or the menu is cancelled (Escape, a click elsewhere, EndMenu, the owner's destruction, WM_QUIT,
// which is posted again). `owner` must belong to the calling thread. Answers the chosen command id with
// TPM_RETURNCMD (0 for none), else nonzero when the menu ran; 0 with ERROR_POPUP_ALREADY_ACTIVE when a
// menu loop runs already on this thread.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// Ends the calling thread's menu loop, choosing nothing.
BOOL EndMenu();

namespace platform {
// Whether a menu loop runs on the calling thread.
bool inMenuLoop();
}  // namespace platform

// For DefWindowProc and the frame painter (platform/win only).
namespace platform::win {
// SC_CLOSE of the window's system menu copy is neither greyed nor disabled (true when it has no copy).
bool closeCommandEnabled(HWND window);
// WM_SYSCOMMAND SC_KEYMENU (lParam the letter, 0 for Alt alone or F10, ' ' for the system menu) and
// SC_MOUSEMENU (lParam the screen point on the menu bar).
void trackMenuByKey(HWND window, UINT letter);
void trackMenuByMouse(HWND window, POINT screen);
// WM_SYSKEYDOWN / WM_SYSKEYUP / WM_SYSCHAR: Alt pressed and released alone and F10 enter the menu bar,
// Alt+letter opens its pop-up (SC_KEYMENU).
void menuKeyMessage(HWND window, UINT message, WPARAM key, LPARAM lParam);
// WM_NCHITTEST: HTMENU over the menu bar, else `answer`.
LRESULT menuBarHitTest(HWND window, POINT screen, LRESULT answer);
// Draws the menu bar at the top of `rect` (window coordinates) and takes its height off `rect`.
void drawMenuBarInFrame(HDC dc, HWND window, RECT& rect);
// WM_NCCREATE: a top-level window created without a menu gets its class's menu (lpszMenuName).
void attachClassMenu(HWND window);
// WM_NCDESTROY: the window's menu bar and its system menu copy are destroyed.
void destroyWindowMenus(HWND window);
}  // namespace platform::win

// MFC

// A C++ object attached to an HMENU. The object owns the menu it created, loaded or attached: its
// destructor destroys it (Detach first to keep it). FromHandle answers the attached object or a temporary
// one of the calling thread, deleted at its next idle time (AfxUnlockTempMaps): never keep that pointer.
// Objects are used on the thread that made them.
class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)

 public:
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }  // NOLINT: as in MFC
  HMENU GetSafeHmenu() const { return m_hMenu; }
  bool operator==(const CMenu& other) const { return other.m_hMenu == m_hMenu; }

  static CMenu* FromHandle(HMENU menu);
  static CMenu* FromHandlePermanent(HMENU menu);
  static void DeleteTempMap();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(LPCSTR nameOrId);
  BOOL LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }
  BOOL LoadMenuIndirect(const platform::MenuTemplate* menuTemplate);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT flags, UINT_PTR item = 0, LPCSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR item = 0, LPCSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR item = 0, LPCSTR text = nullptr);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL RemoveMenu(UINT position, UINT flags);
  UINT CheckMenuItem(UINT item, UINT check);
  UINT EnableMenuItem(UINT item, UINT enable);
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuString(UINT item, LPSTR buffer, int bufferSize, UINT flags) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  // A temporary object for the submenu, or null.
  CMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT ignored = nullptr);
};
