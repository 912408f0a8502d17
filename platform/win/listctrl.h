// The list view ("SysListView32") in report view and MFC's CListCtrl: columns with a header row, items with
// sub-items, selection and focus states, keyboard and mouse selection, scrolling and the LVN_* and NM_*
// notifications, in the classic look.
//
//   - Columns (LVCOLUMN) have a title, a width in pixels, an alignment (LVCFMT_LEFT / RIGHT / CENTER; the first
//     column is always left aligned when inserted, and a column that becomes first by the deletion of the one
//     before keeps its own) and an image index (drawn in the header row, below).
//   - Sub-item n is the text shown in column n: inserting or deleting a column inserts or deletes that text in
//     every item. LVSCW_AUTOSIZE fits a column to its widest text, LVSCW_AUTOSIZE_USEHEADER to its title as well
//     (the last column then fills the rest of the client width).
//   - Items (LVITEM) have texts by sub-item, an application value (LVIF_PARAM), an image index and an indent
//     (kept), and the states LVIS_SELECTED, LVIS_FOCUSED (at most one item) and the others kept as given.
//   - Every change of an item's state sends LVN_ITEMCHANGING (a nonzero answer vetoes it) and then
//     LVN_ITEMCHANGED, with the old and new states and LVIF_STATE in uChanged; a change of its value sends them
//     with LVIF_PARAM. With LVS_SINGLESEL selecting an item deselects the one selected before, first.
//     LVM_SETITEMSTATE with the item -1 changes every item.
//   - LVS_SORTASCENDING / LVS_SORTDESCENDING insert by the item text (case-blind). LVN_INSERTITEM follows an
//     insert. LVM_DELETEITEM sends LVN_DELETEITEM; LVM_DELETEALLITEMS sends LVN_DELETEALLITEMS and, unless that
//     answers TRUE, LVN_DELETEITEM for each item.
//   - Keys (every key first sends LVN_KEYDOWN): Up, Down, Home, End, Page Up and Page Down move the focus and
//     select the item reached (alone; Shift extends from the selection mark without LVS_SINGLESEL; Ctrl moves the
//     focus only); Page Down goes to the last fully visible row and then a page further, Page Up the same
//     upwards; Space selects the focused item (Ctrl+Space toggles it); Return sends NM_RETURN and, with a focused
//     item, LVN_ITEMACTIVATE. The item reached is scrolled into view.
//   - Typed characters search: the next item (after the focused one, wrapping) whose text starts with what was
//     typed within a second of the character before is selected alone; one character typed again and again
//     steps through the items starting with it; no match beeps.
//   - Mouse: a left press takes the focus and selects the item under it (Ctrl toggles, Shift extends, as above);
//     a press below the items or beside them clears the selection (unless Ctrl is held); the release sends
//     NM_CLICK, a double click NM_DBLCLK and, on an item, LVN_ITEMACTIVATE (NMITEMACTIVATE, iItem -1 when no item
//     is hit), the right button NM_RCLICK. Without LVS_EX_FULLROWSELECT only the first column hits an item.
//   - WM_SETFOCUS and WM_KILLFOCUS send NM_SETFOCUS and NM_KILLFOCUS.
//   - The header row (unless LVS_NOCOLUMNHEADER) is drawn inside the control's client area
//     (platform/win/headerctrl.h). LVM_GETHEADER answers a hidden child window ("SysHeader32", id 0) that answers
//     HDM_GETITEMCOUNT, HDM_GETITEM and HDM_GETITEMRECT about the columns and keeps the header's image list
//     (HDM_SETIMAGELIST, else the list's LVSIL_SMALL one): a column with LVCFMT_IMAGE shows its picture
//     (LVCF_IMAGE) before its title.
//   - A click on a title sends HDN_ITEMCLICK and LVN_COLUMNCLICK (iItem -1, iSubItem the column) unless
//     LVS_NOSORTHEADER; dragging a divider resizes the column on its left with HDN_BEGINTRACK (a nonzero answer
//     refuses), HDN_TRACK on every move, HDN_ITEMCHANGING / HDN_ITEMCHANGED and HDN_ENDTRACK, sent to the parent
//     as the header window's own (its handle and id 0), each carrying NMHEADER with an HDITEM (HDI_WIDTH).
//   - LVM_APPROXIMATEVIEWRECT answers the window size (frame included) that shows a number of rows (-1: all of
//     them) and every column, with the header row: MAKELONG(width, height).
//   - The vertical scroll bar counts rows (page = LVM_GETCOUNTPERPAGE), the horizontal one pixels; both are set
//     on every change, so they come and go as needed. The control keeps its own top row and horizontal offset,
//     so scrolling by keyboard, LVM_ENSUREVISIBLE and LVM_SCROLL work when a caller has hidden the bars
//     (ShowScrollBar) or strips their styles. WM_MOUSEWHEEL scrolls three rows a notch.
//   - LVS_EX_GRIDLINES draws lines between rows and columns; the selection is drawn in COLOR_HIGHLIGHT while the
//     control has the focus, in COLOR_BTNFACE without it under LVS_SHOWSELALWAYS, and not at all otherwise;
//     LVS_EX_FULLROWSELECT highlights the whole row, else the first column's cell. The focused item has a focus
//     rectangle while the control has the focus.
//   - Views other than LVS_REPORT draw and act as the report view without its header.
//   - Not provided: label editing, owner data (LVS_OWNERDATA), owner drawing, check boxes, drag and drop.
//   - WM_GETDLGCODE: DLGC_WANTARROWS | DLGC_WANTCHARS.
//   - The class is registered for the process when the library loads; a list view is used on its window's
//     thread.
#pragma once

#include "platform/core/cstring.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/cwnd.h"
#include "platform/win/headerctrl.h"

#define WC_LISTVIEW "SysListView32"

class CImageList;

// LVM_SETIMAGELIST / LVM_GETIMAGELIST kinds (kept; items draw no pictures).
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// Styles.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_DOUBLEBUFFER 0x00010000

// Messages.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_GETITEM LVM_GETITEMA
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_SETITEM LVM_SETITEMA
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_FINDITEM LVM_FINDITEMA
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHA
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)

// Items.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
#define I_IMAGECALLBACK (-1)

struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LVITEM = LVITEMA;
using LPLVITEM = LVITEM*;
using LV_ITEM = LVITEM;

// LVM_GETNEXTITEM.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

struct LVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};
using LVCOLUMN = LVCOLUMNA;
using LPLVCOLUMN = LVCOLUMN*;
using LV_COLUMN = LVCOLUMN;

// LVM_FINDITEM.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

struct LVFINDINFOA {
  UINT flags;
  LPCSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOA;

// LVM_HITTEST, LVM_SUBITEMHITTEST.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// LVM_GETITEMRECT kinds.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// Notifications.
#define LVN_FIRST (0U - 100U)
#define LVN_LAST (0U - 199U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  ~CListCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns
  int InsertColumn(int column, const LVCOLUMN* info);
  int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMN* info) const;
  BOOL SetColumn(int column, const LVCOLUMN* info);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  CHeaderCtrl* GetHeaderCtrl() const;
  CImageList* GetImageList(int kind) const;
  // Answers the previous list's attached object (null when none is attached).
  CImageList* SetImageList(CImageList* images, int kind);

  // Items
  int GetItemCount() const;
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCSTR text);
  int InsertItem(int index, LPCSTR text, int image);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPSTR text, int length) const;
  BOOL SetItemText(int index, int subItem, LPCSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, LVITEM* item);
  int GetNextItem(int index, int flags) const;
  int FindItem(LVFINDINFO* info, int start = -1) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int index);

  // View
  BOOL EnsureVisible(int index, BOOL partialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  CSize ApproximateViewRect(CSize size = CSize(-1, -1), int count = -1) const;
  BOOL Scroll(CSize size);
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect) const;
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  int GetStringWidth(LPCSTR text) const;
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD exStyle);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF colour);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF colour);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF colour);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);

 private:
  mutable CHeaderCtrl m_header;  // attached to the header window while GetHeaderCtrl finds it
};
