// The header row, the header window and CHeaderCtrl.
#include "platform/win/headerctrl.h"

#include <algorithm>

#include "platform/gdi/drawing.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/imagelist.h"
#include "platform/win/msgqueue.h"

namespace platform::controls {
namespace {

constexpr int kDividerGrip = 3;  // pixels either side of a divider that start a resize

// Indexes of the header window's slots: the HeaderRow pointer, then the image list handle. The
// last entry is their count, which sizes the slots at class registration, so a new slot goes
// before it.
enum HeaderSlot { kRow, kImages, kHeaderSlots };

UINT alignment(int format) {
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void redraw(HWND owner) { InvalidateRect(owner, nullptr, TRUE); }

// Fills just the fields whose mask bits the caller set and leaves the rest as they were. The text
// goes into the caller's own buffer, so cchTextMax must give that buffer's size.
BOOL headerItem(const HeaderRow& row, int index, HDITEM* item) {
  if (item == nullptr || !row.validColumn(index)) return FALSE;
  const HeaderColumn& column = row.columns[static_cast<std::size_t>(index)];
  if ((item->mask & HDI_WIDTH) != 0) item->cxy = column.width;
  if ((item->mask & HDI_TEXT) != 0 && item->pszText != nullptr) copyText(column.title, item->pszText, item->cchTextMax);
  if ((item->mask & HDI_FORMAT) != 0) {
    // Other format bits are dropped and HDF_STRING is added whatever the column holds: a stored
    // 0x0801 (picture, right aligned) is answered as 0x4801.
    item->fmt = (column.format & (HDF_JUSTIFYMASK | HDF_IMAGE | HDF_BITMAP_ON_RIGHT)) | HDF_STRING;
  }
  if ((item->mask & HDI_IMAGE) != 0) item->iImage = column.image;
  if ((item->mask & HDI_LPARAM) != 0) item->lParam = 0;
  if ((item->mask & HDI_ORDER) != 0) item->iOrder = index;
  return TRUE;
}

LRESULT headerProcedure(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
  // createWindow passes the row as the creation parameter. Until it is stored here, the null test
  // below sends messages to DefWindowProc.
  if (message == WM_NCCREATE) {
    setSlot(header, kRow, reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
  }
  const auto* row = reinterpret_cast<const HeaderRow*>(slot(header, kRow));
  if (row == nullptr || message < HDM_FIRST || message >= HDM_FIRST + 0x100) {
    return DefWindowProc(header, message, wParam, lParam);
  }
  const int index = static_cast<int>(wParam);
  switch (message) {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(row->columns.size());
    case HDM_GETITEMA: return headerItem(*row, index, reinterpret_cast<HDITEM*>(lParam));
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || !row->validColumn(index)) return FALSE;
      *rect = row->titleRect(index);
      return TRUE;
    }
    case HDM_GETIMAGELIST: return slot(header, kImages);
    case HDM_SETIMAGELIST: {
      const LONG_PTR previous = setSlot(header, kImages, lParam);
      // The titles are painted in the owner's client area, not in this hidden window, so it is the
      // parent that needs repainting.
      InvalidateRect(GetParent(header), nullptr, FALSE);
      return previous;
    }
    default: return DefWindowProc(header, message, wParam, lParam);
  }
}

// The constructor of this static object registers the window class during static initialization,
// ahead of any createWindow call made once the program is running.
struct ClassInstaller {
  ClassInstaller() { registerControlClass(WC_HEADER, &headerProcedure, kHeaderSlots); }
} classInstaller;

}  // namespace

void drawCellText(HDC dc, RECT cell, const std::string& text, int format) {
  // The cell is a copy, so the caller's rectangle keeps its size. Padding takes 6 pixels from each
  // side, and a cell 12 pixels wide or less draws no text.
  InflateRect(&cell, -kCellPadding, 0);
  if (cell.right <= cell.left) return;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignment(format));
}

void HeaderRow::createWindow() {
  RECT client;
  GetClientRect(owner_.ownerWindow(), &client);
  // The window keeps a plain pointer to this row, so the row must stay at the same address for as
  // long as the window can receive messages.
  window_ = CreateWindowEx(0, WC_HEADER, nullptr, WS_CHILD, 0, 0, client.right, owner_.headerHeight(),
                           owner_.ownerWindow(), nullptr, nullptr, this);
}

int HeaderRow::totalWidth() const {
  int width = 0;
  for (const HeaderColumn& column : columns) width += column.width;
  return width;
}

// Right edges are exclusive. With the origin at -20 and widths 50 and 80 the edges fall at 30 and
// 110, so x = 29 is column 0, x = 30 is column 1 and x = 110 is -1.
int HeaderRow::columnAt(int x) const {
  int left = owner_.headerOrigin();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    left += columns[static_cast<std::size_t>(c)].width;
    if (x < left) return c;
  }
  return -1;
}

int HeaderRow::dividerAt(int x) const {
  int right = owner_.headerOrigin();
  int found = -1;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    right += columns[static_cast<std::size_t>(c)].width;
    // The search goes on after a match so that the last divider in reach wins. With widths 50, 0,
    // 80 from origin 0, x = 51 finds column 1, which lets a column dragged down to nothing be
    // pulled open again.
    if (x >= right - kDividerGrip && x <= right + kDividerGrip) found = c;
  }
  return found;
}

// The column must be valid: it indexes the vector unchecked.
RECT HeaderRow::titleRect(int column) const {
  int left = owner_.headerOrigin();
  for (int c = 0; c < column; ++c) left += columns[static_cast<std::size_t>(c)].width;
  return RECT{left, 0, left + columns[static_cast<std::size_t>(column)].width, owner_.headerHeight()};
}

// The item and the header live on this stack frame, so the pointers the parent receives are good
// only during the call. The result is the parent's answer.
LRESULT HeaderRow::notice(UINT code, int column, int width) const {
  HDITEM item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  NMHEADER header{};
  header.iItem = column;
  header.iButton = 0;
  header.pitem = &item;
  HWND owner = owner_.ownerWindow();
  return notifyWindow(GetParent(owner), window_ != nullptr ? window_ : owner, 0, code, &header.hdr);
}

void HeaderRow::beginTrack(int column, int x) {
  const int width = columns[static_cast<std::size_t>(column)].width;
  // The parent is asked before any drag state is set, so a refusal leaves the row idle. Its
  // handler may also destroy the owner window, hence the check before going on.
  if (notice(HDN_BEGINTRACK, column, width) != 0 || !IsWindow(owner_.ownerWindow())) return;
  trackColumn_ = column;
  trackStartX_ = x;
  trackStartWidth_ = width;
  SetCapture(owner_.ownerWindow());
}

void HeaderRow::track(int x) {
  HWND owner = owner_.ownerWindow();
  const int column = trackColumn_;
  // The width is worked out from where the drag began, not from the previous move, so refused or
  // clamped moves add no drift. Starting at width 100 and x = 200, x = 170 gives 70 and x = 90
  // gives 0 rather than -10.
  const int width = std::max(0, trackStartWidth_ + x - trackStartX_);
  if (!validColumn(column) || width == columns[static_cast<std::size_t>(column)].width) return;
  notice(HDN_TRACK, column, width);
  if (!IsWindow(owner) || notice(HDN_ITEMCHANGING, column, width) != 0 || !IsWindow(owner)) return;
  // The row never stores the new width itself; it hands it to the owner.
  owner_.columnResized(column, width);
  notice(HDN_ITEMCHANGED, column, width);
}

void HeaderRow::endTrack() {
  const int column = trackColumn_;
  // Cleared before the notification, so a captureLost that arrives while the parent handles it
  // finds no drag to end a second time.
  trackColumn_ = -1;
  if (validColumn(column)) notice(HDN_ENDTRACK, column, columns[static_cast<std::size_t>(column)].width);
}

void HeaderRow::press(POINT point, bool clickable) {
  // Dividers are tried before titles and regardless of clickable, so columns can be resized even
  // where titles can't be pressed.
  const int divider = dividerAt(point.x);
  if (divider >= 0) {
    beginTrack(divider, point.x);
    return;
  }
  const int column = columnAt(point.x);
  if (column < 0 || !clickable) return;
  pressedColumn_ = column;
  pressedInside_ = true;
  SetCapture(owner_.ownerWindow());
  redraw(owner_.ownerWindow());
}

// Call it only while a title is pressed: with pressedColumn_ at -1, a point past the last column
// would match too.
bool HeaderRow::overPressedTitle(POINT point) const {
  return point.y >= 0 && point.y < owner_.headerHeight() && columnAt(point.x) == pressedColumn_;
}

bool HeaderRow::mouseMove(POINT point) {
  if (trackColumn_ >= 0) {
    track(point.x);
    return true;
  }
  if (pressedColumn_ < 0) return false;
  const bool inside = overPressedTitle(point);
  if (inside != pressedInside_) {
    pressedInside_ = inside;
    redraw(owner_.ownerWindow());
  }
  return true;
}

bool HeaderRow::buttonUp(POINT point, int* clicked) {
  HWND owner = owner_.ownerWindow();
  *clicked = -1;
  if (trackColumn_ >= 0) {
    if (GetCapture() == owner) ReleaseCapture();
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and an owner that passes it to
    // captureLost has already ended the drag; testing again keeps HDN_ENDTRACK to one.
    if (trackColumn_ >= 0) endTrack();
    return true;
  }
  if (pressedColumn_ < 0) return false;
  const int column = pressedColumn_;
  // Must be worked out before pressedColumn_ is cleared, since it compares against it. The
  // clearing in turn comes before the release of capture, so captureLost finds no press left to
  // cancel.
  const bool click = overPressedTitle(point);
  pressedColumn_ = -1;
  redraw(owner);
  if (GetCapture() == owner) ReleaseCapture();
  if (!click) return true;
  notice(HDN_ITEMCLICK, column, columns[static_cast<std::size_t>(column)].width);
  *clicked = column;
  return true;
}

void HeaderRow::captureLost() {
  if (trackColumn_ >= 0) endTrack();
  if (pressedColumn_ >= 0) {
    pressedColumn_ = -1;
    redraw(owner_.ownerWindow());
  }
}

HIMAGELIST HeaderRow::images() const {
  auto own = window_ != nullptr ? reinterpret_cast<HIMAGELIST>(SendMessage(window_, HDM_GETIMAGELIST, 0, 0)) : nullptr;
  return own != nullptr ? own : owner_.ownerImages();
}

// Narrows title to what the picture leaves for the text. For a title from 0 to 100 and a picture
// 16 wide, on the left it is drawn at 6 and title starts at 22; on the right it is drawn at 78 and
// title ends at 72. If there is no picture or it can't be drawn, title is unchanged and the text
// gets the whole cell.
void HeaderRow::drawPicture(HDC dc, const HeaderColumn& column, RECT& title) const {
  HIMAGELIST pictures = images();
  int cx = 0;
  int cy = 0;
  if ((column.format & HDF_IMAGE) == 0 || column.image < 0 || !ImageList_GetIconSize(pictures, &cx, &cy)) return;
  const bool right = (column.format & HDF_BITMAP_ON_RIGHT) != 0;
  const int x = right ? title.right - kCellPadding - cx : title.left + kCellPadding;
  if (!ImageList_Draw(pictures, column.image, dc, x, (title.top + title.bottom - cy) / 2, ILD_TRANSPARENT)) return;
  if (right) {
    title.right = x - kCellPadding;
  } else {
    title.left = x + cx;
  }
}

void HeaderRow::draw(HDC dc, int clientRight) const {
  const int height = owner_.headerHeight();
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int left = owner_.headerOrigin();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const HeaderColumn& column = columns[static_cast<std::size_t>(c)];
    RECT title{left, 0, left + column.width, height};
    const bool pushed = c == pressedColumn_ && pressedInside_;
    DrawFrameControl(dc, &title, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u));
    // Shifted after the frame is drawn, so only the picture and text move with the push.
    if (pushed) OffsetRect(&title, 1, 1);
    drawPicture(dc, column, title);
    drawCellText(dc, title, column.title, column.format);
    left += column.width;
  }
  // The max keeps this rectangle from turning inside out when the columns reach past the client
  // area: columns ending at 300 in a client 250 wide give 300 to 300, and no filler is drawn.
  RECT rest{left, 0, std::max(left, clientRight), height};
  if (rest.right > rest.left) DrawFrameControl(dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
}

}  // namespace platform::controls

// CHeaderCtrl

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
// Answers the header window's own list only; the owner's list that the row may be drawing with is
// not reported here.
CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}
CImageList* CHeaderCtrl::SetImageList(CImageList* images) {
  // Passing null clears the header's own list, after which the row draws with the owner's images
  // again.
  const LRESULT previous = SendMessage(HDM_SETIMAGELIST, HDSIL_NORMAL,
                                       reinterpret_cast<LPARAM>(images != nullptr ? images->m_hImageList : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}
