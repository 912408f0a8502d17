// CGridCell: the ordinary grid cell, the grid's default cell class. It stores its own attributes and takes every
// one it leaves at its default marker (format -1, colours CLR_DEFAULT, font null, margin -1) from the grid's
// default cell that matches its fixed-row and fixed-column bits. Its in-place edit opens a CInPlaceEdit over the
// cell (Edit); the editor reports back through the grid (CGridCtrl::OnEndEditCell), which calls OnEndEdit.
//
// The field interface of the cell:
//  - GetText (char*) answers at most 99 characters: the open editor's window text, otherwise the stored text;
//    it never writes into the stored text (without a destination the answer is kept in the field interface's
//    `text` buffer, which is the cell's scratch, not its stored text). Text enters the cell only through SetText
//    (the grid's SetItemText), the field interface's setters below and the editor's commit, which runs the
//    cell's ValidateEdit.
//  - SetFieldText is the field interface's store: at most 99 characters, normalised by FormatText, stored as the
//    cell text, shown in an open editor, the grid invalidated. Every field helper stores through it (SetValue,
//    SetJustifiedText, SetTrimmedText, Reformat, SetTextAligned, SetTextAndFormat, Setup, SetFromFile), and
//    all but Reformat and SetFromFile set the changed mark as a dialog control's SetText does.
//  - OnGainFocus and SetFocus reach the grid's parent dialog's toolbar and the grid's focus cell.
// The override of the field interface's GetText takes no default argument, so GetText () through a cell
// pointer is always the grid's stored text.
//
// Memory: the stored text is held at its own length; the field interface's buffers are allocated only when a
// field operation needs them, so a cell that is only filled and drawn carries none.
//
// Ownership: the cell owns its font copy; the grid and the edit window are not the cell's (the editor deletes
// itself). Threads: the grid's window thread.
#pragma once

#include <memory>
#include <string>

#include "brimla/grid/gridcellbase.h"
#include "platform/gdi/gdiobjects.h"

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell();
  ~CGridCell() override;
  using CGridCellBase::operator=;

  void SetText(const char* newText) override;
  void SetImage(int newImage) override { image = newImage; }
  void SetData(LPARAM newData) override { data = newData; }
  void SetFormat(DWORD newFormat) override { format = newFormat; }
  void SetTextClr(COLORREF colour) override { textColour = colour; }
  void SetBackClr(COLORREF colour) override { backColour = colour; }
  void SetFont(const LOGFONT* newFont) override;
  void SetMargin(int newMargin) override { margin = newMargin; }
  void SetGrid(CGridCtrl* newGrid) override { grid = newGrid; }
  void SetCoords(int row, int col) override;

  const char* GetText() const override;
  int GetImage() const override { return image; }
  LPARAM GetData() const override { return data; }
  DWORD GetFormat() const override;
  COLORREF GetTextClr() const override { return textColour; }
  COLORREF GetBackClr() const override { return backColour; }
  const LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return grid; }
  CWnd* GetEditWnd() const override { return editWnd; }
  int GetMargin() const override;
  BOOL IsDefaultFont() const override { return font == nullptr; }
  BOOL IsEditing() const override { return editing; }

  void Reset() override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  void EndEdit() override;
  void OnEndEdit() override;

  // The field interface.
  const char* GetText(char* dst) override;
  double GetValue() override;
  char* GetJustifiedText(char* dst = nullptr) override;
  void SetTextAligned(const char* newText) override;
  void SetTextAndFormat(std::int16_t newLength, const char* newText, char newJustification) override;
  void Setup(double newValue, double min, double max, char newShowZero, std::int16_t newDecimals,
             std::int16_t newLength, char newRoundMode) override;
  void SetFileLink(std::int16_t file, std::int16_t keyFile, std::int16_t notesFile, std::int16_t link,
                   const char* prefix, const char* company) override;
  void OnGainFocus() override;
  void SetFocus() override;
  CGridCellBase* GetCell() override { return this; }
  void SetFieldText(const char* newText);

  // The most the field interface passes through.
  static constexpr std::size_t fieldTextSize = 100;
  // The most of an edited text a typed cell's commit normalises.
  static constexpr std::size_t editedTextLimit = 199;

 protected:
  // The field helpers' store: SetFieldText, and the changed mark set.
  void storeFieldText(const char* newText) override;
  // Typed cells and the check cell: edit bookkeeping they share with Edit.
  void recordEditCell();
  // The start of a typed cell's edit: the edit cell recorded, the field's read-only flag cleared, the toolbar
  // set up.
  void startFieldEdit();
  // When an edit is open: the character sent to its editor window (when there is one), and TRUE.
  BOOL feedOpenEditor(UINT character);
  // Marks the cell editing and opens its CInPlaceEdit with the alignment `style` over `rect`; the editor's
  // text limited to `limit` characters when it is above 0. When the editor's window cannot be made, the cell is
  // not editing.
  void openEditor(int row, int col, const CRect& rect, DWORD style, UINT id, UINT character, int limit);
  // The editor alignment of the format: ES_RIGHT with DT_RIGHT, else ES_CENTER with DT_CENTER, else left.
  DWORD editorStyleFromFormat() const;
  // The editor alignment of the justification: left for 'L'; otherwise ES_RIGHT, DT_RIGHT added to the format.
  DWORD editorStyleFromJustification();
  // DT_RIGHT added to the format unless the justification is 'L'.
  void alignFormatToJustification();
  // At most `limit` characters of `newText`, normalised by FormatText, stored as the cell text.
  void storeFormatted(const char* newText, std::size_t limit);

 private:
  // The default cell the unset attributes come from; null without one, and for a default cell itself.
  const CGridDefaultCell* otherDefaultCell() const;

  LPARAM data = 0;
  int image = -1;
  DWORD format = static_cast<DWORD>(-1);
  COLORREF textColour = CLR_DEFAULT;
  COLORREF backColour = CLR_DEFAULT;
  std::unique_ptr<LOGFONT> font;
  int margin = -1;
  BOOL editing = FALSE;
  CGridCtrl* grid = nullptr;
  CWnd* editWnd = nullptr;
  std::int16_t editCol = -1;
  std::int16_t editRow = -1;
  std::string storedText;
};
