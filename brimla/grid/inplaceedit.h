// CInPlaceEdit: the single-line edit window a cell puts over itself while the user edits it. It carries a copy
// of the cell's field description (OmniCtrl::CopyFrom), so typed keys are filtered as in a dialog control of
// the same field type (or by the cell's own key filter), and widens to the right, up to the grid's client
// edge, as the text grows.
//
//  - Open makes one: created with the style plus WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
//    the grid's font, the initial text, the keyboard focus; the first character decides selection and replay
//    (a click or Return selects all by the field's selectAll or puts the caret at the end; Backspace and any
//    other character are replayed; Tab, space and the arrow and page keys select all).
//  - It ends on Return or character 24, on an arrow or page key while it exits on arrows (not after a click)
//    or with Ctrl, on Alt, on losing the keyboard focus while fileIoReady is set, or when the cell's EndEdit
//    asks it. Escape shows the initial text again, selected, and keeps it open. Tab and the other control
//    characters go to the grid as WM_KEYDOWN.
//  - EndEdit runs once, however it is reached: GRIDN_ENDLABELEDIT with a GridDispInfo (text, last key as data)
//    to the grid, which commits; then GRIDN_TEXTCHANGED when the text differs from the text the cell held when
//    this edit began, and GRIDN_EDITDONE in every case, both to the grid's owner; then WM_CLOSE. It does nothing
//    while the grid is being destroyed.
//  - Ended by the focus going to another top-level window (a modal dialog), the window stays until the focus
//    comes back to it (its dialog restores the focus to the window it last had), then hands the focus to the
//    grid, which opens its focus cell's editor again, and closes.
//
// Ownership: an open editor belongs to its window and deletes itself when the window is destroyed
// (PostNcDestroy); the cell only points to it. Threads: the grid's window thread.
#pragma once

#include "brimla/dialog/omnictrl.h"
#include "brimla/grid/gridcellbase.h"
#include "platform/core/cstring.h"
#include "platform/win/edit.h"

class CInPlaceEdit : public CEdit, public OmniCtrl {
 public:
  // Opens an editor for the cell (row, col) of the grid `parent` over `rect`, with the alignment `style`, the
  // control id, the cell's text and key filter, started by `firstChar`. Answers the open editor, or null when
  // its window cannot be made (then nothing of it is left).
  static CInPlaceEdit* Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                            const char* initialText, UINT firstChar, GridKeyFilter filter);
  ~CInPlaceEdit() override;
  CInPlaceEdit(const CInPlaceEdit&) = delete;
  CInPlaceEdit& operator=(const CInPlaceEdit&) = delete;

  void EndEdit();

  // The field interface.
  CWnd* GetWnd() override;
  void SetText(const char* newText) override;
  void SetValue(double number) override;
  char* GetJustifiedText(char* dst = nullptr) override;
  void SetFocus() override;

  int GetRow() const { return row; }
  int GetColumn() const { return col; }
  UINT GetLastKey() const { return lastKey; }
  const CString& GetInitialText() const { return initialText; }

 protected:
  void PostNcDestroy() override;

  void OnKillFocus(CWnd* newWindow);
  void OnSetFocus(CWnd* oldWindow);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);

  DECLARE_MESSAGE_MAP()

 private:
  // The editor's fields, without a window.
  CInPlaceEdit(CWnd* parent, const CRect& rect, int row, int col, const char* initialText, UINT firstChar,
               GridKeyFilter filter);
  // Once the window is made: the grid's font, the initial text, the focus, then the first character's rule.
  void start(CWnd* parent, UINT firstChar);
  // Widens the window to the text, up to the grid's right client edge.
  void widenToText();

  GridKeyFilter keyFilter = nullptr;
  int row = -1;
  int col = -1;
  CString initialText;
  UINT lastKey = 0;
  BOOL exitOnArrows = TRUE;
  CRect rect;
  // EndEdit has run.
  BOOL ended = FALSE;
  // The window was made: from then on the window owns the object.
  BOOL ownedByWindow = FALSE;
  // Ended by the focus leaving for another top-level window: the window stays until the focus comes back.
  BOOL waitForFocus = FALSE;
};
