// The COMBOBOX window class and MFC's CComboBox: a selection field with a list that drops below it, in the
// classic look. CBS_DROPDOWNLIST shows the selected item in the field; CBS_DROPDOWN has an edit control there
// (class "Edit", id 1001) whose text the user types.
//
//   - The list is a "ComboLBox" pop-up (platform/win/listbox.h): a WS_POPUP | WS_BORDER window owned by the
//     combo box's top-level window, hidden until dropped.
//   - The item messages are the list box's under CB_ names and answer as they do (CB_ERR, CB_ERRSPACE; CBS_SORT
//     sorts without regard to case); CB_SETCURSEL and CB_SELECTSTRING also put the item's text in the edit.
//   - The height a combo box is created (or sized) with is the room of the field and the dropped list together:
//     the window itself keeps the field's height (the font's height + 8; CB_GETITEMHEIGHT(-1) answers the
//     field's inner height, the font's + 2) and the list drops into the rest, shorter when its items need less,
//     in whole items unless CBS_NOINTEGRALHEIGHT, above the combo box when the screen has no room below.
//     CB_GETDROPPEDCONTROLRECT answers, in screen coordinates, the combo box with that whole room below it.
//   - WM_GETTEXT answers the edit's text, or for CBS_DROPDOWNLIST the selected item's ("" without a selection).
//     WM_SETTEXT sets the edit's text; a CBS_DROPDOWNLIST selects the first item beginning with the text (an
//     empty text clears the selection) and answers CB_ERR, changing nothing, when none does.
//   - CB_LIMITTEXT, CB_SETEDITSEL and CB_GETEDITSEL act on the edit (CB_ERR without one).
//   - WM_SETFONT goes to the field, the edit and the list, which measure again (the window takes the new field
//     height); a caller's font (an italic one, say) stays the caller's.
//   - A press on the field of a CBS_DROPDOWNLIST, or on the button, takes the focus and drops the list;
//     releasing on an item of the list (or a later click on one) chooses it; a click anywhere else, Escape, the
//     focus leaving, WM_CANCELMODE, hiding or disabling the combo box close it without a choice. The mouse
//     moving over the dropped list highlights (and selects) the item under it; a close without a choice goes
//     back to the selection told last.
//   - F4, Alt+Down and Alt+Up drop and close the list (closing with a choice); Enter chooses, Escape cancels.
//     Up, Down, Page Up and Page Down (and in a CBS_DROPDOWNLIST Left, Right, Home, End and typed characters,
//     which select the next item beginning with them) move the selection at once, dropped or not, and tell it.
//     The wheel moves the selection (dropped: scrolls the list). Typing in the edit of a dropped CBS_DROPDOWN
//     highlights the first item beginning with the text.
//   - Notifications go to the parent by WM_COMMAND with the combo box's id and handle: CBN_DROPDOWN before the
//     list shows; when it closes CBN_SELENDOK (a choice) or CBN_SELENDCANCEL, CBN_CLOSEUP once it is hidden,
//     then CBN_SELCHANGE if the selection differs from the one told last (the field already shows it;
//     CB_SHOWDROPDOWN(FALSE) tells only CBN_CLOSEUP); CBN_SELCHANGE at once for every selection the keyboard or
//     the wheel makes, dropped or not; CBN_SETFOCUS and CBN_KILLFOCUS as the focus comes to and leaves the combo
//     box and its edit (leaving closes the list first); CBN_EDITUPDATE and CBN_EDITCHANGE as the user changes
//     the edit's text (not when the combo box sets it); CBN_ERRSPACE.
//   - WM_GETDLGCODE answers DLGC_WANTARROWS | DLGC_WANTCHARS, with DLGC_WANTALLKEYS for Enter and Escape while
//     the list is dropped (the edit of a CBS_DROPDOWN answers the same way for those keys).
//   - Not built: CBS_SIMPLE (drawn and used as CBS_DROPDOWN), owner-drawn items, the extended UI.
//   - The class is registered for the whole process (CS_GLOBALCLASS) when the library loads. A combo box is used
//     on its window's thread.
#pragma once

#include "platform/win/cwnd.h"

// Combo box styles.
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L

// Combo box messages.
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

// Combo box notifications (WM_COMMAND).
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

#define WC_COMBOBOX "ComboBox"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;
  ~CComboBox() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // Copies the item's text (the buffer must hold GetLBTextLen + 1 bytes); answers its length or CB_ERR.
  int GetLBText(int index, LPSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);

  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, LPCSTR text) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR text);

  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT rect) const;
  BOOL LimitText(int maxChars);
  // Low word the start, high word the end of the edit's selection.
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
};
