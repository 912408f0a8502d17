// The note window as a user meets it, headless: the viewer opened through jexDialog::openNote for each kind of
// owner key, the editor it runs (save, cancel, clear, stamp, the long-note warning, an owner that another
// workstation holds, a save on a nearly full notes file, an owner rewrite that fails), notes longer than the
// typing limit, Edit on read-only files, the opener's record after a note of another record and viewers that
// share the notes file, each save read back from the stored bytes; and the editor's reference picture
// (reference/notes_editor.png; UPDATE_REFERENCE_PNG=1 writes it again).
#include "brimla/ranges/notesdialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/fields.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/rights.h"
#include "platform/win/dialogtemplate.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "brimla/ranges/notechain.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/notesfixture.h"
#include "tests/support/referencepng.h"
#include "tests/support/workstationclient.h"

namespace {

namespace input = platform::testinput;
using notestest::kNote;
using notestest::NotesTest;
using notestest::StoredChain;

constexpr platform::DialogControl kOpenerControls[] = {
    platform::lText("Employee", IDC_STATIC, {7, 7, 60, 8}),
};

// A bare parent window with one label and no owner record of its own. The tests need it because
// openNote is a method of a jexDialog and the viewers it opens are kept in that dialog's
// noteWindows list.
constexpr platform::DialogTemplate kOpenerTemplate{.id = 0,
                                                   .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                                   .cx = 120,
                                                   .cy = 40,
                                                   .caption = "Employees",
                                                   .fontFace = "MS Sans Serif",
                                                   .pointSize = 8,
                                                   .controls = kOpenerControls};

// The steps find the editor by this caption, which carries the owner's key in quotes. It fits key
// 000010; tests that edit another owner's note spell out their own caption.
const std::string kEditorCaption = "Edit Note - \"000010\"";

// The note's text as the edit shows it.
std::string shown(const std::string& stored) {
  // A carriage return goes in before each stored newline, so the stored "a\nb" of three characters
  // becomes "a\r\nb" of four. The text limit test depends on this growth.
  std::string text;
  for (char c : stored) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Replaces the whole text whatever is selected. The message is sent, not posted, so the pointer
// into the string is needed just until the call returns.
void setEditText(HWND dialog, const std::string& text) {
  SendMessage(GetDlgItem(dialog, noteTextEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Replaces the edit's selection as a paste does (the edit tells EN_CHANGE); the change must not open a box,
// which would hold the sender.
void replaceSelection(HWND dialog, int start, int end, const std::string& text) {
  // A range of 0 to -1 selects the whole text, which the long-note test uses to replace the loaded
  // note in one change.
  HWND edit = GetDlgItem(dialog, noteTextEdit);
  SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  input::waitUntilIdle();
}

// Adds a text at the end of the edit as typing does, without waiting for what the change shows.
void addAtTheEnd(HWND dialog, const char* text) {
  // The messages are posted so that the step can return before the change opens a box; a sent
  // message would keep the step waiting inside that box. The pointer is read after this function
  // has returned, so callers must pass a string that lives on, such as a literal. The large
  // position lies past the text and puts the caret at its end.
  HWND edit = GetDlgItem(dialog, noteTextEdit);
  PostMessage(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
  PostMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// Adds an opener window, a login name and a fixed answer to file expansion offers to the company
// fixture. A test usually gets a viewer from openViewer, plays the editor through runEditor and
// then checks the stored bytes with ownerChain.
class NotesDialogTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    openCompany();
    ASSERT_TRUE(opener.CreateIndirect(&kOpenerTemplate, nullptr));
    opener.ShowWindow(SW_SHOW);
    // Eight bytes with blank padding and no terminator. The stamp test expects the name without
    // the padding, as "CLERK" directly followed by the line end.
    std::memcpy(sessionLogin.name, "CLERK   ", 8);
    // The hook answers 0 to each offer to expand a file. The test with the nearly full notes file
    // counts on this: its save has to run out of records, not get a larger file. TearDown puts the
    // previous hook back.
    previousOffer = setFileExpansionHook([](const char*, std::int32_t, std::int32_t) { return 0; });
  }
  void TearDown() override {
    // The viewers go first, while their opener's window and the company's files still exist; the
    // base TearDown then closes the files.
    opener.closeAllNotes();
    opener.DestroyWindow();
    setFileExpansionHook(previousOffer);
    NotesTest::TearDown();
  }

  // The company written and opened again, after the viewers (which hold shares of the notes file) are closed.
  void reopenCompany(int notesCapacity = 20) {
    // The files are written anew from the description, so a loop that calls this starts each case
    // with the note of owner 1 back in records 4, 2 and 6. Viewer pointers from before the call
    // are no longer valid.
    opener.closeAllNotes();
    input::waitUntilIdle();
    openCompany(notesCapacity);
  }

  // The viewer openNote leaves open for the key, or null.
  NotesDialog* openViewer(const char* keyText, std::int16_t indexFile = notestest::kIndexFile) {
    // Viewers from an earlier call are closed first, so a pointer that call returned must not be
    // used afterwards. It also means that a non-empty list after openNote holds the viewer for
    // this key, and an empty list means that the key opened nothing.
    opener.closeAllNotes();
    opener.openNote(notestest::kOwnerFile, indexFile, notestest::kNotesFile, "JXPR", "01", keyText, false, true);
    input::waitUntilIdle();
    return opener.noteWindows.empty() ? nullptr : dynamic_cast<NotesDialog*>(opener.noteWindows.back());
  }

  // Clicks the viewer's Edit and plays the user of the editor (and of what it shows) until the steps are done.
  static void runEditor(NotesDialog* viewer, std::vector<modaltest::Step> steps) {
    // The user is set up with the steps before the click, so it is ready when the editor appears.
    // The click is posted because a sent one would not return while the modal editor runs. The
    // steps must end by closing the editor, or the join never finishes; an empty list suits a
    // click that should open no editor.
    modaltest::User user(std::move(steps));
    viewer->PostMessage(WM_COMMAND, MAKEWPARAM(noteEditButton, BN_CLICKED),
                        reinterpret_cast<LPARAM>(viewer->GetDlgItem(noteEditButton)->m_hWnd));
    user.join();
    input::waitUntilIdle();
  }

  // Ties an act to the editor of owner 000010, so the act waits for a window with that caption and
  // receives its handle.
  static modaltest::Step atEditor(modaltest::Act act) { return {modaltest::captioned(kEditorCaption), std::move(act)}; }

  // Reads the key from the record buffer and not from the file, which tells the tests whose record
  // the buffer holds. Field 1 is six characters wide, so the zeroed seventh byte ends the string.
  std::string ownerKeyInBuffer() const {
    char key[7] = {};
    getField(2, 1, key, owner);
    return key;
  }

  jexDialog opener{0u, nullptr};
  FileExpansionHook previousOffer;
};

// With an index file the text is looked up as a key; with index file 0 it is taken as a record
// number, so "1" reaches the same note as "000010". Owner 000020 exists but has no note, and its
// viewer opens empty, while the unknown key 000099 opens none.
TEST_F(NotesDialogTest, AKeyOpensTheViewerOnlyForAnOwnerRecordInUse) {
  struct Case {
    const char* key;
    std::int16_t indexFile;
    bool opens;
    std::string text;
  };
  // Through the index, the key is searched over the key file's header key length less the record number
  // (6 here); the node-length formula would give 4, and every key would find "000010".
  const Case cases[] = {
      {"000010", notestest::kIndexFile, true, kNote},
      {"000030", notestest::kIndexFile, true, "one short line"},
      {"000020", notestest::kIndexFile, true, ""},
      {"000099", notestest::kIndexFile, false, ""},
      {"1", 0, true, kNote},
      {"3", 0, true, "one short line"},
      {"5", 0, false, ""},  // a free owner record carries no note
      {"40", 0, false, ""},  // beyond the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    NotesDialog* viewer = openViewer(c.key, c.indexFile);
    ASSERT_EQ(viewer != nullptr, c.opens);
    // A key that should open nothing has passed its check by now, and there is no window to look
    // at.
    if (viewer == nullptr) continue;
    EXPECT_EQ(modaltest::itemText(viewer->m_hWnd, noteTextEdit), c.text);
    EXPECT_EQ(input::controlText(viewer->m_hWnd), std::string("View Note - \"") + c.key + "\"");
  }
}

TEST_F(NotesDialogTest, TheViewerIsReadOnlyOffersEditAndPutsTheOwnerBufferBack) {
  // The buffer is placed on record 2 before a viewer for record 1 opens. Had both been the same
  // record, a viewer that left its own record in the buffer would go unnoticed.
  std::int32_t second = 2;
  ASSERT_EQ(recordOp(2, second, owner, 'g'), FS_OK);
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  HWND window = viewer->m_hWnd;
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetWindowLong(GetDlgItem(window, noteTextEdit), GWL_STYLE) & ES_READONLY, 0);
  struct Button {
    int id;
    bool offered;
  };
  // Edit and the viewer's Close are offered; the four buttons that belong to editing must be
  // neither visible nor enabled here.
  const Button buttons[] = {{noteEditButton, true},     {noteViewerCloseButton, true}, {noteSaveButton, false},
                            {noteEditorCloseButton, false}, {noteStampButton, false},  {noteClearButton, false}};
  for (const Button& b : buttons) {
    EXPECT_EQ(modaltest::itemVisible(window, b.id), b.offered) << b.id;
    EXPECT_EQ(modaltest::itemEnabled(window, b.id), b.offered) << b.id;
  }
  // Both the buffer's contents and the current record number have to return to record 2, since
  // code in the opener may go on to rewrite the record it believes is current.
  EXPECT_EQ(ownerKeyInBuffer(), "000020");
  EXPECT_EQ(fileTable[owner].currentRecord, 2);
  EXPECT_EQ(heldLockCount(owner, 1), 0) << "a viewer holds no lock";
}

TEST_F(NotesDialogTest, TheViewerClosesItselfAndLeavesTheOpenersList) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  // The viewer is gone after this click, so its pointer is not touched again; the check goes to
  // the opener's list.
  modaltest::clickItem(viewer->m_hWnd, noteViewerCloseButton);
  EXPECT_TRUE(opener.noteWindows.empty());
}

// IsKey compares the five parts that name the files, and MatchesKey also compares the owner's key.
// With key 000020 the files agree but the owner differs, so the first is true and the second
// false.
TEST_F(NotesDialogTest, KeysMatchPartByPart) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  struct Case {
    std::int16_t file;
    std::int16_t index;
    std::int16_t notesFile;
    const char* prefix;
    const char* company;
    const char* key;
    BOOL isKey;
    BOOL matches;
  };
  // In the third row -1 and empty strings act as wildcards for MatchesKey, yet IsKey does not
  // accept them. The later rows change one part each. The prefix "JXPRX" shows that agreement over
  // the first four characters is not enough.
  const Case cases[] = {
      {1, 2, 90, "JXPR", "01", "000010", TRUE, TRUE},  {1, 2, 90, "JXPR", "01", "000020", TRUE, FALSE},
      {-1, -1, -1, "", "", "", FALSE, TRUE},           {1, 0, 90, "JXPR", "01", "000010", FALSE, FALSE},
      {1, 2, 91, "JXPR", "01", "", FALSE, FALSE},      {1, 2, 90, "JXAR", "01", "", FALSE, FALSE},
      {1, 2, 90, "JXPR", "02", "", FALSE, FALSE},      {1, 2, 90, "JXPRX", "01", "", FALSE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.file) + "/" + std::to_string(c.index) + "/" + std::to_string(c.notesFile) + " " +
                 c.prefix + " " + c.company + " " + c.key);
    EXPECT_EQ(viewer->IsKey(c.file, c.index, c.notesFile, c.prefix, c.company), c.isKey);
    EXPECT_EQ(viewer->MatchesKey(c.file, c.index, c.notesFile, c.prefix, c.company, c.key), c.matches);
  }
}

TEST_F(NotesDialogTest, SavingWritesTheTextAsANewChainAndFreesTheOldOne) {
  struct Case {
    const char* what;
    std::string typed;   // as the edit holds it
    std::string stored;  // as the chain reads
    std::size_t records;
  };
  const std::string longText = std::string(100, 'x') + std::string(100, 'y') + std::string(50, 'z');
  // A chain record holds 100 characters, so 250 characters take records of 100, 100 and 50.
  // Exactly 100 must not add an empty second record, and an empty text takes none. The carriage
  // returns of the edit are not stored.
  const Case cases[] = {
      {"250 characters", longText, longText, 3},
      {"line breaks", "first line\r\nsecond line\r\n\r\nlast", "first line\nsecond line\n\nlast", 1},
      {"exactly one piece", std::string(100, 'q'), std::string(100, 'q'), 1},
      {"an empty text", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopenCompany();
    NotesDialog* viewer = openViewer("000010");
    ASSERT_NE(viewer, nullptr);
    // The lock is looked at from inside the step, because it exists just while the editor is open;
    // the check after the run then sees it released.
    bool lockedWhileEditing = false;
    runEditor(viewer, {atEditor([&](HWND editor) {
                lockedWhileEditing = heldLockCount(owner, 1) > 0;
                EXPECT_EQ(modaltest::itemText(editor, noteTextEdit), kNote);
                EXPECT_FALSE(IsWindowVisible(viewer->m_hWnd)) << "the viewer hides while its editor runs";
                setEditText(editor, c.typed);
                modaltest::clickItem(editor, noteSaveButton);
              })});
    EXPECT_TRUE(lockedWhileEditing);
    EXPECT_EQ(heldLockCount(owner, 1), 0) << "the editor gives its lock back";
    // The chain is read from the stored files, so text that had reached a buffer but not the disk
    // would fail here.
    const StoredChain chain = ownerChain(1);
    EXPECT_TRUE(chain.linked);
    EXPECT_EQ(chain.text, c.stored);
    EXPECT_EQ(chain.records.size(), c.records);
    if (c.records == 0) {
      EXPECT_EQ(chain.first, 0);
      EXPECT_EQ(chain.last, 0);
    }
    // The old records must be free, yet none may appear in the new chain. Records 4, 2 and 6 were
    // still in use when the new ones were taken, so a new chain containing one of them would mean
    // that the old note was deleted first and could be lost if the save failed.
    for (std::int32_t old : {4, 2, 6}) {
      EXPECT_TRUE(noteRecordFree(old)) << "old record " << old;
      EXPECT_EQ(std::count(chain.records.begin(), chain.records.end(), old), 0)
          << "the new chain is written before the old one is deleted";
    }
    // The first viewer shows the new text without being reopened. The second is a fresh one that
    // loads the note from the file, and opening it closes the first.
    EXPECT_TRUE(IsWindowVisible(viewer->m_hWnd));
    EXPECT_EQ(modaltest::itemText(viewer->m_hWnd, noteTextEdit), c.typed);
    NotesDialog* reloaded = openViewer("000010");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(modaltest::itemText(reloaded->m_hWnd, noteTextEdit), shown(c.stored));
  }
}

TEST_F(NotesDialogTest, SavingPutsTheNewLinksIntoTheOwnersCurrentRecord) {
  // The buffer already holds the record whose note is edited. Putting back the earlier buffer
  // unchanged after the save would restore links 4 and 6, and a later rewrite by the opener would
  // then store links to freed records.
  std::int32_t first = 1;
  ASSERT_EQ(recordOp(2, first, owner, 'g'), FS_OK);
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  runEditor(viewer, {atEditor([&](HWND editor) {
              setEditText(editor, "short");
              modaltest::clickItem(editor, noteSaveButton);
            })});
  const StoredChain chain = ownerChain(1);
  // The text "short" fits in one record, so the first and last links must both be that record's
  // number.
  ASSERT_EQ(chain.records.size(), 1u);
  std::int32_t firstLink = 0;
  std::int32_t lastLink = 0;
  ASSERT_EQ(getField(2, 620, &firstLink, owner), FS_OK);
  ASSERT_EQ(getField(2, 621, &lastLink, owner), FS_OK);
  EXPECT_EQ(firstLink, chain.records.front());
  EXPECT_EQ(lastLink, chain.records.front());
}

TEST_F(NotesDialogTest, CancellingTheEditorLeavesTheNoteAndReleasesTheLock) {
  // The buffer starts on record 2 while the note belongs to record 1, so the final check can tell
  // a restored buffer from one the editor left behind.
  std::int32_t second = 2;
  ASSERT_EQ(recordOp(2, second, owner, 'g'), FS_OK);
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  RECT viewerPlace{};
  GetWindowRect(viewer->m_hWnd, &viewerPlace);
  RECT editorPlace{};
  RECT movedTo{};
  DWORD caret = 0;
  runEditor(viewer, {atEditor([&](HWND editor) {
              GetWindowRect(editor, &editorPlace);
              // EM_GETSEL gives the start of the selection through this pointer. It should be 250,
              // the length of the loaded note.
              SendMessage(GetDlgItem(editor, noteTextEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
              // The editor is moved by 40 and 30 pixels, so that a viewer returning to its old
              // place would differ from one that follows the editor.
              SetWindowPos(editor, nullptr, editorPlace.left + 40, editorPlace.top + 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
              GetWindowRect(editor, &movedTo);
              setEditText(editor, "thrown away");
              modaltest::clickItem(editor, noteEditorCloseButton);
            })});
  EXPECT_EQ(editorPlace.left, viewerPlace.left) << "the editor opens where the viewer was";
  EXPECT_EQ(editorPlace.top, viewerPlace.top);
  EXPECT_EQ(caret, kNote.size()) << "the caret starts at the end of the text";
  RECT viewerAfter{};
  GetWindowRect(viewer->m_hWnd, &viewerAfter);
  EXPECT_EQ(viewerAfter.left, movedTo.left) << "the viewer comes back where the editor was";
  EXPECT_EQ(viewerAfter.top, movedTo.top);
  EXPECT_TRUE(modaltest::itemFocused(viewer->m_hWnd, noteEditButton));
  EXPECT_EQ(heldLockCount(owner, 1), 0);
  const StoredChain chain = ownerChain(1);
  // The numbers are in link order, not record order: 4 leads to 2, and 2 leads to 6. An unchanged
  // list shows that the cancel rewrote nothing, which an equal text alone would not.
  EXPECT_EQ(chain.records, (std::vector<std::int32_t>{4, 2, 6}));
  EXPECT_EQ(chain.text, kNote);
  EXPECT_EQ(modaltest::itemText(viewer->m_hWnd, noteTextEdit), kNote);
  EXPECT_EQ(ownerKeyInBuffer(), "000020") << "the owner file's buffer is as it was before the editor";
}

TEST_F(NotesDialogTest, AnOwnerThatAnotherWorkstationHoldsOpensNoEditor) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  testsupport::WorkstationClient other;
  // The reply is "ok " followed by the handle of the opened file. Checking the first three
  // characters makes it certain that what substr(3) leaves is a handle for the lock command.
  const std::string opened = other.send("open " + ownerPath() + " 1");
  ASSERT_EQ(opened.rfind("ok ", 0), 0u) << opened;
  ASSERT_EQ(other.send("lock " + opened.substr(3) + " " + enginetest::recordRange(1, notestest::kOwnerRecordLength)),
            "ok");
  // Messages from opening the viewer are dropped, so that a lock message found later comes from
  // the click on Edit.
  clearShownErrors();
  // No step: an editor that stayed open would never end and the run would not come back.
  runEditor(viewer, {});
  const std::vector<ShownError> shownErrors = recentShownErrors();
  const auto refused = std::find_if(shownErrors.begin(), shownErrors.end(),
                                    [](const ShownError& e) { return e.message == FS_LOCKED; });
  ASSERT_NE(refused, shownErrors.end());
  EXPECT_EQ(refused->text, "JXPR0101.DAT") << "the message names the owner file";
  EXPECT_TRUE(IsWindowVisible(viewer->m_hWnd));
  EXPECT_EQ(ownerChain(1).text, kNote);
}

TEST_F(NotesDialogTest, ASaveThatFailsOnANearlyFullNotesFileKeepsTheOldNoteWhole) {
  // Capacity 8: records 2, 4, 6 and 8 in use, four free; the new text needs five.
  reopenCompany(8);
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  // Record 0 is the header of the notes file, read before the save. Four of its bytes, from offset
  // 4, are compared again afterwards to show that the count of records in use was restored along
  // with the records.
  const std::string header = enginetest::storedRecord(notesPath(), notestest::kNotesRecordLength, 0).substr(0, 16);
  bool editorStayed = false;
  runEditor(viewer, {atEditor([&](HWND editor) {
              // 450 characters need four full records and one of 50, one more than the four that
              // are free. The save therefore fails after it could have taken records, and these
              // have to be given back.
              setEditText(editor, std::string(450, 'n'));
              modaltest::clickItem(editor, noteSaveButton);
              editorStayed = IsWindowVisible(editor) != FALSE;
              // The editor stays open after the failed save, so the step must close it or the run
              // would not end.
              modaltest::clickItem(editor, noteEditorCloseButton);
            })});
  EXPECT_TRUE(editorStayed) << "a failed save leaves the editor open";
  const StoredChain chain = ownerChain(1);
  EXPECT_TRUE(chain.linked);
  EXPECT_EQ(chain.records, (std::vector<std::int32_t>{4, 2, 6}));
  EXPECT_EQ(chain.text, kNote);
  for (std::int32_t number : {1, 3, 5, 7}) EXPECT_TRUE(noteRecordFree(number)) << "partial record " << number;
  const std::string after = enginetest::storedRecord(notesPath(), notestest::kNotesRecordLength, 0).substr(4, 4);
  EXPECT_EQ(after, header.substr(4, 4)) << "the active count is back where it was";
  EXPECT_EQ(heldLockCount(owner, 1), 0);
}

TEST_F(NotesDialogTest, AStampIsALineOfItsOwnAtTheCaret) {
  // The pattern is a date, two blanks, a time with AM or PM, two blanks and the login name, closed
  // by a line end. The digits are matched by shape because the clock differs on each run.
  const std::string stamp = R"(\d\d/\d\d/\d\d  \d\d:\d\d (AM|PM)  Login: CLERK\r\n)";
  struct Case {
    const char* what;
    std::string text;
    int caret;
    std::string expected;  // a pattern
  };
  // A line break comes before the stamp just when the caret is not at the start of a line. After
  // "abc" one is added; after "abc\r\n" or at position 0 there is none to add. In the middle of
  // "abcdef" the rest, "def", moves to the line below the stamp.
  const Case cases[] = {
      {"at the end of a line", "abc", 3, "abc\\r\\n" + stamp},
      {"at the start of a line", "abc\r\n", 5, "abc\\r\\n" + stamp},
      {"at the start of the text", "abc", 0, stamp + "abc"},
      {"in the middle of a line", "abcdef", 3, "abc\\r\\n" + stamp + "def"},
  };
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  runEditor(viewer, {atEditor([&](HWND editor) {
              // The cases share one editor session. Each starts by replacing the whole text, so
              // the stamp of the case before does not remain.
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                setEditText(editor, c.text);
                SendMessage(GetDlgItem(editor, noteTextEdit), EM_SETSEL, c.caret, c.caret);
                modaltest::clickItem(editor, noteStampButton);
                const std::string text = modaltest::itemText(editor, noteTextEdit);
                EXPECT_TRUE(std::regex_match(text, std::regex(c.expected))) << text;
                DWORD start = 0;
                SendMessage(GetDlgItem(editor, noteTextEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
                // The 7 is the length of "CLERK\r\n". In the first case the text is "abc", a break
                // of two and a stamp of 34 characters, so the caret belongs at 3 + 2 + 34 = 39.
                const std::size_t stampEnd = text.find("CLERK\r\n") + 7;
                EXPECT_EQ(start, stampEnd) << "the caret follows the stamp";
              }
              modaltest::clickItem(editor, noteEditorCloseButton);
            })});
}

TEST_F(NotesDialogTest, ANoteLongerThan6000CharactersWarnsAtEveryChange) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  // Builds the step that meets the warning box, compares its whole message including the count,
  // and dismisses it with Enter so that the editor can continue.
  const auto warning = [](const char* count) {
    return modaltest::Step{modaltest::captioned("Warning"), [count](HWND box) {
                             EXPECT_EQ(modaltest::itemText(box, 1062),
                                       std::string("Note length greater than 6000 characters\r\nis incompatible "
                                                   "with the dos version.\r\nThe current character count is ") +
                                           count + ".");
                             modaltest::press(VK_RETURN);
                           }};
  };
  bool quietAt6000 = false;
  // Steps alternate between the editor and the box it raises. Exactly 6000 characters leave the
  // editor in front; the posted "x" makes 6001 and warns, and "y" makes 6002 and warns again, so
  // one warning does not silence the next. The last step closes without saving.
  runEditor(viewer, {atEditor([&](HWND editor) {
                       replaceSelection(editor, 0, -1, std::string(6000, 'w'));
                       quietAt6000 = GetForegroundWindow() == editor;
                       addAtTheEnd(editor, "x");
                     }),
                     warning("6001"),
                     atEditor([](HWND editor) { addAtTheEnd(editor, "y"); }),
                     warning("6002"),
                     atEditor([](HWND editor) { modaltest::clickItem(editor, noteEditorCloseButton); })});
  EXPECT_TRUE(quietAt6000) << "6000 characters show no warning";
}

// The opener has a record with a changed, unsaved secondary key while a note of another record is
// viewed or edited. Reading the other owner reuses the same buffer and key state, and both must be
// back before the opener rewrites its record.
TEST_F(NotesDialogTest, TheOpenersOwnRecordCanBeRewrittenAfterANoteOfAnotherRecord) {
  struct Case {
    const char* what;
    std::vector<modaltest::Step> editor;  // none: the viewer only
  };
  const auto atEditorCases = [this](bool save) {
    return std::vector<modaltest::Step>{atEditor([save](HWND editor) {
      setEditText(editor, "rewritten");
      modaltest::clickItem(editor, save ? noteSaveButton : noteEditorCloseButton);
    })};
  };
  const Case cases[] = {{"a viewer", {}}, {"an editor cancelled", atEditorCases(false)}, {"a save", atEditorCases(true)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopenCompany();
    std::int32_t second = 2;
    // Record 2 is the opener's; the note viewed below belongs to record 1, so the key state is
    // certain to be disturbed in between.
    ASSERT_EQ(recordOp(2, second, owner, 'g'), FS_OK);
    ASSERT_EQ(putField(2, 2, "SMITH     ", owner), FS_OK);  // a secondary key changed, not yet rewritten
    const FieldDescriptor* secondary = findField(2, 2, owner);
    ASSERT_NE(secondary, nullptr);
    // 'Y' marks the secondary key as changed but not yet written to its key file. The test depends
    // on this state and checks it before a viewer opens.
    ASSERT_EQ(secondary->keyFlag, 'Y');
    NotesDialog* viewer = openViewer("000010");
    ASSERT_NE(viewer, nullptr);
    if (!c.editor.empty()) runEditor(viewer, c.editor);
    modaltest::clickItem(viewer->m_hWnd, noteViewerCloseButton);
    // The hold copy is the key as the record was read, in contrast to the value now in the buffer.
    // For the secondary key it must still be ten blanks, the old value, although the buffer
    // already says SMITH.
    const FieldDescriptor* key = findField(2, 1, owner);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key->hold), 6), "000020")
        << "the key's hold copy is the opener's record again";
    EXPECT_EQ(key->keyFlag, 'P');
    EXPECT_EQ(secondary->keyFlag, 'Y') << "the secondary key change stays pending";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(secondary->hold), 10), std::string(10, ' '));
    // The opener's own rewrite, which has to succeed without a message. The lookups after it show
    // that neither primary key lost its index entry and that SMITH can now be found through the
    // secondary index.
    std::int32_t rewritten = 2;
    clearShownErrors();
    EXPECT_EQ(recordOp(2, rewritten, owner, 'P'), FS_OK);
    EXPECT_TRUE(enginetest::shownMessages().empty());
    for (const char* each : {"000010", "000020"}) {
      EXPECT_NE(openViewer(each), nullptr) << each << " is still found through the index";
    }
    EXPECT_NE(openViewer("SMITH     ", notestest::kSecondaryIndexFile), nullptr) << "the secondary key went into its key file";
  }
}

TEST_F(NotesDialogTest, EachViewerHoldsTheNotesFileWhileItLives) {
  // Only the viewers open the notes file.
  FileRequest ownNotes[] = {{notestest::kNotesFile, 1, &notes}, {0, 0, nullptr}};
  closeFileList(ownNotes);
  ASSERT_LT(findOpenFile("JXPR", "01", notestest::kNotesFile), 0);
  // A second opener with its own list lets one viewer be closed while the other stays. The fixture
  // does not know this dialog, so the test closes its viewer and window itself.
  jexDialog second{0u, nullptr};
  ASSERT_TRUE(second.CreateIndirect(&kOpenerTemplate, nullptr));
  opener.openNote(notestest::kOwnerFile, notestest::kIndexFile, notestest::kNotesFile, "JXPR", "01", "000010",
                  false, true);
  second.openNote(notestest::kOwnerFile, notestest::kIndexFile, notestest::kNotesFile, "JXPR", "01", "000030",
                  false, true);
  input::waitUntilIdle();
  ASSERT_EQ(opener.noteWindows.size(), 1u);
  ASSERT_EQ(second.noteWindows.size(), 1u);
  auto* staying = dynamic_cast<NotesDialog*>(second.noteWindows.back());
  ASSERT_NE(staying, nullptr);
  opener.closeAllNotes();
  input::waitUntilIdle();
  EXPECT_GE(findOpenFile("JXPR", "01", notestest::kNotesFile), 0) << "the other viewer still holds it";
  // The remaining viewer does more than keep the file listed as open: its editor must still be
  // able to load and save through it after the other viewer has gone.
  runEditor(staying, {{modaltest::captioned("Edit Note - \"000030\""), [](HWND editor) {
                         setEditText(editor, "kept open");
                         modaltest::clickItem(editor, noteSaveButton);
                       }}});
  EXPECT_EQ(ownerChain(3).text, "kept open");
  second.closeAllNotes();
  second.DestroyWindow();
  input::waitUntilIdle();
  EXPECT_LT(findOpenFile("JXPR", "01", notestest::kNotesFile), 0) << "the last viewer closed it";
}

TEST_F(NotesDialogTest, ANoteLongerThanTheTypingLimitIsShownAndSavedWhole) {
  struct Case {
    const char* what;
    std::string stored;
  };
  // Each line is 49 letters and a newline, so n lines take 50n characters in the file but 51n in
  // the edit. The stored text stays within the limit and passes it once the carriage returns are
  // added.
  std::string lines;
  while (lines.size() + 50 <= static_cast<std::size_t>(noteEditLimit)) lines += std::string(49, 'l') + "\n";
  const Case cases[] = {
      {"longer than the limit", std::string(noteEditLimit + 150, 'L')},
      {"pushed past it by its line ends", lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopenCompany(static_cast<int>(2 * c.stored.size() / 100 + 40));  // room for the old chain and the new
    NoteChainEnds ends;
    // The long note is written directly as a chain for owner record 2, which has none in the
    // description, and its two ends are then put into the owner's link fields and rewritten.
    // Typing it in the editor would run into the limit under test.
    ASSERT_TRUE(writeNoteChain(notes, notestest::kOwnerFile, 2, c.stored, &ends));
    std::int32_t number = 2;
    ASSERT_EQ(recordOp(2, number, owner, 'g'), FS_OK);
    ASSERT_EQ(putField(2, 620, &ends.first, owner), FS_OK);
    ASSERT_EQ(putField(2, 621, &ends.last, owner), FS_OK);
    ASSERT_EQ(recordOp(2, number, owner, 'P'), FS_OK);
    NotesDialog* viewer = openViewer("000020");
    ASSERT_NE(viewer, nullptr);
    // Guards the case itself: if the shown text did not exceed the limit, the checks below would
    // pass without testing anything.
    ASSERT_GT(shown(c.stored).size(), static_cast<std::size_t>(noteEditLimit));
    EXPECT_EQ(modaltest::itemText(viewer->m_hWnd, noteTextEdit), shown(c.stored));
    std::size_t inEditor = 0;
    runEditor(viewer, {{modaltest::captioned("Edit Note - \"000020\""), [&](HWND editor) {
                          // The size is taken in the editor as well as the viewer, because text
                          // cut off on loading would be lost for good by the save that follows.
                          inEditor = modaltest::itemText(editor, noteTextEdit).size();
                          modaltest::clickItem(editor, noteSaveButton);
                        }}});
    EXPECT_EQ(inEditor, shown(c.stored).size());
    const StoredChain chain = ownerChain(2);
    EXPECT_TRUE(chain.linked);
    EXPECT_EQ(chain.text, c.stored) << "the save keeps the whole note";
  }
}

TEST_F(NotesDialogTest, EditIsGreyedWhenTheOwnerOrTheNotesFileIsReadOnly) {
  struct Case {
    const char* what;
    std::int16_t ownerMode;
    std::int16_t notesMode;
    bool editable;
  };
  // Mode 1 opens a file for reading and writing, 0 for reading only. A save writes to both the
  // owner record and the notes file, so one read-only file is enough to grey the button.
  const Case cases[] = {
      {"both read and write", 1, 1, true},
      {"the owner file read-only", 0, 1, false},
      {"the notes file read-only", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The viewers give up their shares before the files are closed and opened in the modes of this
    // case. The files are not written anew, so the note is still there to open.
    opener.closeAllNotes();
    closeCompany();
    FileRequest requests[] = {{notestest::kOwnerFile, c.ownerMode, &owner},
                              {notestest::kIndexFile, c.ownerMode, &index},
                              {notestest::kNotesFile, c.notesMode, &notes},
                              {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 0, 0), 0);
    NotesDialog* viewer = openViewer("000010");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(modaltest::itemEnabled(viewer->m_hWnd, noteEditButton), c.editable);
  }
}

TEST_F(NotesDialogTest, ClearEmptiesTheEditAndASaveThenRemovesTheNote) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  // Starts with a text that fails the check, so a step that never ran cannot pass for a successful
  // Clear.
  std::string afterClear = "not cleared";
  bool focused = false;
  runEditor(viewer, {atEditor([&](HWND editor) {
              modaltest::clickItem(editor, noteClearButton);
              afterClear = modaltest::itemText(editor, noteTextEdit);
              focused = modaltest::itemFocused(editor, noteTextEdit);
              modaltest::clickItem(editor, noteSaveButton);
            })});
  EXPECT_EQ(afterClear, "");
  EXPECT_TRUE(focused) << "the edit has the focus after Clear";
  // Clear changes just the edit; it is the save of the empty text that sets both owner links to 0
  // and frees the three records.
  const StoredChain chain = ownerChain(1);
  EXPECT_EQ(chain.first, 0);
  EXPECT_EQ(chain.last, 0);
  for (std::int32_t old : {4, 2, 6}) EXPECT_TRUE(noteRecordFree(old)) << old;
}

TEST_F(NotesDialogTest, AnOwnerRewriteThatFailsTakesTheNewChainOutAndKeepsTheOldNote) {
  NotesDialog* viewer = openViewer("000010");
  ASSERT_NE(viewer, nullptr);
  testsupport::WorkstationClient other;
  const std::string opened = other.send("open " + ownerPath() + " 1");
  ASSERT_EQ(opened.rfind("ok ", 0), 0u) << opened;
  // The file handle and the byte range of owner record 1, used for the lock and again for the
  // unlock, which must name the same range.
  const std::string ownerRange = opened.substr(3) + " " + enginetest::recordRange(1, notestest::kOwnerRecordLength);
  bool editorStayed = false;
  std::string childLock;
  runEditor(viewer, {atEditor([&](HWND editor) {
              // The owner record passes to the other workstation between the load and the rewrite.
              unlockFileRecord(1, owner);
              // The editor's own lock has just been given up, so the other workstation can take
              // the record. The reply is checked after the run, because without this lock the
              // rewrite would not fail and the test would show nothing.
              childLock = other.send("lock " + ownerRange);
              setEditText(editor, "never linked");
              modaltest::clickItem(editor, noteSaveButton);
              editorStayed = IsWindowVisible(editor) != FALSE;
              // The record is released once the failed save has been seen, so that closing the
              // editor does not meet the foreign lock.
              other.send("unlock " + ownerRange);
              modaltest::clickItem(editor, noteEditorCloseButton);
            })});
  EXPECT_EQ(childLock, "ok");
  EXPECT_TRUE(editorStayed) << "a failed save leaves the editor open";
  const StoredChain chain = ownerChain(1);
  EXPECT_TRUE(chain.linked);
  EXPECT_EQ(chain.records, (std::vector<std::int32_t>{4, 2, 6}));
  EXPECT_EQ(chain.text, kNote);
  // These numbers are free in the generated file, while the even ones up to 14 and record 13 are
  // in use. The new text needed one record, and wherever among them it was placed it must be free
  // again.
  for (std::int32_t number : {1, 3, 5, 7, 9, 11}) EXPECT_TRUE(noteRecordFree(number)) << "new record " << number;
  EXPECT_EQ(modaltest::itemText(viewer->m_hWnd, noteTextEdit), kNote);
}

TEST_F(NotesDialogTest, TheEditorMatchesItsReferencePicture) {
  NotesDialog* viewer = openViewer("000030");
  ASSERT_NE(viewer, nullptr);
  runEditor(viewer, {{modaltest::captioned("Edit Note - \"000030\""), [](HWND editor) {
                        // The stamp line is typed as fixed text, not made with the button, so the
                        // picture does not change with the clock.
                        setEditText(editor,
                                    "Called about the W-2 address change.\r\n"
                                    "01/04/27  09:15 AM  Login: CLERK\r\n"
                                    "New address sent to payroll; reprint after the 15th.");
                        // Pending painting has to finish before the window is compared with the
                        // picture.
                        input::waitUntilIdle();
                        EXPECT_TRUE(testsupport::matchesReferencePng(
                            editor, std::filesystem::path(__FILE__).parent_path() / "reference" / "notes_editor.png"));
                        modaltest::clickItem(editor, noteEditorCloseButton);
                      }}});
}

}  // namespace
