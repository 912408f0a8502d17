// NotesDialog: the note of one owner record of a suite data file, shown in a modeless viewer window and
// edited in a modal editor copy of it (template 182 of the host's resources).
//
// The note key is the owner file, its index file (0 none) and the notes file, all of one module prefix and
// company, and the key text (the owner's key as its field shows it). LoadNote resolves it to the owner
// record: the number given, else an exact search of the index with the key file's header key length less
// the 4 record-number bytes (jexDialog::resolveNoteRecord), else, without an index, the key text's number,
// which must name a record in use. The notes file is opened as a file set of the viewer's own (a share of the
// slot when it is already open), which the viewer closes again. The whole text is read from the note chain
// (notechain.h) into the edit with "\r\n" line ends; noteEditLimit bounds only what is typed.
//
// Viewer: a read-only edit, Edit (1059) and a plain Close (1028). The window owns itself (notewindow.h):
// closing it (Close, Cancel, WM_CLOSE) leaves the opener's list of note windows (jexDialog::removeNote),
// destroys the window and deletes the object; deleting it destroys the window without calling removeNote.
// Edit hides the viewer and runs an editor for the same owner record modally, then shows the viewer again.
//
// Editor: Save (1060), Close (1029), Stamp (1061) and Clear (1062). It locks the owner record for the length
// of its run (not waiting: a record that another workstation holds is shown as the status with the owner
// file's name, and the editor ends at once, offering no Save). Save writes the new chain first, then points
// the owner record at it (fields 620 and 621, recordOp 'P'), then deletes the old chain; a failed write takes
// the new records out again, keeps the old note whole and leaves the editor open. Every change that leaves
// more than 6000 characters warns in the framework's message box.
//
// The owner file's record buffer, current record and key hold copies and flags are kept as they were before a
// load: the viewer puts them back at once, the editor when it closes (after a save with the new 620 and 621 when
// the owner record is the file's current record), so that the opener's next rewrite of its own record works.
//
// Threads: the window thread of the dialog that opened the viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "brimla/data/recordreadstate.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/dialog/omnictrl.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/win/edit.h"

// Controls of template 182.
inline constexpr int noteTextEdit = 11022;
inline constexpr int noteSaveButton = 1060;
inline constexpr int noteEditorCloseButton = 1029;
inline constexpr int noteStampButton = 1061;
inline constexpr int noteClearButton = 1062;
inline constexpr int noteViewerCloseButton = 1028;

// The most characters the note edit takes.
inline constexpr int noteEditLimit = 50000;
// Above this length a change warns that the note is too long for the DOS version.
inline constexpr int noteDosLength = 6000;

class NotesDialog : public jexDialog, public NoteWindow {
  DECLARE_DYNAMIC(NotesDialog)

 public:
  // A viewer; its window is made by Create(noteWindowTemplate, parent) or, for an editor, by DoModal.
  explicit NotesDialog(CWnd* parent);
  ~NotesDialog() override;

  // Viewer: resolves and stores the key (FALSE when the notes file set cannot be opened, the owner or index
  // file is not open or no owner record in use is found). Both modes: reads the owner record without waiting
  // (the editor locks it first) and shows the note; FALSE leaves the owner's record buffer as it was.
  BOOL LoadNote(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                const char* company, const char* keyText, long recordNumber) override;
  BOOL IsKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
             const char* company) override;
  BOOL MatchesKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                  const char* company, const char* keyText) override;
  const char* keyText() override { return noteKeyText; }
  CWnd* window() override { return this; }

  // Reads the owner's chain (field 620 of the owner's record buffer) into the edit; FALSE when a read failed.
  BOOL ShowNote();
  // Editor only, after a successful load: saves the edit's text as described above and closes the editor.
  // FALSE (the editor stays open) when nothing could be saved.
  BOOL SaveNote();
  // The time and the session's user name as a line of its own at the caret, replacing the selection.
  void InsertStamp();
  // Empties the edit and gives it the focus.
  void ClearNote();
  // Editor: gives back the lock and ends the run. Viewer: closes its notes set, leaves the opener's list and
  // destroys itself.
  void OnClose();

  // The key
  std::int16_t ownerFile = 0;
  std::int16_t ownerIndexFile = 0;
  std::int16_t notesFile = 0;
  char filePrefix[5] = {};
  char fileCompany[3] = {};
  char noteKeyText[OmniCtrl::textSize] = {};
  // The resolved state
  std::int16_t ownerSlot = -1;
  std::int16_t notesSlot = -1;
  std::int16_t ownerIndexSlot = -1;
  std::int16_t indexKeyLength = 0;
  std::int32_t ownerRecord = 0;
  BYTE openedNotesSet = 0;
  BYTE editMode = 0;  // 0 viewer, 1 editor
  NotesDialog* viewer = nullptr;
  BYTE saved = 0;
  BYTE editorLoaded = 0;  // the editor's load succeeded: it holds the owner record's lock

  CEdit noteEdit;
  CtrlButton saveButton;
  CtrlButton editorCloseButton;
  CtrlButton editButton;
  CtrlButton stampButton;
  CtrlButton clearButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;

  void OnEdit();
  void OnSave();
  void OnNoteChange();
  void OnNoteFocus();

  DECLARE_MESSAGE_MAP()

 private:
  BOOL resolveKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix,
                  const char* company, const char* key, long recordNumber);
  void storeKey(std::int16_t file, std::int16_t indexFile, std::int16_t notes, const char* prefix, const char* company,
                const char* key);
  bool openNotesFile();
  void closeNotesSet();
  void saveOwnerBuffer();
  void restoreOwnerBuffer();
  void arrangeButtons();
  void setTitle(const char* format);
  void setNoteText(const std::string& text);
  std::string noteText() const;
  std::string ownerFileName() const;

  // What the owner's reads change, as it was before a load.
  RecordReadState ownerState;
  std::int16_t notesSetSlot = -1;
  FileRequest notesSet[2] = {{0, 0, nullptr}, {0, 0, nullptr}};
  CFont noteFont;
  bool settingText = false;
  bool caretPlaced = false;
  bool deleting = false;
};

// The note window factory of jexDialog::openNote (notewindow.h): a viewer created modeless and hidden from
// template 182 over parent, or null when its window cannot be made.
NoteWindow* makeNotesDialog(CWnd* parent);
