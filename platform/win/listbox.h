// The LISTBOX window class and MFC's CListBox: a single-selection list of texts, each with a 32/64-bit item
// data value, in the classic look. Also the "ComboLBox" class, the same list as the pop-up list a combo box
// drops (platform/win/combobox.h).
//
//   - LB_ADDSTRING appends, or with LBS_SORT inserts in Windows' order without regard to case (symbols before
//     digits before letters, accented letters with their base letter, hyphens and apostrophes only breaking
//     ties; texts equal but for case keep the order they came in); LB_INSERTSTRING inserts at an index (-1: the
//     end) and never sorts. They answer the new item's index, LB_ERR for a bad index and LB_ERRSPACE (with
//     LBN_ERRSPACE to the parent) when memory runs out.
//   - LB_DELETESTRING answers the count left; LB_GETTEXT copies the text (the caller's buffer must hold
//     LB_GETTEXTLEN + 1 bytes) and answers its length.
//   - LB_FINDSTRING finds the first item after wParam (-1: from the start), wrapping round, whose text begins
//     with lParam, LB_FINDSTRINGEXACT one whose whole text is it, both without regard to case; LB_SELECTSTRING
//     selects what LB_FINDSTRING finds.
//   - Every bad index answers LB_ERR.
//   - LB_SETCURSEL selects an item and scrolls it into view; -1 or a bad index clears the selection and answers
//     LB_ERR. LB_GETSEL answers 1 for the selected item, 0 for another.
//   - Changes made by messages are not notified. A user's changes are: with LBS_NOTIFY the parent gets
//     LBN_SELCHANGE through WM_COMMAND when a click (at the release) or a key changed the selection, and
//     LBN_DBLCLK on a double click; LBN_SETFOCUS and LBN_KILLFOCUS come always.
//   - Keys: Up/Left and Down/Right move by one, Page Up/Down by the visible items less one, Home/End to the ends;
//     a character selects the next item whose text begins with it (wrapping round). With LBS_WANTKEYBOARDINPUT
//     the parent is first asked WM_VKEYTOITEM / WM_CHARTOITEM (MAKEWPARAM(key, caret), the list): -2 means it
//     handled the key, -1 do the default, an index selects that item.
//   - Items are one font height high (LB_SETITEMHEIGHT changes it, at most 255; WM_SETFONT measures again).
//     Unless LBS_NOINTEGRALHEIGHT the list shrinks to show whole items only.
//   - A list created with WS_VSCROLL shows the vertical bar when the items do not fit (always, disabled, with
//     LBS_DISABLENOSCROLL); the bar's page is the count of whole visible items and its position the top index.
//     The wheel scrolls three items a notch.
//   - LB_GETITEMRECT answers an item's place in client coordinates, visible or not.
//   - The parent chooses the colours with WM_CTLCOLORLISTBOX.
//   - Not built: multiple and extended selection, multiple columns, owner-drawn items, LB_DIR, tab stops.
//   - The classes are registered for the whole process (CS_GLOBALCLASS) when the library loads. A list box is
//     used on its window's thread.
#pragma once

#include "platform/win/cwnd.h"

// List box styles.
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_COMBOBOX 0x8000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

// List box messages.
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

// List box notifications (WM_COMMAND).
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define WC_LISTBOX "ListBox"
#define WC_COMBOLBOX "ComboLBox"

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  CListBox() = default;
  ~CListBox() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetSel(int index) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetCaretIndex() const;
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetItemRect(int index, LPRECT rect) const;
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetText(int index, LPSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  // The item nearest the point (client coordinates); *outside TRUE when the point is beyond the items.
  UINT ItemFromPoint(CPoint point, BOOL& outside) const;

  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, LPCSTR text) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR text);
};

// Between a combo box and its drop-down list (internal to platform/win)

//
// A combo box creates its "ComboLBox" hidden, as a WS_POPUP owned by its top-level window, with the combo
// box's handle as the creation parameter. The list keeps the items and the selection (the combo box
// forwards its CB_* item messages as LB_* ones) and takes keys the combo box forwards (WM_KEYDOWN,
// WM_CHAR) without telling anyone. While dropped the list holds the capture: the mouse over it moves the
// selection (untold), a release on an item tells the combo box LBN_SELCHANGE (chosen) through WM_COMMAND
// with the list's handle, and a press outside it or the loss of the capture tells LBN_SELCANCEL. Presses
// on its scroll bar scroll it. It asks the combo box for its colours (WM_CTLCOLORLISTBOX).
namespace platform::controls {
// wParam TRUE: the left button is down (the press that dropped the list): its release on an item chooses.
constexpr UINT kListBeginTracking = WM_USER + 0x100;
constexpr UINT kListEndTracking = WM_USER + 0x101;
}  // namespace platform::controls
