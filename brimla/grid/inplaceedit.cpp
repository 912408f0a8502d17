#include "brimla/grid/inplaceedit.h"

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_KEYUP()
  ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd*, const CRect& area, DWORD, UINT, int editRow, int editCol, const char* cellText,
                           UINT firstChar, GridKeyFilter filter)
    : keyFilter(filter), row(editRow), col(editCol), initialText(cellText), exitOnArrows(firstChar != VK_LBUTTON),
      rect(area) {
  // Pending: the field description copied from the cell, the window created and shown, the first character.
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::PostNcDestroy() { delete this; }

CWnd* CInPlaceEdit::GetWnd() { return this; }

void CInPlaceEdit::EndEdit() {
  // Pending: the end-of-edit notifications, once, and the window closed.
  ended = TRUE;
}

void CInPlaceEdit::SetText(const char*) {
  // Pending: the normalised text shown and read back.
}

void CInPlaceEdit::SetValue(double) {
  // Pending: the number shown as the type shows it.
}

char* CInPlaceEdit::GetJustifiedText(char* dst) {
  // Pending: the window text justified to the field length.
  if (dst != nullptr) dst[0] = '\0';
  return dst != nullptr ? dst : shownText;
}

void CInPlaceEdit::SetFocus() {
  // Pending: the grid's keyboard focus and focus cell.
}

void CInPlaceEdit::OnKillFocus(CWnd* newWindow) { CEdit::OnKillFocus(newWindow); }

void CInPlaceEdit::OnChar(UINT character, UINT repeat, UINT flags) { CEdit::OnChar(character, repeat, flags); }

void CInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) { CEdit::OnKeyDown(key, repeat, flags); }

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) { CEdit::OnKeyUp(key, repeat, flags); }

void CInPlaceEdit::OnSysKeyDown(UINT key, UINT repeat, UINT flags) { CEdit::OnSysKeyDown(key, repeat, flags); }

void CInPlaceEdit::widenToText() {
  // Pending: the window widened to the text up to the grid's client edge.
}
