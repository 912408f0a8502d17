// The login dialog as a user meets it, driven headless: the password row with security on and off, a wrong
// password and then the right one, a blank name, no users file, the installed master login set and not,
// the terminal log it claims, replaces and removes, its tool tips, and what it looks like.
#include "brimla/ranges/jexlogin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brimla/data/session.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/tooltip.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/loginfixture.h"
#include "tests/support/referencepng.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
namespace input = platform::testinput;
using logintest::messagesShown;
using logintest::messageTextsShown;
using logintest::nameOf;
using logintest::Security;
using modaltest::clickItem;
using modaltest::itemFocused;
using modaltest::itemText;
using modaltest::itemVisible;

// Control ids inside the dialog, used for item lookups and clicks; they have to match the ids the
// dialog gives its controls.
constexpr int kName = 1002;
constexpr int kPassword = 1007;
constexpr int kPasswordLabel = 1053;

// The scripted user finds the dialog by this exact title, so a changed caption leaves the scripts
// without a window to act on.
constexpr char kCaption[] = "HVT-Jexmoor Login";

// Types a name and, when the row shows, a password, then presses Enter.
void logIn(HWND dialog, const std::string& name, const std::string& password) {
  clickItem(dialog, kName);
  modaltest::type(name);
  // With security off the row is hidden and the password argument goes unused, so one helper
  // serves both modes.
  if (itemVisible(dialog, kPassword)) {
    clickItem(dialog, kPassword);
    modaltest::type(password);
  }
  modaltest::press(VK_RETURN);
}

// An accepted login may already have destroyed the window, so the handle itself is tested before
// its visibility.
bool stillOpen(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

// Every byte of the rights planes of program 3 as a text of held rights 1-16.
std::string rightsOfProgram(const LoginRecord& record, int program) {
  std::string held;
  // Rights count from 1, so character 0 of the text is right 1: "1100000000000000" means that
  // rights 1 and 2 are held and 3 to 16 are not.
  for (int right = 1; right <= 16; ++right) {
    held +=
        testRightsBit(record, static_cast<std::int16_t>(program), static_cast<std::int16_t>(right)) != 0 ? '1' : '0';
  }
  return held;
}

class LoginDialogTest : public logintest::LoginTest {
 protected:
  // Runs the dialog on the test's thread while the user acts on it from another, who closes it when it is
  // still open after that; answers DoLogin's result.
  int runLogin(const std::function<void(HWND)>& act, const std::string& log = "") {
    // The user has to exist before DoLogin is called, because that call does not return until the
    // dialog ends. The script holds act by reference, which is why the join below comes before the
    // return.
    modaltest::User user({{modaltest::captioned(kCaption), [&](HWND dialog) {
                             act(dialog);
                             // Without this a refused login would leave the dialog up and DoLogin
                             // waiting. A test whose script ends with the dialog open therefore
                             // gets IDCANCEL as its answer.
                             if (stillOpen(dialog)) modaltest::clickItem(dialog, IDCANCEL);
                           }}});
    JEXLogin login(nullptr);
    // An empty log argument stands for the fixture's own log path. The chosen string lives until
    // the end of this statement, so the pointer stays good for the whole run of the dialog.
    const int answer = login.DoLogin((log.empty() ? logPath() : log).c_str());
    user.join();
    return answer;
  }
};

TEST_F(LoginDialogTest, ThePasswordRowShowsOnlyWhileSecurityIsOnAndAKnownNameLogsIn) {
  const struct Case {
    const char* what;
    Security security;
    bool passwordShown;
    const char* password;
    const char* program3Rights;  // the JXSA block of ANN, or every right with security off
    std::uint8_t securityByte;
  } cases[] = {
      {"security on", Security::on, true, "SECRET", "1100000000000000", 1},
      {"security off", Security::off, false, "", "1111111111111111", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeUsersFile(c.security);
    fs::remove(logPath());
    clearShownErrors();
    // The session record is shared by all cases; without the reset, ANN from the first case could
    // satisfy the checks of the second.
    sessionLogin = LoginRecord{};
    const int answer = runLogin([&](HWND dialog) {
      EXPECT_EQ(itemVisible(dialog, kPassword), c.passwordShown);
      EXPECT_EQ(itemVisible(dialog, kPasswordLabel), c.passwordShown);
      EXPECT_TRUE(itemFocused(dialog, kName));
      logIn(dialog, "ANN", c.password);
    });
    EXPECT_EQ(answer, IDOK);
    // An accepted name is padded with blanks to eight characters, here ANN and five blanks, with
    // the terminator in the ninth byte.
    EXPECT_EQ(nameOf(sessionLogin), "ANN     ");
    EXPECT_EQ(sessionLogin.name[8], '\0');
    EXPECT_EQ(sessionLogin.securityOn, c.securityByte);
    // Security off grants all sixteen rights of the program but does not set fullAccess; the
    // master login test is where that flag becomes 1.
    EXPECT_EQ(sessionLogin.fullAccess, 0);
    // Exactly four bytes are compared, so the check does not depend on a terminator after the
    // prefix.
    EXPECT_EQ(std::string(sessionLogin.modulePrefix, 4), "JXSA");
    EXPECT_EQ(rightsOfProgram(sessionLogin, 3), c.program3Rights);
    EXPECT_EQ(sessionLogin.level, 5);
    EXPECT_TRUE(messagesShown().empty());
    EXPECT_TRUE(fs::exists(logPath())) << "the host writes its header into the log after a login";
    EXPECT_EQ(suitetest::openEntries(), 0) << "the log is closed";
  }
}

TEST_F(LoginDialogTest, AWrongPasswordIsRefusedWithBothFieldsClearedAndTheRightOneThenLogsIn) {
  writeUsersFile(Security::on);
  const int answer = runLogin([](HWND dialog) {
    logIn(dialog, "ANN", "SECRT");
    EXPECT_TRUE(stillOpen(dialog));
    EXPECT_EQ(messagesShown(), std::vector<int>{585});
    EXPECT_EQ(itemText(dialog, kName), "");
    EXPECT_EQ(itemText(dialog, kPassword), "");
    EXPECT_TRUE(itemFocused(dialog, kName));
    EXPECT_EQ(suitetest::openEntries(), 0) << "the first Log In closes the log";
    // The second attempt runs in the same dialog, after its first Log In has closed the log.
    logIn(dialog, "ANN", "SECRET");
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(nameOf(sessionLogin), "ANN     ");
  // Shown messages accumulate during a test, so a lone 585 here also proves that the second
  // attempt reported nothing.
  EXPECT_EQ(messagesShown(), std::vector<int>{585});
  for (const std::string& text : messageTextsShown()) EXPECT_EQ(text, "") << "no message carries what was typed";
  EXPECT_TRUE(fs::exists(logPath()));
}

TEST_F(LoginDialogTest, TheDialogKeepsNoTypedPasswordOnceItIsChecked) {
  writeUsersFile(Security::on);
  // The dialog object is made here and not through runLogin because its members are read after
  // DoLogin returns. No cancelling step follows the script, so its second login has to be the one
  // that ends the dialog.
  JEXLogin login(nullptr);
  modaltest::User user({{modaltest::captioned(kCaption), [](HWND dialog) {
                           logIn(dialog, "ANN", "SECRT");
                           EXPECT_EQ(itemText(dialog, kPassword), "");
                           logIn(dialog, "ANN", "SECRET");
                         }}});
  EXPECT_EQ(login.DoLogin(logPath().c_str()), IDOK);
  user.join();
  // The whole buffer is compared, not just its first byte: a password cut off by a leading
  // terminator would still fail.
  EXPECT_EQ(std::string(login.loginPassword, sizeof login.loginPassword),
            std::string(sizeof login.loginPassword, '\0'));
  EXPECT_EQ(std::string(login.getLoginName()), "ANN     ");
  // The address is compared, so the record handed out has to be the session's own and not a copy.
  EXPECT_EQ(login.getLoginRecord(), &sessionLogin);
}

TEST_F(LoginDialogTest, ABlankNameOnlyBeepsAndKeepsTheDialog) {
  writeUsersFile(Security::on);
  const int answer = runLogin([](HWND dialog) {
    logIn(dialog, "   ", "SECRET");
    EXPECT_TRUE(stillOpen(dialog));
    EXPECT_EQ(messagesShown(), std::vector<int>{62});
    EXPECT_TRUE(itemFocused(dialog, kName));
    EXPECT_EQ(suitetest::openEntries(), 0) << "the first Log In closes the log";
    clickItem(dialog, kName);
    // End and then Shift+Home selects the whole line, and Delete empties it. Both fields are
    // emptied this way so that the next name and password are not added to text left from the
    // blank attempt.
    input::pressKey(VK_END);
    input::pressKey(VK_HOME, input::kShift);
    input::pressKey(VK_DELETE);
    clickItem(dialog, kPassword);
    input::pressKey(VK_END);
    input::pressKey(VK_HOME, input::kShift);
    input::pressKey(VK_DELETE);
    logIn(dialog, "ANN", "SECRET");
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(nameOf(sessionLogin), "ANN     ");
  EXPECT_TRUE(fs::exists(logPath()));
}

TEST_F(LoginDialogTest, WithoutAUsersFileANameShows580And591AndCancelsTheLogin) {
  const int answer = runLogin([](HWND dialog) {
    EXPECT_TRUE(itemVisible(dialog, kPassword)) << "security counts as on without a users file";
    logIn(dialog, "ANN", "SECRET");
  });
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(messagesShown(), (std::vector<int>{580, 591}));
  EXPECT_FALSE(fs::exists(logPath()));
  // Eight zero bytes, not eight blanks, show that the record was never filled; an accepted name
  // would be padded with blanks.
  EXPECT_EQ(nameOf(sessionLogin), std::string(8, '\0'));
  EXPECT_EQ(suitetest::openEntries(), 0);
}

// The near misses pin an exact match: letter case counts, MASTER is not enough for MASTERPW, and
// ADMINS is not ADMIN. A missing users file is reported as 580 even when the master login is
// accepted, and 591 follows only when it is not.
TEST_F(LoginDialogTest, TheInstalledMasterLoginLetsInWhereTheUsersFileRefusesAndOnlyWhenItIsSet) {
  const struct Case {
    const char* what;
    bool usersFile;
    bool installed;  // ADMIN "MASTERPW"
    const char* name;
    const char* password;
    bool accepted;
    std::vector<int> messages;
  } cases[] = {
      {"a name the users file does not know", true, true, "ADMIN", "MASTERPW", true, {}},
      {"no users file", false, true, "ADMIN", "MASTERPW", true, {580}},
      {"the password in other letters", true, true, "ADMIN", "masterpw", false, {585}},
      {"a shorter password", true, true, "ADMIN", "MASTER", false, {585}},
      {"another name", true, true, "ADMINS", "MASTERPW", false, {585}},
      {"none installed", true, false, "ADMIN", "MASTERPW", false, {585}},
      {"none installed and no users file", false, false, "ADMIN", "MASTERPW", false, {580, 591}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts without a users file, so one written for an earlier row cannot leak into a
    // row that wants none. Removing a file that does not exist is no error here.
    fs::remove(systemFolder() + "JXSYSTEM.DAT");
    if (c.usersFile) writeUsersFile(Security::on);
    if (c.installed) installMasterLogin("ADMIN", "MASTERPW");
    fs::remove(logPath());
    clearShownErrors();
    sessionLogin = LoginRecord{};
    const int answer = runLogin([&](HWND dialog) { logIn(dialog, c.name, c.password); });
    EXPECT_EQ(answer, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(messagesShown(), c.messages);
    EXPECT_EQ(sessionLogin.fullAccess, c.accepted ? 1 : 0);
    EXPECT_EQ(nameOf(sessionLogin), c.accepted ? "ADMIN   " : std::string(8, '\0'));
    EXPECT_EQ(fs::exists(logPath()), c.accepted);
    // Undone after each row, since the rows with none installed come after rows that install it.
    removeMasterLogin();
  }
}

TEST_F(LoginDialogTest, ExitEscapeAndTheCloseBoxCancelAndRemoveTheLogAStaleLogIsReportedAndReplaced) {
  writeUsersFile(Security::on);
  const struct Case {
    const char* what;
    std::function<void(HWND)> leave;
  } cases[] = {
      {"Exit", [](HWND dialog) { clickItem(dialog, IDCANCEL); }},
      {"Escape", [](HWND) { modaltest::press(VK_ESCAPE); }},
      {"the Close box", [](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, because cancelling the previous one removed the log.
    testsupport::writeFile(logPath(), "left by an earlier session");
    clearShownErrors();
    const int answer = runLogin([&](HWND dialog) {
      EXPECT_EQ(messagesShown(), std::vector<int>{592});
      EXPECT_EQ(fs::file_size(logPath()), 0u) << "the stale log is replaced by an empty one";
      EXPECT_EQ(suitetest::openEntries(), 1) << "the dialog holds its log open";
      modaltest::type("ANN");
      c.leave(dialog);
      // Lets the dialog finish leaving before runLogin looks whether it is still open; otherwise
      // its own Cancel click could mix with the way out under test.
      input::waitUntilIdle();
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_FALSE(fs::exists(logPath()));
    EXPECT_EQ(suitetest::openEntries(), 0);
    EXPECT_EQ(nameOf(sessionLogin), std::string(8, '\0'));
  }
}

TEST_F(LoginDialogTest, ALogThatCannotBeRemovedOrMadeIsReportedAndTheDialogRunsWithoutIt) {
  writeUsersFile(Security::off);
  char logName[24];
  // Two digits at least, so number 3 gives WINTRM03.LOG. The message text is expected to be this
  // bare name, without a folder.
  std::snprintf(logName, sizeof logName, "WINTRM%02d.LOG", static_cast<int>(getTermLogNumber()));
  const struct Case {
    const char* what;
    std::string log;
    // The second case puts a folder with a file in it at the log's path, since an empty folder
    // might still be removable. It stays there afterwards, so a later case using the same path
    // would meet it.
    std::function<void(const std::string&)> prepare;
    bool staleReported;  // message 592 before the record layer's status
  } cases[] = {
      {"a folder that is not there", systemFolder() + "missing/WINTRM03.LOG", [](const std::string&) {}, false},
      {"a folder in the log's place", logPath(),
       [](const std::string& log) {
         fs::create_directories(log);
         testsupport::writeFile(log + "/kept", "a file inside");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearShownErrors();
    c.prepare(c.log);
    const int answer = runLogin(
        [](HWND dialog) {
          // Security is off in this users file, yet the row shows, so logIn visits it and types
          // nothing; ANN is still accepted.
          EXPECT_TRUE(itemVisible(dialog, kPassword)) << "without a log the password row stays as it is";
          EXPECT_EQ(suitetest::openEntries(), 0);
          logIn(dialog, "ANN", "");
        },
        c.log);
    EXPECT_EQ(answer, IDOK);
    std::vector<int> shown = messagesShown();
    std::vector<std::string> texts = messageTextsShown();
    // Stops the test on a wrong count, as front and back below need a message to be there.
    ASSERT_EQ(shown.size(), c.staleReported ? 2u : 1u);
    if (c.staleReported) {
      EXPECT_EQ(shown.front(), 592);
    }
    EXPECT_GT(shown.back(), 0) << "the status of the failed removal or creation";
    EXPECT_NE(shown.back(), 592);
    EXPECT_EQ(texts.back(), logName);
    EXPECT_EQ(nameOf(sessionLogin), "ANN     ");
  }
}

// A tip request for a control of the dialog, as the tooltip sends it.
std::string tipOf(HWND dialog, int id) {
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = dialog;
  // With TTF_IDISHWND the id field carries the control's window handle, not its number.
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
  info.hdr.code = TTN_NEEDTEXTA;
  info.uFlags = TTF_IDISHWND;
  // A marker that survives only if the dialog ignores the request. An answer may fill this buffer
  // or point lpszText elsewhere, so the result is read through the pointer. The label's expected
  // empty text is thus an answer, not silence.
  std::snprintf(info.szText, sizeof info.szText, "unchanged");
  info.lpszText = info.szText;
  // Sent and not posted: the call waits for the dialog's answer, so the local structure outlives
  // its use.
  SendMessage(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info.hdr));
  return info.lpszText != nullptr ? info.lpszText : "(null)";
}

TEST_F(LoginDialogTest, ToolTipsNameTheFieldsAndTheButtonsAndThePasswordEditIsAPasswordEdit) {
  writeUsersFile(Security::on);
  runLogin([](HWND dialog) {
    const struct Tip {
      int id;
      const char* text;
    } tips[] = {
        {kName, "Type your login name"},
        {kPassword, "Type your password"},
        {IDOK, "Enter HVT-Jexmoor"},
        {IDCANCEL, "Exit HVT-Jexmoor"},
        {kPasswordLabel, ""},
    };
    for (const Tip& tip : tips) EXPECT_EQ(tipOf(dialog, tip.id), tip.text) << tip.id;
    EXPECT_NE(GetWindowLongPtr(GetDlgItem(dialog, kPassword), GWL_STYLE) & ES_PASSWORD, 0);
    modaltest::press(VK_ESCAPE);
  });
}

TEST_F(LoginDialogTest, TheDialogAsAUserSeesIt) {
  writeUsersFile(Security::on);
  runLogin([](HWND dialog) {
    // Typed without a click, relying on the name field having the focus when the dialog opens.
    modaltest::type("ANN");
    clickItem(dialog, kPassword);
    modaltest::type("SECRET");
    // Pending painting has to be done before the picture is compared.
    input::waitUntilIdle();
    // The reference picture is looked up beside this source file, so the source tree has to be
    // present when the test runs and the reference folder has to move with it.
    EXPECT_TRUE(
        testsupport::matchesReferencePng(dialog, fs::path(__FILE__).parent_path() / "reference" / "login_dialog.png"));
    modaltest::press(VK_ESCAPE);
  });
}

}  // namespace
