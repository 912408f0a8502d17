// The dialog manager: DefDlgProc, IsDialogMessage, tab and group navigation, mnemonics, the default push
// button and the dialog item helpers.
#include "platform/win/dialogmanager.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/controlkit.h"
#include "platform/win/cursor.h"
#include "platform/win/cwnd.h"
#include "platform/win/dialogimpl.h"
#include "platform/win/edit.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/staticctrl.h"
#include "platform/win/window.h"

namespace platform::dialogs {
namespace {

// Dialog states by window handle, shared by all threads. The lock guards the map alone: stateOf
// copies the shared_ptr out under it, and the state's fields are then used without the lock, on
// the dialog's own thread.
struct Registry {
  std::mutex lock;
  std::unordered_map<HWND, std::shared_ptr<DialogState>> states;
};

// Allocated on first use and never deleted, so it is ready for windows made during static
// initialisation and still valid for those destroyed while the process exits.
Registry& registry() {
  static auto* instance = new Registry;
  return *instance;
}

// Called last in a dialog's life, from WM_NCDESTROY. A handle that is not registered is ignored,
// so a second call does nothing.
void forgetState(HWND dialog) {
  std::shared_ptr<DialogState> state;
  {
    std::lock_guard guard(registry().lock);
    auto found = registry().states.find(dialog);
    if (found == registry().states.end()) return;
    // Moved out so that the font is deleted after the lock is released. A caller still holding the
    // shared_ptr keeps the state's memory valid.
    state = std::move(found->second);
    registry().states.erase(found);
  }
  // Deletes the font made for the template and no other; one set later with WM_SETFONT stays its
  // sender's.
  if (state->ownedFont != nullptr) DeleteObject(state->ownedFont);
}

using controls::styleOf;
DWORD exStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_EXSTYLE)); }

// WS_CHILD is needed too: for a popup GetParent answers the owner, and rootOf would climb out of
// the dialog into another window.
bool isControlParent(HWND window) {
  return (styleOf(window) & WS_CHILD) != 0 && (exStyleOf(window) & WS_EX_CONTROLPARENT) != 0;
}

// With a message, the control is told the key (wParam) and the MSG (lParam) and can answer for
// that key; without one it gets the general question.
UINT dialogCode(HWND control, const MSG* message = nullptr) {
  return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                                       reinterpret_cast<LPARAM>(message)));
}

bool isPushButtonCode(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Visible, and enabled with every ancestor up to the dialog.
bool usable(HWND dialog, HWND control) {
  if (!IsWindowVisible(control)) return false;
  // IsWindowVisible already takes the ancestors into account, but IsWindowEnabled looks at one
  // window, hence the walk. The dialog itself is not tested, so a disabled dialog can still be
  // searched.
  for (HWND window = control; window != nullptr && window != dialog; window = GetParent(window)) {
    if (!IsWindowEnabled(window)) return false;
  }
  return true;
}

// The dialog's controls in tab order: its children in z-order, a child dialog that is part of it
// (WS_EX_CONTROLPARENT) by its own controls in its place.
void collectControls(HWND parent, std::vector<HWND>& out) {
  // The container itself is never listed, and an empty one adds nothing. Hidden and disabled
  // controls are listed, so callers have to filter.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((exStyleOf(child) & WS_EX_CONTROLPARENT) != 0) {
      collectControls(child, out);
    } else {
      out.push_back(child);
    }
  }
}

std::vector<HWND> controlsOf(HWND dialog) {
  std::vector<HWND> controls;
  collectControls(dialog, controls);
  return controls;
}

// The first control after `from` (before it with `backward`) in the cyclic order that `wanted` accepts;
// a window inside a control (a combo box's edit) stands for that control; a `from` not in the list starts
// at the beginning (the end). Null when none is accepted.
template <class Wanted>
HWND cyclicSearch(const std::vector<HWND>& controls, HWND from, bool backward, Wanted wanted) {
  const auto count = static_cast<long>(controls.size());
  if (count == 0) return nullptr;
  auto at = std::find_if(controls.begin(), controls.end(),
                         [&](HWND control) { return control == from || (from != nullptr && IsChild(control, from)); });
  // The start lies one step outside the list when `from` is absent: with 4 controls, -1 makes the
  // first forward step try index 0, and 4 makes the first backward step try index 3.
  long start = at == controls.end() ? (backward ? count : -1) : static_cast<long>(at - controls.begin());
  for (long step = 1; step <= count; ++step) {
    // The second addition and modulo repair C++'s negative remainder: one step back from index 0
    // of 4 is -1 % 4 = -1, then (-1 + 4) % 4 = 3. As `step` reaches `count`, `from` itself is
    // tried last.
    long index = ((backward ? start - step : start + step) % count + count) % count;
    if (wanted(controls[static_cast<std::size_t>(index)])) return controls[static_cast<std::size_t>(index)];
  }
  return nullptr;
}

// The checked radio button of a radio button's group, or the button itself.
HWND checkedRadioOfGroup(HWND dialog, HWND radio) {
  for (HWND member : platform::controlGroup(radio)) {
    if (usable(dialog, member) && (dialogCode(member) & DLGC_RADIOBUTTON) != 0 &&
        SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      return member;
    }
  }
  return radio;
}

// The dialog navigation works on: a child dialog that is part of its parent hands over to the parent.
HWND rootOf(HWND dialog) {
  HWND root = dialog;
  while (isControlParent(root) && GetParent(root) != nullptr) root = GetParent(root);
  return root;
}

// The character a control's text marks with '&' (upper case), or 0.
char mnemonicOf(HWND control) {
  char className[16];
  // The SS_NOPREFIX bit means something else in other window classes, so the class is compared
  // first. A longer class name is cut to 15 characters and cannot equal "Static".
  if (GetClassName(control, className, sizeof className) > 0 && strcasecmp(className, "Static") == 0 &&
      (styleOf(control) & SS_NOPREFIX) != 0) {
    return 0;
  }
  char text[256];
  GetWindowText(control, text, sizeof text);
  // "&&" is a literal ampersand and is stepped over: "Cut && &Paste" gives 'P'. A trailing '&' is
  // followed by the terminator and gives 0. Text past 255 characters is not seen.
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '&') continue;
    if (c[1] == '&') {
      ++c;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c[1])));
  }
  return 0;
}

void clickButton(HWND button) { SendMessage(button, BM_CLICK, 0, 0); }

// Acts on the control whose mnemonic is `character`, searching from the focus on; false when none has it.
bool chooseMnemonic(HWND root, char character, HWND focus) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  // mnemonicOf answers 0 for unmarked text, so a zero character would match every control without
  // a mnemonic.
  if (wanted == 0) return false;
  std::vector<HWND> controls = controlsOf(root);
  // Starting after the focus makes repeated presses go round the controls that share a mnemonic. A
  // disabled control is accepted here; the code type keeps out controls such as edits, whose '&'
  // is just content.
  HWND target = cyclicSearch(controls, focus, false, [&](HWND control) {
    if (!IsWindowVisible(control) || mnemonicOf(control) != wanted) return false;
    return (dialogCode(control) & (DLGC_STATIC | DLGC_BUTTON)) != 0;
  });
  if (target == nullptr) return false;
  const UINT code = dialogCode(target);
  if ((code & DLGC_STATIC) != 0) {
    // A label cannot take the focus, so it goes to the next usable control that is not a label,
    // wrapping at the end. The key counts as taken even when there is none.
    HWND next = cyclicSearch(controls, target, false, [&](HWND control) {
      return usable(root, control) && (dialogCode(control) & DLGC_STATIC) == 0;
    });
    if (next != nullptr) focusControl(root, next);
    return true;
  }
  // A disabled button swallows the key without acting.
  if (!usable(root, target)) return true;
  // A check box or radio button takes the focus before its click; a push button is clicked with
  // the focus left where it was.
  if (!isPushButtonCode(code)) focusControl(root, target);
  clickButton(target);
  return true;
}

// GetKeyState puts "down" in the sign bit and the toggle state in the lowest bit, so testing for
// non-zero would also report a key that is merely toggled.
bool keyIsDown(int key) { return GetKeyState(key) < 0; }

// A focused push button that has the default look answers for itself, and its own parent gets the
// command, which may be a child dialog. Otherwise the root names the button.
void pressEnter(HWND root, HWND focus, UINT code) {
  HWND button = nullptr;
  int id = IDOK;
  HWND target = root;
  if ((code & DLGC_DEFPUSHBUTTON) != 0) {
    button = focus;
    id = GetDlgCtrlID(focus);
    target = GetParent(focus);
  } else {
    // Asked by message, so that the dialog procedure can answer instead of the stored id. Without
    // DC_HASDEFID in the high word, `id` stays IDOK.
    auto answer = static_cast<DWORD>(SendMessage(root, DM_GETDEFID, 0, 0));
    if (HIWORD(answer) == DC_HASDEFID) id = LOWORD(answer);
    button = GetDlgItem(root, id);
  }
  // A disabled button blocks the command, but a missing one does not: WM_COMMAND then goes out
  // with a null handle, so Enter works in a dialog without an OK button.
  if (button != nullptr && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Wraps within the group. A control alone in its group gets itself back, and nothing happens.
void moveInGroup(HWND root, HWND focus, bool backward) {
  HWND next = GetNextDlgGroupItem(root, focus, backward);
  if (next == nullptr || next == focus) return;
  focusControl(root, next);
  const bool autoRadio = (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
  // The type bits mean a radio button only in the button class, so the control's own code confirms
  // it. One already checked is not clicked, which spares the dialog a second BN_CLICKED.
  if (autoRadio && (dialogCode(next) & DLGC_RADIOBUTTON) != 0 && SendMessage(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
    clickButton(next);
  }
}

// WM_KEYDOWN; true when the dialog manager took the key.
bool handleKeyDown(HWND root, const MSG& message) {
  HWND focus = message.hwnd;
  // The control is asked about this very key, so its answer may differ from key to key.
  // DLGC_WANTALLKEYS leaves it even Enter and Escape.
  const UINT code = dialogCode(focus, &message);
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  switch (message.wParam) {
    case VK_TAB:
      if ((code & DLGC_WANTTAB) != 0) return false;
      // Sent rather than called directly, so the dialog procedure sees the move first. The zero
      // lParam selects the relative form in nextControl.
      SendMessage(root, WM_NEXTDLGCTL, keyIsDown(VK_SHIFT) ? 1 : 0, 0);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) != 0) return false;
      moveInGroup(root, focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
      return true;
    case VK_RETURN:
      pressEnter(root, focus, code);
      return true;
    case VK_ESCAPE:
      SendMessage(root, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(root, IDCANCEL)));
      return true;
    default: return false;
  }
}

// WM_CHAR; true when the dialog manager took the character.
bool handleChar(HWND root, const MSG& message) {
  const UINT code = dialogCode(message.hwnd, &message);
  if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return false;
  const auto character = static_cast<char>(message.wParam);
  // Keeps a tab character away from a control that left the Tab key to the dialog.
  if (character == '\t') return (code & DLGC_WANTTAB) == 0;
  if (character == '\r' || character == '\x1B') return true;  // the key itself was handled
  return chooseMnemonic(root, character, message.hwnd);
}

// Shared by activation and WM_SETFOCUS. A focus already inside is kept, so a control that was just
// clicked does not lose it to the saved one.
void restoreFocus(HWND dialog, DialogState& state) {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(dialog, focus)) return;
  HWND target = state.savedFocus;
  // The saved control may have been destroyed, moved to another parent, hidden or disabled since
  // it was recorded. With no tab stop to fall back on, the focus stays where it is.
  if (target == nullptr || !IsWindow(target) || !IsChild(dialog, target) || !usable(dialog, target)) {
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  }
  if (target != nullptr) focusControl(dialog, target);
}

LRESULT nextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target;
  if (LOWORD(lParam) != 0) {
    target = reinterpret_cast<HWND>(wParam);
  } else {
    HWND focus = GetFocus();
    // A focus outside the dialog counts as none: forward then begins at the first tab stop,
    // backward at the last.
    if (focus != nullptr && !IsChild(dialog, focus)) focus = nullptr;
    target = GetNextDlgTabItem(dialog, focus, wParam != 0);
    // Tabbing into a radio group lands on its checked button, even when the tab stop found is
    // another member.
    if (target != nullptr && (dialogCode(target) & DLGC_RADIOBUTTON) != 0) target = checkedRadioOfGroup(dialog, target);
  }
  // Also guards the direct form, whose handle comes from the sender: a window outside the dialog
  // is ignored.
  if (target != nullptr && IsChild(dialog, target)) focusControl(dialog, target);
  return 0;
}

void eraseBackground(HWND dialog, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(dialog)));
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, brush);
}

// The command is posted, so WM_CLOSE returns before the dialog reacts to it. Without an IDCANCEL
// button it is still posted, with a null handle.
void requestCancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel != nullptr && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

// Messages whose answer a dialog procedure gives as its return value rather than in DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
  // The WM_CTLCOLOR* numbers are contiguous, so two comparisons cover them all.
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

LRESULT defaultDialogHandling(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: eraseBackground(dialog, reinterpret_cast<HDC>(wParam)); return TRUE;
    case WM_CLOSE: requestCancel(dialog); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Recorded only when inside the dialog; otherwise the earlier saved control is kept.
        if (focus != nullptr && IsChild(dialog, focus)) state.savedFocus = focus;
      } else {
        restoreFocus(dialog, state);
      }
      return 0;
    case WM_SETFOCUS: restoreFocus(dialog, state); return 0;
    case WM_NEXTDLGCTL: return nextControl(dialog, wParam, lParam);
    case DM_GETDEFID: return state.defaultId != 0 ? MAKELONG(state.defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      state.defaultId = static_cast<UINT>(wParam);
      // A focused push button keeps the default look; the new id's button shows it once the focus
      // leaves the push buttons.
      updateDefaultButton(dialog, GetFocus());
      return TRUE;
    case WM_SETFONT: state.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_NCDESTROY: {
      // DefWindowProc runs first, so messages it causes still find the state. DefDlgProc's
      // shared_ptr keeps `state` valid beyond forgetState.
      LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
      forgetState(dialog);
      return result;
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// The class procedure: takes the creation record at WM_NCCREATE, then DefDlgProc.
LRESULT dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // Emptied at once, so a dialog created from within this one's creation cannot take the same
    // record.
    Creation* creation = std::exchange(pendingCreation(), nullptr);
    auto state = std::make_shared<DialogState>();
    if (creation != nullptr) {
      state->font = state->ownedFont = creation->font;
      creation->font = nullptr;  // the dialog owns it now
      state->units = creation->units;
      state->modal = creation->modal;
      SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(creation->procedure));
    } else {
      // A window of this class made without a creation record has no template font to measure.
      state->units = measureDialogBaseUnits(nullptr);
    }
    {
      std::lock_guard guard(registry().lock);
      // Has to come before SubclassWindow and DefDlgProc, which finds the state by handle and
      // would otherwise treat the window as a plain one.
      registry().states[dialog] = state;
    }
    if (creation != nullptr && creation->object != nullptr) creation->object->SubclassWindow(dialog);
  }
  return DefDlgProc(dialog, message, wParam, lParam);
}

// The constructor of this static object registers the class, so whatever registerDialogClass uses
// has to work during static initialisation.
struct ClassInstaller {
  ClassInstaller() { registerDialogClass(); }
} classInstaller;

}  // namespace

// One slot per thread, so dialogs created at the same time on different threads do not mix. The
// reference lets the caller both set and clear it.
Creation*& pendingCreation() {
  thread_local Creation* creation = nullptr;
  return creation;
}

std::shared_ptr<DialogState> stateOf(HWND dialog) {
  std::lock_guard guard(registry().lock);
  auto found = registry().states.find(dialog);
  return found != registry().states.end() ? found->second : nullptr;
}

void focusControl(HWND dialog, HWND control) {
  // A control that selects its text on focus is selected before the focus arrives.
  if ((dialogCode(control) & DLGC_HASSETSEL) != 0) SendMessage(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  // The root is restyled because the default look is shared by the whole navigated dialog.
  // GetFocus is read again, as a focus handler may have passed the focus on.
  updateDefaultButton(rootOf(dialog), GetFocus());
}

void registerDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = &dialogClassProcedure;
  // Reserves the window bytes behind DWLP_MSGRESULT and DWLP_DLGPROC, which this code reads and
  // writes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

}  // namespace platform::dialogs

using namespace platform::dialogs;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The local shared_ptr keeps the state alive even when a handler destroys the dialog. It is null
  // before WM_NCCREATE and after WM_NCDESTROY.
  auto state = stateOf(dialog);
  if (state == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  if (auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
    // Cleared so that an earlier message's result is not returned. A message sent to the same
    // dialog from inside the procedure resets it too, so a procedure has to set its result last.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = procedure(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog; its window bytes are then out of reach, and the
    // answer itself is returned.
    if (handled != 0 || !IsWindow(dialog)) {
      if (answersDirectly(message) || !IsWindow(dialog)) return handled;
      return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    }
  }
  return defaultDialogHandling(dialog, *state, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, LPMSG message) {
  if (dialog == nullptr || message == nullptr || message->hwnd == nullptr) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  HWND root = rootOf(dialog);
  bool taken = false;
  switch (message->message) {
    case WM_KEYDOWN: taken = handleKeyDown(root, *message); break;
    case WM_CHAR: taken = handleChar(root, *message); break;
    // The control is not asked here, so Alt with a letter works even from an edit that wants
    // characters.
    case WM_SYSCHAR: taken = chooseMnemonic(root, static_cast<char>(message->wParam), message->hwnd); break;
    default: break;
  }
  // A key that was taken is not translated and so produces no WM_CHAR. The rest are dispatched
  // here, so a caller must not dispatch a message again after TRUE.
  if (!taken) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  std::vector<HWND> controls = controlsOf(dialog);
  HWND next = cyclicSearch(controls, control, previous != FALSE, [&](HWND candidate) {
    return (styleOf(candidate) & WS_TABSTOP) != 0 && usable(dialog, candidate);
  });
  // The search already tries `control` last, so this fallback matters when nothing qualifies, not
  // even `control` itself.
  return next != nullptr ? next : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  // A control outside the dialog has no group here, so the search falls back to the tab stops.
  if (control == nullptr || !IsChild(dialog, control)) return GetNextDlgTabItem(dialog, nullptr, previous);
  std::vector<HWND> group = platform::controlGroup(control);
  HWND next =
      cyclicSearch(group, control, previous != FALSE, [&](HWND candidate) { return usable(dialog, candidate); });
  return next != nullptr ? next : control;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set first, so the caller reads FALSE when the window turns out to be invalid.
  if (translated != nullptr) *translated = FALSE;
  if (!IsWindow(dialog)) return 0;
  return CWnd::FromHandle(dialog)->GetDlgItemInt(id, translated, isSigned);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  if (GetDlgItem(dialog, id) == nullptr) return FALSE;
  CWnd::FromHandle(dialog)->SetDlgItemInt(id, value, isSigned);
  return TRUE;
}

std::vector<HWND> platform::controlGroup(HWND control) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return {};
  std::vector<HWND> siblings;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    siblings.push_back(child);
  }
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {};
  // With siblings A (WS_GROUP), B, C, D (WS_GROUP), E, control C walks back to A and forward to D,
  // giving A, B, C. Without any WS_GROUP before it, the group starts at the first sibling.
  auto first = at;
  while (first != siblings.begin() && (styleOf(*first) & WS_GROUP) == 0) --first;
  // Starts after the control, so its own WS_GROUP does not end the group: D gives D, E.
  auto last = at + 1;
  while (last != siblings.end() && (styleOf(*last) & WS_GROUP) == 0) ++last;
  return std::vector<HWND>(first, last);
}

bool platform::isDialogWindow(HWND window) { return stateOf(window) != nullptr; }

HWND platform::navigationRoot(HWND control) {
  for (HWND window = GetParent(control); window != nullptr; window = GetParent(window)) {
    if (stateOf(window) != nullptr) return rootOf(window);
    // Above a window that is not a child, GetParent would answer its owner, which is a different
    // dialog or frame. The state is tested first, so a top-level dialog is still found.
    if ((styleOf(window) & WS_CHILD) == 0) break;
  }
  return nullptr;
}

void platform::updateDefaultButton(HWND dialog, HWND focus) {
  auto state = stateOf(dialog);
  if (state == nullptr) return;
  std::vector<HWND> controls = controlsOf(dialog);
  const bool focusIsPush = focus != nullptr && std::find(controls.begin(), controls.end(), focus) != controls.end() &&
                           isPushButtonCode(dialogCode(focus));
  // A focused push button wins over the stored id. If neither gives a push button, every one loses
  // the default look.
  HWND chosen = focusIsPush             ? focus
                : state->defaultId != 0 ? GetDlgItem(dialog, static_cast<int>(state->defaultId))
                                        : nullptr;
  for (HWND control : controls) {
    const UINT code = dialogCode(control);
    if (!isPushButtonCode(code)) continue;
    const bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    // Buttons that already look right get no message, which avoids needless repainting.
    if (isDefault == (control == chosen)) continue;
    // Keeps the button's other low-word styles and replaces only the type: 0x50012000 gives
    // 0x2000, sent as 0x2001 for the default button.
    const DWORD low = styleOf(control) & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK);
    SendMessage(control, BM_SETSTYLE, low | (control == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
  }
}
