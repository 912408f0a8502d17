// The supervisor dialogs as the record layer's prompts, driven headless through the rights questions that
// open them: a supervisor grants or lacks a special right, a program right of the module and company, full
// access; the users file's master grants everything; a wrong or unknown supervisor; a blank name; Cancel,
// Escape and the Close box. verifySupervisor's prompt: the master's name and password, anything else, and a
// missing name or password that keeps the dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brimla/data/filetable.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/ranges/csuperpermisdlg.h"
#include "brimla/ranges/verifysupervisordlg.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/loginfixture.h"
#include "tests/support/referencepng.h"

namespace {

namespace input = platform::testinput;
using logintest::messagesShown;
using logintest::Security;
using modaltest::clickItem;
using modaltest::itemFocused;
using modaltest::itemText;

// Item numbers of the two dialogs' controls, the first pair for the permission dialog and the
// other three for the verify dialog. They have to agree with the dialogs, since clicks and focus
// checks find a control by number alone.
constexpr int kName = 1002;
constexpr int kPassword = 1007;
constexpr int kVerifyName = 1064;
constexpr int kVerifyPassword = 1065;
constexpr int kVerifyButton = 1066;

constexpr char kPermissionCaption[] = "Supervisor Permission";
constexpr char kVerifyCaption[] = "Verify Supervisor";

bool stillOpen(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

bool isPasswordEdit(HWND dialog, int id) {
  return (GetWindowLongPtr(GetDlgItem(dialog, id), GWL_STYLE) & ES_PASSWORD) != 0;
}

// A step of the supervisor: acts on the dialog of the caption and closes it when it is still open then.
modaltest::Step prompt(const char* caption, std::function<void(HWND)> act) {
  // The close at the end matters when a check inside act fails: a dialog left open would keep the
  // modal call from returning, and the test would hang instead of failing. The message is posted,
  // so the dialog's own loop handles it.
  return {modaltest::captioned(caption), [act = std::move(act)](HWND dialog) {
            act(dialog);
            if (!stillOpen(dialog)) return;
            PostMessage(dialog, WM_CLOSE, 0, 0);
            input::waitUntilIdle();
          }};
}

// Whether a field's text buffer holds the text anywhere.
bool holds(const OmniCtrl::TextBuffer& buffer, const std::string& text) {
  // Searches the whole allocation and not only up to the terminator, so that characters left
  // behind a shortened or emptied text are found too.
  return buffer.IsAllocated() &&
         std::string(static_cast<const char*>(buffer), OmniCtrl::textSize).find(text) != std::string::npos;
}

// Whether a buffer holds the text anywhere.
template <std::size_t N>
bool holds(const char (&buffer)[N], const std::string& text) {
  // The length N makes the string run over zero bytes, so a password behind an early terminator
  // still counts as held.
  return std::string(buffer, N).find(text) != std::string::npos;
}

// Types into a field after a click on it.
void typeInto(HWND dialog, int id, const std::string& text) {
  clickItem(dialog, id);
  modaltest::type(text);
}

// ANN, who holds right 1 of program 6 and no special right, works in company 01 of JXEW (program 6) in a
// session; the supervisor dialogs are the installed prompts.
class SupervisorTest : public logintest::LoginTest {
 protected:
  // The login has to succeed first, because it fills sessionLogin, which the rights questions are
  // asked about. Shown errors are cleared last, so that the tests count only messages of their
  // own.
  void SetUp() override {
    LoginTest::SetUp();
    writeUsersFile(Security::on);
    ASSERT_EQ(verifyLogin("ANN", "SECRET", "JXEW", "01", &sessionLogin, false), loginAccepted);
    // Three bytes: the two digits and the terminator.
    std::memcpy(companyCode, "01", 3);
    fileIoReady = 1;
    clearShownErrors();
  }
  // GoogleTest also calls this after a failed assertion in SetUp, so fileIoReady does not stay set
  // for the next test.
  void TearDown() override {
    fileIoReady = 0;
    LoginTest::TearDown();
  }
};

// checkSecurity opens the dialog when the user lacks the right, and answers by the supervisor's
// rights. Message 585 means that name and password were not recognised, 590 that they were but the
// right is missing. In the module's block SUP has right 3 and not 4, in company 02's block the
// reverse, so a look into the wrong block turns both answers round.
TEST_F(SupervisorTest, ARightTheUserLacksIsGrantedWhenTheSupervisorHoldsIt) {
  const struct Case {
    const char* what;
    const char* company;
    std::int16_t code;
    const char* name;
    const char* password;
    std::int16_t answer;
    std::vector<int> messages;
  } cases[] = {
      {"special right 104, held", "01", 104, "SUP", "SUPPASS", 1, {}},
      {"special right 105, not held", "01", 105, "SUP", "SUPPASS", 0, {590}},
      {"right 3 of the program in the module's block", "01", 3, "SUP", "SUPPASS", 1, {}},
      {"right 4, which that block lacks", "01", 4, "SUP", "SUPPASS", 0, {590}},
      {"right 3, which company 02's own block lacks", "02", 3, "SUP", "SUPPASS", 0, {590}},
      {"right 4 in company 02's own block", "02", 4, "SUP", "SUPPASS", 1, {}},
      {"full access, which a user never holds", "01", 199, "SUP", "SUPPASS", 0, {590}},
      {"special right 105 from the master", "01", 105, "BOSS", "TOPSECR", 1, {}},
      {"right 16 from the master", "01", 16, "BOSS", "TOPSECR", 1, {}},
      {"full access from the master", "01", 199, "BOSS", "TOPSECR", 1, {}},
      {"a name typed after blanks", "01", 104, "  SUP", "SUPPASS", 1, {}},
      {"a wrong password", "01", 104, "SUP", "SUPPAS", 0, {585}},
      {"an unknown name", "01", 104, "NOBODY", "SUPPASS", 0, {585}},
      {"the installed master login, which the users file does not know", "01", 104, "ADMIN", "MASTERPW", 0, {585}},
  };
  // Installed so that its refusal in the last case means something: the dialog goes by the users
  // file, where ADMIN is unknown.
  installMasterLogin("ADMIN", "MASTERPW");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(companyCode, c.company, 3);
    clearShownErrors();
    const LoginRecord before = sessionLogin;
    // The user has to be waiting before checkSecurity is called, since that call returns only when
    // the dialog is over.
    modaltest::User supervisor({prompt(kPermissionCaption, [&](HWND dialog) {
      EXPECT_TRUE(itemFocused(dialog, kName));
      EXPECT_TRUE(isPasswordEdit(dialog, kPassword));
      // Typed without a click, which works only because the name field has the focus when the
      // dialog opens.
      modaltest::type(c.name);
      typeInto(dialog, kPassword, c.password);
      modaltest::press(VK_RETURN);
    })});
    EXPECT_EQ(checkSecurity(c.code, 1, -1), c.answer);
    // Joined before the messages are compared, so that the supervisor's step is finished, and
    // while c, which it uses by reference, still exists.
    supervisor.join();
    EXPECT_EQ(messagesShown(), c.messages);
    EXPECT_EQ(std::memcmp(&before, &sessionLogin, sizeof before), 0) << "the user's record is not changed";
  }
}

// Only the password is typed before the first OK. Message 62 is shown, the focus returns to the
// name and the dialog stays. The second OK needs just the name and adds no message, so the list
// still holds a single 62 at the end.
TEST_F(SupervisorTest, ABlankNameBeepsAndKeepsThePermissionDialogAndItsPasswordForTheOkThatThenGrants) {
  modaltest::User supervisor({prompt(kPermissionCaption, [](HWND dialog) {
    typeInto(dialog, kPassword, "SUPPASS");
    clickItem(dialog, IDOK);
    EXPECT_TRUE(stillOpen(dialog));
    EXPECT_EQ(messagesShown(), std::vector<int>{62});
    EXPECT_TRUE(itemFocused(dialog, kName));
    EXPECT_EQ(itemText(dialog, kPassword), "SUPPASS") << "the typed password stays for the next OK";
    modaltest::type("SUP");
    clickItem(dialog, IDOK);
  })});
  EXPECT_EQ(checkSecurity(104, 1, -1), 1);
  supervisor.join();
  EXPECT_EQ(messagesShown(), std::vector<int>{62});
}

// A name and password that would grant right 104 are typed first, so the 0 can come only from the
// way the dialog is left.
TEST_F(SupervisorTest, CancelEscapeAndTheCloseBoxRefuseWithoutAMessage) {
  const struct Case {
    const char* what;
    std::function<void(HWND)> leave;
  } cases[] = {
      {"Cancel", [](HWND dialog) { clickItem(dialog, IDCANCEL); }},
      {"Escape", [](HWND) { modaltest::press(VK_ESCAPE); }},
      {"the Close box",
       [](HWND dialog) {
         PostMessage(dialog, WM_CLOSE, 0, 0);
         input::waitUntilIdle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modaltest::User supervisor({prompt(kPermissionCaption, [&](HWND dialog) {
      modaltest::type("SUP");
      typeInto(dialog, kPassword, "SUPPASS");
      c.leave(dialog);
    })});
    EXPECT_EQ(checkSecurity(104, 1, -1), 0);
    supervisor.join();
    EXPECT_TRUE(messagesShown().empty());
  }
}

// Here a refusal shows 590 whatever the reason, while the permission dialog shows 585 for a login
// it does not know. TOPSECRE is the master's password with one character more, so a comparison
// over the shorter length would wrongly accept it.
TEST_F(SupervisorTest, TheVerifyPromptAcceptsOnlyTheUsersFilesMaster) {
  const struct Case {
    const char* what;
    const char* name;
    const char* password;
    bool byEnter;
    std::int16_t answer;
    std::vector<int> messages;
  } cases[] = {
      {"the master, with Verify", "BOSS", "TOPSECR", false, 1, {}},
      {"the master, with Enter", "BOSS", "TOPSECR", true, 1, {}},
      {"the master's name and another password", "BOSS", "TOPSECRE", true, 0, {590}},
      {"a user who is not the master", "SUP", "SUPPASS", true, 0, {590}},
      {"the installed master login", "ADMIN", "MASTERPW", true, 0, {590}},
  };
  installMasterLogin("ADMIN", "MASTERPW");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearShownErrors();
    modaltest::User supervisor({prompt(kVerifyCaption, [&](HWND dialog) {
      EXPECT_TRUE(isPasswordEdit(dialog, kVerifyPassword));
      typeInto(dialog, kVerifyName, c.name);
      typeInto(dialog, kVerifyPassword, c.password);
      if (c.byEnter) {
        modaltest::press(VK_RETURN);
      } else {
        clickItem(dialog, kVerifyButton);
      }
    })});
    EXPECT_EQ(verifySupervisor(), c.answer);
    supervisor.join();
    EXPECT_EQ(messagesShown(), c.messages);
  }
}

// Each missing entry moves the focus to its own field and, unlike in the permission dialog, shows
// no message.
TEST_F(SupervisorTest, TheVerifyPromptStaysWithTheFocusOnAMissingNameOrPasswordAndEscapeCancelsIt) {
  modaltest::User supervisor({prompt(kVerifyCaption, [](HWND dialog) {
    typeInto(dialog, kVerifyName, "BOSS");
    clickItem(dialog, kVerifyButton);
    EXPECT_TRUE(stillOpen(dialog));
    EXPECT_TRUE(itemFocused(dialog, kVerifyPassword));
    clickItem(dialog, kVerifyName);
    // End, then Shift and Home, selects the whole name for Delete. With BOSS left in place the
    // second Verify would succeed and close the dialog.
    input::pressKey(VK_END);
    input::pressKey(VK_HOME, input::kShift);
    input::pressKey(VK_DELETE);
    typeInto(dialog, kVerifyPassword, "TOPSECR");
    clickItem(dialog, kVerifyButton);
    EXPECT_TRUE(stillOpen(dialog));
    EXPECT_TRUE(itemFocused(dialog, kVerifyName));
    modaltest::press(VK_ESCAPE);
    input::waitUntilIdle();
  })});
  EXPECT_EQ(verifySupervisor(), 0);
  supervisor.join();
  EXPECT_TRUE(messagesShown().empty());
}

TEST_F(SupervisorTest, TheDialogsAsASupervisorSeesThem) {
  const std::filesystem::path reference = std::filesystem::path(__FILE__).parent_path() / "reference";
  const auto take = [&](const char* picture, int nameField, int passwordField) {
    // Captures by value, because the step runs after take has returned and its parameters are
    // gone.
    return [=](HWND dialog) {
      typeInto(dialog, nameField, "SUP");
      typeInto(dialog, passwordField, "SUPPASS");
      // Waits until the typed text is painted; a picture taken earlier could differ from the
      // reference.
      input::waitUntilIdle();
      EXPECT_TRUE(testsupport::matchesReferencePng(dialog, reference / picture));
      modaltest::press(VK_ESCAPE);
      input::waitUntilIdle();
    };
  };
  modaltest::User permission({prompt(kPermissionCaption, take("supervisor_permission.png", kName, kPassword))});
  EXPECT_EQ(checkSecurity(105, 1, -1), 0);
  permission.join();
  modaltest::User verify({prompt(kVerifyCaption, take("verify_supervisor.png", kVerifyName, kVerifyPassword))});
  EXPECT_EQ(verifySupervisor(), 0);
  verify.join();
}

// The dialogs are built here and not through the rights questions, so that their buffers can still
// be read after DoModal. The permission dialog must be clear of the password after a refusal as
// well as after a grant.
TEST_F(SupervisorTest, NeitherDialogKeepsTheTypedPasswordOnceItIsOver) {
  for (const char* password : {"SUPPASS", "SUPPAS"}) {
    SCOPED_TRACE(password);
    CSuperPermisDlg dialog(1, "", "", 6, 4);
    modaltest::User supervisor({prompt(kPermissionCaption, [&](HWND window) {
      modaltest::type("SUP");
      typeInto(window, kPassword, password);
      modaltest::press(VK_RETURN);
    })});
    EXPECT_EQ(dialog.DoModal(), password == std::string("SUPPASS") ? IDOK : IDCANCEL);
    supervisor.join();
    // SUPPAS is the beginning of SUPPASS, so one search covers both passwords.
    EXPECT_FALSE(holds(dialog.loginPassword, "SUPPAS"));
    EXPECT_FALSE(holds(dialog.passwordEdit.text, "SUPPAS"));
    EXPECT_FALSE(holds(dialog.passwordEdit.shownText, "SUPPAS"));
    // The name is still there, padded with blanks to eight characters, which shows that the search
    // does find text in a filled buffer.
    EXPECT_TRUE(holds(dialog.loginName, "SUP     "));
  }
  VerifySupervisorDlg verify(nullptr);
  modaltest::User master({prompt(kVerifyCaption, [](HWND window) {
    typeInto(window, kVerifyName, "BOSS");
    typeInto(window, kVerifyPassword, "TOPSECR");
    modaltest::press(VK_RETURN);
  })});
  ASSERT_EQ(verify.DoModal(), IDOK);
  master.join();
  EXPECT_FALSE(holds(verify.passwordEdit.text, "TOPSECR"));
  EXPECT_FALSE(holds(verify.passwordEdit.shownText, "TOPSECR"));
  // Eight characters, padded with blanks, and the terminator.
  char name[9] = {};
  char password[9] = {};
  // The verify dialog has to keep the password past DoModal, as its caller fetches it here.
  // takeLogin copies it out and leaves none in loginPassword, so that buffer is checked only
  // afterwards, while the edit's buffers must be clear before.
  verify.takeLogin(name, password);
  EXPECT_STREQ(name, "BOSS    ");
  EXPECT_STREQ(password, "TOPSECR ");
  EXPECT_FALSE(holds(verify.loginPassword, "TOPSECR"));
}

}  // namespace
