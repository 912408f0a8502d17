// CGridCellBase: the abstract cell of a CGridCtrl. Its virtual operations are how the grid stores, draws,
// measures and edits a cell; it carries the state the grid's keyboard and mouse read (the GRIDS_* bits of
// gridstate.h, the enter state, the two focus-colour indices) and, as its second base, the data-bound field
// interface (OmniCtrl), so a cell has a field type, length, justification and limits like a dialog control and
// the toolbar's tools treat a focused cell like any other field.
//
// The cell's text is its own (CGridCell), not the field interface's `text` buffer, which is the cell's scratch:
// SetText keeps at most 499 characters (a longer text is cut). C++ lets one function override both bases' SetText(const char*): a cell's SetText is the grid's
// (it stores, it does not normalise); the field interface's normalising store is CGridCell::SetFieldText.
// GetText () is the grid's (the stored text); the field interface's GetText (char*) answers at most 99
// characters and writes into neither the text nor the cell (CGridCell).
//
// Ownership: the grid creates and deletes its cells (CGridCtrl::CreateCell, DestroyCell); a cell points to its
// grid without owning it. Threads: the grid's window thread. Failures: Draw answers FALSE and paints nothing
// without a grid, a DC, a default cell or with an empty rectangle; Edit of the base answers FALSE.
#pragma once

#include "brimla/dialog/omnictrl.h"
#include "brimla/grid/gridstate.h"
#include "platform/core/cobject.h"
#include "platform/core/geometry.h"
#include "platform/gdi/fonts.h"

class CDC;
class CFont;
class CGridCtrl;
class CGridDefaultCell;

// A cell's own key filter for its in-place editor: whether the typed character may go in.
using GridKeyFilter = BOOL (*)(UINT character);

// The focus colours a cell paints a selected cell with until the grid's kill-focus handler sets them again.
inline constexpr int gridFocusBackIndex = 5;  // COLOR_WINDOW
inline constexpr int gridFocusTextIndex = 8;  // COLOR_WINDOWTEXT

class CGridCellBase : public CObject, public OmniCtrl {
  DECLARE_DYNAMIC(CGridCellBase)

 public:
  ~CGridCellBase() override;

  // Virtual operations in slot order.
  void SetText(const char* newText) override = 0;
  virtual void SetImage(int image) = 0;
  virtual void SetData(LPARAM data) = 0;
  virtual void SetState(DWORD newState);
  virtual void SetFormat(DWORD format) = 0;
  virtual void SetTextClr(COLORREF colour) = 0;
  virtual void SetBackClr(COLORREF colour) = 0;
  // Copies the font, or frees the own copy with null.
  virtual void SetFont(const LOGFONT* font) = 0;
  virtual void SetMargin(int margin) = 0;
  virtual void SetGrid(CGridCtrl* grid) = 0;
  virtual void SetCoords(int row, int col) = 0;
  virtual const char* GetText() const = 0;
  virtual const char* GetTipText() const;
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual DWORD GetState() const;
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual const LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const = 0;
  virtual int GetMargin() const = 0;
  // The grid's default cell for this cell's fixed-row and fixed-column bits; null without a grid.
  virtual CGridDefaultCell* GetDefaultCell() const;
  virtual BOOL IsDefaultFont() const = 0;
  virtual BOOL IsEditing() const = 0;
  virtual BOOL IsFocused() const { return (GetState() & GRIDS_FOCUSED) != 0; }
  virtual BOOL IsFixed() const { return (GetState() & GRIDS_FIXED) != 0; }
  virtual BOOL IsFixedCol() const { return (GetState() & GRIDS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() const { return (GetState() & GRIDS_FIXEDROW) != 0; }
  virtual BOOL IsSelected() const { return (GetState() & GRIDS_SELECTED) != 0; }
  virtual BOOL IsReadOnly() const { return (GetState() & GRIDS_READONLY) != 0; }
  virtual BOOL IsModified() const { return (GetState() & GRIDS_MODIFIED) != 0; }
  virtual BOOL IsDropHighlighted() const { return (GetState() & GRIDS_DROPHILITED) != 0; }
  // The grid's hook for the space bar on the focus cell.
  virtual void OnKeyPress(int row, int col, UINT key);
  // Copies grid, text, image, data, state, format, colours, font and margin through the source's getters;
  // nothing from itself; never the enter state, the key filter or the field description.
  virtual CGridCellBase& operator=(const CGridCellBase& cell);
  // State 0, enter state 1.
  virtual void Reset();
  virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE);
  virtual BOOL GetTextRect(LPRECT rect);
  virtual BOOL GetTipTextRect(LPRECT rect);
  // Without a DC the grid's; without text or any DC the default cell's size.
  virtual CSize GetTextExtent(const char* text, CDC* dc = nullptr);
  virtual CSize GetCellExtent(CDC* dc);
  virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character);
  virtual BOOL ValidateEdit(const char* text);
  virtual void EndEdit();
  // Grids are not printed: FALSE.
  virtual BOOL PrintCell(CDC* dc, int row, int col, CRect rect);
  virtual void OnEndEdit();
  virtual void OnMouseEnter();
  virtual void OnMouseOver();
  virtual void OnMouseLeave();
  virtual void OnClick(CPoint pointInCell);
  virtual void OnClickDown(CPoint pointInCell);
  virtual void OnRClick(CPoint pointInCell);
  virtual void OnDblClick(CPoint pointInCell);
  virtual BOOL OnSetCursor();

  void SetKeyFilter(GridKeyFilter filter) { keyFilter = filter; }
  GridKeyFilter GetKeyFilter() const { return keyFilter; }
  void SetFocusColours(int backIndex, int textIndex);
  int GetFocusBackIndex() const { return focusBackIndex; }
  int GetFocusTextIndex() const { return focusTextIndex; }
  int GetEnterState() const { return enterState; }
  void SetEnterState(int newEnterState) { enterState = newEnterState; }
  // CGridCtrl::SendMessageToParent of the cell's grid; 0 without one.
  LRESULT SendMessageToParent(int row, int col, int code) const;

 protected:
  CGridCellBase();

 private:
  GridKeyFilter keyFilter = nullptr;
  int enterState = enterStateEnterable;
  DWORD state = 0;
  int focusBackIndex = gridFocusBackIndex;
  int focusTextIndex = gridFocusTextIndex;
};
