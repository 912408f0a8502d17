// The COMBOBOX class and CComboBox.
#include "platform/win/combobox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "platform/win/msgqueue.h"

namespace platform::controls {
namespace {

// Joins a field, a popup list box and, except for CBS_DROPDOWNLIST, a subclassed edit into one
// control, whose Combo record hangs in a window slot from WM_NCCREATE to WM_NCDESTROY.
// comboProcedure sends item messages on to the list, and shares the handling of keys and wheel
// with the edit's procedure through takesKey; notifications of the edit and the list come back
// through childCommand. dropDown and closeUp alone change the dropped state, and toldSelection
// lets closeUp restore a cancelled choice or notice a new one. The parent may destroy the combo
// box during a notification, so the record is read again, or left alone, after tell. CComboBox
// wraps the messages in methods.
constexpr int kEditId = 1001;
constexpr DWORD kTypeMask = 0x0003;  // CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST
constexpr int kEdge = 2;          // the sunken edge round the field
constexpr int kFrame = kEdge + 1;  // and a pixel inside it
constexpr int kFieldPadding = 2;  // the field's inner height over the font's
constexpr int kListBorder = 2;    // the dropped list's WS_BORDER, above and below
constexpr int kMaxItemHeight = 255;

struct Combo {
  // A popup owned by the root window rather than a child, so destroy has to take it down itself.
  HWND list = nullptr;
  // Stays null for CBS_DROPDOWNLIST; the code tests this, not the style, to see whether the field
  // is editable.
  HWND edit = nullptr;
  WNDPROC editProcedure = nullptr;  // the edit's own procedure, under the combo box's
  HFONT font = nullptr;
  int fieldHeight = 0;    // CB_GETITEMHEIGHT(-1)
  int roomHeight = 0;     // the height given: the window and the room below it for the list
  bool dropped = false;
  bool focused = false;
  bool settingText = false;  // the combo box is putting text in its edit: not the user's change
  bool eatCharacter = false;  // Enter or Escape closed the list: their WM_CHAR goes nowhere
  int toldSelection = -1;     // the selection last told or set, which a close without a choice restores
};

// chosen keeps the list's selection and tells CBN_SELENDOK; cancelled restores toldSelection and
// tells CBN_SELENDCANCEL; quietly restores it and tells neither, though CBN_CLOSEUP still follows.
enum class Close { chosen, cancelled, quietly };

Combo* comboOf(HWND combo) { return stateOf<Combo>(combo); }
int windowHeight(const Combo& c) { return c.fieldHeight + 2 * kFrame; }

LRESULT toList(const Combo& c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(c.list, message, wParam, lParam);
}
int selectionOf(const Combo& c) { return static_cast<int>(toList(c, LB_GETCURSEL)); }

std::string itemText(const Combo& c, int index) {
  const LRESULT length = toList(c, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return {};
  // One byte more than the length, for the null that LB_GETTEXT writes; the resize below cuts it
  // off again. An index without an item has already returned an empty string.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  toList(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string selectedText(const Combo& c) {
  const int selection = selectionOf(c);
  return selection >= 0 ? itemText(c, selection) : std::string();
}

// Tells the parent; false when the combo box did not live through it.
bool tell(HWND combo, int code) {
  commandToParent(combo, static_cast<UINT>(code));
  return IsWindow(combo) != FALSE;
}

// Focus that moves among these three windows has not left the combo box; focusWent and pressed
// both depend on that.
bool isInside(HWND combo, const Combo& c, HWND window) {
  return window != nullptr && (window == combo || window == c.edit || window == c.list);
}

// Geometry

RECT buttonRect(HWND combo) {
  RECT client;
  GetClientRect(combo, &client);
  return RECT{client.right - kEdge - metrics::kScrollBar, client.top + kEdge, client.right - kEdge,
              client.bottom - kEdge};
}

RECT fieldRect(HWND combo) {
  RECT client;
  GetClientRect(combo, &client);
  return RECT{client.left + kEdge, client.top + kEdge, buttonRect(combo).left, client.bottom - kEdge};
}

void placeEdit(HWND combo, const Combo& c) {
  if (c.edit == nullptr) return;
  RECT field = fieldRect(combo);
  // With the edge this makes kFrame pixels on each side, so in a client area windowHeight high the
  // edit gets exactly fieldHeight.
  InflateRect(&field, -1, -1);
  MoveWindow(c.edit, field.left, field.top, std::max(0, static_cast<int>(field.right - field.left)),
             std::max(0, static_cast<int>(field.bottom - field.top)), TRUE);
}

// The list's height in the room below the field: whole items unless CBS_NOINTEGRALHEIGHT, one at least.
int roomForList(HWND combo, const Combo& c, int itemHeight) {
  const int room = c.roomHeight - windowHeight(c);
  if ((styleOf(combo) & CBS_NOINTEGRALHEIGHT) != 0) return std::max(room, itemHeight + kListBorder);
  // Rounds down to whole items: a room of 100 with items of 16 gives (100 - 2) / 16 = 6 items, so
  // 6 * 16 + 2 = 98. A room too small for one item still gives one.
  return std::max(1, (room - kListBorder) / itemHeight) * itemHeight + kListBorder;
}

// Never below 1, because roomForList divides by it.
int listItemHeight(const Combo& c) { return std::max(1, static_cast<int>(toList(c, LB_GETITEMHEIGHT))); }

// Where the list drops: below the combo box (above it when the screen has no room below), as high as the
// room or the items need.
RECT listPlace(HWND combo, const Combo& c) {
  RECT window;
  GetWindowRect(combo, &window);
  const int itemHeight = listItemHeight(c);
  // An empty list counts as one item, so it still drops with a visible row.
  const int count = std::max(1, static_cast<int>(toList(c, LB_GETCOUNT)));
  const int height = std::min(roomForList(combo, c, itemHeight), count * itemHeight + kListBorder);
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  LONG top = window.bottom;
  // The list goes above only if it fits there, otherwise it stays below even when it runs off the
  // screen. On a screen from 0 to 768, a combo box from 700 to 724 with a list 98 high would end
  // at 822, so the list goes to 700 - 98 = 602.
  if (top + height > screen.bottom && window.top - height >= screen.top) top = window.top - height;
  return RECT{window.left, top, window.right, top + height};
}

// The hidden list takes the room's size, so that its page is the dropped list's for the keys.
void sizeHiddenList(HWND combo, const Combo& c) {
  // A dropped list keeps the size listPlace gave it.
  if (c.dropped || c.list == nullptr) return;
  RECT window;
  GetWindowRect(combo, &window);
  SetWindowPos(c.list, nullptr, 0, 0, window.right - window.left, roomForList(combo, c, listItemHeight(c)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Text

void setEditText(Combo& c, const char* text) {
  // Whatever the edit notifies while its text is replaced meets this flag in childCommand and is
  // dropped, so the parent hears CBN_EDITCHANGE for the user's changes and not for these.
  c.settingText = true;
  SetWindowText(c.edit, text);
  c.settingText = false;
}

// The field shows the selection: the edit gets its text, selected.
void showSelection(HWND combo, Combo& c) {
  if (c.edit != nullptr) {
    setEditText(c, selectedText(c).c_str());
    SendMessage(c.edit, EM_SETSEL, 0, -1);
  }
  InvalidateRect(combo, nullptr, FALSE);
}

// The list highlights the first item beginning with the edit's text.
void highlightEditText(const Combo& c) {
  const std::string text = windowText(c.edit);
  if (text.empty()) return;
  const LRESULT found = toList(c, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  // toldSelection is left alone on purpose: closing with this highlight as the choice then counts
  // as a change if it differs, and cancelling takes it back. Empty text or no match leaves the
  // highlight where it was.
  if (found != LB_ERR) toList(c, LB_SETCURSEL, static_cast<WPARAM>(found));
}

LRESULT getText(const Combo& c, WPARAM size, LPSTR buffer) {
  if (c.edit != nullptr) return SendMessage(c.edit, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
  // A size of 0 must stop here, since size - 1 below would wrap round to a huge number.
  if (buffer == nullptr || size == 0) return 0;
  const std::string text = selectedText(c);
  // Cuts the text to leave room for the null: "Orange" into a buffer of 5 copies "Oran" and
  // answers 4.
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

LRESULT textLength(const Combo& c) {
  if (c.edit != nullptr) return SendMessage(c.edit, WM_GETTEXTLENGTH, 0, 0);
  return static_cast<LRESULT>(selectedText(c).size());
}

LRESULT setText(HWND combo, Combo& c, LPCSTR text) {
  // With an edit only its text changes; the list's selection stays as it was.
  if (c.edit != nullptr) {
    setEditText(c, text);
    return TRUE;
  }
  // Without an edit, setting the text selects the first item that begins with it. Null or empty
  // text clears the selection through -1, and text that no item begins with answers CB_ERR and
  // changes nothing.
  int found = -1;
  if (text != nullptr && text[0] != '\0') {
    found = static_cast<int>(toList(c, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    if (found == LB_ERR) return CB_ERR;
  }
  toList(c, LB_SETCURSEL, static_cast<WPARAM>(found));
  c.toldSelection = found;
  InvalidateRect(combo, nullptr, FALSE);
  return TRUE;
}

// Dropping and closing

void dropDown(HWND combo, bool buttonDown) {
  Combo* c = comboOf(combo);
  if (c == nullptr || c->dropped) return;
  if (!tell(combo, CBN_DROPDOWN)) return;
  c = comboOf(combo);
  // Taken after CBN_DROPDOWN, whose handler may fill the list or move its selection, and before
  // highlightEditText, so that a cancel goes back to the selection from before the highlight.
  c->toldSelection = selectionOf(*c);
  if (c->edit != nullptr) highlightEditText(*c);
  const RECT place = listPlace(combo, *c);
  // Set before the list is shown, so that messages sent while it appears already find the combo
  // box dropped.
  c->dropped = true;
  SetWindowPos(c->list, HWND_TOPMOST, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  const int selection = selectionOf(*c);
  if (selection >= 0) toList(*c, LB_SETCURSEL, static_cast<WPARAM>(selection));  // brought into view
  // Tells the list whether the mouse button is still down from the press that opened it: TRUE from
  // pressed, FALSE for keys and CB_SHOWDROPDOWN.
  toList(*c, kListBeginTracking, buttonDown ? TRUE : FALSE);
  InvalidateRect(combo, nullptr, FALSE);
}

// Closes the list: a choice keeps what the list selects, otherwise the selection told last comes back.
// Tells CBN_SELENDOK or CBN_SELENDCANCEL, CBN_CLOSEUP once the list is hidden, then CBN_SELCHANGE for a
// new selection.
void closeUp(HWND combo, Close how) {
  Combo* c = comboOf(combo);
  if (c == nullptr || !c->dropped) return;
  // Cleared first, so that a closeUp reached again through the messages sent below returns at
  // once.
  c->dropped = false;
  toList(*c, kListEndTracking);
  if (how != Close::chosen) toList(*c, LB_SETCURSEL, static_cast<WPARAM>(c->toldSelection));
  const int selection = selectionOf(*c);
  // If 2 was told last and the list now selects 5, a choice makes this true and records 5; a
  // cancel has just put the list back to 2, so nothing has changed.
  const bool changed = selection != c->toldSelection;
  c->toldSelection = selection;
  // A cancel that changes nothing must skip this, because showSelection would overwrite what the
  // user typed in the edit.
  if (how == Close::chosen || changed) showSelection(combo, *c);
  if (how != Close::quietly && !tell(combo, how == Close::chosen ? CBN_SELENDOK : CBN_SELENDCANCEL)) return;
  // The parent has just been told and may have acted on the combo box, so the record is fetched
  // again instead of trusting the old pointer.
  c = comboOf(combo);
  SetWindowPos(c->list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(combo, nullptr, FALSE);
  if (!tell(combo, CBN_CLOSEUP)) return;
  // Comes last, when the list is hidden and toldSelection is up to date, so the handler may read
  // the new selection, drop the list again or destroy the window.
  if (changed) tell(combo, CBN_SELCHANGE);
}

// Closing this way counts as a choice, unlike a mouse press on an open combo box, which cancels.
void toggle(HWND combo) {
  if (comboOf(combo)->dropped) {
    closeUp(combo, Close::chosen);
  } else {
    dropDown(combo, false);
  }
}

// The user's selection

// A key or a character for the list; the change it made is shown and told.
void forwardToList(HWND combo, UINT message, WPARAM key) {
  Combo* c = comboOf(combo);
  // Comparing the selection before and after finds the change, so a key that moves nothing, such
  // as Down on the last item, tells the parent nothing.
  const int before = selectionOf(*c);
  toList(*c, message, key);
  const int after = selectionOf(*c);
  if (after == before) return;
  showSelection(combo, *c);
  // Recorded before the parent is told, because the record may be gone afterwards. It also means
  // that a later cancel does not undo a move made by key: that one has been told already.
  c->toldSelection = after;
  tell(combo, CBN_SELCHANGE);
}

// WM_KEYDOWN of the combo box or its edit; true when the combo box took the key.
bool keyDown(HWND combo, WPARAM key) {
  Combo* c = comboOf(combo);
  switch (key) {
    case VK_F4: toggle(combo); return true;
    case VK_RETURN:
    case VK_ESCAPE:
      // With the list closed these keys are not the combo box's, and go on to whoever handles them
      // next.
      if (!c->dropped) return false;
      // Set before closing, as the notifications in closeUp may destroy the record. The WM_CHAR
      // that follows this key is then swallowed by eatenCharacter.
      c->eatCharacter = true;
      closeUp(combo, key == VK_RETURN ? Close::chosen : Close::cancelled);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: forwardToList(combo, WM_KEYDOWN, key); return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      // With an edit these keys move its text caret; without one they move the selection.
      if (c->edit != nullptr) return false;
      forwardToList(combo, WM_KEYDOWN, key);
      return true;
    default: return false;
  }
}

bool systemKeyDown(HWND combo, WPARAM key) {
  // Alt with Up or Down arrives as WM_SYSKEYDOWN, and either one opens or closes the list.
  if (key != VK_DOWN && key != VK_UP) return false;
  toggle(combo);
  return true;
}

// A WM_CHAR after Enter or Escape closed the list goes nowhere; answers whether this was one.
bool eatenCharacter(HWND combo, WPARAM character) {
  Combo* c = comboOf(combo);
  const bool eat = c->eatCharacter && (character == '\r' || character == 0x1B);
  // Cleared by whichever character comes next, so a leftover flag cannot swallow a later Enter.
  c->eatCharacter = false;
  return eat;
}

void wheel(HWND combo, WPARAM wParam) {
  Combo* c = comboOf(combo);
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  if (c->dropped) {
    toList(*c, WM_MOUSEWHEEL, wParam);
    return;
  }
  for (int i = 0; i < std::abs(notches) && IsWindow(combo); ++i)
    forwardToList(combo, WM_KEYDOWN, notches > 0 ? VK_UP : VK_DOWN);
}

void pressed(HWND combo, LPARAM lParam) {
  Combo* c = comboOf(combo);
  const POINT at = pointOf(lParam);
  const RECT button = buttonRect(combo);
  if (c->edit != nullptr && PtInRect(&button, at) == FALSE) return;
  if (!isInside(combo, *c, GetFocus())) SetFocus(combo);
  c = comboOf(combo);
  if (c == nullptr || !isInside(combo, *c, GetFocus())) return;
  if (c->dropped) {
    closeUp(combo, Close::cancelled);
  } else {
    dropDown(combo, true);
  }
}

// Focus

void focusCame(HWND combo) {
  Combo* c = comboOf(combo);
  // The flag makes CBN_SETFOCUS go out once per visit, however often the focus moves between the
  // parts of the combo box.
  if (c == nullptr || c->focused) return;
  c->focused = true;
  InvalidateRect(combo, nullptr, FALSE);
  tell(combo, CBN_SETFOCUS);
}

void focusWent(HWND combo, HWND to) {
  Combo* c = comboOf(combo);
  if (c == nullptr || !c->focused || isInside(combo, *c, to)) return;
  // The list closes first, so its closing notifications reach the parent before CBN_KILLFOCUS.
  // They may also destroy the combo box, hence the new look at the record.
  closeUp(combo, Close::cancelled);
  c = comboOf(combo);
  if (c == nullptr) return;
  c->focused = false;
  InvalidateRect(combo, nullptr, FALSE);
  tell(combo, CBN_KILLFOCUS);
}

void setFocus(HWND combo) {
  Combo* c = comboOf(combo);
  if (c->edit == nullptr) {
    focusCame(combo);
    return;
  }
  // The combo box only passes the focus on: editProcedure sees the edit's WM_SETFOCUS and calls
  // focusCame from there.
  SetFocus(c->edit);
  if (IsWindow(c->edit)) SendMessage(c->edit, EM_SETSEL, 0, -1);
}

// While dropped, Enter and Escape belong to the combo box, not to the dialog.
UINT droppedKeys(HWND combo, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  Combo* c = comboOf(combo);
  // The dialog manager sends WM_GETDLGCODE with the message it is asking about, or null for a
  // general question, which gets no extra keys.
  if (c == nullptr || !c->dropped || message == nullptr) return 0;
  const bool key = message->message == WM_KEYDOWN || message->message == WM_CHAR;
  // DLGC_WANTALLKEYS makes the dialog deliver the key here, where keyDown closes the list, instead
  // of pressing its default or cancel button.
  return key && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE) ? DLGC_WANTALLKEYS : 0;
}

// The keys and the wheel, which the combo box and its edit share; true when the combo box took them.
bool takesKey(HWND combo, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_KEYDOWN: return keyDown(combo, wParam);
    case WM_SYSKEYDOWN: return systemKeyDown(combo, wParam);
    // True just for the character left from closing the list; other characters go on to the edit,
    // or to the list when there is no edit.
    case WM_CHAR: return eatenCharacter(combo, wParam);
    case WM_MOUSEWHEEL: wheel(combo, wParam); return true;
    default: return false;
  }
}

// The edit, under the combo box's procedure

LRESULT editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  Combo* c = comboOf(combo);
  if (c == nullptr || c->editProcedure == nullptr) return DefWindowProc(edit, message, wParam, lParam);
  // Copied out of the record because the calls below may destroy the combo box and the record with
  // it.
  const WNDPROC own = c->editProcedure;
  if (takesKey(combo, message, wParam)) return 0;
  switch (message) {
    case WM_GETDLGCODE: return CallWindowProc(own, edit, message, wParam, lParam) | droppedKeys(combo, lParam);
    case WM_SETFOCUS: {
      // The edit handles the message first, so it is already in its new focus state when the
      // parent is told.
      const LRESULT result = CallWindowProc(own, edit, message, wParam, lParam);
      focusCame(combo);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProc(own, edit, message, wParam, lParam);
      focusWent(combo, reinterpret_cast<HWND>(wParam));
      return result;
    }
    default: break;
  }
  return CallWindowProc(own, edit, message, wParam, lParam);
}

// WM_COMMAND from the edit or the list.
void childCommand(HWND combo, WPARAM wParam, LPARAM lParam) {
  Combo* c = comboOf(combo);
  const auto from = reinterpret_cast<HWND>(lParam);
  const int code = static_cast<short>(HIWORD(wParam));
  if (from == c->list) {
    // closeUp returns at once while the list is closed, so a selection notification then has no
    // effect here.
    if (code == LBN_SELCHANGE) closeUp(combo, Close::chosen);
    if (code == LBN_SELCANCEL) closeUp(combo, Close::cancelled);
    if (code == LBN_ERRSPACE) tell(combo, CBN_ERRSPACE);
    return;
  }
  if (from != c->edit || c->edit == nullptr || c->settingText) return;
  if (code == EN_UPDATE) tell(combo, CBN_EDITUPDATE);
  if (code == EN_CHANGE) {
    // The highlight follows the typing before CBN_EDITCHANGE goes out, since the record may not be
    // there after it.
    if (c->dropped) highlightEditText(*c);
    tell(combo, CBN_EDITCHANGE);
  }
  if (code == EN_ERRSPACE) tell(combo, CBN_ERRSPACE);
}

// Drawing

void paintSelection(HWND combo, const Combo& c, HDC dc, RECT field) {
  InflateRect(&field, -1, -1);
  // While the list is dropped it shows the highlight itself, so the field is drawn plain.
  const bool highlighted = c.focused && !c.dropped;
  if (highlighted) {
    FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Comes after the highlight colour, so that a disabled combo box is grey in either case.
  if (!IsWindowEnabled(combo)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string text = selectedText(c);
  RECT area = field;
  area.left += 1;
  // The restore below takes the control's font out of the DC again.
  const int saved = SaveDC(dc);
  selectControlFont(dc, c.font);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  RestoreDC(dc, saved);
  if (highlighted) DrawFocusRect(dc, &field);
}

void paintCombo(HWND combo, const Combo& c, HDC dc) {
  const bool enabled = IsWindowEnabled(combo) != FALSE;
  RECT client;
  GetClientRect(combo, &client);
  // Asked for before the field is drawn, because a parent answering these messages may also set
  // the DC's text colour, which paintSelection keeps unless it sets its own. A disabled combo box
  // asks as a static control does.
  HBRUSH brush = parentBrush(combo, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
  const RECT field = fieldRect(combo);
  FillRect(dc, &field, brush);
  RECT button = buttonRect(combo);
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (c.dropped ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
  if (c.edit == nullptr) paintSelection(combo, c, dc, field);
}

void paint(HWND combo, const Combo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(combo, &ps);
  if (dc != nullptr) paintCombo(combo, c, dc);
  EndPaint(combo, &ps);
}

// Life

HWND createEdit(HWND combo, const CREATESTRUCT& cs) {
  const DWORD style = static_cast<DWORD>(cs.style);
  DWORD editStyle = WS_CHILD | WS_VISIBLE;
  if ((style & CBS_AUTOHSCROLL) != 0) editStyle |= ES_AUTOHSCROLL;
  if ((style & CBS_UPPERCASE) != 0) editStyle |= ES_UPPERCASE;
  if ((style & CBS_LOWERCASE) != 0) editStyle |= ES_LOWERCASE;
  // Created without a size; placeEdit gives it one at the end of create.
  return CreateWindowEx(0, WC_EDIT, "", editStyle, 0, 0, 0, 0, combo,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), cs.hInstance, nullptr);
}

HWND createList(HWND combo, const CREATESTRUCT& cs) {
  const DWORD style = static_cast<DWORD>(cs.style);
  // LBS_NOINTEGRALHEIGHT keeps the list from rounding its own height, as roomForList already does
  // that according to the combo box's style.
  DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT;
  if ((style & CBS_SORT) != 0) listStyle |= LBS_SORT;
  if ((style & CBS_DISABLENOSCROLL) != 0) listStyle |= LBS_DISABLENOSCROLL;
  // As a popup of the root window the list is not clipped to the combo box's parent, and
  // WS_EX_NOACTIVATE keeps a click on it from activating it. The combo box goes along as the
  // creation parameter.
  return CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLBOX, "", listStyle, 0, 0,
                        std::max(cs.cx, 1), 1, GetAncestor(combo, GA_ROOT), nullptr, cs.hInstance, combo);
}

LRESULT create(HWND combo, const CREATESTRUCT& cs) {
  Combo* c = comboOf(combo);
  c->list = createList(combo, cs);
  // Answering -1 to WM_CREATE makes the creation of the window fail.
  if (c->list == nullptr) return -1;
  // Measured on the list, so the field fits the same font: items of 16 give a field of 18 and a
  // window of 24.
  c->fieldHeight = static_cast<int>(toList(*c, LB_GETITEMHEIGHT)) + kFieldPadding;
  if ((static_cast<DWORD>(cs.style) & kTypeMask) != CBS_DROPDOWNLIST) {
    c->edit = createEdit(combo, cs);
    if (c->edit == nullptr) return -1;
    // Puts editProcedure over the edit's own procedure and keeps the old one to call. Until that
    // is stored, editProcedure answers through DefWindowProc.
    c->editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(c->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editProcedure)));
  }
  // The height asked for is kept before the window shrinks below: with 120 asked for and a window
  // of 24, the list has a room of 96.
  c->roomHeight = cs.cy;
  // The scroll bars a combo box is made with are its list's: the box itself shows none.
  SetWindowLongPtr(combo, GWL_STYLE,
                   GetWindowLongPtr(combo, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
  // Asks for exactly the field's height, which sizing does not take for a new room, so roomHeight
  // stays as just set.
  SetWindowPos(combo, nullptr, 0, 0, cs.cx, windowHeight(*c),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  placeEdit(combo, *c);
  sizeHiddenList(combo, *c);
  return 0;
}

// The window keeps the field's height; a taller size is the room for the dropped list.
void sizing(HWND combo, WINDOWPOS* pos) {
  Combo* c = comboOf(combo);
  // Without a size change cy means nothing, and before create has measured the field there is no
  // height to hold the window to.
  if (pos == nullptr || (pos->flags & SWP_NOSIZE) != 0 || c->fieldHeight == 0) return;
  const int height = windowHeight(*c);
  // With a window height of 24, a request for 150 makes the room 150 and the window 24; a request
  // for 24 or less keeps the former room.
  if (pos->cy > height) c->roomHeight = pos->cy;
  pos->cy = height;
}

void setFieldHeight(HWND combo, Combo& c, int height) {
  c.fieldHeight = height;
  RECT window;
  GetWindowRect(combo, &window);
  SetWindowPos(combo, nullptr, 0, 0, window.right - window.left, windowHeight(c),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(combo, nullptr, FALSE);
}

void setFont(HWND combo, Combo& c, WPARAM font) {
  c.font = reinterpret_cast<HFONT>(font);
  toList(c, WM_SETFONT, font, FALSE);
  if (c.edit != nullptr) SendMessage(c.edit, WM_SETFONT, font, FALSE);
  // The list gets the font first, since its item height is what the field is measured by. A field
  // height set earlier with CB_SETITEMHEIGHT is replaced here.
  setFieldHeight(combo, c, static_cast<int>(toList(c, LB_GETITEMHEIGHT)) + kFieldPadding);
}

void destroy(HWND combo) {
  Combo* c = comboOf(combo);
  // The list belongs to the root window and would outlive the combo box. The test also covers a
  // creation that failed before there was a list.
  if (IsWindow(c->list)) DestroyWindow(c->list);
}

// Messages

// The item messages that are the list's under another name.
struct Forwarded {
  UINT combo;
  UINT list;
};
constexpr Forwarded kForwarded[] = {
    {CB_ADDSTRING, LB_ADDSTRING},       {CB_INSERTSTRING, LB_INSERTSTRING},   {CB_DELETESTRING, LB_DELETESTRING},
    {CB_GETCOUNT, LB_GETCOUNT},         {CB_GETCURSEL, LB_GETCURSEL},         {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN},   {CB_FINDSTRING, LB_FINDSTRING},       {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETITEMDATA, LB_GETITEMDATA},   {CB_SETITEMDATA, LB_SETITEMDATA},     {CB_GETTOPINDEX, LB_GETTOPINDEX},
    {CB_SETTOPINDEX, LB_SETTOPINDEX},   {CB_SETCURSEL, LB_SETCURSEL},         {CB_SELECTSTRING, LB_SELECTSTRING},
    {CB_RESETCONTENT, LB_RESETCONTENT},
};

// Answers 0 for a message the list does not share, which sends comboMessage on to its own cases.
UINT listMessageFor(UINT message) {
  for (const Forwarded& f : kForwarded) {
    if (f.combo == message) return f.list;
  }
  return 0;
}

LRESULT itemMessage(HWND combo, Combo& c, UINT message, UINT listMessage, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = toList(c, listMessage, wParam, lParam);
  switch (message) {
    case CB_RESETCONTENT:
      if (c.edit != nullptr) setEditText(c, "");
      [[fallthrough]];
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
      // Selections made by message are recorded as told, so the parent gets no CBN_SELCHANGE for
      // them now or at the next close.
      c.toldSelection = selectionOf(c);
      // A CB_SELECTSTRING that finds nothing leaves the edit's text as it is.
      if (message != CB_SELECTSTRING || result != CB_ERR) showSelection(combo, c);
      return result;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
      // Adding or removing items can shift the selected index; reading it again keeps closeUp from
      // taking the shift for the user's choice.
      c.toldSelection = selectionOf(c);
      InvalidateRect(combo, nullptr, FALSE);
      return result;
    default: return result;
  }
}

LRESULT droppedRect(HWND combo, const Combo& c, LPARAM lParam) {
  auto* rect = reinterpret_cast<RECT*>(lParam);
  if (rect == nullptr) return CB_ERR;
  GetWindowRect(combo, rect);
  // In screen coordinates, from the top of the combo box through the whole room, whether or not
  // the list is dropped or has enough items to fill it.
  rect->bottom = rect->top + std::max(c.roomHeight, windowHeight(c));
  return TRUE;
}

LRESULT itemHeight(HWND combo, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  // An index of -1 stands for the field; other indexes go to the list.
  const bool field = static_cast<int>(static_cast<INT_PTR>(wParam)) == -1;
  if (message == CB_GETITEMHEIGHT) return field ? c.fieldHeight : toList(c, LB_GETITEMHEIGHT, wParam);
  const int height = LOWORD(lParam);
  if (!field) return toList(c, LB_SETITEMHEIGHT, wParam, lParam);
  // The field takes heights from 1 to 255 and refuses others without changing anything.
  if (height == 0 || height > kMaxItemHeight) return CB_ERR;
  setFieldHeight(combo, c, height);
  return CB_OKAY;
}

LRESULT editMessage(const Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  if (c.edit == nullptr) return CB_ERR;
  switch (message) {
    case CB_LIMITTEXT: SendMessage(c.edit, EM_LIMITTEXT, wParam, 0); return TRUE;
    case CB_SETEDITSEL:
      // Each half goes through short to keep its sign, so 0xFFFF becomes -1 again, which EM_SETSEL
      // reads as the end of the text, or as no selection when it is the start.
      SendMessage(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                  static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
      return TRUE;
    default: return SendMessage(c.edit, EM_GETSEL, wParam, lParam);
  }
}

LRESULT comboMessage(HWND combo, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  if (UINT listMessage = listMessageFor(message)) return itemMessage(combo, c, message, listMessage, wParam, lParam);
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        // Dropping and closing tell the parent, which may destroy the combo box, so nothing of the
        // record is used after either call.
        dropDown(combo, false);
      } else {
        closeUp(combo, Close::quietly);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return droppedRect(combo, c, lParam);
    case CB_GETITEMHEIGHT:
    case CB_SETITEMHEIGHT: return itemHeight(combo, c, message, wParam, lParam);
    case CB_LIMITTEXT:
    case CB_SETEDITSEL:
    case CB_GETEDITSEL: return editMessage(c, message, wParam, lParam);
    default: return CB_ERR;
  }
}

bool isComboMessage(UINT message) { return message >= CB_GETEDITSEL && message <= CB_SETTOPINDEX; }

// The colours the edit and the list ask for are the parent's to give.
LRESULT passColour(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(combo);
  LRESULT brush = parent != nullptr ? SendMessage(parent, message, wParam, lParam) : 0;
  // A parent that gives no brush, or a combo box without a parent, leaves the colours to the
  // default for this kind of control.
  return brush != 0 ? brush : win::defaultControlColor(reinterpret_cast<HDC>(wParam), message);
}

LRESULT comboProcedure(HWND combo, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isComboMessage(message)) return comboMessage(combo, c, message, wParam, lParam);
  if (takesKey(combo, message, wParam)) return 0;
  switch (message) {
    case WM_CREATE: return create(combo, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY: destroy(combo); return 0;
    case WM_PAINT: paint(combo, c); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_WINDOWPOSCHANGING: sizing(combo, reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_SIZE:
      placeEdit(combo, c);
      sizeHiddenList(combo, c);
      return 0;
    case WM_CANCELMODE: closeUp(combo, Close::cancelled); return 0;
    case WM_SHOWWINDOW:
      if (wParam == 0) closeUp(combo, Close::cancelled);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | droppedKeys(combo, lParam);
    case WM_SETFONT: setFont(combo, c, wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c.font);
    case WM_GETTEXT: return getText(c, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return textLength(c);
    case WM_SETTEXT: return setText(combo, c, reinterpret_cast<LPCSTR>(lParam));
    case WM_ENABLE:
      if (c.edit != nullptr) EnableWindow(c.edit, static_cast<BOOL>(wParam));
      if (wParam == 0) closeUp(combo, Close::cancelled);
      InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: setFocus(combo); return 0;
    case WM_KILLFOCUS: focusWent(combo, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: pressed(combo, lParam); return 0;
    case WM_CHAR:
      if (c.edit == nullptr) forwardToList(combo, WM_CHAR, wParam);
      return 0;
    case WM_COMMAND: childCommand(combo, wParam, lParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: return passColour(combo, message, wParam, lParam);
    default: break;
  }
  return DefWindowProc(combo, message, wParam, lParam);
}

struct ClassInstaller {
  ClassInstaller() { registerControlClass(WC_COMBOBOX, &statefulProcedure<Combo, &comboProcedure>, kStateSlots); }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CComboBox

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

CComboBox::~CComboBox() = default;

// The height of the rectangle is the room for the field and the dropped list together; the window
// itself shrinks to the field's height.
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOX, nullptr, style | WS_CHILD, rect, parent, id);
}

namespace {
// Goes through INT_PTR so that -1 is widened with its sign, which the -1 cases of the messages
// count on.
WPARAM indexArgument(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }
LPARAM textArgument(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }
}  // namespace

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, indexArgument(index))); }
int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int index) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, indexArgument(index))); }
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, indexArgument(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, indexArgument(index), static_cast<LPARAM>(data)));
}
int CComboBox::GetLBText(int index, LPSTR buffer) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, indexArgument(index), reinterpret_cast<LPARAM>(buffer)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length == CB_ERR) {
    text.Empty();
    return;
  }
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetLBText(index, buffer.data());
  text = buffer.c_str();
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, indexArgument(index)));
}
int CComboBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, indexArgument(index)));
}
int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, indexArgument(index), MAKELPARAM(height, 0)));
}
int CComboBox::AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, textArgument(text))); }
int CComboBox::InsertString(int index, LPCSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, indexArgument(index), textArgument(text)));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindString(int startAfter, LPCSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, indexArgument(startAfter), textArgument(text)));
}
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, indexArgument(startAfter), textArgument(text)));
}
int CComboBox::SelectString(int startAfter, LPCSTR text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, indexArgument(startAfter), textArgument(text)));
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::GetDroppedControlRect(LPRECT rect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
BOOL CComboBox::LimitText(int maxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
}
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int start, int end) {
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
}
