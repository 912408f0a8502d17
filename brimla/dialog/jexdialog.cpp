/*
 * Base dialog that ties a window to its toolbar, note windows, barcode control, help and reports.
 * A dialog hosted in a tab has no toolbar of its own: most toolbar calls climb through glueTarget
 * to the dialog that has one, while presentToolbar decides whether there is a bar to act on. Note
 * windows are kept in noteWindows, where openNote adds them and the close methods remove them.
 * Printing is handed on to dialogReports() with the dialog as its argument. The window must exist
 * before createToolbar, and OnInitDialog resets the toolbar flag, so the bar is created after it.
 */
#include "brimla/dialog/jexdialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/dialogreports.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/dialog/omnictrl.h"
#include "platform/core/registry.h"
#include "platform/core/trace.h"
#include "platform/shell/desktopopener.h"
#include "platform/win/barcodectrl.h"
#include "platform/win/button.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/toolbar.h"
#include "platform/win/tooltip.h"

IMPLEMENT_DYNAMIC(jexDialog, CDialog)

namespace {

constexpr const char* tooltipsKey = "Software\\Halvertone Software\\WinJex";

// The fixed tips of the toolbar pictures.
struct PictureTip {
  UINT id;
  const char* text;
};
// getToolTipText looks these up by control id; the order does not matter as long as each id
// appears once.
constexpr PictureTip pictureTips[] = {
    {calculatorPictureId, "A general purpose calculator"},
    {calendarPictureId, "A general purpose calendar"},
    {lookupPictureId, "Lists the values available for use"},
    {notesPictureId, "Make a note based on this key"},
    {helpPictureId, "Help"},
    {websitePictureId, "Halvertone Software Website"},
};

// The text field of a tip request holds 79 characters and the terminator.
constexpr std::size_t tipFieldLength = sizeof(NMTTDISPINFOA::szText) - 1;
constexpr int wideTipWidth = 800;

// The website picture's place: 48 pixels in from the right edge, 3 down, 30 by 32.
constexpr int websiteRightInset = 48;
constexpr int websiteTop = 3;
constexpr int websiteWidth = 30;
constexpr int websiteHeight = 32;

// Far enough right and down to lie outside a dialog of ordinary size.
constexpr int parkedPosition = 3000;

// Only program 11 of module "JXSA" gets tips that may exceed the request's own text field and wrap
// at wideTipWidth.
bool wideTipsWanted() { return std::strcmp(modulePrefix, "JXSA") == 0 && programNumber == 11; }

}  // namespace

// The EX form of the tip entry lets OnToolTipText answer FALSE and so pass a request on to other
// handlers.
BEGIN_MESSAGE_MAP(jexDialog, CDialog)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_WM_SETFOCUS()
ON_WM_WINDOWPOSCHANGED()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_WM_MENUSELECT()
ON_COMMAND_RANGE(firstDestinationCommand, lastDestinationCommand, OnDestinationCommand)
ON_MESSAGE(WM_PROCESS_ENABLE, OnProcessEnable)
ON_MESSAGE(WM_PROCESS_ABORT, OnProcessAbort)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(jexDialog, CDialog)
ON_EVENT(jexDialog, barcodeControlId, BARCODE_EVENT_REFUSED, setSkipBarcodes, VTS_I4)
END_EVENTSINK_MAP()

// Construction and set-up

jexDialog::jexDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { setUp(); }

jexDialog::jexDialog(const char* templateName, CWnd* parent) : CDialog(templateName, parent) { setUp(); }

jexDialog::~jexDialog() = default;

// Shared by both constructors. The toolbar object exists from here on but has no window until
// createToolbar, and the dialog counts as standing alone until hostedInTab is set.
void jexDialog::setUp() {
  toolbar = makeDialogToolbar();
  toolbarPresent = 0;
  std::memset(initData, 0, sizeof initData);
  printJob = nullptr;
  jobIsPreview = 0;
  hostedInTab = 0;
  std::memset(destination, 0, sizeof destination);
  AfxEnableControlContainer();
}

void jexDialog::storeInitData(const char* text) {
  if (text == nullptr) return;
  // At most one byte less than the array is copied, and the last byte is still zero from setUp, so
  // longer text is cut but stays terminated. Shorter text replaces longer text completely, as
  // strncpy fills up with zeros.
  std::strncpy(initData, text, sizeof initData - 1);
}

// Tips are on unless the user's setting says otherwise: a missing key, a missing value or a failed
// query answers true, and only a value that was read and does not begin with "Y" turns them off.
bool jexDialog::tooltipsEnabled() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, tooltipsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return true;
  // Room for one letter and its terminator; a longer value makes the query fail and so leaves the
  // tips on.
  char value[2] = {};
  DWORD size = sizeof value;
  const LSTATUS status = RegQueryValueEx(key, "UseTooltips", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return true;
  return value[0] == 'Y';
}

// CDialog overrides

BOOL jexDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  printJob = nullptr;
  toolbarPresent = 0;
  EnableToolTips(tooltipsEnabled() ? TRUE : FALSE);
  parkWindow(getBarcodeControl());
  CenterWindow(CWnd::GetDesktopWindow());
  // Posted, not sent, so OnSetFocus runs only after the initialization has returned to the message
  // loop.
  PostMessage(WM_SETFOCUS);
  return TRUE;
}

BOOL jexDialog::PreTranslateMessage(MSG* msg) {
  // Enter clicks the button that has the focus instead of the dialog's default button. The click
  // is posted and the key swallowed, so the key does not reach the default handling as well.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    CWnd* focus = CWnd::GetFocus();
    if (focus != nullptr && focus->IsWindowEnabled() && focus->IsWindowVisible() &&
        focus->IsKindOf(RUNTIME_CLASS(CButton))) {
      focus->PostMessage(BM_CLICK);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// Left empty so that Enter in a field, which arrives here as IDOK, does not close the dialog.
void jexDialog::OnOK() {}

void jexDialog::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BOOL jexDialog::ContinueModal() {
  // The modal loop asks this again and again while the dialog runs, which gives the reports a
  // regular turn before the base class decides whether to go on.
  dialogReports().continueModal(*this);
  return CDialog::ContinueModal();
}

// Toolbar glue

jexDialog* jexDialog::glueTarget() {
  // Answers the dialog itself when it stands alone, otherwise the parent. The result is null when
  // the parent window has no permanent CWnd or is no jexDialog, so callers check it.
  if (hostedInTab == 0) return this;
  HWND parent = ::GetParent(m_hWnd);
  return dynamic_cast<jexDialog*>(CWnd::FromHandlePermanent(parent));
}

bool jexDialog::hasToolbarWindow() const { return toolbar != nullptr && toolbar->window() != nullptr; }

DialogToolbar* jexDialog::presentToolbar() {
  // Both conditions count: hideToolbar clears only the flag and leaves the window in place.
  return toolbarPresent != 0 && hasToolbarWindow() ? toolbar.get() : nullptr;
}

void jexDialog::createToolbar() {
  if (hostedInTab != 0) return;
  // The window is created once; a later call finds it and only marks the toolbar present again.
  if (!hasToolbarWindow() && !toolbar->create(this, AFX_IDW_TOOLBAR)) return;
  toolbarPresent = 1;
  refreshToolbar();
}

void jexDialog::setupToolbar(OmniCtrl* control) {
  if (hostedInTab != 0) {
    // The parent runs the same method, so with tabs inside tabs the call climbs until it reaches a
    // dialog that is not hosted.
    if (jexDialog* top = glueTarget()) top->setupToolbar(control);
    return;
  }
  DialogToolbar* bar = presentToolbar();
  if (bar == nullptr) return;
  // A null control hides both pictures but leaves the bar's focused control as it was;
  // refreshToolbar is what clears it.
  if (control == nullptr) {
    OutputDebugString("jexDialog::setupToolbar was called with a NULL\n");
    bar->showLookupPicture(false);
    bar->showNotesPicture(false);
    return;
  }
  bar->setFocusedControl(control);
  bar->showLookupPicture(control->hasLookup != 0);
  bar->showNotesPicture(control->hasNotes != 0);
}

void jexDialog::refreshToolbar() {
  if (hostedInTab != 0) {
    if (jexDialog* top = glueTarget()) top->refreshToolbar();
    return;
  }
  if (DialogToolbar* bar = presentToolbar()) bar->setFocusedControl(nullptr);
}

void jexDialog::updateToolbar() {
  if (hostedInTab != 0) {
    if (jexDialog* top = glueTarget()) top->updateToolbar();
    return;
  }
  if (DialogToolbar* bar = presentToolbar()) bar->setFocusedControl(nullptr);
}

void jexDialog::hideToolbar() {
  if (hostedInTab != 0) {
    if (jexDialog* top = glueTarget()) top->hideToolbar();
    return;
  }
  // Only the flag changes. Calls that go through presentToolbar then skip the bar, until
  // showToolbar sets the flag again.
  if (hasToolbarWindow()) toolbarPresent = 0;
}

void jexDialog::showToolbar() {
  if (hostedInTab != 0) {
    if (jexDialog* top = glueTarget()) top->showToolbar();
    return;
  }
  if (hasToolbarWindow()) toolbarPresent = 1;
}

bool jexDialog::canEditFocusedControl() {
  if (hostedInTab != 0) {
    jexDialog* top = glueTarget();
    return top != nullptr && top->canEditFocusedControl();
  }
  DialogToolbar* bar = presentToolbar();
  if (bar == nullptr) return false;
  OmniCtrl* focused = bar->focusedControl();
  // With no toolbar or no focused control the answer is false, the same as for a read-only
  // control.
  return focused != nullptr && focused->readOnly == 0;
}

void jexDialog::setToolbarOrigin(short x, short y) {
  // Unlike the methods above, this one and runLookup act on the dialog's own toolbar and do not
  // climb to the host.
  if (DialogToolbar* bar = presentToolbar()) bar->setOrigin(x, y);
}

void jexDialog::runLookup() {
  if (toolbarPresent != 0 && toolbar != nullptr) toolbar->doLookup();
}

jexDialog* jexDialog::getTopDialog() {
  if (hostedInTab == 0) return this;
  jexDialog* top = glueTarget();
  // Never null: if the chain of parents breaks, the last jexDialog reached is the answer.
  return top != nullptr ? top->getTopDialog() : this;
}

void jexDialog::bringToFront() {
  // A disabled dialog, such as one OnProcessEnable has switched off, is left where it is.
  if (!IsWindowEnabled()) return;
  ShowWindow(SW_RESTORE);
  SetForegroundWindow();
}

// Messages

void jexDialog::OnLButtonDown(UINT flags, CPoint point) {
  // The toolbar sees the mouse message first, and the base class gets it in either case; the next
  // two handlers do the same.
  if (DialogToolbar* bar = presentToolbar()) bar->onLButtonDown(flags, point);
  CDialog::OnLButtonDown(flags, point);
}

void jexDialog::OnLButtonUp(UINT flags, CPoint point) {
  if (DialogToolbar* bar = presentToolbar()) bar->onLButtonUp(flags, point);
  CDialog::OnLButtonUp(flags, point);
}

void jexDialog::OnMouseMove(UINT flags, CPoint point) {
  if (DialogToolbar* bar = presentToolbar()) bar->onMouseMove(flags, point);
  CDialog::OnMouseMove(flags, point);
}

void jexDialog::OnSetFocus(CWnd* oldWindow) {
  CDialog::OnSetFocus(oldWindow);
  raiseJobWaitDialog();
  DialogToolbar* bar = presentToolbar();
  // When the focus has landed on the toolbar window, it is moved on to the dialog's next control.
  if (bar != nullptr && ::GetFocus() == bar->window()->m_hWnd) NextDlgCtrl();
}

void jexDialog::OnWindowPosChanged(WINDOWPOS* pos) {
  CWnd::OnWindowPosChanged(pos);
  DialogToolbar* bar = presentToolbar();
  if (bar == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // With a client width of 640 the picture spans 592 to 622 across and 3 to 35 down; it is placed
  // again whenever the window moves or changes size.
  const int left = client.Width() - websiteRightInset;
  bar->placeWebsitePicture(CRect(left, websiteTop, left + websiteWidth, websiteTop + websiteHeight));
}

BOOL jexDialog::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
  // Only requests that name their tool by window handle are answered, because the control id is
  // taken from that handle.
  if ((request->uFlags & TTF_IDISHWND) == 0) return FALSE;
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  char text[toolTipTextSize] = "";
  if (id != 0) getToolTipText(id, text);
  request->hinst = nullptr;
  if (wideTipsWanted()) {
    // The tooltip reads the text after this handler has returned, so it cannot point at the local
    // array. Each thread has one such buffer, and the next request overwrites it.
    static thread_local char shownText[toolTipTextSize];
    ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, wideTipWidth);
    std::memcpy(shownText, text, sizeof shownText);
    shownText[sizeof shownText - 1] = '\0';
    request->lpszText = shownText;
  } else {
    std::strncpy(request->szText, text, tipFieldLength);
    // strncpy writes no terminator when the text is cut, so it is set here.
    request->szText[tipFieldLength] = '\0';
    request->lpszText = request->szText;
  }
  *result = 0;
  return TRUE;
}

// Leaves the text as it is for an id not in the table, so the caller must pass it in terminated.
// The longest tip here needs 35 bytes with its terminator.
void jexDialog::getToolTipText(UINT id, char* text) {
  for (const PictureTip& tip : pictureTips) {
    if (tip.id == id) {
      std::strcpy(text, tip.text);
      return;
    }
  }
}

LRESULT jexDialog::OnProcessEnable(WPARAM wParam, LPARAM) {
  // The Close item is switched in this dialog's own system menu, but the window enabled or
  // disabled is the host's when the dialog sits in a tab.
  const bool enable = wParam != 0;
  if (CMenu* menu = GetSystemMenu(FALSE))
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  jexDialog* target = hostedInTab != 0 ? glueTarget() : this;
  if (target != nullptr) target->EnableWindow(enable ? TRUE : FALSE);
  // Comes after EnableWindow, so an enabled dialog is there to take the activation when the wait
  // dialog goes.
  if (enable) destroyJobWaitDialog();
  return 0;
}

LRESULT jexDialog::OnProcessAbort(WPARAM, LPARAM) {
  // The job is told to stop before the window it reports to is closed; WM_CLOSE is sent, so it has
  // been handled when this returns.
  stopWorkerJob();
  SendMessage(WM_CLOSE);
  return 0;
}

// Barcode control

CWnd* jexDialog::getBarcodeControl() {
  // A session window, when there is one, holds the control for its dialogs; otherwise it is looked
  // for in this dialog. Callers check for null.
  CWnd* host = sessionWindow != nullptr ? sessionWindow : this;
  return host->GetDlgItem(barcodeControlId);
}

void jexDialog::parkWindow(CWnd* window) {
  if (window == nullptr) return;
  window->ShowWindow(SW_HIDE);
  window->SetWindowPos(nullptr, parkedPosition, parkedPosition, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void jexDialog::showBarcodeControl() {
  if (CWnd* barcode = getBarcodeControl()) {
    // Shows the control without moving it, so after parkWindow it is visible to the system but
    // still at its parked position.
    barcode->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  }
}

void jexDialog::setSkipBarcodes(short value) { skipBarcodes = value; }

bool jexDialog::replaceControl(UINT controlId, CWnd* window) {
  // m_pCtrlCont is null as long as the dialog has no control container, and then there is no site
  // to fill.
  if (m_pCtrlCont == nullptr || window == nullptr) return false;
  return m_pCtrlCont->PlaceInSite(controlId, window->m_hWnd) != FALSE;
}

// Note windows

NoteWindow* jexDialog::firstNoteWithKey(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile,
                                        const char* prefix, const char* company) {
  // The key text plays no part here: one window serves a file, index, notes file, prefix and
  // company, and openNote loads another key into it.
  for (NoteWindow* note : noteWindows) {
    if (note->IsKey(file, indexFile, notesFile, prefix, company)) return note;
  }
  return nullptr;
}

bool jexDialog::findNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                         const char* company) {
  return firstNoteWithKey(file, indexFile, notesFile, prefix, company) != nullptr;
}

void jexDialog::focusNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                          const char* company, const char*) {
  if (NoteWindow* note = firstNoteWithKey(file, indexFile, notesFile, prefix, company)) {
    note->window()->PostMessage(WM_SETFOCUS);
  }
}

void jexDialog::closeNotes(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                           const char* company, const char* keyText) {
  // The matches are gathered first, because erasing inside the loop would invalidate its iterator.
  // Each note leaves the list before it is deleted, so a removeNote call during the deletion finds
  // nothing to erase.
  std::vector<NoteWindow*> matching;
  for (NoteWindow* note : noteWindows) {
    if (note->MatchesKey(file, indexFile, notesFile, prefix, company, keyText)) matching.push_back(note);
  }
  for (NoteWindow* note : matching) {
    std::erase(noteWindows, note);
    delete note;
  }
}

void jexDialog::closeAllNotes() {
  std::vector<NoteWindow*> open;
  // After the swap the member list is already empty, so deleting a note cannot disturb the loop.
  open.swap(noteWindows);
  for (NoteWindow* note : open) delete note;
}

void jexDialog::removeNote(NoteWindow* note) { std::erase(noteWindows, note); }

void jexDialog::openNote(std::int16_t file, std::int16_t indexFile, std::int16_t notesFile, const char* prefix,
                         const char* company, const char* keyText, bool refresh, bool activate) {
  if (keyText == nullptr || isBlank(keyText) != 0) return;
  long record = 0;
  // A key without a record ends the call before any window is touched, so an open note keeps its
  // present text.
  if (!resolveNoteRecord(file, indexFile, notesFile, prefix, company, keyText, &record)) return;
  if (NoteWindow* open = firstNoteWithKey(file, indexFile, notesFile, prefix, company)) {
    // An open window is loaded again for a refresh or a different key. Without a refresh it also
    // gets the focus; a refresh leaves the focus alone.
    if (refresh || std::strcmp(open->keyText(), keyText) != 0) {
      open->LoadNote(file, indexFile, notesFile, prefix, company, keyText, record);
    }
    if (!refresh) focusNote(file, indexFile, notesFile, prefix, company, keyText);
    return;
  }
  // A refresh updates a window that is already open but never opens one.
  if (refresh) return;
  NoteWindow* note = makeNoteWindow(this);
  if (note == nullptr) return;
  if (!note->LoadNote(file, indexFile, notesFile, prefix, company, keyText, record)) {
    // This note has not entered noteWindows yet, so closing its window leaves nothing to take out
    // of the list.
    note->window()->SendMessage(WM_CLOSE);
    return;
  }
  // A save writes both files: no Edit when either is open read-only.
  const auto readOnly = [&](std::int16_t number) {
    const std::int16_t slot = findOpenFile(prefix, company, number);
    // A file that is not open at all does not count as read-only.
    return isValidSlot(slot) && fileTable[slot].openMode == 0;
  };
  if (readOnly(notesFile) || readOnly(file)) {
    if (CWnd* edit = note->window()->GetDlgItem(noteEditButton)) edit->EnableWindow(FALSE);
  }
  note->window()->ShowWindow(activate ? SW_SHOW : SW_SHOWNOACTIVATE);
  noteWindows.push_back(note);
}

namespace {

// The key text of a control's note: its text justified to its length, as the note window was loaded with.
struct NoteKeyText {
  // The member's initializer runs before this body, so the text is an empty string until
  // GetJustifiedText fills it.
  explicit NoteKeyText(OmniCtrl* control) { control->GetJustifiedText(text); }
  char text[OmniCtrl::textSize] = "";
};

}  // namespace

void jexDialog::openNoteForControl(OmniCtrl* control, bool refresh, bool activate) {
  // The temporary NoteKeyText lives until openNote has returned, so its text is valid for the
  // whole call.
  openNote(control->fileNumber, control->keyFileNumber, control->notesFileNumber, control->filePrefix,
           control->fileCompany, NoteKeyText(control).text, refresh, activate);
}

bool jexDialog::isNoteOpenForControl(OmniCtrl* control) {
  return findNote(control->fileNumber, control->keyFileNumber, control->notesFileNumber, control->filePrefix,
                  control->fileCompany);
}

void jexDialog::focusNoteForControl(OmniCtrl* control) {
  focusNote(control->fileNumber, control->keyFileNumber, control->notesFileNumber, control->filePrefix,
            control->fileCompany, NoteKeyText(control).text);
}

void jexDialog::closeNotesForControl(OmniCtrl* control) {
  closeNotes(control->fileNumber, control->keyFileNumber, control->notesFileNumber, control->filePrefix,
             control->fileCompany, NoteKeyText(control).text);
}

bool jexDialog::resolveNoteRecord(std::int16_t file, std::int16_t indexFile, std::int16_t, const char* prefix,
                                  const char* company, const char* keyText, long* record) {
  *record = 0;
  if (keyText == nullptr || isBlank(keyText) != 0) return false;
  const std::int16_t dataSlot = findOpenFile(prefix, company, file);
  if (!isValidSlot(dataSlot)) return false;
  // Without an index file the key text is the record number itself: "42" means record 42, which
  // must be in use. Text that is no number becomes 0 and is turned away.
  if (indexFile == 0) {
    *record = std::atol(keyText);
    if (*record < 1) return false;
    if (hoverFileRecord(static_cast<std::int32_t>(*record), dataSlot, false) != FS_RECORD_USED) {
      *record = 0;
      return false;
    }
    return true;
  }
  const std::int16_t indexSlot = findOpenFile(prefix, company, indexFile);
  if (!isValidSlot(indexSlot)) return false;
  IndexHeader header;
  unsigned char raw[indexHeaderSize] = {};
  if (readIndexHeader(header, raw, indexSlot) != FS_OK) return false;
  // The stored key length includes the record number behind the key, so that part is taken off to
  // get the length to search with.
  const int significant = header.keyLength - recordNumberSize;
  if (significant < 1 || significant > maxKeyLength) return false;  // a damaged header
  unsigned char key[maxKeyLength + recordNumberSize] = {};
  // Shorter text is filled up with zero bytes and longer text is cut; the range check above keeps
  // the copy inside the buffer.
  std::strncpy(reinterpret_cast<char*>(key), keyText, static_cast<std::size_t>(significant));
  *record = searchKey(key, static_cast<std::int16_t>(significant), searchExact, indexSlot);
  if (*record < 1) {
    *record = 0;
    return false;
  }
  return true;
}

// Help

namespace {

constexpr DWORD helpContextBase = 0x20000;

bool isHtmlFile(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  // A dot followed by a slash belongs to a folder, so "help.d/manual" has no extension, while
  // "help.d/guide.htm" gives "HTM".
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  upperCase(extension.data());
  return extension == "HTM" || extension == "HTML";
}

}  // namespace

LRESULT jexDialog::OnCommandHelp(WPARAM, LPARAM) {
  const std::string helpFile = getConfigValue("HELPFILE");
  if (isBlank(helpFile.c_str()) != 0) return FALSE;
  const jexDialog* tabParent = hostedInTab != 0 ? glueTarget() : nullptr;
  // A page in a tab uses its host's help id, or its own when the parent is no jexDialog. A help id
  // of 100 gives 131072 + 100 = 131172.
  const DWORD contextId = helpContextBase + (tabParent != nullptr ? tabParent : this)->m_nIDHelp;
  // Only an HTML file gets the context number as its fragment; other help files are opened without
  // one.
  const std::string fragment = isHtmlFile(helpFile) ? std::to_string(contextId) : std::string();
  return platform::shell::openFileWithDesktop(helpFile, fragment);
}

// Reports

BOOL jexDialog::OnPreparePrinting(CPrintInfo* info) { return dialogReports().preparePrinting(*this, info); }
void jexDialog::OnBeginPrinting(CDC* dc, CPrintInfo* info) { dialogReports().beginPrinting(*this, dc, info); }
void jexDialog::OnPrepareDC(CDC* dc, CPrintInfo* info) { dialogReports().prepareDC(*this, dc, info); }
void jexDialog::OnPrint(CDC* dc, CPrintInfo* info) { dialogReports().print(*this, dc, info); }
void jexDialog::OnEndPrinting(CDC* dc, CPrintInfo* info) { dialogReports().endPrinting(*this, dc, info); }

void jexDialog::printReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages) {
  dialogReports().printReport(*this, spoolFile, linesPerPage, lineWidth, pages);
}

void jexDialog::previewReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages) {
  dialogReports().previewReport(*this, spoolFile, linesPerPage, lineWidth, pages);
}

void jexDialog::OnReportDone(bool preview) { dialogReports().reportDone(*this, preview); }

void jexDialog::outputReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                             const char* destinationName, const char* mailAddress) {
  dialogReports().outputReport(*this, spoolFile, linesPerPage, lineWidth, pages, destinationName, mailAddress);
}

void jexDialog::OnFilePrint() { dialogReports().filePrint(*this); }
void jexDialog::OnFilePrintPreview() { dialogReports().filePrintPreview(*this); }

void jexDialog::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  // The base class handles the selection first, and the reports are told of it afterwards.
  CDialog::OnMenuSelect(item, flags, menu);
  dialogReports().menuSelect(*this, item, flags, menu);
}

void jexDialog::OnDestinationCommand(UINT id) { dialogReports().destinationCommand(*this, id); }
void jexDialog::showPrintMenu() { dialogReports().showPrintMenu(*this); }
void jexDialog::releasePrinting() { dialogReports().releasePrinting(*this); }

// Empty slots and the base report run

void jexDialog::reservedHook1(std::int32_t) {}
void jexDialog::reservedHook2() {}
// The base dialog has nothing to print, so it answers false.
bool jexDialog::runReport() { return false; }
