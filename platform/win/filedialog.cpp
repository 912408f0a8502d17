/*
 * Runs the Open and Save As common dialogs on files named with '/' paths, and wraps them in
 * CFileDialog. GetOpenFileName and GetSaveFileName check the caller's structure, run one modal
 * FileDialogBox and copy its choice back only after OK. Inside the box, the folder and the
 * patterns decide what is listed, and typed text becomes a new filter, a change of folder or the
 * chosen file. Names are kept as the disk's UTF-8 bytes and converted to Windows-1252 for the
 * controls. Failures leave a per-thread code for CommDlgExtendedError.
 */
#include "platform/win/filedialog.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/core/cfilefind.h"
#include "platform/core/codepage.h"
#include "platform/core/fileapi.h"
#include "platform/win/combobox.h"
#include "platform/win/cursor.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "platform/win/messagebox.h"

namespace {

// Cleared at the start of each file dialog, so FALSE with a code of 0 means that the user
// cancelled.
thread_local DWORD lastCommDlgError = 0;

// Paths

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  // The invalid value has every bit set, the directory bit included, so it must be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// An absolute path with "." and ".." resolved and no doubled '/'; a folder keeps a trailing '/'.
std::string normalize(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  const bool folder = path.empty() || path.back() == '/' || path.ends_with("/.") || path.ends_with("/..");
  if (result.empty() || folder) result += "/";
  return result;
}

std::string currentFolder() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return normalize(std::string(buffer) + "/");
}

// `text` taken from `folder` (absolute as it is, else relative to the folder).
std::string resolve(const std::string& folder, const std::string& text) {
  return normalize(text.starts_with("/") ? text : folder + text);
}

// Without a '/', rfind gives npos and adding 1 wraps to 0: the folder part is then empty and the
// name is the whole text.
std::string folderPart(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string namePart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The folders from the root down to `folder`: "/", "/home/", "/home/ann/".
std::vector<std::string> folderChain(const std::string& folder) {
  std::vector<std::string> chain{"/"};
  // Each '/' after the first closes one folder, so the last one appears only when `folder` ends
  // with '/'.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    chain.push_back(folder.substr(0, slash + 1));
  }
  return chain;
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::vector<std::string> splitPatterns(const std::string& patterns) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = patterns.substr(start, end - start);
    // On a piece made only of spaces the search gives npos and the erase empties it, so "*.c;
    // ;*.h" yields two patterns.
    pattern.erase(0, pattern.find_first_not_of(' '));
    pattern.erase(pattern.find_last_not_of(' ') + 1);
    if (!pattern.empty()) result.push_back(pattern);
    start = end + 1;
  }
  return result;
}

// The filter

struct FileType {
  std::string description;
  std::vector<std::string> patterns;
};

// The "description\0patterns\0...\0\0" pairs; a pair without patterns ends the list.
std::vector<FileType> parseFilter(LPCSTR filter) {
  std::vector<FileType> types;
  if (filter == nullptr) return types;
  while (*filter != '\0') {
    FileType type;
    type.description = filter;
    // Steps over the string and its terminator to the pair's second half. The list must end with
    // an empty string, as that is all that stops the loop.
    filter += type.description.size() + 1;
    if (*filter == '\0') break;
    const std::string patterns = filter;
    filter += patterns.size() + 1;
    type.patterns = splitPatterns(patterns);
    types.push_back(std::move(type));
  }
  return types;
}

// The extension a pattern stands for ("*.txt": "txt"); empty when it is not a plain one.
std::string plainExtension(const std::vector<std::string>& patterns) {
  // Only the first pattern counts: "*.txt;*.doc" gives "txt", while "*.*" and "*.tar.gz" give
  // nothing.
  if (patterns.empty() || !patterns.front().starts_with("*.")) return {};
  const std::string extension = patterns.front().substr(2);
  if (extension.empty() || hasWildcard(extension) || extension.find('.') != std::string::npos) return {};
  return extension;
}

// Listing

struct Entry {
  std::string name;  // the name on disk
  bool folder = false;
};

bool listed(const CFileFind& find) {
  const CString name = find.GetFileName();
  return !find.IsDots() && !find.IsHidden() && !name.IsEmpty() && name[0] != '.';
}

// The sub-folders of `folder`, then its files matching any of the patterns, each in name order.
std::vector<Entry> listFolder(const std::string& folder, const std::vector<std::string>& patterns) {
  std::set<std::string> folders;
  std::set<std::string> files;
  CFileFind find;
  for (BOOL more = find.FindFile((folder + "*").c_str()); more;) {
    // FindNextFile loads the entry that the getters then describe and tells whether another
    // follows, so the last entry is handled when `more` is already false.
    more = find.FindNextFile();
    if (listed(find) && find.IsDirectory()) folders.insert(static_cast<LPCSTR>(find.GetFileName()));
  }
  for (const std::string& pattern : patterns) {
    for (BOOL more = find.FindFile((folder + pattern).c_str()); more;) {
      more = find.FindNextFile();
      if (listed(find) && !find.IsDirectory()) files.insert(static_cast<LPCSTR>(find.GetFileName()));
    }
  }
  std::vector<Entry> entries;
  for (const std::string& name : folders) entries.push_back(Entry{name, true});
  for (const std::string& name : files) entries.push_back(Entry{name, false});
  return entries;
}

// The dialog

using namespace platform;

// The captions here are those for saving; OnInitDialog sets the ones for the mode in use.
constexpr DialogControl kControls[] = {
    lText("Save &in:", stc4, {7, 8, 40, 8}),
    comboBox(cmb2, {50, 6, 172, 150}, CBS_DROPDOWNLIST),
    pushButton("Up", kFileDialogUpButton, {226, 5, 30, 14}),
    control("", lst1, "LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
            {7, 24, 266, 90}),
    lText("File &name:", stc3, {7, 122, 52, 8}),
    editText(edt1, {62, 120, 150, 12}, ES_AUTOHSCROLL),
    lText("Save as &type:", stc2, {7, 140, 52, 8}),
    comboBox(cmb1, {62, 138, 150, 100}, CBS_DROPDOWNLIST),
    autoCheckBox("Open as &read-only", chx1, {62, 154, 100, 10}),
    defPushButton("&Save", IDOK, {220, 119, 53, 14}, WS_GROUP),
    pushButton("Cancel", IDCANCEL, {220, 137, 53, 14}),
};

constexpr DialogTemplate kTemplate = commonDialogTemplate("Save As", 280, 168, kControls);

// What the user chose.
struct Choice {
  std::string path;
  DWORD filterIndex = 1;
  bool readOnly = false;
};

// Reads the caller's structure through a reference, so that must outlive the box, and never writes
// to it: the result waits in choice_ until `deliver` copies it. A refused name leaves the dialog
// open.
class FileDialogBox : public CDialog {
 public:
  FileDialogBox(const OPENFILENAME& ofn, bool save) : ofn_(ofn), save_(save), types_(parseFilter(ofn.lpstrFilter)) {
    m_pParentWnd = ofn.hwndOwner != nullptr ? CWnd::FromHandle(ofn.hwndOwner) : nullptr;
    InitModalIndirect(&kTemplate, m_pParentWnd);
    // Runs before any window exists, so it may only set members; OnInitDialog later shows them in
    // the controls.
    startFromArguments();
  }
  const Choice& choice() const { return choice_; }

 protected:
  BOOL OnInitDialog() override {
    // The base call comes first because it runs DoDataExchange, which attaches the list and combo
    // boxes that fillTypes and showFolder fill.
    CDialog::OnInitDialog();
    SetWindowText(ofn_.lpstrTitle != nullptr ? ofn_.lpstrTitle : (save_ ? "Save As" : "Open"));
    SetDlgItemText(stc4, save_ ? "Save &in:" : "Look &in:");
    SetDlgItemText(stc2, save_ ? "Save as &type:" : "Files of &type:");
    SetDlgItemText(IDOK, save_ ? "&Save" : "&Open");
    if ((ofn_.Flags & OFN_HIDEREADONLY) != 0) GetDlgItem(chx1)->ShowWindow(SW_HIDE);
    CheckDlgButton(chx1, (ofn_.Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED);
    fillTypes();
    showFolder();
    SetDlgItemText(edt1, shownName(initialName_).c_str());
    GotoDlgCtrl(GetDlgItem(edt1));
    // FALSE tells the dialog manager to keep the focus just set on the name field.
    return FALSE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, cmb2, chainBox_);
    DDX_Control(dx, lst1, listBox_);
    DDX_Control(dx, cmb1, typesBox_);
  }
  void OnOK() override {
    // With the focus in the list, Enter on a folder opens it instead of accepting the name in the
    // edit field.
    if (GetFocus() == &listBox_ && enterSelectedFolder()) return;
    CString typed;
    GetDlgItemText(edt1, typed);
    acceptText(std::string(static_cast<LPCSTR>(typed)));
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kFileDialogUpButton && code == BN_CLICKED) {
      goTo(normalize(folder_ + ".."));
      return TRUE;
    }
    if (id == lst1 && code == LBN_SELCHANGE) {
      showSelectedFile();
      return TRUE;
    }
    if (id == lst1 && code == LBN_DBLCLK) {
      // A double-clicked file goes through OnOK, which reads the name that the selection change
      // put in the edit field.
      if (!enterSelectedFolder() && selectedEntry() != nullptr) OnOK();
      return TRUE;
    }
    // While the list is dropped, moving through it also sends CBN_SELCHANGE, so the folder changes
    // only at CBN_SELENDOK. With the list closed, a selection change acts at once.
    if (id == cmb2 && (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !chainBox_.GetDroppedState()))) {
      goToChainItem();
      return TRUE;
    }
    if (id == cmb1 && code == CBN_SELCHANGE) {
      chooseType();
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  // A name on disk as the controls show it.
  static std::string shownName(const std::string& utf8) { return utf8ToCp1252(utf8); }

  // Each step is relative to the one before: the current folder, then lpstrInitialDir, then any
  // folder within lpstrFile. With "docs/a.txt" the dialog opens in "docs/" with "a.txt" as the
  // name. A folder that does not exist is passed over, and in the last step the name field then
  // keeps the full text.
  void startFromArguments() {
    const std::string initial =
        ofn_.lpstrFile != nullptr ? std::string(ofn_.lpstrFile, strnlen(ofn_.lpstrFile, ofn_.nMaxFile)) : "";
    folder_ = currentFolder();
    if (ofn_.lpstrInitialDir != nullptr && *ofn_.lpstrInitialDir != '\0') {
      const std::string initialDir = resolve(folder_, std::string(ofn_.lpstrInitialDir) + "/");
      if (isFolder(initialDir)) folder_ = initialDir;
    }
    initialName_ = initial;
    if (initial.find('/') != std::string::npos) {
      const std::string given = resolve(folder_, folderPart(initial));
      if (isFolder(given)) {
        folder_ = given;
        initialName_ = namePart(initial);
      }
    }
    // An index of 0 or past the last type falls back to 1. It is used to look up a type only when
    // there are types; with none, "*" lists every file.
    choice_.filterIndex = ofn_.nFilterIndex >= 1 && ofn_.nFilterIndex <= types_.size() ? ofn_.nFilterIndex : 1;
    patterns_ = types_.empty() ? std::vector<std::string>{"*"} : types_[choice_.filterIndex - 1].patterns;
  }

  void fillTypes() {
    for (const FileType& type : types_) typesBox_.AddString(type.description.c_str());
    if (!types_.empty()) typesBox_.SetCurSel(static_cast<int>(choice_.filterIndex - 1));
  }

  // Row numbers in the boxes are used as indexes into entries_ and chain_, so each row must be
  // added in the vector's order and the boxes must not sort.
  void showFolder() {
    entries_ = listFolder(folder_, patterns_);
    listBox_.ResetContent();
    for (const Entry& entry : entries_) {
      listBox_.AddString(shownName(entry.folder ? entry.name + "/" : entry.name).c_str());
    }
    chainBox_.ResetContent();
    chain_ = folderChain(folder_);
    for (const std::string& folder : chain_) chainBox_.AddString(shownName(folder).c_str());
    chainBox_.SetCurSel(static_cast<int>(chain_.size() - 1));
  }

  void goTo(const std::string& folder) {
    // The check comes before folder_ changes, so a folder that has gone leaves the dialog where it
    // was.
    if (!isFolder(folder)) {
      MessageBeep(MB_OK);
      return;
    }
    folder_ = folder;
    showFolder();
  }

  void goToChainItem() {
    const int index = chainBox_.GetCurSel();
    // Ignoring the current folder also keeps a second notification for the same choice from
    // listing it again.
    if (index >= 0 && static_cast<std::size_t>(index) < chain_.size() && chain_[index] != folder_) goTo(chain_[index]);
  }

  void chooseType() {
    const int index = typesBox_.GetCurSel();
    if (index < 0 || static_cast<std::size_t>(index) >= types_.size()) return;
    choice_.filterIndex = static_cast<DWORD>(index + 1);
    patterns_ = types_[index].patterns;
    showFolder();
  }

  // The pointer goes into entries_ and is valid only until showFolder fills that again. Null means
  // that no row is selected.
  const Entry* selectedEntry() const {
    const int index = listBox_.GetCurSel();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    return &entries_[index];
  }

  void showSelectedFile() {
    const Entry* entry = selectedEntry();
    // Selecting a folder leaves the name field alone, so a name typed for saving survives
    // browsing.
    if (entry != nullptr && !entry->folder) SetDlgItemText(edt1, shownName(entry->name).c_str());
  }

  bool enterSelectedFolder() {
    const Entry* entry = selectedEntry();
    if (entry == nullptr || !entry->folder) return false;
    // The path is built before goTo runs, which replaces entries_ and with it the entry.
    goTo(folder_ + entry->name + "/");
    return true;
  }

  // The typed text as the file layer's bytes: a listed file's real name when the text shows it.
  std::string typedPath(const std::string& typed) const {
    const Entry* entry = selectedEntry();
    // Windows-1252 cannot hold every name on disk, so converting the shown text back could name
    // another file. A selected file whose shown name matches is therefore taken by its real name.
    if (entry != nullptr && !entry->folder && shownName(entry->name) == typed) return entry->name;
    return cp1252ToUtf8(typed);
  }

  // Decides what the text means, in this order: a wildcard in the last part sets a filter, an
  // existing folder or a trailing '/' changes folder, and the rest is a file name. So "*.c"
  // filters, ".." goes up and "notes" is accepted as a file. Blank text does nothing.
  void acceptText(std::string typed) {
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty()) return;
    const std::string text = typedPath(typed);
    if (hasWildcard(namePart(text))) {
      useTypedFilter(text);
      return;
    }
    const std::string path = resolve(folder_, text);
    if (path.ends_with("/") || isFolder(path)) {
      // Reached with a trailing '/' on a path that is no folder; it is reported rather than taken
      // as a file name.
      if (!isFolder(path)) {
        pathMissing(path);
        return;
      }
      goTo(path.ends_with("/") ? path : path + "/");
      SetDlgItemText(edt1, "");
      return;
    }
    acceptFile(withDefaultExtension(path));
  }

  void useTypedFilter(const std::string& text) {
    const std::string folderText = folderPart(text);
    if (!folderText.empty()) {
      const std::string folder = resolve(folder_, folderText);
      if (!isFolder(folder)) {
        pathMissing(folder);
        return;
      }
      folder_ = folder;
    }
    patterns_ = splitPatterns(namePart(text));
    showFolder();
    SetDlgItemText(edt1, shownName(namePart(text)).c_str());
  }

  std::string withDefaultExtension(std::string path) const {
    const std::string name = namePart(path);
    // A final dot asks for no extension: "notes." becomes "notes".
    if (name.ends_with(".")) {
      path.pop_back();
      return path;
    }
    if (name.find('.') != std::string::npos || ofn_.lpstrDefExt == nullptr) return path;
    // The active pattern's extension wins over lpstrDefExt, which serves when the pattern has no
    // plain one: "notes" becomes "notes.txt" under "*.txt", but under "*.*" it takes the default.
    // A null lpstrDefExt turns both off.
    std::string extension = plainExtension(patterns_);
    if (extension.empty() && !hasWildcard(ofn_.lpstrDefExt)) extension = ofn_.lpstrDefExt;
    if (extension.starts_with(".")) extension.erase(0, 1);
    return extension.empty() ? path : path + "." + extension;
  }

  void acceptFile(const std::string& path) {
    // Saving needs an existing folder whatever the flags say; opening needs one only with
    // OFN_PATHMUSTEXIST.
    if (!isFolder(folderPart(path)) && (save_ || (ofn_.Flags & OFN_PATHMUSTEXIST) != 0)) {
      pathMissing(path);
      return;
    }
    const bool fileExists = exists(path);
    if (!save_ && !fileExists && (ofn_.Flags & OFN_FILEMUSTEXIST) != 0) {
      warn(shownName(path) + "\nFile not found.\nPlease verify the correct file name was given.");
      return;
    }
    if (save_ && fileExists && (ofn_.Flags & OFN_OVERWRITEPROMPT) != 0) {
      const std::string text = shownName(namePart(path)) + " already exists.\nDo you want to replace it?";
      if (::MessageBox(m_hWnd, text.c_str(), title().c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    }
    choice_.path = path;
    // The box keeps its state even when OFN_HIDEREADONLY hides it, so the caller's OFN_READONLY
    // then comes back unchanged.
    choice_.readOnly = IsDlgButtonChecked(chx1) == BST_CHECKED;
    EndDialog(IDOK);
  }

  void pathMissing(const std::string& path) {
    warn(shownName(path) + "\nPath does not exist.\nPlease verify the correct path was given.");
  }
  void warn(const std::string& text) {
    ::MessageBox(m_hWnd, text.c_str(), title().c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  std::string title() const {
    CString caption;
    GetWindowText(caption);
    return static_cast<LPCSTR>(caption);
  }

  CComboBox chainBox_;
  CListBox listBox_;
  CComboBox typesBox_;
  const OPENFILENAME& ofn_;
  bool save_;
  std::vector<FileType> types_;
  std::vector<std::string> patterns_;
  std::string folder_;  // ends with '/'
  std::string initialName_;
  std::vector<Entry> entries_;
  std::vector<std::string> chain_;
  Choice choice_;
};

bool validArguments(const OPENFILENAME* ofn) {
  // The size is checked before other fields are read, since it shows whether the caller's
  // structure has the expected layout.
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAME)) {
    lastCommDlgError = CDERR_STRUCTSIZE;
    return false;
  }
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    lastCommDlgError = FNERR_INVALIDFILENAME;
    return false;
  }
  return true;
}

void copyBounded(LPSTR buffer, DWORD size, const std::string& text) {
  // `size` counts the terminator, and a size of 0 would make size - 1 wrap to a huge count. A
  // longer text is cut: "notes" in 4 bytes becomes "not".
  if (buffer == nullptr || size == 0) return;
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
}

// Makes `folder` the process's current folder; one gone meanwhile leaves the current folder as it was.
void enterFolder(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) return;
}

// Writes the choice into the structure; false (FNERR_BUFFERTOOSMALL) when the path does not fit.
bool deliver(OPENFILENAME& ofn, const Choice& choice) {
  const std::string& path = choice.path;
  if (path.size() + 1 > ofn.nMaxFile) {
    // On failure the size needed, terminator included, goes into the first two bytes of the
    // buffer, capped at 65535. The buffer then holds a number, not a path.
    const auto needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
    if (ofn.nMaxFile >= 2) std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
    lastCommDlgError = FNERR_BUFFERTOOSMALL;
    return false;
  }
  copyBounded(ofn.lpstrFile, ofn.nMaxFile, path);
  const std::size_t nameAt = path.rfind('/') + 1;
  const std::string name = path.substr(nameAt);
  copyBounded(ofn.lpstrFileTitle, ofn.nMaxFileTitle, name);
  ofn.nFileOffset = static_cast<WORD>(nameAt);
  const std::size_t dot = name.rfind('.');
  // Both offsets index into the full path. For "/home/ann/a.txt" the name is at 10 and the
  // extension at 12; without a dot the extension offset points at the terminator and reads as an
  // empty string.
  ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : nameAt + dot + 1);
  ofn.nFilterIndex = choice.filterIndex;
  // The flag is set or cleared to match the choice, so the caller's initial value does not linger.
  ofn.Flags = choice.readOnly ? ofn.Flags | OFN_READONLY : ofn.Flags & ~static_cast<DWORD>(OFN_READONLY);
  if ((ofn.Flags & OFN_NOCHANGEDIR) == 0) enterFolder(path.substr(0, nameAt));
  return true;
}

BOOL runFileDialog(LPOPENFILENAME ofn, bool save) {
  lastCommDlgError = 0;
  if (!validArguments(ofn)) return FALSE;
  FileDialogBox box(*ofn, save);
  const INT_PTR answer = box.DoModal();
  // -1 means that the dialog could not run, which gets an error code; a cancelled one returns
  // FALSE with the code still 0.
  if (answer == -1) {
    lastCommDlgError = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  if (answer != IDOK) return FALSE;
  return deliver(*ofn, box.choice()) ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return runFileDialog(ofn, false); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return runFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return lastCommDlgError; }

void platform::setCommDlgError(DWORD error) { lastCommDlgError = error; }

HWND platform::commonDialogOwner(CWnd* parent) {
  // Falls back from the given parent to the main window, then to the thread's active window, which
  // may be null.
  CWnd* owner = parent != nullptr ? parent : AfxGetMainWnd();
  return owner != nullptr ? owner->m_hWnd : ::GetActiveWindow();
}

// CFileDialog

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog) {
  m_pParentWnd = parent;
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  // The structure points into this object's own buffers and strings, so they must live and stay in
  // place as long as m_ofn is used.
  m_ofn.lpstrFile = file_;
  m_ofn.nMaxFile = sizeof file_;
  m_ofn.lpstrFileTitle = fileTitle_;
  m_ofn.nMaxFileTitle = sizeof fileTitle_;
  m_ofn.Flags = flags | OFN_EXPLORER;
  if (defExt != nullptr) {
    defExt_ = defExt;
    m_ofn.lpstrDefExt = defExt_.c_str();
  }
  if (fileName != nullptr) copyBounded(file_, sizeof file_, fileName);
  if (filter != nullptr) {
    // MFC's "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
    filter_ = filter;
    std::replace(filter_.begin(), filter_.end(), '|', '\0');
    filter_.append(2, '\0');  // ended even when the "||" is missing
    // The pointer is taken last, because the append can move the string's storage.
    m_ofn.lpstrFilter = filter_.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  // The owner is looked up when the dialog runs rather than at construction, and one already set
  // in m_ofn is kept.
  if (m_ofn.hwndOwner == nullptr) m_ofn.hwndOwner = platform::commonDialogOwner(m_pParentWnd);
  const BOOL chosen = m_bOpenFileDialog ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
  // 0 means that no extension offset was set. A chosen name without a dot has an offset at the
  // terminator, which also gives an empty string.
  if (m_ofn.nFileExtension == 0) return CString();
  return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  const std::string name = m_ofn.lpstrFile + m_ofn.nFileOffset;
  // Only the last extension is dropped: "a.tar.gz" gives "a.tar".
  const std::size_t dot = name.rfind('.');
  return CString(dot == std::string::npos ? name.c_str() : name.substr(0, dot).c_str());
}

CString CFileDialog::GetFolderPath() const {
  std::string folder(m_ofn.lpstrFile, m_ofn.nFileOffset);
  // The part before the name ends with '/', which is removed except for the root:
  // "/home/ann/a.txt" gives "/home/ann", and "/a.txt" gives "/".
  if (folder.size() > 1 && folder.ends_with("/")) folder.pop_back();
  return CString(folder.c_str());
}
