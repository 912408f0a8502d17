// A note window as the dialog base sees it: a modeless viewer of the note of one owner record, opened from a
// dialog (jexDialog::openNote) and kept in that dialog's list of open notes.
//
// The owner key is the owner file number, its index file number (0 none), the notes file number, the module
// prefix and the company; the key text is the owner's key as its field shows it.
//
// Ownership: the window owns itself. When the user closes it, it calls jexDialog::removeNote on the dialog that
// opened it and deletes itself once its window is gone; deleting it (jexDialog::closeNotes, closeAllNotes)
// destroys its window without calling removeNote.
//
// The notes room installs the factory with setNoteWindowFactory; the default (also after installDialogHooks)
// makes no window, so openNote opens nothing. Threads: the window thread of the dialog that opened it.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

class CWnd;

// The note window's template and its Edit button.
inline constexpr UINT noteWindowTemplate = 182;
inline constexpr int noteEditButton = 1059;

class NoteWindow {
 public:
  NoteWindow() = default;
  NoteWindow(const NoteWindow&) = delete;
  NoteWindow& operator=(const NoteWindow&) = delete;
  virtual ~NoteWindow() = default;

  // Resolves the key and shows the note; recordNumber above 0 names the owner record directly. FALSE when the
  // notes file set cannot be opened or the owner is not found.
  virtual BOOL LoadNote(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                        const char* company, const char* keyText, long recordNumber) = 0;
  // All five equal the window's owner key.
  virtual BOOL IsKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                     const char* company) = 0;
  // Every part equals the window's key, where -1 and an empty text match anything.
  virtual BOOL MatchesKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile,
                          const char* prefix, const char* company, const char* keyText) = 0;
  // The key text the window was last loaded with.
  virtual const char* keyText() = 0;
  // The window; never null while the object lives.
  virtual CWnd* window() = 0;
};

// Makes a note window, created modeless and hidden from template 182 with parent as its parent window; null
// when none can be made.
using NoteWindowFactory = NoteWindow* (*)(CWnd* parent);
// Null selects the default. Answers the factory in force before.
NoteWindowFactory setNoteWindowFactory(NoteWindowFactory factory);
NoteWindow* makeNoteWindow(CWnd* parent);
