#include "brimla/grid/inplaceedit.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "brimla/data/filetable.h"
#include "brimla/data/texthelpers.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace {

constexpr DWORD editorStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
// The field buffer takes at most this many characters of the window text at a time.
constexpr int fieldTextLimit = 99;
constexpr UINT cancelCharacter = 0x18;
constexpr UINT controlCharacterLimit = 20;
constexpr UINT firstFunctionKey = 0x70;  // F1
constexpr UINT lastFunctionKey = 0x7B;   // F12
constexpr UINT functionKeyFlags = 60;

bool ctrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// The keys that end an edit begun by a key (or any edit with Ctrl held).
bool isSteeringKey(UINT key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

LPARAM keyMessageFlags(UINT repeat, UINT flags) { return static_cast<LPARAM>(repeat + (flags << 16)); }

void caretToEnd(CEdit& edit) {
  const int end = edit.GetWindowTextLength();
  edit.SetSel(end, end);
}

// Reads at most fieldTextLimit characters of the window's text into the field buffer `text`.
void readFieldText(const CWnd& window, char* text) {
  if (window.GetSafeHwnd() != nullptr) window.GetWindowText(text, fieldTextLimit + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_KEYUP()
ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* parent, const CRect& area, int editRow, int editCol, const char* cellText,
                           UINT firstChar, GridKeyFilter filter)
    : keyFilter(filter),
      row(editRow),
      col(editCol),
      initialText(cellText),
      exitOnArrows(firstChar != VK_LBUTTON),
      rect(area) {
  if (auto* grid = dynamic_cast<CGridCtrl*>(parent)) {
    if (CGridCellBase* cell = grid->GetCell(row, col)) CopyFrom(*cell);
  }
  std::snprintf(text, textSize, "%s", cellText != nullptr ? cellText : "");
}

CInPlaceEdit* CInPlaceEdit::Open(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                                 const char* initialText, UINT firstChar, GridKeyFilter filter) {
  if (parent == nullptr) return nullptr;
  // Until its window is made the editor is ours: a failed creation leaves it to be deleted here.
  std::unique_ptr<CInPlaceEdit> editor(new CInPlaceEdit(parent, rect, row, col, initialText, firstChar, filter));
  if (!editor->Create(style | editorStyle, editor->rect, parent, id)) return nullptr;
  editor->ownedByWindow = TRUE;
  CInPlaceEdit* open = editor.release();
  open->start(parent, firstChar);
  return open;
}

void CInPlaceEdit::start(CWnd* parent, UINT firstChar) {
  SetFont(parent->GetFont());
  SetWindowText(initialText);
  CWnd::SetFocus();

  switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      if (selectAll != 0) {
        SetSel(0, -1);
      } else {
        caretToEnd(*this);
      }
      return;
    case VK_BACK:
      caretToEnd(*this);
      break;
    case VK_TAB:
    case ' ':
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
      break;
  }
  PostMessage(firstChar < 0x80 ? WM_CHAR : WM_IME_CHAR, firstChar, 1);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::PostNcDestroy() {
  if (ownedByWindow) delete this;
}

CWnd* CInPlaceEdit::GetWnd() { return m_hWnd != nullptr ? this : nullptr; }

void CInPlaceEdit::EndEdit() {
  auto* grid = dynamic_cast<CGridCtrl*>(GetParent());
  if (ended || (grid != nullptr && grid->IsEndingEdit())) return;
  ended = TRUE;
  TRACE("EndEdit() - r=%d c=%d\n", row, col);

  // The grid's commit may destroy this window (and so this object): keep what follows needs.
  const HWND window = m_hWnd;
  const int editRow = row;
  const int editCol = col;
  const CString startText = initialText;

  CString finalText;
  GetWindowText(finalText);
  GridDispInfo info;
  info.hdr.hwndFrom = window;
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info.hdr.code = GRIDN_ENDLABELEDIT;
  info.item.mask = GRIDIF_TEXT | GRIDIF_PARAM;
  info.item.row = row;
  info.item.col = col;
  info.item.strText = finalText;
  info.item.lParam = static_cast<LPARAM>(lastKey);
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  }

  // Still open: the field buffer takes the window's text again; closed by the commit, this object is gone.
  CString compared = finalText;
  if (IsWindow(window)) {
    readFieldText(*this, text);
    compared = text;
  }
  if (grid != nullptr) {
    if (compared != startText) grid->SendMessageToParent(editRow, editCol, static_cast<int>(GRIDN_TEXTCHANGED));
    grid->SendMessageToParent(editRow, editCol, static_cast<int>(GRIDN_EDITDONE));
  }
  if (!IsWindow(window) || waitForFocus) return;
  // Closed at once, also inside WM_KILLFOCUS: a window destroyed there lets the focus go on to its target.
  SendMessage(WM_CLOSE);
}

void CInPlaceEdit::SetText(const char* newText) {
  std::snprintf(shownText, textSize, "%s", newText != nullptr ? newText : "");
  FormatText(shownText);
  SetWindowText(shownText);
  readFieldText(*this, text);
}

void CInPlaceEdit::SetValue(double number) { SetWindowText(NumberToText(number)); }

char* CInPlaceEdit::GetJustifiedText(char* dst) {
  readFieldText(*this, text);
  char source[textSize];
  std::snprintf(source, sizeof source, "%s", static_cast<const char*>(text));
  char* target = dst != nullptr ? dst : static_cast<char*>(shownText);
  const auto width = static_cast<std::int16_t>(std::clamp<int>(length, 0, static_cast<int>(textSize) - 1));
  return justifyText(target, source, width, justification == 'R' ? 'R' : 'L');
}

void CInPlaceEdit::SetFocus() {
  if (fileIoReady == 0) return;
  auto* grid = dynamic_cast<CGridCtrl*>(GetParent());
  if (grid == nullptr) return;
  // The grid taking the focus ends this edit and closes this window, and so deletes this object.
  const CCellID cell(row, col);
  grid->SetFocus();
  grid->SetFocusCell(cell);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWindow) {
  if (fileIoReady == 0) return;
  CEdit::OnKillFocus(newWindow);
  // The focus gone to another top-level window (a modal dialog): the dialog will give it back to this window
  // when it is active again, so the window waits for it instead of closing.
  const HWND target = newWindow != nullptr ? newWindow->GetSafeHwnd() : nullptr;
  waitForFocus = target == nullptr || ::GetAncestor(target, GA_ROOT) != ::GetAncestor(m_hWnd, GA_ROOT);
  EndEdit();
}

void CInPlaceEdit::OnSetFocus(CWnd* oldWindow) {
  CEdit::OnSetFocus(oldWindow);
  if (!ended) return;
  // An ended edit's window given the focus back hands it on to the grid, which edits its focus cell again.
  const HWND window = m_hWnd;
  if (CWnd* grid = GetParent()) grid->SetFocus();
  if (IsWindow(window)) SendMessage(WM_CLOSE);
}

void CInPlaceEdit::OnChar(UINT character, UINT repeat, UINT flags) {
  if (ctrlHeld()) {
    CEdit::OnChar(character, repeat, flags);
    return;
  }
  if (character == VK_RETURN || character == cancelCharacter) {
    lastKey = character;
    GetParent()->SetFocus();
    return;
  }
  if (character == VK_ESCAPE) {
    if (initialText.IsEmpty()) {
      SetWindowText("");
      readFieldText(*this, text);
    } else {
      SetText(initialText);
    }
    lastKey = character;
    SetSel(0, -1);
    return;
  }
  if (character < controlCharacterLimit && character != VK_BACK) {
    GetParent()->SendMessage(WM_KEYDOWN, character, keyMessageFlags(repeat, flags));
    return;
  }
  int start = 0;
  int end = 0;
  GetSel(start, end);
  selStart = start;
  selEnd = end;
  const bool accepted = keyFilter != nullptr ? keyFilter(character) != FALSE : IsValidKey(character, 0);
  if (!accepted) return;
  CEdit::OnChar(character, repeat, flags);
  widenToText();
}

void CInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (isSteeringKey(key) && (exitOnArrows || ctrlHeld())) {
    lastKey = key;
    GetParent()->SetFocus();
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key >= firstFunctionKey && key <= lastFunctionKey && IsValidKey(key, functionKeyFlags)) return;
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
    GetOwner()->SendMessage(WM_KEYUP, key, keyMessageFlags(repeat, flags));
    return;
  }
  CEdit::OnKeyUp(key, repeat, flags);
}

void CInPlaceEdit::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_MENU) {
    EndEdit();
    return;
  }
  CEdit::OnSysKeyDown(key, repeat, flags);
}

void CInPlaceEdit::widenToText() {
  CString shown;
  GetWindowText(shown);
  CSize extent;
  {
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    extent = dc.GetTextExtent(shown);
    if (oldFont != nullptr) dc.SelectObject(oldFont);
  }
  if (extent.cx <= rect.Width()) return;
  CRect client;
  GetParent()->GetClientRect(&client);
  rect.right = std::min(rect.left + extent.cx, client.right);
  MoveWindow(&rect, TRUE);
}
