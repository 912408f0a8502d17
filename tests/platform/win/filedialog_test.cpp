// The Open and Save As dialogs: the typed name with the default extension, folders entered by a double
// click, by typing and by the Up button, the listing by filter and by a typed wildcard, the overwrite
// prompt, the path and file checks, Cancel, a buffer too small, and CFileDialog's view of the result.
#include "platform/win/filedialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/fileapi.h"
#include "tests/platform/win/commondialogtesting.h"
#include "tests/support/tempdir.h"

namespace {

using namespace commondialogtest;
using testsupport::TempDir;
using testsupport::writeFile;
using Items = std::vector<std::string>;

// Each entry is a label, a bar and its pattern, and a double bar ends the list. Entries count from
// 1 in nFilterIndex, so 1 means "*.txt" and 2 means "*.*".
constexpr char kReportFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
// OFN_OVERWRITEPROMPT brings up the replace question tested below, and OFN_NOCHANGEDIR keeps the
// test process in its current folder after a choice.
constexpr DWORD kReportFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;

// The argument must not be empty, since pop_back on an empty string is undefined. It drops the
// last character whatever that is, so callers pass a path that ends in a slash.
std::string withoutSlash(std::string folder) {
  folder.pop_back();
  return folder;
}

HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Double-clicks a list box item.
void doubleClickItem(HWND list, int index) {
  // LB_GETITEMRECT answers in the list's client coordinates, while the mouse input takes a screen
  // point, hence the conversion of the item's centre. The item has to be scrolled into view, or
  // the centre falls outside the list.
  RECT rect;
  SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &point);
  input::doubleClick(point);
  // The callers read the listing straight after this call, so the click has to be fully handled
  // before returning.
  input::waitUntilIdle();
}

// One row of the default extension table: the dialog's settings, the text typed and the file name
// expected back.
struct ExtensionCase {
  const char* name;
  DWORD filterIndex;
  const char* defExt;
  const char* typed;
  const char* chosen;  // the name the dialog answers
};

// Each row opens a fresh Save As dialog in the same empty folder, types a name and compares every
// view of the result: path, name, folder and filter index.
TEST(FileDialog, SaveAnswersTheTypedNameWithTheDefaultExtension) {
  // With the default "*.*" the extension comes from the chosen filter: index 1 turns "report" into
  // "report.txt", and index 2 adds nothing. A plain "dat" is used under index 2, and a null
  // default adds nothing even under the text filter. "report." loses its dot and gains no
  // extension.
  const ExtensionCase cases[] = {
      {"the text filter's extension", 1, "*.*", "report", "report.txt"},
      {"all files with \"*.*\": none", 2, "*.*", "report", "report"},
      {"all files with a plain default", 2, "dat", "report", "report.dat"},
      {"no default extension: none", 1, nullptr, "report", "report"},
      {"a typed extension stays", 1, "*.*", "notes.md", "notes.md"},
      {"a trailing dot adds none", 1, "*.*", "report.", "report"},
  };
  TempDir folder;
  Owner owner;
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The proposed name fills the edit at the start. The typed text must replace it whole,
    // otherwise the answer would be the two names run together.
    CFileDialog dialog(FALSE, c.defExt, "EW06-W2-1231.txt", kReportFlags, kReportFilter, &owner);
    dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
    dialog.m_ofn.nFilterIndex = c.filterIndex;
    std::string shownName;
    std::string caption;
    INT_PTR answer = 0;
    {
      // DoModal does not return until the dialog closes, so the keystrokes are set up beforehand
      // in a User. The inner block ends the User before the captured variables are checked.
      User user([&] {
        HWND box = waitForDialog("Save As");
        // A failed ASSERT inside the lambda leaves the lambda and not the test, so the test's own
        // checks still run after DoModal.
        ASSERT_NE(box, nullptr);
        shownName = windowText(item(box, edt1));
        caption = windowText(item(box, cmb2));
        // The newline acts as the Enter key and accepts the dialog.
        type(std::string(c.typed) + "\n");
      });
      answer = dialog.DoModal();
    }
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(shownName, "EW06-W2-1231.txt");
    EXPECT_EQ(caption, folder.path());
    EXPECT_EQ(std::string(dialog.GetPathName()), folder.file(c.chosen));
    EXPECT_EQ(std::string(dialog.GetFileName()), c.chosen);
    // GetFolderPath answers without the closing slash that the temporary folder's path carries.
    EXPECT_EQ(std::string(dialog.GetFolderPath()), withoutSlash(folder.path()));
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, c.filterIndex);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

// The last dot divides title from extension: "EW06.w2.final" gives the title "EW06.w2" and the
// extension "final". Because it already has an extension, ".txt" is not added under the text
// filter.
TEST(FileDialog, CFileDialogSplitsThePathIntoNameTitleAndExtension) {
  TempDir folder;
  Owner owner;
  CFileDialog dialog(FALSE, "*.*", nullptr, kReportFlags, kReportFilter, &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  // Starts as true so that the check for a hidden box fails if the script stops before reading its
  // state.
  bool readOnlyShown = true;
  {
    User user([&] {
      HWND box = waitForDialog("Save As");
      ASSERT_NE(box, nullptr);
      readOnlyShown = input::controlState(item(box, chx1)).visible;
      type("EW06.w2.final\n");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_FALSE(readOnlyShown);  // OFN_HIDEREADONLY
  EXPECT_EQ(std::string(dialog.GetFileName()), "EW06.w2.final");
  EXPECT_EQ(std::string(dialog.GetFileTitle()), "EW06.w2");
  EXPECT_EQ(std::string(dialog.GetFileExt()), "final");
  // Despite the similar name, lpstrFileTitle keeps the extension, while GetFileTitle above drops
  // it.
  EXPECT_EQ(std::string(dialog.m_ofn.lpstrFileTitle), "EW06.w2.final");
  // nFileOffset is the index of the name's first character. The folder path ends in a slash, so
  // its length is that index.
  EXPECT_EQ(dialog.m_ofn.nFileOffset, folder.path().size());
  EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile + dialog.m_ofn.nFileExtension), "final");
}

TEST(FileDialog, TheListingFollowsTheFileTypeAndATypedWildcard) {
  TempDir folder;
  writeFile(folder.file("b.txt"), "");
  writeFile(folder.file("A.TXT"), "");
  writeFile(folder.file("c.log"), "");
  // This name matches both "*.txt" and "*.*", yet it is missing from every expected listing: names
  // with a leading dot are left out.
  writeFile(folder.file(".hidden.txt"), "");
  ASSERT_TRUE(CreateDirectory(folder.file("reports").c_str(), nullptr));
  Owner owner;
  CFileDialog dialog(FALSE, "*.*", nullptr, kReportFlags, kReportFilter, &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  Items byText;
  Items byAll;
  Items byWildcard;
  Items types;
  std::string typedFilter;
  INT_PTR answer = 0;
  {
    User user([&] {
      HWND box = waitForDialog("Save As");
      ASSERT_NE(box, nullptr);
      HWND list = item(box, lst1);
      byText = listItems(list);
      HWND typesCombo = item(box, cmb1);
      types = {windowText(typesCombo)};
      // The label's mnemonic moves the focus to the combo box after it, and Down then picks the
      // second type, which must refill the list at once.
      press('T', input::kAlt);  // "Save as &type:" to the combo box
      press(VK_DOWN);
      types.push_back(windowText(typesCombo));
      byAll = listItems(list);
      press('N', input::kAlt);  // "File &name:"
      // A name with a wildcard does not close the dialog on Enter. It becomes the listing's filter
      // and stays in the edit.
      type("*.log\n");
      byWildcard = listItems(list);
      typedFilter = windowText(item(box, edt1));
      press(VK_ESCAPE);
    });
    answer = dialog.DoModal();
  }
  EXPECT_EQ(answer, IDCANCEL);
  // A zero extended error is what tells Cancel apart from a failure, since both end without a
  // file.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(types, (Items{"Text Files (*.txt)", "All Files (*.*)"}));
  // The folder comes first with a slash added, and "A.TXT" shows that the pattern ignores case.
  // The folder also stays in the "*.log" listing below, so patterns apply to files and not to
  // folders.
  EXPECT_EQ(byText, (Items{"reports/", "A.TXT", "b.txt"}));
  EXPECT_EQ(byAll, (Items{"reports/", "A.TXT", "b.txt", "c.log"}));
  EXPECT_EQ(byWildcard, (Items{"reports/", "c.log"}));
  EXPECT_EQ(typedFilter, "*.log");
}

TEST(FileDialog, FoldersAreEnteredByDoubleClickByTypingAndLeftByUp) {
  TempDir folder;
  ASSERT_TRUE(CreateDirectory(folder.file("2026").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectory(folder.file("2026/w2").c_str(), nullptr));
  writeFile(folder.file("2026/inside.txt"), "");
  Owner owner;
  CFileDialog dialog(FALSE, "*.*", nullptr, kReportFlags, kReportFilter, &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  Items afterDoubleClick;
  std::string chainAfterDoubleClick;
  std::string chainAfterTyping;
  // The expected value is an empty string, so the variable starts with something else to prove
  // that it was read.
  std::string nameAfterTyping = "?";
  std::string chainAfterUp;
  {
    User user([&] {
      HWND box = waitForDialog("Save As");
      ASSERT_NE(box, nullptr);
      HWND list = item(box, lst1);
      doubleClickItem(list, 0);  // "2026/"
      afterDoubleClick = listItems(list);
      chainAfterDoubleClick = windowText(item(box, cmb2));
      // There is no Alt+N here: after the double click, typing must reach the name edit without
      // help. "w2" names an existing folder, so Enter opens it instead of saving a file, and the
      // edit is left empty.
      type("w2\n");
      chainAfterTyping = windowText(item(box, cmb2));
      nameAfterTyping = windowText(item(box, edt1));
      SendMessage(item(box, kFileDialogUpButton), BM_CLICK, 0, 0);
      chainAfterUp = windowText(item(box, cmb2));
      press('N', input::kAlt);
      // A relative path is taken from the folder shown, here "2026/". The dialog goes through "w2"
      // and adds the extension, giving "2026/w2/box12.txt".
      type("w2/box12\n");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(afterDoubleClick, (Items{"w2/", "inside.txt"}));
  EXPECT_EQ(chainAfterDoubleClick, folder.file("2026/"));
  EXPECT_EQ(chainAfterTyping, folder.file("2026/w2/"));
  EXPECT_EQ(nameAfterTyping, "");
  EXPECT_EQ(chainAfterUp, folder.file("2026/"));
  EXPECT_EQ(std::string(dialog.GetPathName()), folder.file("2026/w2/box12.txt"));
}

// The same file is typed twice, without and with its extension. No must keep the dialog open, and
// Yes must close it with the path.
TEST(FileDialog, AnExistingFileIsReplacedOnlyAfterYes) {
  TempDir folder;
  writeFile(folder.file("report.txt"), "old");
  Owner owner;
  CFileDialog dialog(FALSE, "*.*", nullptr, kReportFlags, kReportFilter, &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  std::vector<std::string> prompts;
  bool stillOpenAfterNo = false;
  {
    User user([&] {
      HWND box = waitForDialog("Save As");
      ASSERT_NE(box, nullptr);
      // The extension is added before the check for an existing file, so "report" already asks
      // about "report.txt".
      type("report\n");
      HWND prompt = waitForMessageBox();
      ASSERT_NE(prompt, nullptr);
      prompts.push_back(windowText(prompt) + "|" + messageText(prompt));
      press('N');
      // Comparing handles shows that the same dialog stayed open, not that a second one appeared.
      stillOpenAfterNo = waitForDialog("Save As") == box;
      // In the dialog, Alt+N goes back to the name edit so that the next text replaces the earlier
      // one. The plain N above answered the message box.
      press('N', input::kAlt);
      type("report.txt\n");
      prompt = waitForMessageBox();
      ASSERT_NE(prompt, nullptr);
      prompts.push_back(windowText(prompt) + "|" + messageText(prompt));
      press('Y');
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  const std::string expected = "Save As|report.txt already exists.\nDo you want to replace it?";
  EXPECT_EQ(prompts, (std::vector<std::string>{expected, expected}));
  EXPECT_TRUE(stillOpenAfterNo);
  EXPECT_EQ(std::string(dialog.GetPathName()), folder.file("report.txt"));
}

struct CheckCase {
  const char* name;
  bool open;
  DWORD flags;
  const char* typed;
  const char* message;  // after the path
};

// After each refusal the dialog must still be open, which the script proves by finding it again
// and pressing Escape. That is why DoModal answers IDCANCEL.
TEST(FileDialog, MissingFoldersAndFilesAreRefusedWithWindowsTexts) {
  // The save row passes no flag that asks for an existing path, yet the missing folder is refused.
  // The open row needs OFN_FILEMUSTEXIST for its message.
  const CheckCase cases[] = {
      {"save into a missing folder", false, OFN_NOCHANGEDIR, "nowhere/x.txt",
       "\nPath does not exist.\nPlease verify the correct path was given."},
      {"open a missing file", true, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "absent.txt",
       "\nFile not found.\nPlease verify the correct file name was given."},
  };
  TempDir folder;
  Owner owner;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    CFileDialog dialog(c.open, "txt", nullptr, c.flags, kReportFilter, &owner);
    dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
    const char* title = c.open ? "Open" : "Save As";
    std::string message;
    std::string messageCaption;
    {
      User user([&] {
        ASSERT_NE(waitForDialog(title), nullptr);
        type(std::string(c.typed) + "\n");
        HWND box = waitForMessageBox();
        ASSERT_NE(box, nullptr);
        message = messageText(box);
        messageCaption = windowText(box);
        press(VK_RETURN);
        ASSERT_NE(waitForDialog(title), nullptr);
        press(VK_ESCAPE);
      });
      EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(message, folder.file(c.typed) + c.message);
    EXPECT_EQ(messageCaption, title);
  }
}

TEST(FileDialog, OpenChoosesAListedFileByDoubleClickWithTheReadOnlyChoice) {
  TempDir folder;
  writeFile(folder.file("w2.txt"), "");
  Owner owner;
  // OFN_HIDEREADONLY is left out on purpose, so the read-only box is there for Alt+R to tick.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, kReportFilter, &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  std::string labels;
  {
    User user([&] {
      HWND box = waitForDialog("Open");
      ASSERT_NE(box, nullptr);
      labels = windowText(item(box, stc4)) + "|" + windowText(item(box, stc2)) + "|" + windowText(item(box, IDOK));
      press('R', input::kAlt);  // "Open as &read-only"
      // Double-clicking a file accepts it and closes the dialog, whereas a folder is entered.
      doubleClickItem(item(box, lst1), 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(labels, "Look &in:|Files of &type:|&Open");
  EXPECT_EQ(std::string(dialog.GetPathName()), folder.file("w2.txt"));
  EXPECT_TRUE(dialog.GetReadOnlyPref());
}

// The filter has a label but no bar and no pattern. The listing must then show "spool.tmp",
// although the label speaks of "*.txt", and the default extension still applies to the typed name.
TEST(FileDialog, AFilterWithoutItsEndingListsEverything) {
  TempDir folder;
  writeFile(folder.file("spool.tmp"), "");
  Owner owner;
  CFileDialog dialog(FALSE, "txt", nullptr, kReportFlags, "CText Files (*.txt)", &owner);
  dialog.m_ofn.lpstrInitialDir = folder.path().c_str();
  Items listed;
  {
    User user([&] {
      HWND box = waitForDialog("Save As");
      ASSERT_NE(box, nullptr);
      listed = listItems(item(box, lst1));
      type("copy\n");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(listed, Items{"spool.tmp"});
  EXPECT_EQ(std::string(dialog.GetFileName()), "copy.txt");
}

TEST(FileDialog, APathBeyondTheBufferFailsWithTheSizeNeeded) {
  TempDir folder;
  Owner owner;
  // The typed name alone has 22 characters, so with its closing null it cannot fit into 16 bytes,
  // whatever the folder's length.
  char file[16] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner.m_hWnd;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = folder.path().c_str();
  ofn.Flags = OFN_NOCHANGEDIR;
  BOOL chosen = TRUE;
  {
    User user([&] {
      ASSERT_NE(waitForDialog("Save As"), nullptr);
      type("a-rather-long-name.txt\n");
    });
    chosen = GetSaveFileName(&ofn);
  }
  EXPECT_FALSE(chosen);
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // On this error the first two bytes of the buffer hold the size needed, closing null included.
  // They are copied out because a char array need not be aligned for a WORD.
  WORD needed = 0;
  std::memcpy(&needed, file, sizeof needed);
  EXPECT_EQ(needed, folder.file("a-rather-long-name.txt").size() + 1);

  // A wrong structure size must fail before any dialog opens. No User is running here to close
  // one.
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST(FileDialog, WithoutNoChangeDirTheCurrentFolderFollowsTheChoice) {
  TempDir folder;
  Owner owner;
  // The proposed name is a full path, so the dialog opens in that folder without lpstrInitialDir,
  // and Enter alone accepts it.
  CFileDialog dialog(FALSE, nullptr, (folder.path() + "w3.txt").c_str(), OFN_HIDEREADONLY, nullptr, &owner);
  {
    User user([&] {
      ASSERT_NE(waitForDialog("Save As"), nullptr);
      press(VK_RETURN);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(std::string(dialog.GetPathName()), folder.file("w3.txt"));
  char current[4096];
  ASSERT_NE(getcwd(current, sizeof current), nullptr);
  // getcwd answers without a closing slash, so one is added to match the temporary folder's path.
  EXPECT_EQ(std::string(current) + "/", folder.path());
}

}  // namespace
