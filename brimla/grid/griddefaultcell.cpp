#include "brimla/grid/griddefaultcell.h"

#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"

IMPLEMENT_DYNAMIC(CGridDefaultCell, CGridCell)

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
  CGridCell::SetFont(newFont);
  logFont = *newFont;
  // Pending: the font object made again and the margin and size measured on a screen DC.
}

CFont* CGridDefaultCell::GetFontObject() const { return &fontObject; }
