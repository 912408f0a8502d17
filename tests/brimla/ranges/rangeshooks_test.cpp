// What the room installs for the rooms before it: a data-bound field offers a lookup exactly when a usable
// definition exists for its file link (the field interface's lookup test), and the F6 lookup stays the
// dialog base's; dialogs get the picture toolbar, whose lookup shows the lookup dialog; note windows are
// notes dialogs; the record layer's supervisor prompts are the supervisor dialogs.
#include "brimla/ranges/rangeshooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "brimla/data/filetable.h"
#include "brimla/data/rights.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/dialog/omnictrl.h"
#include "brimla/ranges/ctoolbarex.h"
#include "brimla/ranges/notesdialog.h"
#include "brimla/ranges/supervisorprompts.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/lookupfixture.h"

namespace {

using lookuptest::LookupTest;

class RangesHooks : public LookupTest {
 protected:
  // The base set-up comes first, then the company's files with three employees and the lookup
  // definitions. Tests that need the file set open call openCompany themselves.
  void SetUp() override {
    LookupTest::SetUp();
    lookuptest::Company company;
    company.staff = lookuptest::employees(3);
    writeCompany(company);
    describe(lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  }
};

TEST_F(RangesHooks, AFieldOffersALookupWhenADefinitionIsUsable) {
  struct LinkCase {
    const char* what;
    bool filesOpen;
    std::int16_t file, keyFile, link;
    BYTE hasLookup;
  };
  // The fifth case repeats the first with the file set closed, so the closed set alone must turn
  // the answer from 1 to 0.
  const LinkCase cases[] = {
      {"the employee number with its key file", true, 1, 2, 0, 1},
      {"the employee name with its key file", true, 1, 3, 0, 1},
      {"the pay types by record number", true, 5, 0, 0, 1},
      {"a file without a definition", true, 6, 0, 0, 0},
      {"no company chosen: the file set is not open", false, 1, 2, 0, 0},
      {"no file linked", true, 0, 2, 0, 0},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.filesOpen) {
      // Runs for several cases in a row, so openCompany has to accept a company that is already
      // open; the last case opens it again after the fifth closed it.
      openCompany();
    } else {
      closeCompany();
    }
    // A new control for each case, so no hasLookup carries over. SetFileLink is what decides it,
    // hence the check straight after.
    OmniCtrl field;
    field.SetFileLink(c.file, c.keyFile, 0, c.link, "JXPR", "01");
    EXPECT_EQ(field.hasLookup, c.hasLookup);
  }
}

TEST_F(RangesHooks, TheInstallationKeepsTheDialogRoomsFieldHooks) {
  installDialogHooks();
  // A copy, because a reference could show the hooks as they are after the installation and the
  // comparisons would prove nothing.
  const FieldHooks before = fieldHooks();
  installRangesHooks();
  const FieldHooks& after = fieldHooks();
  EXPECT_NE(after.lookupExists, before.lookupExists);
  EXPECT_EQ(after.runFocusedLookup, before.runFocusedLookup);
  EXPECT_EQ(after.setupToolbar, before.setupToolbar);
  EXPECT_EQ(after.updateToolbar, before.updateToolbar);
  EXPECT_EQ(after.refreshToolbar, before.refreshToolbar);
  EXPECT_EQ(after.developerTrace, before.developerTrace);
}

// Every other hook of the room, each from its default: the program installed them all before the test.
class RangesHooksFromDefaults : public RangesHooks {
 protected:
  // The base set-up has to finish before the hooks are put back to their defaults. A null runner
  // brings back the default one, which answers -1, and does not leave the toolbar without a
  // runner.
  void SetUp() override {
    RangesHooks::SetUp();
    installDialogHooks();  // the toolbar and note-window factories at their defaults
    setToolbarLookupRunner(nullptr);
    setSupervisorPrompts({});
  }
  // The hooks outlive the test, so the room's own are installed again for the tests that follow.
  void TearDown() override {
    installRangesHooks();
    RangesHooks::TearDown();
  }
};

TEST_F(RangesHooksFromDefaults, DialogsGetThePictureToolbar) {
  EXPECT_EQ(dynamic_cast<CToolBarEx*>(makeDialogToolbar().get()), nullptr);
  installRangesHooks();
  EXPECT_NE(dynamic_cast<CToolBarEx*>(makeDialogToolbar().get()), nullptr);
}

TEST_F(RangesHooksFromDefaults, TheToolbarsLookupShowsTheLookupDialog) {
  openCompany();
  fileIoReady = 1;
  // The setter hands back the runner it replaces, so taking it out and putting it back is how the
  // installed one is read. The key is passed as a reference to the array, which keeps sizeof key
  // at 56; a pointer would give the pointer's size.
  const auto runInstalled = [](char (&key)[56]) {
    const ToolbarLookupRunner installed = setToolbarLookupRunner(nullptr);
    setToolbarLookupRunner(installed);
    return installed("JXPR", "01", 1, 2, 0, key, sizeof key, nullptr);
  };
  char key[56] = "";
  EXPECT_EQ(runInstalled(key), -1);  // the default shows nothing
  installRangesHooks();
  // The user has to be ready before the lookup runs, since a modal dialog holds this thread until
  // something clicks OK.
  modaltest::User user({{modaltest::captioned("Lookup"), [](HWND dialog) { modaltest::clickItem(dialog, IDOK); }}});
  EXPECT_EQ(runInstalled(key), 0);
  user.join();
  EXPECT_STRNE(key, "");
  fileIoReady = 0;
}

TEST_F(RangesHooksFromDefaults, NoteWindowsAreNotesDialogs) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, nullptr,
                             nullptr));
  // The note window is destroyed at the end of each call, before its owner is destroyed below.
  const auto noteKind = [&owner] {
    std::unique_ptr<NoteWindow> note(makeNoteWindow(&owner));
    return note != nullptr && dynamic_cast<NotesDialog*>(note.get()) != nullptr;
  };
  EXPECT_FALSE(noteKind());
  installRangesHooks();
  EXPECT_TRUE(noteKind());
  owner.DestroyWindow();
}

// Two std::function objects cannot be compared with each other, so the test compares the plain
// function pointers inside them. target gives null unless the stored type is exactly the one
// named.
TEST_F(RangesHooksFromDefaults, TheSupervisorPromptsAreTheSupervisorDialogs) {
  using AskPermission = bool (*)(std::int16_t, const char*, const char*, std::int16_t, std::int16_t);
  using CollectLogin = bool (*)(char (&)[9], char (&)[9]);
  installSupervisorPrompts();
  // Reading the prompts also empties them, so installRangesHooks below has to set them itself for
  // the second reading to find anything.
  const SupervisorPrompts dialogs = setSupervisorPrompts({});
  ASSERT_NE(dialogs.askPermission.target<AskPermission>(), nullptr);
  ASSERT_NE(dialogs.collectLogin.target<CollectLogin>(), nullptr);

  installRangesHooks();
  const SupervisorPrompts installed = setSupervisorPrompts({});
  ASSERT_NE(installed.askPermission.target<AskPermission>(), nullptr);
  ASSERT_NE(installed.collectLogin.target<CollectLogin>(), nullptr);
  EXPECT_EQ(*installed.askPermission.target<AskPermission>(), *dialogs.askPermission.target<AskPermission>());
  EXPECT_EQ(*installed.collectLogin.target<CollectLogin>(), *dialogs.collectLogin.target<CollectLogin>());
}

}  // namespace
