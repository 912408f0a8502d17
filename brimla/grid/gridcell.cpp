/*
 * Stores one cell's text and attributes, and runs its in-place edit. An attribute left at its
 * marker is looked up in the grid's matching default cell at the time of asking. Edit either feeds
 * a character to the editor already open or opens a new one, and OnEndEdit drops the pointer once
 * that editor is done. The field setters let OmniCtrl do its work and then bring the drawing
 * format into line with the justification.
 */
#include "brimla/grid/gridcell.h"

#include <algorithm>
#include <cstring>

#include "brimla/data/datetext.h"
#include "brimla/data/fields.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/grid/griddefaultcell.h"
#include "brimla/grid/inplaceedit.h"
#include "platform/gdi/text.h"
#include "platform/win/edit.h"
#include "platform/win/messages.h"

// Run-time creation by class needs the default constructor, so that one must stay.
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

namespace {

// Copies at most `limit` characters and the terminator.
void copyCut(char* destination, const char* source, std::size_t limit) {
  // The terminator comes on top of `limit`, so the destination needs limit + 1 bytes. A null
  // source gives an empty text, and memmove allows the two buffers to overlap.
  const std::size_t length = source != nullptr ? std::min(std::strlen(source), limit) : 0;
  if (length > 0) std::memmove(destination, source, length);
  destination[length] = '\0';
}

}  // namespace

CGridCell::CGridCell() = default;

CGridCell::~CGridCell() = default;

// Null is stored as an empty text, so GetText () never answers null.
void CGridCell::SetText(const char* newText) {
  const std::size_t storedLength = newText != nullptr ? std::min(std::strlen(newText), textSize - 1) : 0;
  storedText.assign(newText != nullptr ? newText : "", storedLength);
}

const char* CGridCell::GetText() const { return storedText.c_str(); }

void CGridCell::SetFont(const LOGFONT* newFont) {
  if (newFont == nullptr) {
    font.reset();
    return;
  }
  // The copy is allocated once and overwritten by later calls; a non-null `font` is also what
  // marks the cell as having its own.
  if (font == nullptr) font = std::make_unique<LOGFONT>();
  *font = *newFont;
}

void CGridCell::SetCoords(int, int) {}

DWORD CGridCell::GetFormat() const {
  // Only -1 means unset: a format of 0 is a real value and is not replaced by the default cell's.
  if (format != static_cast<DWORD>(-1)) return format;
  const CGridDefaultCell* defaults = otherDefaultCell();
  return defaults != nullptr ? defaults->GetFormat() : 0;
}

const LOGFONT* CGridCell::GetFont() const {
  if (font != nullptr) return font.get();
  const CGridDefaultCell* defaults = otherDefaultCell();
  return defaults != nullptr ? defaults->GetFont() : nullptr;
}

// The cell holds just the LOGFONT description, so the drawable font comes from the grid; an own
// font without a grid gives null.
CFont* CGridCell::GetFontObject() const {
  if (font == nullptr) {
    const CGridDefaultCell* defaults = otherDefaultCell();
    return defaults != nullptr ? defaults->GetFontObject() : nullptr;
  }
  return grid != nullptr ? grid->cellFontObject(*font) : nullptr;
}

int CGridCell::GetMargin() const {
  if (margin != -1) return margin;
  const CGridDefaultCell* defaults = otherDefaultCell();
  return defaults != nullptr ? defaults->GetMargin() : 0;
}

// The grid pointer goes too, so Draw answers FALSE until SetGrid is called again.
void CGridCell::Reset() {
  CGridCellBase::Reset();
  data = 0;
  image = -1;
  format = static_cast<DWORD>(-1);
  textColour = CLR_DEFAULT;
  backColour = CLR_DEFAULT;
  font.reset();
  margin = -1;
  editing = FALSE;
  grid = nullptr;
  editWnd = nullptr;
  storedText.clear();
}

// The edit cell is recorded from the grid's focus cell, not from `row` and `col`, which go only to
// the editor. A second call during an edit opens nothing: its character goes to the open editor.
// The final 0 leaves the text length unlimited here.
BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  recordEditCell();
  OnGainFocus();
  if (feedOpenEditor(character)) return TRUE;
  openEditor(row, col, rect, editorStyleFromFormat(), id, character, 0);
  return TRUE;
}

// Only asks the editor to finish; `editing` and `editWnd` stay as they are until OnEndEdit is
// called.
void CGridCell::EndEdit() {
  if (editWnd != nullptr) static_cast<CInPlaceEdit*>(editWnd)->EndEdit();
}

void CGridCell::OnEndEdit() {
  editing = FALSE;
  editWnd = nullptr;
}

// `dst` must hold fieldTextSize bytes. GetWindowText counts the terminator in its size and copyCut
// does not, hence 100 in one branch and 99 in the other for the same longest answer.
const char* CGridCell::GetText(char* dst) {
  char* answer = dst != nullptr ? dst : static_cast<char*>(text);
  if (editWnd != nullptr && editWnd->GetSafeHwnd() != nullptr) {
    editWnd->GetWindowText(answer, static_cast<int>(fieldTextSize));
  } else {
    copyCut(answer, storedText.c_str(), fieldTextSize - 1);
  }
  return answer;
}

// Works from the current text, so during an edit it sees what is typed but not yet committed. The
// result also refreshes the field's `value`; a text that is no number counts as 0.
double CGridCell::GetValue() {
  char current[fieldTextSize];
  GetText(current);
  if (type == CT_CELL_DATE) {
    value = dateTextToDay(current, 1);
    return value;
  }
  double number = 0.0;
  if (textToDouble(current, &number) != FS_OK) number = 0.0;
  value = number;
  return value;
}

char* CGridCell::GetJustifiedText(char* dst) {
  char current[fieldTextSize];
  GetText(current);
  char* target = dst != nullptr ? dst : static_cast<char*>(shownText);
  // A negative length becomes 0 and a too large one textSize - 1, which keeps a byte for the
  // terminator in a buffer of textSize.
  const auto width = static_cast<std::int16_t>(std::clamp<int>(length, 0, static_cast<int>(textSize) - 1));
  return justifyText(target, current, width, justification == 'R' ? 'R' : 'L');
}

void CGridCell::SetTextAligned(const char* newText) {
  OmniCtrl::SetTextAligned(newText);
  alignFormatToJustification();
}

void CGridCell::SetTextAndFormat(std::int16_t newLength, const char* newText, char newJustification) {
  OmniCtrl::SetTextAndFormat(newLength, newText, newJustification);
  // Centring is handled apart because alignFormatToJustification would add DT_RIGHT for 'C' as for
  // anything but 'L'.
  if (justification == 'C') {
    SetFormat(GetFormat() | DT_CENTER);
  } else {
    alignFormatToJustification();
  }
}

void CGridCell::Setup(double newValue, double min, double max, char newShowZero, std::int16_t newDecimals,
                      std::int16_t newLength, char newRoundMode) {
  OmniCtrl::Setup(newValue, min, max, newShowZero, newDecimals, newLength, newRoundMode);
  alignFormatToJustification();
}

void CGridCell::SetFileLink(std::int16_t file, std::int16_t keyFile, std::int16_t notesFile, std::int16_t link,
                            const char* prefix, const char* company) {
  OmniCtrl::SetFileLink(file, keyFile, notesFile, link, prefix, company);
  // An open editor has its own field description, so the link is passed on to it as well.
  if (editWnd != nullptr && editWnd->GetSafeHwnd() != nullptr) {
    static_cast<CInPlaceEdit*>(editWnd)->SetFileLink(file, keyFile, notesFile, link, prefix, company);
  }
  alignFormatToJustification();
}

void CGridCell::OnGainFocus() {
  if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return;
  if (CWnd* parent = grid->GetParent()) fieldHooks().setupToolbar(parent, this);
}

// Goes to the cell recorded when an edit last started; before the first edit both parts are -1.
void CGridCell::SetFocus() {
  OnGainFocus();
  if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return;
  grid->SetFocus();
  grid->SetFocusCell(editRow, editCol);
}

// The text is normalised in a local buffer, so the caller's string stays untouched and may even be
// the stored text itself. The store comes before the window update, which reads storedText.
void CGridCell::SetFieldText(const char* newText) {
  char normalised[textSize];
  copyCut(normalised, newText, fieldTextSize - 1);
  FormatText(normalised);
  SetText(normalised);
  if (editWnd != nullptr && editWnd->GetSafeHwnd() != nullptr) editWnd->SetWindowText(storedText.c_str());
  if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->Invalidate();
}

void CGridCell::storeFieldText(const char* newText) {
  SetFieldText(newText);
  MarkChanged();
}

// A default cell can find itself here. Without the comparison its GetFormat, GetFont and GetMargin
// would call themselves without end when unset.
const CGridDefaultCell* CGridCell::otherDefaultCell() const {
  const CGridDefaultCell* defaults = GetDefaultCell();
  return static_cast<const CGridCellBase*>(defaults) != this ? defaults : nullptr;
}

void CGridCell::recordEditCell() {
  if (grid == nullptr) return;
  const CCellID focus = grid->GetFocusCell();
  editRow = static_cast<std::int16_t>(focus.row);
  editCol = static_cast<std::int16_t>(focus.col);
}

void CGridCell::startFieldEdit() {
  recordEditCell();
  readOnly = 0;
  OnGainFocus();
}

// TRUE tells the caller to stop: while `editing` is set no second editor may be opened, even if
// there is no window to take the character.
BOOL CGridCell::feedOpenEditor(UINT character) {
  if (!editing) return FALSE;
  if (editWnd != nullptr && editWnd->GetSafeHwnd() != nullptr) editWnd->SendMessage(WM_CHAR, character, 0);
  return TRUE;
}

void CGridCell::openEditor(int row, int col, const CRect& rect, DWORD style, UINT id, UINT character, int limit) {
  // Set before the window is made, so IsEditing already answers TRUE during creation; a failed
  // Open takes it back.
  editing = TRUE;
  // An open editor deletes itself when its window goes.
  CInPlaceEdit* editor =
      CInPlaceEdit::Open(grid, rect, style, id, row, col, storedText.c_str(), character, GetKeyFilter());
  if (editor == nullptr) {
    editing = FALSE;
    return;
  }
  editWnd = editor;
  if (limit > 0) editor->LimitText(limit);
}

// DT_RIGHT is tested first and wins when both alignment bits are set.
DWORD CGridCell::editorStyleFromFormat() const {
  const DWORD cellFormat = GetFormat();
  if ((cellFormat & DT_RIGHT) != 0) return ES_RIGHT;
  if ((cellFormat & DT_CENTER) != 0) return ES_CENTER;
  return ES_LEFT;
}

DWORD CGridCell::editorStyleFromJustification() {
  if (justification == 'L') return ES_LEFT;
  SetFormat(GetFormat() | DT_RIGHT);
  return ES_RIGHT;
}

// GetFormat may answer the default cell's format; storing it back with the added bit makes it the
// cell's own, so later changes to the default no longer reach this cell.
void CGridCell::alignFormatToJustification() {
  if (justification != 'L') SetFormat(GetFormat() | DT_RIGHT);
}

// Unlike SetFieldText it leaves an open editor and the grid's painting alone. `limit` is capped so
// that the terminator still fits in the buffer.
void CGridCell::storeFormatted(const char* newText, std::size_t limit) {
  char normalised[textSize];
  copyCut(normalised, newText, std::min(limit, textSize - 1));
  FormatText(normalised);
  SetText(normalised);
}
