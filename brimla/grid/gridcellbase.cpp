/*
 * Draws and measures a cell through its virtual getters, so derived cells only supply the
 * attributes. Draw resolves the colours against the default cell, paints the background, then the
 * heading border, then picture, sort mark and text, each step narrowing the rectangle left to the
 * next. The measuring side adds up the same margins, picture and border without painting. The
 * editing and mouse hooks are neutral defaults for derived cells to override.
 */
#include "brimla/grid/gridcellbase.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "brimla/grid/gridctrl.h"
#include "brimla/grid/griddefaultcell.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/imagelist.h"

// Type information only, without run-time creation, since the class is abstract.
IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

namespace {

// Font escapement counts tenths of a degree, so 900 is text turned by 90 degrees, reading upwards.
constexpr LONG verticalEscapement = 900;
// The gap between the sort mark and the cell's edges.
constexpr int sortMarkInset = 2;

// The size of picture `image` when the list holds it.
bool listedImageSize(CImageList* list, int image, CSize* size) {
  // An image of -1, the marker for none, ends here. `size` is written only on success, so a
  // caller's starting value survives a false answer.
  if (list == nullptr || image < 0 || image >= list->GetImageCount()) return false;
  int width = 0;
  int height = 0;
  if (!ImageList_GetIconSize(list->GetSafeHandle(), &width, &height)) return false;
  *size = CSize(width, height);
  return true;
}

// FillRect leaves out the right and bottom edges; the extra pixel covers them. A rectangle (0, 0,
// 10, 5) is thus filled 11 pixels wide and 6 high.
CRect widenedByOne(const CRect& rect) { return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1); }

void fillWith(CDC* dc, const CRect& rect, COLORREF colour) {
  CBrush brush(colour);
  dc->FillRect(&rect, &brush);
}

// A line through the points with a one-pixel pen of the system colour.
void drawLines(CDC* dc, int colourIndex, std::initializer_list<POINT> points) {
  CPen pen(PS_SOLID, 1, GetSysColor(colourIndex));
  // The old pen must be selected back before `pen` is destroyed at the end of the function, as a
  // selected pen cannot be deleted.
  CPen* previous = dc->SelectObject(&pen);
  const POINT* point = points.begin();
  dc->MoveTo(*point);
  for (++point; point != points.end(); ++point) dc->LineTo(*point);
  dc->SelectObject(previous);
}

// The raised border of a heading cell: light top and left, dark right and bottom.
void drawHeadingBorder(CDC* dc, const CRect& rect) {
  // The dark lines come second, so the top right corner, where both chains start, ends up dark.
  drawLines(dc, COLOR_3DHIGHLIGHT, {{rect.right, rect.top}, {rect.left, rect.top}, {rect.left, rect.bottom}});
  drawLines(dc, COLOR_3DDKSHADOW, {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
}

// A triangle in the square at (left, top) of side `side`, its point up or down.
void drawTriangle(CDC* dc, int colourIndex, int left, int top, int side, bool pointUp) {
  // With left 10, top 4 and side 8 the upward triangle runs (14, 4), (18, 12), (10, 12) and back
  // to (14, 4). The repeated first point closes the outline.
  const int middle = left + side / 2;
  if (pointUp) {
    drawLines(dc, colourIndex, {{middle, top}, {left + side, top + side}, {left, top + side}, {middle, top}});
  } else {
    drawLines(dc, colourIndex, {{left, top}, {left + side, top}, {middle, top + side}, {left, top}});
  }
}

bool isVertical(const LOGFONT* font) { return font != nullptr && font->lfEscapement == verticalEscapement; }
// Takes both directions, because the measured size swaps either way; isVertical, which places the
// sort mark, takes only the upward one.
bool isTurned(const LOGFONT* font) {
  return font != nullptr && (font->lfEscapement == verticalEscapement || font->lfEscapement == -verticalEscapement);
}

// The widest of the lines of `text` split at line feeds.
int widestLine(CDC* dc, const char* text) {
  int widest = 0;
  const char* line = text;
  for (;;) {
    const char* end = std::strchr(line, '\n');
    const int length = end != nullptr ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
    widest = std::max<int>(widest, dc->GetTextExtent(line, length).cx);
    if (end == nullptr) return widest;
    line = end + 1;
  }
}

void drawPlainBackground(const CGridCellBase& cell, CDC* dc, const CRect& rect, COLORREF textColour,
                         COLORREF backColour, BOOL eraseBkgnd) {
  // A selected cell is filled whatever `eraseBkgnd` says, as its colour differs from what the grid
  // may have painted beneath.
  if (cell.IsSelected()) {
    fillWith(dc, widenedByOne(rect), GetSysColor(cell.GetFocusBackIndex()));
    dc->SetTextColor(GetSysColor(cell.GetFocusTextIndex()));
    return;
  }
  if (eraseBkgnd) fillWith(dc, widenedByOne(rect), backColour);
  dc->SetTextColor(textColour);
}

void drawFocusBackground(const CGridCellBase& cell, CDC* dc, const CRect& rect, COLORREF textColour,
                         COLORREF backColour, BOOL eraseBkgnd) {
  if (cell.IsSelected()) {
    // The parameters themselves are replaced, so the focus frame below also takes the selection's
    // text colour.
    backColour = GetSysColor(cell.GetFocusBackIndex());
    textColour = GetSysColor(cell.GetFocusTextIndex());
    eraseBkgnd = TRUE;
  }
  const CRect widened = widenedByOne(rect);
  if (eraseBkgnd) fillWith(dc, widened, backColour);
  CGridCtrl* owner = cell.GetGrid();
  if (owner->GetFocusFrame()) {
    CBrush frame(textColour);
    // Without grid lines the frame goes round the whole filled area, one pixel further right and
    // down; with them it keeps to the cell's own rectangle.
    dc->FrameRect(owner->GetGridLines() == gridLinesNone ? &widened : &rect, &frame);
  }
  dc->SetTextColor(textColour);
}

void drawFixedBorder(const CGridCellBase& cell, CDC* dc, int row, int col, CRect& rect) {
  CGridCtrl* owner = cell.GetGrid();
  const CCellID focus = owner->GetFocusCell();
  // Headings in the focus cell's row or column look pressed in. With the focus at (3, 2), headings
  // (0, 2) and (3, 0) are sunken and (0, 1) is raised.
  if (owner->GetTrackFocusHeaders() && owner->IsValid(focus) && (focus.row == row || focus.col == col)) {
    CRect widened = widenedByOne(rect);
    dc->DrawEdge(&widened, BDR_SUNKENINNER, BF_RECT);
  } else {
    drawHeadingBorder(dc, rect);
  }
  // `rect` is the caller's, so the content drawn next stays inside the border.
  rect.DeflateRect(1, 1);
}

void drawSortMark(const CGridCellBase& cell, CDC* dc, CRect& rect) {
  // A text height of 16 in a rectangle 20 high gives a side of 16 - 4 = 12. When that does not fit
  // the width, no mark is drawn and the rectangle stays whole.
  const int side = std::min<int>(dc->GetTextExtent("M", 1).cy, rect.Height()) - 2 * sortMarkInset;
  if (side + rect.left >= rect.right) return;
  const LOGFONT* font = cell.GetFont();
  const int top = rect.bottom - sortMarkInset - side;
  const int left = isVertical(font) ? rect.left + rect.Width() / 2 - side / 2 : rect.right - side;
  const bool ascending = cell.GetGrid()->GetSortAscending() != FALSE;
  // The light triangle lies one pixel down and right and is drawn first, so the dark one covers it
  // and leaves a light rim.
  drawTriangle(dc, COLOR_3DHIGHLIGHT, left + 1, top + 1, side, ascending);
  drawTriangle(dc, COLOR_3DSHADOW, left, top, side, ascending);
  // Takes the mark's width from the text's space. For upward text the mark sits in the middle at
  // the bottom, and the width is left as it is.
  if (!isVertical(font)) rect.right -= side;
}

void drawContent(CGridCellBase& cell, CDC* dc, int row, int col, CRect rect) {
  // The font is not selected back here; RestoreDC in Draw does that.
  if (CFont* font = cell.GetFontObject()) dc->SelectObject(font);
  const int margin = cell.GetMargin();
  rect.DeflateRect(margin, margin);
  rect.right++;
  rect.bottom++;
  CGridCtrl* owner = cell.GetGrid();
  CSize imageSize;
  // A picture that would not fit whole is left out rather than cut.
  if (listedImageSize(owner->GetImageList(), cell.GetImage(), &imageSize) && rect.left + imageSize.cx <= rect.right &&
      rect.top + imageSize.cy <= rect.bottom) {
    owner->GetImageList()->Draw(dc, cell.GetImage(), rect.TopLeft(), ILD_NORMAL);
  }
  // The mark is placed before GetTextRect moves the left edge past the picture, so that an upward
  // heading's mark is centred on the full width.
  if (row == 0 && col == owner->GetSortColumn()) drawSortMark(cell, dc, rect);
  cell.GetTextRect(&rect);
  rect.right++;
  rect.top -= 2;
  // DT_NOPREFIX shows an ampersand as itself instead of underlining the next character.
  dc->DrawText(cell.GetText(), -1, &rect, cell.GetFormat() | DT_NOPREFIX);
}

CSize measureText(const CGridCellBase& cell, CDC* dc, const char* textToMeasure) {
  const DWORD format = cell.GetFormat();
  // DT_SINGLELINE overrides word breaking, so such a text is measured as one line.
  if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0) {
    return dc->GetTextExtent(textToMeasure, static_cast<int>(std::strlen(textToMeasure)));
  }
  // The width given is that of the longest line plus 1, so lines should break only at their line
  // feeds; DT_CALCRECT then works out the height and draws nothing.
  CRect bounds(0, 0, widestLine(dc, textToMeasure) + 1, 0);
  dc->DrawText(textToMeasure, -1, &bounds, format | DT_CALCRECT);
  return CSize(bounds.Width(), bounds.Height());
}

}  // namespace

CGridCellBase::CGridCellBase() = default;

CGridCellBase::~CGridCellBase() = default;

void CGridCellBase::SetState(DWORD newState) { state = newState; }

DWORD CGridCellBase::GetState() const { return state; }

const char* CGridCellBase::GetTipText() const { return GetText(); }

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* owner = GetGrid();
  if (owner == nullptr) return nullptr;
  return static_cast<CGridDefaultCell*>(owner->GetDefaultCell(IsFixedRow(), IsFixedCol()));
}

void CGridCellBase::OnKeyPress(int, int, UINT) {}

// What is copied is what the getters answer. From a CGridCell, format and margin arrive already
// resolved and become this cell's own, while unset colours keep CLR_DEFAULT and a default font is
// passed as null, so those still follow the default cell.
CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  SetGrid(cell.GetGrid());
  SetText(cell.GetText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextClr(cell.GetTextClr());
  SetBackClr(cell.GetBackClr());
  SetFont(cell.IsDefaultFont() ? nullptr : cell.GetFont());
  SetMargin(cell.GetMargin());
  return *this;
}

void CGridCellBase::Reset() {
  state = 0;
  enterState = enterStateEnterable;
}

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  CGridCtrl* owner = GetGrid();
  if (owner == nullptr || dc == nullptr || rect.Width() < 1 || rect.Height() < 1) return FALSE;
  // Background mode, text colour and font are all changed below; one RestoreDC undoes them, so
  // every return after this point must call it.
  const int savedState = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  const CGridDefaultCell* defaults = GetDefaultCell();
  if (defaults == nullptr) {
    dc->RestoreDC(savedState);
    return FALSE;
  }
  // The getters may answer the CLR_DEFAULT marker, which must be replaced before it reaches a
  // brush or SetTextColor.
  COLORREF textColour = GetTextClr();
  if (textColour == CLR_DEFAULT) textColour = defaults->GetTextClr();
  COLORREF backColour = GetBackClr();
  if (backColour == CLR_DEFAULT) {
    backColour = defaults->GetBackClr();
  } else {
    // A colour of the cell's own has to be painted even when the caller asked for no erasing.
    eraseBkgnd = TRUE;
  }
  // Focus comes before selection: a cell with both gets the selection colours and the frame.
  if (IsFocused() || IsDropHighlighted()) {
    drawFocusBackground(*this, dc, rect, textColour, backColour, eraseBkgnd);
  } else {
    drawPlainBackground(*this, dc, rect, textColour, backColour, eraseBkgnd);
  }
  // The border follows the background, which would cover it, and precedes the content, whose
  // rectangle it shrinks.
  if (IsFixed() && owner->GetGridLines() != gridLinesNone) drawFixedBorder(*this, dc, row, col, rect);
  drawContent(*this, dc, row, col, rect);
  dc->RestoreDC(savedState);
  return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT rect) {
  CGridCtrl* owner = GetGrid();
  CSize imageSize;
  if (owner != nullptr && listedImageSize(owner->GetImageList(), GetImage(), &imageSize)) {
    // A picture 16 wide with a margin of 3 moves the text 16 + 1 + 3 = 20 pixels to the right.
    rect->left += imageSize.cx + 1 + GetMargin();
  }
  return TRUE;
}

BOOL CGridCellBase::GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }

CSize CGridCellBase::GetTextExtent(const char* textToMeasure, CDC* dc) {
  const CGridDefaultCell* defaults = GetDefaultCell();
  if (defaults == nullptr) return CSize(0, 0);
  const CSize defaultSize(defaults->GetWidth(), defaults->GetHeight());
  if (textToMeasure == nullptr) return defaultSize;
  CGridCtrl* owner = GetGrid();
  CDC* gridDC = nullptr;
  // `owner` cannot be null here, since GetDefaultCell answers null without a grid. `gridDC` is set
  // only for a DC fetched here, so a caller's DC is never released below.
  if (dc == nullptr && owner->GetSafeHwnd() != nullptr) dc = gridDC = owner->GetDC();
  if (dc == nullptr) return defaultSize;
  CFont* font = GetFontObject();
  CFont* previousFont = font != nullptr ? dc->SelectObject(font) : nullptr;
  CSize size = measureText(*this, dc, textToMeasure);
  if (previousFont != nullptr) dc->SelectObject(previousFont);
  if (gridDC != nullptr) owner->ReleaseDC(gridDC);
  const int margin = GetMargin();
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  // Turned text swaps its sides and gets more height. With a margin of 3, text of 60 by 16 becomes
  // 66 by 22, then 22 by 66, and finally 22 by 78.
  if (isTurned(GetFont())) {
    std::swap(size.cx, size.cy);
    size.cy += 4 * margin;
  }
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc) {
  const CSize textExtent = GetTextExtent(GetText(), dc);
  CSize imageExtent(0, 0);
  CGridCtrl* owner = GetGrid();
  if (owner != nullptr && listedImageSize(owner->GetImageList(), GetImage(), &imageExtent)) {
    const int margin = GetMargin();
    // The text extent already contains two margins, so anything wider means there is text, and
    // only then is a gap to the picture needed.
    if (textExtent.cx > 2 * margin) imageExtent.cx += margin;
    imageExtent.cy += 2 * margin;
  }
  // The extra pixel makes room for the heading border. A fixed cell with text extent 40 by 20, a
  // 16 by 16 picture and margin 3 needs 40 + 19 + 2 = 61 by 22 + 2 = 24.
  const int fixedExtra = IsFixed() ? 1 : 0;
  return CSize(textExtent.cx + imageExtent.cx + 1 + fixedExtra,
               std::max(textExtent.cy, imageExtent.cy) + 1 + fixedExtra);
}

BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

// The base accepts every text; a cell with rules of its own overrides this.
BOOL CGridCellBase::ValidateEdit(const char*) { return TRUE; }

void CGridCellBase::EndEdit() {}

BOOL CGridCellBase::PrintCell(CDC*, int, int, CRect) { return FALSE; }

void CGridCellBase::OnEndEdit() {}

void CGridCellBase::OnMouseEnter() { TRACE0("Mouse entered cell\n"); }

void CGridCellBase::OnMouseOver() {}

void CGridCellBase::OnMouseLeave() { TRACE0("Mouse left cell\n"); }

void CGridCellBase::OnClick(CPoint pointInCell) {
  TRACE("Mouse Left btn up in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnClickDown(CPoint pointInCell) {
  TRACE("Mouse Left btn down in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnRClick(CPoint pointInCell) {
  TRACE("Mouse right-clicked in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnDblClick(CPoint pointInCell) {
  TRACE("Mouse double-clicked in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

BOOL CGridCellBase::OnSetCursor() {
  // A null instance loads the system's shared arrow, which must not be destroyed.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// Both are GetSysColor indices, not colours. Nothing is repainted here, so new ones show when the
// selected cell is next drawn.
void CGridCellBase::SetFocusColours(int backIndex, int textIndex) {
  focusBackIndex = backIndex;
  focusTextIndex = textIndex;
}

LRESULT CGridCellBase::SendMessageToParent(int row, int col, int code) const {
  CGridCtrl* owner = GetGrid();
  return owner != nullptr ? owner->SendMessageToParent(row, col, code) : 0;
}
