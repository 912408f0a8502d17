#include "brimla/grid/gridcell.h"

#include <algorithm>
#include <cstring>

#include "brimla/grid/gridctrl.h"
#include "brimla/grid/griddefaultcell.h"
#include "brimla/grid/inplaceedit.h"
#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

namespace {

// Copies at most `limit` characters and the terminator.
void copyCut(char* destination, const char* source, std::size_t limit) {
  const std::size_t length = source != nullptr ? std::min(std::strlen(source), limit) : 0;
  if (length > 0) std::memcpy(destination, source, length);
  destination[length] = '\0';
}

}  // namespace

CGridCell::CGridCell() = default;

CGridCell::~CGridCell() = default;

void CGridCell::SetText(const char* newText) { copyCut(text, newText, textSize - 1); }

const char* CGridCell::GetText() const { return text; }

void CGridCell::SetFont(const LOGFONT* newFont) {
  if (newFont == nullptr) {
    font.reset();
    return;
  }
  if (font == nullptr) font = std::make_unique<LOGFONT>();
  *font = *newFont;
}

void CGridCell::SetCoords(int, int) {}

DWORD CGridCell::GetFormat() const {
  if (format != static_cast<DWORD>(-1)) return format;
  const CGridDefaultCell* defaults = otherDefaultCell();
  return defaults != nullptr ? defaults->GetFormat() : 0;
}

const LOGFONT* CGridCell::GetFont() const {
  if (font != nullptr) return font.get();
  const CGridDefaultCell* defaults = otherDefaultCell();
  return defaults != nullptr ? defaults->GetFont() : nullptr;
}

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
  text[0] = '\0';
}

BOOL CGridCell::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the in-place editor opened over the cell, or the character sent to the open one.
  return FALSE;
}

void CGridCell::EndEdit() {
  if (editWnd != nullptr) static_cast<CInPlaceEdit*>(editWnd)->EndEdit();
}

void CGridCell::OnEndEdit() {
  editing = FALSE;
  editWnd = nullptr;
}

const char* CGridCell::GetText(char* dst) {
  char* answer = dst != nullptr ? dst : fieldText;
  if (editWnd != nullptr && editWnd->GetSafeHwnd() != nullptr) {
    editWnd->GetWindowText(answer, static_cast<int>(fieldTextSize));
  } else {
    copyCut(answer, text, fieldTextSize - 1);
  }
  return answer;
}

double CGridCell::GetValue() {
  // Pending: the day number of a date cell, the number of the text otherwise.
  return 0.0;
}

char* CGridCell::GetJustifiedText(char* dst) {
  // Pending: the text justified to the field length.
  if (dst != nullptr) dst[0] = '\0';
  return dst != nullptr ? dst : shownText;
}

void CGridCell::SetValue(double) {
  // Pending: SetFieldText of the number as the type shows it.
}

void CGridCell::SetTextAligned(const char* newText) {
  OmniCtrl::SetTextAligned(newText);
  // Pending: the format's alignment.
}

void CGridCell::SetTextAndFormat(std::int16_t newLength, const char* newText, char newJustification) {
  OmniCtrl::SetTextAndFormat(newLength, newText, newJustification);
  // Pending: the format's alignment.
}

void CGridCell::Setup(double newValue, double min, double max, char newShowZero, std::int16_t newDecimals,
                      std::int16_t newLength, char newRoundMode) {
  OmniCtrl::Setup(newValue, min, max, newShowZero, newDecimals, newLength, newRoundMode);
  // Pending: the format's alignment.
}

void CGridCell::SetFileLink(std::int16_t file, std::int16_t keyFile, std::int16_t notesFile, std::int16_t link,
                            const char* prefix, const char* company) {
  OmniCtrl::SetFileLink(file, keyFile, notesFile, link, prefix, company);
  // Pending: the open editor's field and the format's alignment.
}

void CGridCell::OnGainFocus() {
  // Pending: the grid's parent dialog's toolbar set up for this field.
}

void CGridCell::SetFocus() {
  // Pending: the toolbar, the grid's keyboard focus and its focus cell at (edit row, edit column).
}

void CGridCell::SetFieldText(const char*) {
  // Pending: at most 99 characters, normalised, stored, shown in an open editor, the grid invalidated.
}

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

void CGridCell::alignFormatToJustification() {
  if (justification != 'L') SetFormat(GetFormat() | DT_RIGHT);
}
