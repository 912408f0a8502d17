// The header row: the titles over a window's columns, drawn as push buttons across the top of its client
// area, and the hidden header window ("SysHeader32") that answers for them; with MFC's CHeaderCtrl. The list
// view draws its header row with it; a grid or a lookup list may too.
//
// - A column has a title, a width, HDF_* alignment and picture flags and an image index; with HDF_IMAGE it
//   shows its picture from the header's image list before its title (after it with HDF_BITMAP_ON_RIGHT),
//   the title taking the rest of the cell, cut with an ellipsis.
// - A press on a title pushes it while the mouse stays over it; the release there is a click: HDN_ITEMCLICK.
//   Titles are not pressed when the owner says they are not clickable.
// - A press within 3 pixels of a divider drags it, resizing the column on its left: HDN_BEGINTRACK (a nonzero
//   answer refuses), then on every move HDN_TRACK and HDN_ITEMCHANGING (a nonzero answer keeps the width)
//   and, once the owner has applied the width, HDN_ITEMCHANGED; HDN_ENDTRACK when the drag ends.
// - Notifications go to the owner's parent as the header window's own (its handle, id 0), each carrying
//   NMHEADER with an HDITEM (HDI_WIDTH). The owner checks its window is still there after each one.
// - The header window (a hidden child of the owner, id 0) answers HDM_GETITEMCOUNT, HDM_GETITEM and
//   HDM_GETITEMRECT about the columns and keeps the header's image list (HDM_SETIMAGELIST); the owner's
//   own list stands in while it has none.
// - Everything runs on the owner's thread; the row lives as long as the owner's state, the header window
//   no longer than the owner window.
#pragma once

#include <string>
#include <vector>

#include "platform/win/cwnd.h"

#define WC_HEADER "SysHeader32"

class CImageList;

// The header window's messages, notifications and records.
#define HDI_WIDTH 0x0001
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_IMAGE 0x0020
#define HDI_ORDER 0x0080

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_STRING 0x4000

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_GETITEM HDM_GETITEMA
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDSIL_NORMAL 0

struct HDITEMA {
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
};
using HDITEM = HDITEMA;

#define HDN_FIRST (0U - 300U)
#define HDN_LAST (0U - 399U)
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA

struct NMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEMA* pitem;
};
using NMHEADER = NMHEADERA;
using LPNMHEADER = NMHEADER*;
using HD_NOTIFY = NMHEADER;

namespace platform::controls {

// The space either side of a cell's text.
inline constexpr int kCellPadding = 6;

// A cell's text in a row of cells: padded, on one line, centred vertically, aligned by the HDF_* (or
// LVCFMT_*) alignment, cut with an ellipsis.
void drawCellText(HDC dc, RECT cell, const std::string& text, int format);

struct HeaderColumn {
  std::string title;
  int width = 0;
  int format = HDF_LEFT;
  int image = -1;
};

// What the header row asks of the window that shows it.
class HeaderOwner {
 public:
  virtual ~HeaderOwner() = default;
  virtual HWND ownerWindow() const = 0;
  // The x of the first column's left edge (the owner's scrolling included) and the row's height, in the
  // owner's client coordinates.
  virtual int headerOrigin() const = 0;
  virtual int headerHeight() const = 0;
  // The images a column shows while the header window has none of its own.
  virtual HIMAGELIST ownerImages() const = 0;
  // A drag gave a column a new width: apply it (scroll bars, drawing).
  virtual void columnResized(int column, int width) = 0;
};

class HeaderRow {
 public:
  explicit HeaderRow(HeaderOwner& owner) : owner_(owner) {}
  HeaderRow(const HeaderRow&) = delete;
  HeaderRow& operator=(const HeaderRow&) = delete;

  std::vector<HeaderColumn> columns;

  // Makes the hidden header window (at the owner's WM_CREATE).
  void createWindow();
  HWND window() const { return window_; }

  bool validColumn(int column) const { return column >= 0 && column < static_cast<int>(columns.size()); }
  int totalWidth() const;
  // The column under owner x, or -1; the column whose right divider is within reach of x, or -1.
  int columnAt(int x) const;
  int dividerAt(int x) const;
  // A title's rectangle in the owner's client coordinates.
  RECT titleRect(int column) const;

  // The owner's mouse, in its client coordinates. press: a press in the row. The others answer whether
  // the row had the press (a title or a divider), so the owner leaves the message to it.
  void press(POINT point, bool clickable);
  bool mouseMove(POINT point);
  // *clicked: the title clicked (HDN_ITEMCLICK told), else -1.
  bool buttonUp(POINT point, int* clicked);
  void captureLost();

  // Draws the row across the owner's client width.
  void draw(HDC dc, int clientRight) const;

 private:
  LRESULT notice(UINT code, int column, int width) const;
  HIMAGELIST images() const;
  void drawPicture(HDC dc, const HeaderColumn& column, RECT& title) const;
  void beginTrack(int column, int x);
  void track(int x);
  void endTrack();
  bool overPressedTitle(POINT point) const;

  HeaderOwner& owner_;
  HWND window_ = nullptr;
  int pressedColumn_ = -1;
  bool pressedInside_ = false;
  int trackColumn_ = -1;
  int trackStartX_ = 0;
  int trackStartWidth_ = 0;
};

}  // namespace platform::controls

// The header window (CListCtrl::GetHeaderCtrl).
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  int GetItemCount() const;
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  // The previous image list's attached object (null when none is attached).
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
};
