// The tab control ("SysTabControl32") and MFC's CTabCtrl: one row of tabs over a raised frame, in the classic
// look.
//
//   - Items (TCITEM) have a text (TCIF_TEXT), an image index (TCIF_IMAGE; kept and answered, not drawn: the
//     control takes no image list), an application value (TCIF_PARAM) and a state (TCIF_STATE).
//   - Inserting into an empty control selects the first tab; inserting or deleting before the selection keeps
//     the same tab selected; deleting the selected tab leaves none selected (-1).
//   - TCM_SETCURSEL changes the selection without notifications and answers the previous one (-1 for an index
//     out of range, which changes nothing).
//   - The user's changes (a left press on a tab, Left and Right, Ctrl+Tab and Ctrl+Shift+Tab, TCM_SETCURFOCUS)
//     first send TCN_SELCHANGING through WM_NOTIFY: a nonzero answer vetoes the change; otherwise the tab is
//     selected and TCN_SELCHANGE follows.
//   - Every key press sends TCN_KEYDOWN first (NMTCKEYDOWN). A left press takes the focus only with
//     TCS_FOCUSONBUTTONDOWN; releasing sends NM_CLICK (the right button NM_RCLICK).
//   - Tabs are as wide as their text plus padding (TCS_FIXEDWIDTH: TCM_SETITEMSIZE's width), as high as the font
//     plus padding, in one row from the left at the top; the selected tab stands out by two pixels.
//     TCS_MULTILINE, TCS_BUTTONS, TCS_BOTTOM and TCS_VERTICAL are not drawn differently: tabs that do not fit
//     are cut off at the right edge.
//   - TCM_ADJUSTRECT converts between the control's window rectangle and the display area inside the frame
//     (FALSE: window to display; TRUE: display to window).
//   - Changes of the tabs, the selection and the focus repaint only the row of tabs and the frame's top edge,
//     never the display area, so the pages a dialog lays over it (sibling windows, which the control does not
//     clip without WS_CLIPSIBLINGS) stay as drawn.
//   - WM_GETDLGCODE: DLGC_WANTARROWS | DLGC_WANTCHARS, with DLGC_WANTTAB while Ctrl is held (so Ctrl+Tab reaches
//     the control inside a dialog).
//   - The class is registered for the process when the library loads; a tab control is used on its window's
//     thread.
#pragma once

#include "platform/win/cwnd.h"

#define WC_TABCONTROL "SysTabControl32"

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_INSERTITEM TCM_INSERTITEMA
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
using TCITEM = TCITEMA;
using LPTCITEM = TCITEM*;
using TC_ITEM = TCITEM;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct NMTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  CTabCtrl() = default;
  ~CTabCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetItemCount() const;
  BOOL GetItem(int item, TCITEM* tabItem) const;
  BOOL SetItem(int item, TCITEM* tabItem);
  LONG InsertItem(int item, TCITEM* tabItem);
  LONG InsertItem(int item, LPCSTR text);
  LONG InsertItem(int item, LPCSTR text, int image);
  LONG InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM lParam);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetCurSel() const;
  int SetCurSel(int item);
  int GetCurFocus() const;
  void SetCurFocus(int item);
  void AdjustRect(BOOL larger, LPRECT rect);
  BOOL GetItemRect(int item, LPRECT rect) const;
  int HitTest(TCHITTESTINFO* info) const;
  CSize SetItemSize(CSize size);
  int GetRowCount() const;
};
