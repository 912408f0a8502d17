#include "brimla/ranges/notesdialog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/rights.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/dialog/notetext.h"
#include "brimla/ranges/notechain.h"

namespace {

constexpr std::int16_t dataRecordSet = 2;
constexpr std::int16_t noteRoutine = 0;
constexpr std::int16_t notesOpenMode = 1;
constexpr int noteFontTenths = 100;

struct Pictures {
  UINT normal;
  UINT pressed;
  UINT hover;
  UINT disabled;
};
constexpr Pictures savePictures{236, 237, 238, 235};
constexpr Pictures editorClosePictures{229, 251, 230, 250};
constexpr Pictures editPictures{232, 233, 234, 231};
constexpr Pictures stampPictures{449, 450, 427, 448};
constexpr Pictures clearPictures{220, 221, 222, 219};

void setPictures(CtrlButton& button, const Pictures& pictures) {
  button.SetBitmaps(pictures.normal, pictures.pressed, pictures.hover, pictures.disabled);
  button.SizeToContent();
}

void copyBounded(char* destination, std::size_t size, const char* source) {
  std::memset(destination, 0, size);
  if (source != nullptr) std::memcpy(destination, source, strnlen(source, size - 1));
}

bool sameText(const char* stored, std::size_t size, const char* given) {
  return std::strncmp(stored, given != nullptr ? given : "", size) == 0;
}

bool matchesText(const char* stored, std::size_t size, const char* given) {
  return given == nullptr || given[0] == '\0' || sameText(stored, size, given);
}

bool matchesNumber(std::int16_t stored, std::int16_t given) { return given == -1 || given == stored; }

// "\n" -> "\r\n".
std::string withCarriageReturns(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

std::string withoutCarriageReturns(const std::string& text) {
  std::string stored;
  stored.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    stored += text[i];
  }
  return stored;
}

std::string stampText() {
  char time[64] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(time, sizeof time, "%m/%d/%y  %I:%M %p  Login: ", &local);
  char name[sizeof sessionLogin.name] = {};
  copyBounded(name, sizeof name, sessionLogin.name);
  stripTrailingBlanks(name);
  std::string stamp(time);
  stamp.append(name);
  stamp.append("\r\n");
  return stamp;
}

}  // namespace

IMPLEMENT_DYNAMIC(NotesDialog, jexDialog)

BEGIN_MESSAGE_MAP(NotesDialog, jexDialog)
ON_WM_CLOSE()
ON_COMMAND(noteSaveButton, OnSave)
ON_COMMAND(noteEditButton, OnEdit)
ON_COMMAND(noteStampButton, InsertStamp)
ON_COMMAND(noteClearButton, ClearNote)
ON_COMMAND(noteEditorCloseButton, OnClose)
ON_COMMAND(noteViewerCloseButton, OnClose)
ON_CONTROL(EN_CHANGE, noteTextEdit, OnNoteChange)
ON_CONTROL(EN_SETFOCUS, noteTextEdit, OnNoteFocus)
END_MESSAGE_MAP()

NotesDialog::NotesDialog(CWnd* parent) : jexDialog(noteWindowTemplate, parent) {}

NotesDialog::~NotesDialog() {
  deleting = true;
  if (editMode == 0) closeNotesSet();
  if (m_hWnd != nullptr) DestroyWindow();
}

void NotesDialog::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, noteTextEdit, noteEdit);
  DDX_Control(dx, noteSaveButton, saveButton);
  DDX_Control(dx, noteEditorCloseButton, editorCloseButton);
  DDX_Control(dx, noteEditButton, editButton);
  DDX_Control(dx, noteStampButton, stampButton);
  DDX_Control(dx, noteClearButton, clearButton);
}

BOOL NotesDialog::OnInitDialog() {
  jexDialog::OnInitDialog();
  setPictures(saveButton, savePictures);
  setPictures(editorCloseButton, editorClosePictures);
  setPictures(editButton, editPictures);
  setPictures(stampButton, stampPictures);
  setPictures(clearButton, clearPictures);
  noteEdit.SetLimitText(noteEditLimit);
  if (noteFont.CreatePointFont(noteFontTenths, "Courier New")) noteEdit.SetFont(&noteFont);
  arrangeButtons();
  if (editMode == 0) return TRUE;
  if (viewer != nullptr) {
    CRect place;
    viewer->GetWindowRect(&place);
    SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!LoadNote(ownerFile, ownerIndexFile, notesFile, filePrefix, fileCompany, noteKeyText, ownerRecord)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  setTitle("Edit Note - \"%s\"");
  noteEdit.SetFocus();
  return FALSE;
}

void NotesDialog::arrangeButtons() {
  const BOOL editor = editMode != 0;
  for (CWnd* button : {static_cast<CWnd*>(&saveButton), static_cast<CWnd*>(&editorCloseButton),
                       static_cast<CWnd*>(&stampButton), static_cast<CWnd*>(&clearButton)}) {
    button->EnableWindow(editor);
    button->ShowWindow(editor ? SW_SHOW : SW_HIDE);
  }
  for (CWnd* button : {static_cast<CWnd*>(&editButton), GetDlgItem(noteViewerCloseButton)}) {
    if (button == nullptr) continue;
    button->EnableWindow(!editor);
    button->ShowWindow(editor ? SW_HIDE : SW_SHOW);
  }
  noteEdit.SetReadOnly(!editor);
}

void NotesDialog::storeKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                           const char* company, const char* key) {
  ownerFile = file;
  ownerIndexFile = indexFile;
  notesFile = notes;
  copyBounded(filePrefix, sizeof filePrefix, prefix);
  copyBounded(fileCompany, sizeof fileCompany, company);
  copyBounded(noteKeyText, sizeof noteKeyText, key);
}

// openFileSet shares a slot that is already open (its use count), so the viewer holds the file while it lives.
bool NotesDialog::openNotesFile() {
  notesSet[0] = {notesFile, notesOpenMode, &notesSetSlot};
  notesSet[1] = {0, 0, nullptr};
  if (openFileSet(filePrefix, fileCompany, notesSet, 1, 1, 0, 0) != 0) {
    notesSlot = -1;
    return false;
  }
  openedNotesSet = 1;
  notesSlot = notesSetSlot;
  return true;
}

void NotesDialog::closeNotesSet() {
  if (openedNotesSet == 0) return;
  closeFileList(notesSet);
  openedNotesSet = 0;
  notesSlot = -1;
}

BOOL NotesDialog::resolveKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                             const char* company, const char* key, long recordNumber) {
  closeNotesSet();
  storeKey(file, indexFile, notes, prefix, company, key);
  ownerRecord = 0;
  if (!openNotesFile()) return FALSE;
  ownerSlot = findOpenFile(filePrefix, fileCompany, ownerFile);
  ownerIndexSlot = ownerIndexFile == 0 ? -1 : findOpenFile(filePrefix, fileCompany, ownerIndexFile);
  indexKeyLength = 0;
  IndexHeader header;
  unsigned char raw[indexHeaderSize] = {};
  if (isValidSlot(ownerIndexSlot) && readIndexHeader(header, raw, ownerIndexSlot) == FS_OK) {
    indexKeyLength = static_cast<std::int16_t>(header.keyLength - recordNumberSize);
  }
  long found = recordNumber;
  const bool known = isValidSlot(ownerSlot) && (ownerIndexFile == 0 || isValidSlot(ownerIndexSlot));
  if (known && found < 1 &&
      !resolveNoteRecord(ownerFile, ownerIndexFile, notesFile, filePrefix, fileCompany, noteKeyText, &found)) {
    found = 0;
  }
  // Only a record in use carries a note.
  if (!known || found < 1 || hoverFileRecord(static_cast<std::int32_t>(found), ownerSlot, false) != FS_RECORD_USED) {
    closeNotesSet();
    return FALSE;
  }
  ownerRecord = static_cast<std::int32_t>(found);
  return TRUE;
}

void NotesDialog::saveOwnerBuffer() { ownerState.save(ownerSlot); }

void NotesDialog::restoreOwnerBuffer() { ownerState.restore(); }

std::string NotesDialog::ownerFileName() const {
  char name[32] = {};
  std::snprintf(name, sizeof name, "%s%s%02d.DAT", filePrefix, fileCompany, static_cast<int>(ownerFile));
  return name;
}

BOOL NotesDialog::LoadNote(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                           const char* company, const char* key, long recordNumber) {
  if (editMode == 0 && !resolveKey(file, indexFile, notes, prefix, company, key, recordNumber)) return FALSE;
  if (!isValidSlot(ownerSlot) || fileTable[ownerSlot].recordBuffer() == nullptr) return FALSE;
  saveOwnerBuffer();
  if (editMode != 0) {
    const FileStatus locked = lockFileRecord(ownerRecord, ownerSlot, false);
    if (locked != FS_OK) {
      showError(noteRoutine, locked, ownerFileName().c_str(), 0, 0);
      return FALSE;
    }
  }
  std::int32_t number = ownerRecord;
  if (recordOp(dataRecordSet, number, ownerSlot, 'g') != FS_OK || !ShowNote()) {
    if (editMode != 0) unlockFileRecord(ownerRecord, ownerSlot);
    restoreOwnerBuffer();
    return FALSE;
  }
  if (editMode == 0) {
    setTitle("View Note - \"%s\"");
    restoreOwnerBuffer();
  } else {
    editorLoaded = 1;
  }
  return TRUE;
}

BOOL NotesDialog::ShowNote() {
  std::int32_t first = 0;
  if (getField(dataRecordSet, firstNoteLinkField, &first, ownerSlot) != FS_OK) return FALSE;
  std::string text;
  const bool whole =
      readNoteChain(notesSlot, first, static_cast<std::int16_t>(fileTable[ownerSlot].fileNumber), ownerRecord, text);
  if (!whole) return FALSE;
  setNoteText(withCarriageReturns(text));
  return TRUE;
}

void NotesDialog::setNoteText(const std::string& text) {
  settingText = true;
  noteEdit.SetWindowText(text.c_str());
  settingText = false;
}

std::string NotesDialog::noteText() const {
  CString text;
  noteEdit.GetWindowText(text);
  return text.GetString();
}

void NotesDialog::setTitle(const char* format) {
  char key[sizeof noteKeyText] = {};
  std::memcpy(key, noteKeyText, sizeof key);
  trimBoth(key);
  std::string title = format;
  title.replace(title.find("%s"), 2, key);
  SetWindowText(title.c_str());
}

BOOL NotesDialog::SaveNote() {
  if (editMode == 0 || editorLoaded == 0) return FALSE;
  const std::string text = withoutCarriageReturns(noteText());
  std::int32_t oldFirst = 0;
  std::int32_t oldLast = 0;
  if (getField(dataRecordSet, firstNoteLinkField, &oldFirst, ownerSlot) != FS_OK ||
      getField(dataRecordSet, lastNoteLinkField, &oldLast, ownerSlot) != FS_OK) {
    return FALSE;
  }
  const auto owner = static_cast<std::int16_t>(fileTable[ownerSlot].fileNumber);
  NoteChainEnds ends;
  if (!writeNoteChain(notesSlot, owner, ownerRecord, text, &ends)) return FALSE;
  // The notes file's buffer was the new chain's; the owner's is still the owner record.
  std::int32_t number = ownerRecord;
  const bool pointed = putField(dataRecordSet, firstNoteLinkField, &ends.first, ownerSlot) == FS_OK &&
                       putField(dataRecordSet, lastNoteLinkField, &ends.last, ownerSlot) == FS_OK &&
                       recordOp(dataRecordSet, number, ownerSlot, 'P') == FS_OK;
  if (!pointed) {
    putField(dataRecordSet, firstNoteLinkField, &oldFirst, ownerSlot);
    putField(dataRecordSet, lastNoteLinkField, &oldLast, ownerSlot);
    deleteNoteChain(notesSlot, ends.first, owner, ownerRecord);
    return FALSE;
  }
  deleteNoteChain(notesSlot, oldFirst, owner, ownerRecord);
  restoreOwnerBuffer();
  if (fileTable[ownerSlot].currentRecord == ownerRecord) {
    putField(dataRecordSet, firstNoteLinkField, &ends.first, ownerSlot);
    putField(dataRecordSet, lastNoteLinkField, &ends.last, ownerSlot);
  }
  saved = 1;
  OnClose();
  return TRUE;
}

void NotesDialog::OnSave() { SaveNote(); }

BOOL NotesDialog::IsKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                        const char* company) {
  return file == ownerFile && indexFile == ownerIndexFile && notes == notesFile &&
         sameText(filePrefix, sizeof filePrefix, prefix) && sameText(fileCompany, sizeof fileCompany, company);
}

BOOL NotesDialog::MatchesKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                             const char* company, const char* key) {
  return matchesNumber(ownerFile, file) && matchesNumber(ownerIndexFile, indexFile) &&
         matchesNumber(notesFile, notes) && matchesText(filePrefix, sizeof filePrefix, prefix) &&
         matchesText(fileCompany, sizeof fileCompany, company) && matchesText(noteKeyText, sizeof noteKeyText, key);
}

void NotesDialog::InsertStamp() {
  int start = 0;
  int end = 0;
  noteEdit.GetSel(start, end);
  std::string stamp;
  if (noteEdit.LineIndex(noteEdit.LineFromChar(start)) != start) stamp = "\r\n";
  stamp += stampText();
  noteEdit.ReplaceSel(stamp.c_str(), TRUE);
  noteEdit.SetFocus();
}

void NotesDialog::ClearNote() {
  noteEdit.SetWindowText("");
  noteEdit.SetFocus();
}

void NotesDialog::OnNoteChange() {
  if (settingText || editMode == 0) return;
  const int length = noteEdit.GetWindowTextLength();
  if (length <= noteDosLength) return;
  char warning[160] = {};
  std::snprintf(warning, sizeof warning,
                "Note length greater than 6000 characters\r\nis incompatible with the dos version.\r\n"
                "The current character count is %d.",
                length);
  showMessageBox(warning, "Warning", MB_OK, this);
}

void NotesDialog::OnNoteFocus() {
  if (editMode == 0 || caretPlaced) return;
  caretPlaced = true;
  const int length = noteEdit.GetWindowTextLength();
  noteEdit.SetSel(length, length);
}

void NotesDialog::OnEdit() {
  editButton.SetFocus();
  ShowWindow(SW_HIDE);
  {
    NotesDialog editor(m_pParentWnd);
    editor.storeKey(ownerFile, ownerIndexFile, notesFile, filePrefix, fileCompany, noteKeyText);
    editor.ownerSlot = ownerSlot;
    editor.notesSlot = notesSlot;
    editor.ownerIndexSlot = ownerIndexSlot;
    editor.indexKeyLength = indexKeyLength;
    editor.ownerRecord = ownerRecord;
    editor.editMode = 1;
    editor.viewer = this;
    editor.DoModal();
  }
  ShowWindow(SW_SHOW);
  editButton.SetFocus();
}

void NotesDialog::OnCancel() { OnClose(); }

void NotesDialog::OnClose() {
  if (editMode != 0) {
    if (editorLoaded != 0) {
      unlockFileRecord(ownerRecord, ownerSlot);
      if (saved == 0) restoreOwnerBuffer();
      editorLoaded = 0;
    }
    if (viewer != nullptr) {
      CRect place;
      GetWindowRect(&place);
      viewer->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (saved != 0) viewer->setNoteText(noteText());
    }
    EndDialog(saved != 0 ? IDOK : IDCANCEL);
    return;
  }
  closeNotesSet();
  if (auto* opener = dynamic_cast<jexDialog*>(m_pParentWnd)) opener->removeNote(this);
  DestroyWindow();
}

void NotesDialog::PostNcDestroy() {
  jexDialog::PostNcDestroy();
  if (editMode == 0 && !deleting) delete this;
}

NoteWindow* makeNotesDialog(CWnd* parent) {
  auto* note = new NotesDialog(parent);
  if (!note->Create(noteWindowTemplate, parent)) {
    delete note;
    return nullptr;
  }
  return note;
}
