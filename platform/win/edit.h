// The EDIT window class and MFC's CEdit: single-line and multi-line text fields in the classic look.
//
//   - The text is Windows-1252 bytes; a multi-line edit breaks lines at "\r\n" (a lone '\r' or '\n' is an
//     ordinary character) and, without ES_AUTOHSCROLL and WS_HSCROLL, also wraps words at the formatting width.
//     WM_IME_CHAR is taken as WM_CHAR.
//   - The selection runs between an anchor and the caret (EM_SETSEL(anchor, caret); -1 as the caret means the
//     end, -1 as the anchor only drops the selection; the caret is scrolled into view); EM_GETSEL answers the
//     lower and the higher end (through its pointers, and packed in its answer unless either passes 65535, when
//     it answers -1).
//   - WM_SETTEXT sets the whole text (no limit applies), empties the undo buffer, clears the modify flag and puts
//     the caret at the start; the new text is drawn with the next WM_PAINT (a program setting texts draws each
//     edit once), while a change the user makes is drawn at once.
//   - Everything else that changes the text (typing, Backspace, Delete, WM_CUT, WM_PASTE, WM_CLEAR,
//     EM_REPLACESEL, EM_UNDO) keeps to the text limit (EM_LIMITTEXT; 32767 at first; 0 sets the largest), to the
//     visible width for a single-line edit without ES_AUTOHSCROLL and to the visible height for a multi-line edit
//     without ES_AUTOVSCROLL: what does not fit is cut off and the parent is told EN_MAXTEXT.
//   - Each change tells the parent EN_UPDATE before it is drawn and EN_CHANGE after (a multi-line edit does not
//     tell EN_CHANGE for WM_SETTEXT), and sets the modify flag.
//   - One level of undo: consecutive typing is one step, EM_UNDO swaps the text with the one before the last step
//     (so a second undo redoes it).
//   - ES_PASSWORD (single-line only) shows every character as the password character ('*', or what
//     EM_SETPASSWORDCHAR sets; 0 shows the text and drops the style) and treats the text as one word; the
//     program still reads the text with WM_GETTEXT, but copy and cut do nothing, so it never reaches the
//     clipboard or the screen.
//   - ES_UPPERCASE / ES_LOWERCASE convert what comes in (the code page's letters); ES_NUMBER refuses typed
//     characters other than digits with a beep (a paste is not checked, as on Windows).
//   - ES_READONLY (EM_SETREADONLY) refuses changes by the user (typed characters beep) and is drawn with the
//     WM_CTLCOLORSTATIC colours, as is a disabled edit, whose text is grey.
//   - ES_LEFT, ES_CENTER and ES_RIGHT (WS_EX_RIGHT as ES_RIGHT) align each line within the formatting rectangle
//     (the client area less a one-pixel margin on each side unless EM_SETMARGINS sets others, or the rectangle
//     EM_SETRECT / EM_SETRECTNP gives). ES_NOHIDESEL keeps the selection drawn without the focus.
//   - A WS_BORDER edit takes WS_EX_CLIENTEDGE instead at creation (the sunken edge the frame draws).
//   - Keys: arrows move the caret (Ctrl by words, Shift extends the selection; Up and Down move by lines in a
//     multi-line edit and act as Left and Right in a single-line one), Home/End (Ctrl: the whole text), Page
//     Up/Down by the visible lines, Delete (Shift: cut), Backspace, Shift+Insert paste, Ctrl+Insert copy, and the
//     characters Ctrl+C copy, Ctrl+X cut, Ctrl+V paste, Ctrl+Z undo.
//     The clipboard keys send WM_COPY, WM_CUT and WM_PASTE to the edit itself, so a subclass sees every paste.
//   - A multi-line edit takes Return (and Ctrl+Return, a line feed) as a line break and Tab (and Ctrl+Tab) as a
//     tab character, drawn to the next tab stop (EM_SETTABSTOPS; every 32 dialog units at first).
//   - WM_GETDLGCODE answers DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS, a multi-line edit adds
//     DLGC_WANTALLKEYS, except when asked about a key press the dialog manager should keep: Tab and Return
//     without Ctrl (Return only without ES_WANTRETURN) and Escape.
//   - Mouse: a press takes the focus, places the caret (Shift extends) and drags the selection with the capture;
//     while the mouse is held beyond the text the selection grows by a character (or a line) every 100 ms of the
//     message clock, scrolling with it (WM_TIMER 1 of the edit); a double click selects the word and a drag after
//     it whole words.
//   - WM_CONTEXTMENU (a right click; at (-1, -1) the menu opens in the middle of the edit) takes the focus and
//     offers Windows' edit menu: "&Undo", "Cu&t", "&Copy", "&Paste", "&Delete" and "Select &All", each greyed when
//     it would do nothing (Cut and Copy always in a password edit).
//   - The caret comes with the focus (platform/win/caret.h) and goes with it, with EN_SETFOCUS and EN_KILLFOCUS to
//     the parent.
//   - The caret is kept in view; a multi-line edit with WS_VSCROLL / WS_HSCROLL keeps its scroll bars in step
//     (disabled when everything shows) and scrolls on WM_VSCROLL / WM_HSCROLL and the wheel, telling EN_VSCROLL /
//     EN_HSCROLL.
//   - Lines (multi-line; a single-line edit is one line): EM_GETLINECOUNT, EM_LINEINDEX (-1 for a line past the
//     last), EM_LINELENGTH, EM_LINEFROMCHAR and EM_GETLINE (0 for a line past the last) count the lines as
//     shown, wrapped ones included. EM_POSFROMCHAR answers -1 past the end of the text.
//   - The font of WM_SETFONT stays the caller's (DEFAULT_GUI_FONT until one is set).
//   - The class is registered for the whole process (CS_GLOBALCLASS) as "Edit" when the library loads. An edit
//     is used on its window's thread.
#pragma once

#include "platform/win/cwnd.h"

// Edit styles.
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// Edit messages.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_GETTHUMB 0x00BE
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETTABSTOPS 0x00CB
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7

// EM_SETMARGINS flags.
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
#define EC_USEFONTINFO 0xFFFF

// Edit notifications (WM_COMMAND's high word).
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define WC_EDIT "Edit"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;
  ~CEdit() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Selection

  // Low word the start, high word the end, as EM_GETSEL answers (0xFFFFFFFF when either passes 65535).
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  // EM_SETSEL, then (unless noScroll) EM_SCROLLCARET.
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);

  // Limits and state
  void LimitText(int maxChars = 0);
  void SetLimitText(UINT maxChars);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetPasswordChar(char character);
  char GetPasswordChar() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void SetMargins(UINT left, UINT right);
  DWORD GetMargins() const;
  void GetRect(LPRECT rect) const;
  // The formatting rectangle in client coordinates (null: the client area less the margins again).
  void SetRect(LPCRECT rect);
  void SetRectNP(LPCRECT rect);
  // Multi-line: tab stops in dialog units (a quarter of the average character width); one stop sets an
  // interval, none the default of 32.
  BOOL SetTabStops(int count, const int* stops);
  BOOL SetTabStops(int interval);
  void SetTabStops();

  // Lines
  int GetLineCount() const;
  // Copies line `index` into `buffer` (at most its first WORD's count of bytes; no NUL is added) and
  // answers the bytes copied.
  int GetLine(int index, LPSTR buffer) const;
  // The same with the buffer's size given; at most maxLength bytes, no NUL added.
  int GetLine(int index, LPSTR buffer, int maxLength) const;
  int LineIndex(int line = -1) const;
  int LineLength(int line = -1) const;
  int LineFromChar(int index = -1) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines, int chars = 0);
  CPoint PosFromChar(UINT index) const;
  // Low word the character, high word the line.
  int CharFromPos(CPoint point) const;

  // Clipboard and undo
  void Copy();
  void Cut();
  void Paste();
  void Clear();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
};
