// CGridDefaultCell: the defaults of a grid's cells: the size of new rows and columns (and the extent of a cell
// without text), the font, format, colours and margin a CGridCell leaves unset. A grid holds four (normal, fixed
// column, fixed row, fixed corner). It always reports GRIDS_READONLY and refuses SetData, SetState and
// SetCoords (a debug assertion, otherwise nothing). SetFont rebuilds its font object and measures on a screen
// DC: the margin the width of " ", the size the extent of " XXXXXXXXXXXX " with the height times 3 / 2;
// without a DC margin 3 and size 40 x 16.
//
// Ownership: the grid owns its default cells as members; each owns its font object.
// Threads: the grid's window thread.
#pragma once

#include "brimla/grid/gridcell.h"
#include "platform/gdi/cgdiobject.h"

class CGridDefaultCell : public CGridCell {
  DECLARE_DYNAMIC(CGridDefaultCell)

 public:
  // Format DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, default colours, 30 x 10, then the
  // stock DEFAULT_GUI_FONT through SetFont.
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  void SetData(LPARAM data) override;
  void SetState(DWORD newState) override;
  void SetCoords(int row, int col) override;
  void SetFont(const LOGFONT* newFont) override;
  DWORD GetState() const override;
  const LOGFONT* GetFont() const override { return &logFont; }
  CFont* GetFontObject() const override;

  virtual DWORD GetStyle() const { return style; }
  virtual void SetStyle(DWORD newStyle) { style = newStyle; }
  virtual int GetWidth() const { return width; }
  virtual int GetHeight() const { return height; }
  virtual void SetWidth(int newWidth) { width = newWidth; }
  virtual void SetHeight(int newHeight) { height = newHeight; }

  static constexpr DWORD defaultFormat = 0x8824;

 private:
  int width = 30;
  int height = 10;
  mutable CFont fontObject;
  DWORD style = 0;
  LOGFONT logFont{};
};
