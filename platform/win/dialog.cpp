// Dialog creation from templates, the modal loop of DialogBox, CDialog and data exchange.
#include "platform/win/dialog.h"

#include <strings.h>

#include "platform/core/trace.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/controlcontainer.h"
#include "platform/win/dialogimpl.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"

namespace platform::dialogs {
namespace {

constexpr UINT kComboAddString = 0x0143;  // CB_ADDSTRING
constexpr UINT kListAddString = 0x0180;   // LB_ADDSTRING

// WS_VISIBLE is dropped so that the window stays hidden while its controls are made; it is shown
// later by createDialog or by the modal loop. A DS_CONTROL template becomes a plain child without
// caption or system menu.
DWORD windowStyleFor(const DialogTemplate& t) {
  DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
  if ((style & DS_CONTROL) != 0) style = (style & ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
  return style;
}

DWORD exStyleFor(const DialogTemplate& t) {
  DWORD exStyle = t.exStyle;
  if ((t.style & DS_MODALFRAME) != 0) exStyle |= WS_EX_DLGMODALFRAME;
  if ((t.style & DS_CONTROL) != 0) exStyle |= WS_EX_CONTROLPARENT;
  return exStyle;
}

RECT unitsRect(short x, short y, short cx, short cy) { return RECT{x, y, x + cx, y + cy}; }

// The dialog's window rectangle: the template's client area in pixels, framed, at its place.
RECT windowRectFor(const DialogTemplate& t, DialogBaseUnits units, HWND parent, DWORD style, DWORD exStyle) {
  RECT client = dialogUnitsToPixels(unitsRect(t.x, t.y, t.cx, t.cy), units);
  // The client size is moved to the origin so that AdjustWindowRectEx yields the framed size. If
  // 200 by 100 grows to {-4, -23, 204, 104}, the window is 208 by 127. The template's position is
  // used for the corner of the whole window, frame included.
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  POINT place{client.left, client.top};
  // A child's position is already relative to its parent, and DS_ABSALIGN means screen
  // coordinates; only an ordinary popup with a parent needs converting.
  if ((style & WS_CHILD) == 0 && (t.style & DS_ABSALIGN) == 0 && parent != nullptr) ClientToScreen(parent, &place);
  return RECT{place.x, place.y, place.x + frame.right - frame.left, place.y + frame.bottom - frame.top};
}

// CreateWindowEx takes a child's id in its menu argument. The WORD cast stops sign extension, so
// id -1 becomes 65535.
HMENU controlId(int id) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(id))); }

// Creates the template's controls in order; each gets a site in `container` when there is one.
bool createControls(HWND dialog, const DialogTemplate& t, HINSTANCE instance, DialogState& state,
                    COleControlContainer* container) {
  for (const DialogControl& c : t.controls) {
    RECT r = dialogUnitsToPixels(unitsRect(c.x, c.y, c.cx, c.cy), state.units);
    HWND control =
        CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className, c.text, c.style | WS_CHILD, r.left, r.top,
                       r.right - r.left, r.bottom - r.top, dialog, controlId(c.id), instance, nullptr);
    if (control == nullptr) {
      // DS_NOFAILCREATE skips a control that cannot be made. Without it, the false result makes
      // createDialog destroy the dialog together with the controls made so far.
      if ((t.style & DS_NOFAILCREATE) != 0) continue;
      return false;
    }
    if (container != nullptr) container->AddSite(static_cast<WORD>(c.id), control);
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // The first control that reports itself as a default push button supplies the default id;
    // later ones are ignored because defaultId is no longer 0.
    if (state.defaultId == 0 && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      state.defaultId = static_cast<WORD>(c.id);
    }
  }
  return true;
}

// Creates a dialog from a template; null when it cannot be made.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC procedure, LPARAM parameter,
                  CWnd* object, bool modal) {
  Creation creation;
  creation.object = object;
  creation.procedure = procedure;
  creation.font = createTemplateFont(t);
  creation.units = measureDialogBaseUnits(creation.font);
  creation.modal = modal;
  const DWORD style = windowStyleFor(t);
  const DWORD exStyle = exStyleFor(t);
  RECT rect = windowRectFor(t, creation.units, parent, style, exStyle);
  // The creation data lives in this stack frame and can be reached through pendingCreation() while
  // CreateWindowEx runs. The pointer is cleared right after the call, or it would outlive the
  // data.
  pendingCreation() = &creation;
  HWND dialog = CreateWindowEx(exStyle, WC_DIALOG, t.caption, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, instance, nullptr);
  pendingCreation() = nullptr;
  if (creation.font != nullptr) DeleteObject(creation.font);  // never taken over
  if (dialog == nullptr) return nullptr;
  auto state = stateOf(dialog);
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
  COleControlContainer* container = nullptr;
  if (object != nullptr && controlContainmentEnabled()) {
    object->m_pCtrlCont = std::make_unique<COleControlContainer>(object);
    container = object->m_pCtrlCont.get();
  }
  if (!createControls(dialog, t, instance, *state, container)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  if ((t.style & DS_CENTER) != 0) CWnd::FromHandle(dialog)->CenterWindow();
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // All controls exist by now, so the handler can look them up. A nonzero answer asks for the
  // first tab stop to get the focus.
  LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
  // The handler may have destroyed the dialog, so this is checked before the window is used again.
  if (!IsWindow(dialog)) return nullptr;
  if (focusFirst != 0 && first != nullptr && IsWindow(first)) {
    HWND focus = GetFocus();
    // The focus is not moved here, only noted in savedFocus. If the handler has already focused a
    // control inside the dialog, that choice stands.
    if (focus == nullptr || !IsChild(dialog, focus)) state->savedFocus = first;
  }
  if ((t.style & WS_VISIBLE) != 0 && !modal) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

// The owner of a modal dialog: the top-level window of the parent.
HWND modalOwnerOf(HWND parent) {
  // A modal dialog has to block the whole top-level window; blocking just a child would leave the
  // rest of it usable.
  if (parent == nullptr) return nullptr;
  HWND top = GetAncestor(parent, GA_ROOT);
  return top != nullptr ? top : parent;
}

// The dialog is shown the first time the queue is empty, so messages already waiting are handled
// first. The next empty pass sends the owner WM_ENTERIDLE, once until another message arrives, and
// after that GetMessage blocks. Each continue returns to the loop test, because showing the dialog
// or notifying the owner may have ended it.
INT_PTR runDialogBox(HWND dialog, HWND owner) {
  auto state = stateOf(dialog);
  bool shown = false;
  bool idleSent = false;
  const bool idleMessages = (GetWindowLongPtr(dialog, GWL_STYLE) & DS_NOIDLEMSG) == 0;
  MSG message;
  while (!state->ended && IsWindow(dialog)) {
    if (!PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!shown) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        shown = true;
        continue;
      }
      if (idleMessages && owner != nullptr && !idleSent) {
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
        idleSent = true;
        continue;
      }
    }
    if (!GetMessage(&message, nullptr, 0, 0)) {
      // GetMessage has taken WM_QUIT off the queue, so it is posted again to let the outer message
      // loop end too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    idleSent = false;
    if (!IsDialogMessage(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  return state->result;
}

}  // namespace
}  // namespace platform::dialogs

using namespace platform;
using namespace platform::dialogs;

// Win32

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM parameter) {
  if (dialogTemplate == nullptr) return nullptr;
  return createDialog(instance, *dialogTemplate, parent, procedure, parameter, nullptr, false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
  HMODULE module = instance;
  // An explicit instance limits the lookup to that module. With null, findDialogTemplate fills in
  // the module, which then serves as the creating instance. A template that is not found travels
  // on as null and makes the call return null.
  const DialogTemplate* found =
      instance != nullptr ? findDialogTemplateIn(instance, templateName) : findDialogTemplate(templateName, &module);
  return CreateDialogIndirectParam(module, found, parent, procedure, parameter);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM parameter) {
  if (dialogTemplate == nullptr) return -1;
  HWND owner = modalOwnerOf(parent);
  // The scope opens before the dialog is created, so it already covers the owner while
  // WM_INITDIALOG runs.
  ModalOwnerScope ownerDisabled(owner);
  HWND dialog = createDialog(instance, *dialogTemplate, owner, procedure, parameter, nullptr, true);
  if (dialog == nullptr) return -1;
  INT_PTR result = runDialogBox(dialog, owner);
  // The owner is released while the dialog still exists: Windows does not activate a disabled
  // window, so destroying the dialog first could pass activation to some unrelated window.
  ownerDisabled.release(dialog);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
  HMODULE module = instance;
  const DialogTemplate* found =
      instance != nullptr ? findDialogTemplateIn(instance, templateName) : findDialogTemplate(templateName, &module);
  return DialogBoxIndirectParam(module, found, parent, procedure, parameter);
}

// This only marks the dialog as ended. A modal window is destroyed by the function that ran the
// loop, after the loop returns; a modeless one is merely hidden and still has to be destroyed by
// the program.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = stateOf(dialog);
  if (state == nullptr) return FALSE;
  state->result = result;
  state->ended = true;
  if (state->modal) {
    PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  auto state = stateOf(dialog);
  if (state == nullptr || rect == nullptr) return FALSE;
  *rect = dialogUnitsToPixels(*rect, state->units);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // The units are measured once, on the first call, and packed with the width in the low word.
  // Units of 8 by 16 give 8 + 16 * 65536 = 1048584.
  static const DialogBaseUnits units = measureDialogBaseUnits(nullptr);
  return static_cast<LONG>(MAKELONG(units.cx, units.cy));
}

// Data exchange

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Fail throws, so callers never get a null handle, and the last-control fields change only for a
// control that was found.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (control == nullptr) {
    platform::trace("data exchange: no control %d in the dialog\n", id);
    Fail();
  }
  m_idLastControl = id;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // This must follow PrepareCtrl, which resets the flag to FALSE.
  m_bEditLastControl = TRUE;
  return control;
}

// This never returns normally: it throws even when there is no control to focus. The focus moves
// only while saving, when there is input to correct, and an edit control gets all its text
// selected (0 to -1) so that typing replaces it.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0) {
    if (HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
      ::SetFocus(control);
      if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs on every UpdateData, so a control that is already attached is left alone and
  // not subclassed again.
  if (control.m_hWnd != nullptr) return;
  HWND window = dx->PrepareCtrl(id);
  if (!control.SubclassWindow(window)) dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
  } else {
    ::SetWindowText(control, value);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// The value is a position among the group's radio buttons, not a control id; other controls in
// between are skipped without being counted. With three buttons, loading 1 checks only the second,
// and saving with the third checked gives 2. -1 stands for no button checked, in both directions.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND button = first; button != nullptr; button = ::GetWindow(button, GW_HWNDNEXT)) {
    // The first button is exempt because it normally carries WS_GROUP itself, as the start of its
    // own group.
    if (button != first && (::GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP) != 0) break;
    if ((::SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
  // A numeric template id doubles as the help id; a string name leaves m_nIDHelp as it was.
  if (IS_INTRESOURCE(templateName)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
}

CDialog::~CDialog() = default;

// A template given to InitModalIndirect wins over the name, and its module is looked up from the
// template's own address.
const DialogTemplate* CDialog::resolveTemplate(HMODULE* module) const {
  *module = nullptr;
  if (m_lpDialogTemplate != nullptr) {
    *module = moduleOfAddress(m_lpDialogTemplate);
    return m_lpDialogTemplate;
  }
  return findDialogTemplate(m_lpszTemplateName, module);
}

BOOL CDialog::createFrom(const DialogTemplate* dialogTemplate, HWND parent, HINSTANCE instance, bool modal) {
  if (dialogTemplate == nullptr) return FALSE;
  // This is set before createDialog because WM_INITDIALOG arrives inside that call, and
  // executeDlgInit and CheckAutoCenter read it there. The pointer is borrowed, so the template
  // must outlive its use here.
  createdFrom_ = dialogTemplate;
  HWND dialog = createDialog(instance, *dialogTemplate, parent, nullptr, 0, this, modal);
  return dialog != nullptr;
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (IS_INTRESOURCE(templateName)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
  if (parent != nullptr) m_pParentWnd = parent;
  HMODULE module = nullptr;
  const DialogTemplate* found = findDialogTemplate(templateName, &module);
  return createFrom(found, m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr, module, false);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent, HINSTANCE instance) {
  if (parent != nullptr) m_pParentWnd = parent;
  if (instance == nullptr) instance = moduleOfAddress(dialogTemplate);
  return createFrom(dialogTemplate, m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr, instance, false);
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* parent) {
  // Only the pointer is kept, so the template must stay valid until DoModal has finished with it.
  m_lpDialogTemplate = dialogTemplate;
  if (parent != nullptr) m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

// The parent falls back from the stored window to the main window and then to the active one, and
// its top-level window becomes the owner. The result is preset to -1, which is what the caller
// gets when creation fails.
INT_PTR CDialog::DoModal() {
  HMODULE module = nullptr;
  const DialogTemplate* dialogTemplate = resolveTemplate(&module);
  if (dialogTemplate == nullptr) return -1;
  HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (parent == nullptr && AfxGetMainWnd() != nullptr) parent = AfxGetMainWnd()->m_hWnd;
  if (parent == nullptr) parent = ::GetActiveWindow();
  HWND owner = modalOwnerOf(parent);
  m_nModalResult = -1;
  {
    ModalOwnerScope ownerDisabled(owner);
    // The flag is set before creation so that EndDialog, when called from OnInitDialog, already
    // goes through EndModalLoop. The test after createFrom then skips the loop if the flag has
    // been cleared.
    m_nFlags |= WF_CONTINUEMODAL;
    if (createFrom(dialogTemplate, owner, module, true) && (m_nFlags & WF_CONTINUEMODAL) != 0) {
      DWORD flags = MLF_SHOWONIDLE;
      if ((GetStyle() & DS_NOIDLEMSG) != 0) flags |= MLF_NOIDLEMSG;
      RunModalLoop(flags);
    }
    m_nFlags &= ~static_cast<UINT>(WF_CONTINUEMODAL | WF_MODALLOOP);
    ownerDisabled.release(m_hWnd);
  }
  if (m_hWnd != nullptr) {
    // The window is hidden without activating, moving or reordering anything, and only after the
    // owner has been released. When creation failed, m_hWnd is null and there is nothing to
    // remove.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    DestroyWindow();
  }
  createdFrom_ = nullptr;
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  // Either flag marks a modal run, including the stretch before its loop starts. The Win32
  // EndDialog is called in both cases, and for a modeless dialog it hides the window.
  if ((m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0) EndModalLoop(result);
  ::EndDialog(m_hWnd, result);
}

void CDialog::executeDlgInit() {
  if (createdFrom_ == nullptr) return;
  for (const DialogControl& c : createdFrom_->controls) {
    if (c.initialStrings.empty()) continue;
    // The comparison ignores case, so "ListBox" matches too; a control of any other class is
    // filled as a combo box.
    const UINT add = strcasecmp(c.className, "LISTBOX") == 0 ? kListAddString : kComboAddString;
    HWND control = ::GetDlgItem(m_hWnd, static_cast<WORD>(c.id));
    for (const char* item : c.initialStrings) ::SendMessage(control, add, 0, reinterpret_cast<LPARAM>(item));
  }
}

// The strings go in before the data exchange, so that the exchange can select among them. A failed
// exchange is traced and the dialog still opens. TRUE lets createDialog pick the first tab stop
// for the focus; an override that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog() {
  executeDlgInit();
  if (!UpdateData(FALSE)) platform::trace("UpdateData failed during dialog init.\n");
  return TRUE;
}

// A position of 0, 0 counts as no position given, unless one of the placement styles says
// otherwise. Children are left where their parent wants them.
BOOL CDialog::CheckAutoCenter() {
  if (createdFrom_ == nullptr || (GetStyle() & WS_CHILD) != 0) return FALSE;
  if ((createdFrom_->style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) != 0) return FALSE;
  return createdFrom_->x == 0 && createdFrom_->y == 0;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // Centering comes first, so an OnInitDialog override can still place the window elsewhere.
  if (CheckAutoCenter()) CenterWindow();
  return OnInitDialog();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
  // A failed validation keeps the dialog open, so the user can correct the input.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// A failed exchange ends as FALSE here. Only CUserException is caught, so other exceptions pass on
// to the caller. It was thrown as a pointer made with new, hence the Delete. Values saved before
// the failure keep their new contents.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* failure) {
    failure->Delete();
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* message) {
  if (CWnd::PreTranslateMessage(message)) return TRUE;
  // Only keyboard messages go on to IsDialogMessage; a mouse message, for example, answers FALSE
  // and is dispatched as usual.
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
  return IsDialogMessage(message);
}

BOOL CDialog::IsDialogMessage(LPMSG message) { return ::IsDialogMessage(m_hWnd, message); }

// The last argument of WM_NEXTDLGCTL decides how the one before it is read: with 0 it is a
// direction (0 next, nonzero previous), with 1, as in GotoDlgCtrl, it is the handle of the target
// control.
void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
CWnd* CDialog::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr, previous));
}
CWnd* CDialog::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr, previous));
}
LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
