#include "brimla/grid/griddefaultcell.h"

#include "platform/gdi/cdc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"

IMPLEMENT_DYNAMIC(CGridDefaultCell, CGridCell)

namespace {

// What the default size of a cell is measured on.
constexpr const char* sizingText = " XXXXXXXXXXXX ";
constexpr int sizingTextLength = 14;
// The margin and size when no screen DC can measure.
constexpr int unmeasuredMargin = 3;
constexpr int unmeasuredWidth = 40;
constexpr int unmeasuredHeight = 16;

// The margin is the width of a blank, the size that of the sizing text with half its height again.
void measureDefaultSize(CGridDefaultCell& cell, CFont* font) {
  CClientDC screen(nullptr);
  if (screen.GetSafeHdc() == nullptr) {
    cell.SetMargin(unmeasuredMargin);
    cell.SetWidth(unmeasuredWidth);
    cell.SetHeight(unmeasuredHeight);
    return;
  }
  CFont* previousFont = screen.SelectObject(font);
  cell.SetMargin(screen.GetTextExtent(" ", 1).cx);
  const CSize size = screen.GetTextExtent(sizingText, sizingTextLength);
  screen.SelectObject(previousFont);
  cell.SetWidth(size.cx);
  cell.SetHeight(size.cy * 3 / 2);
}

}  // namespace

CGridDefaultCell::CGridDefaultCell() {
  SetFormat(defaultFormat);
  LOGFONT guiFont{};
  GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &guiFont);
  SetFont(&guiFont);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetData(LPARAM) {}

void CGridDefaultCell::SetState(DWORD) {}

void CGridDefaultCell::SetCoords(int, int) {}

DWORD CGridDefaultCell::GetState() const { return CGridCellBase::GetState() | GRIDS_READONLY; }

void CGridDefaultCell::SetFont(const LOGFONT* newFont) {
  if (newFont == nullptr) return;
  fontObject.DeleteObject();
  fontObject.CreateFontIndirect(newFont);
  CGridCell::SetFont(newFont);
  logFont = *newFont;
  measureDefaultSize(*this, &fontObject);
}

CFont* CGridDefaultCell::GetFontObject() const { return &fontObject; }
