// The destinations of a finished report as outputReport reaches them: the dialog's print and preview jobs,
// the clipboard, the Open With chooser, the Save As dialog, the numbered reform copies, the mail client behind
// the real xdg-email, and ports whose devices are files and pipes; the copy message table; and what each
// leaves of the spool files.
#include "brimla/report/destinations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/dialog/outputmode.h"
#include "brimla/report/privatecopies.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportmail.h"
#include "brimla/report/reportpending.h"
#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/core/lasterror.h"
#include "platform/print/ports.h"
#include "platform/print/printers.h"
#include "platform/shell/mapi.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"
#include "tests/brimla/report/destinationfixture.h"
#include "tests/platform/shell/standins.h"

namespace {

using desttest::answerBox;
using desttest::copyFolders;
using desttest::User;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;
namespace input = platform::testinput;

class Destinations : public desttest::DestinationTest {
 protected:
  void output(BYTE mode, int pages = 3, short linesPerPage = 66, const char* destinationName = nullptr,
              const char* mailAddress = nullptr) {
    dialog.outputMode = mode;
    dialog.outputReport(spool.c_str(), linesPerPage, 12, pages, destinationName, mailAddress);
    input::waitUntilIdle();
  }
  // The one copy folder made below the runtime folder, and the copy in it.
  std::string onlyCopy(const std::string& name = "EW06pr03.txt") {
    const std::vector<std::string> folders = copyFolders(runtime.path());
    EXPECT_EQ(folders.size(), 1u);
    return folders.empty() ? std::string() : folders.front() + name;
  }
};

// Print and preview

TEST_F(Destinations, AReportWithoutPagesShows790AndKeepsItsFiles) {
  const struct {
    BYTE mode;
    Lines calls;
  } cases[] = {{OUT_PRINT, {"done print"}}, {OUT_PREVIEW, {"done preview"}}, {OUT_CLIPBOARD, {}}, {OUT_PORT, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    writeSpool({"EMPLOYEE"});
    dialog.calls.clear();
    clearShownErrors();
    clearErrorRepeatText();
    output(c.mode, 0);
    EXPECT_EQ(messages(), std::vector<std::int16_t>{790});
    EXPECT_EQ(dialog.calls, c.calls);
    EXPECT_TRUE(spoolFilesExist());
    EXPECT_EQ(reportPending, 1);
  }
}

TEST_F(Destinations, PrintAndPreviewGoToTheDialogsJobsAfterTheBarcodeWarning) {
  const std::string warning = std::string(barcodeWarningTitle) + "|" + barcodeWarningText;
  const struct {
    const char* what;
    BYTE mode;
    short linesPerPage;
    bool barcode;
    const char* chosen;
    const char* destinationName;
    Lines calls;
    std::vector<std::int16_t> messages;
  } cases[] = {
      {"print", OUT_PRINT, 66, false, "", nullptr, {"print 66 12 3 "}, {}},
      {"print with a barcode", OUT_PRINT, 66, true, "", nullptr, {"print 66 12 3 "}, {}},
      {"a named printer", OUT_PRINTER, 66, true, "Labels", "Accounting", {"print 66 12 3 Accounting"}, {}},
      {"a blank name keeps the chosen one", OUT_PRINTER, 66, false, "Labels", "  ", {"print 66 12 3 Labels"}, {}},
      {"preview", OUT_PREVIEW, 66, true, "", nullptr, {"preview 66 12 3"}, {}},
      {"preview without a page length", OUT_PREVIEW, 0, true, "", nullptr, {"done preview"}, {853}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool({"EMPLOYEE"}, c.barcode);
    std::strcpy(dialog.destination, c.chosen);
    dialog.calls.clear();
    clearShownErrors();
    std::string seen;
    const bool warned = c.barcode && c.linesPerPage != 0;
    {
      std::optional<User> user;
      if (warned) user.emplace([&] { answerBox(seen); });
      output(c.mode, 3, c.linesPerPage, c.destinationName);
    }
    EXPECT_EQ(seen, warned ? warning : "");
    EXPECT_EQ(dialog.calls, c.calls);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(reportPending, 1);
  }
}

// Clipboard

std::string clipboardText() {
  EXPECT_TRUE(OpenClipboard(nullptr));
  auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  std::string text = "<none>";
  if (block != nullptr) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  EXPECT_TRUE(CloseClipboard());
  return text;
}

TEST_F(Destinations, TheClipboardGetsEveryLineAtItsRealLength) {
  const struct {
    const char* what;
    BYTE labelsAcross;
  } cases[] = {{"text lines", 0}, {"labels three across, longer than the line width", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    labelGeometry = LabelGeometry{};
    if (c.labelsAcross > 0) {
      labelGeometry.labelsMark = 'L';
      labelGeometry.labelsAcross = c.labelsAcross;
    }
    writeSpool({"W-2 LIST", "000101 ADAMS  000102 BAKER  000103 CLARK", ""});
    reportPending = 0;
    output(OUT_CLIPBOARD);
    EXPECT_EQ(clipboardText(), spoolText());
    EXPECT_EQ(spoolText().size(), 3u * (spoolLineLength() + 2));
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, 0);
  }
}

// Open With

class OpenWithDestination : public Destinations {
 protected:
  void SetUp() override {
    Destinations::SetUp();
    for (const char* folder : {"home/applications", "dirs", "config"}) fs::create_directories(xdg_.file(folder));
    setenv("XDG_DATA_HOME", xdg_.file("home").c_str(), 1);
    setenv("XDG_DATA_DIRS", xdg_.file("dirs").c_str(), 1);
    setenv("XDG_CONFIG_HOME", xdg_.file("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", xdg_.file("config").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    standIns_.addRecorder("viewer");
    testsupport::writeFile(xdg_.file("home/applications/viewer.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Report Viewer\nExec=viewer --read-only %f\n"
                           "MimeType=text/plain;\n");
  }

  testsupport::TempDir xdg_;
  shelltest::StandIns standIns_;
};

TEST_F(OpenWithDestination, TheChooserStartsTheApplicationWithThePrivateCopy) {
  writeSpool({"W-2 LIST", "000101 ADAMS"});
  std::string fileLine;
  {
    User user([&] {
      HWND chooser = commondialogtest::waitForDialog("Open With");
      ASSERT_NE(chooser, nullptr);
      fileLine = commondialogtest::windowText(GetDlgItem(chooser, 1201));
      commondialogtest::press(VK_RETURN);
    });
    output(OUT_OPEN_WITH);
  }
  const std::string copy = onlyCopy();
  EXPECT_EQ(fileLine, "File: EW06pr03.txt");
  EXPECT_EQ(standIns_.argumentsOf("viewer"), (Lines{"--read-only", copy}));
  EXPECT_EQ(testsupport::readFile(copy), spoolText());
  EXPECT_EQ(fs::status(fs::path(copy).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(spoolFilesExist());
  EXPECT_EQ(reportPending, 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(OpenWithDestination, ACopyThatFailsOpensNothing) {
  writeSpool({"W-2 LIST"});
  fs::remove(spool);  // the side file stays and goes with the spool files
  output(OUT_OPEN_WITH);
  EXPECT_EQ(messages(), std::vector<std::int16_t>{1});
  EXPECT_EQ(messageTexts(), Lines{"EW06pr03.txt"});
  EXPECT_TRUE(copyFolders(runtime.path()).empty());
  EXPECT_FALSE(standIns_.hasRun("viewer"));
  EXPECT_FALSE(fs::exists(sideFile));
  EXPECT_EQ(reportPending, 0);
}

// Text file

TEST_F(Destinations, TheTextFileIsSavedWhereTheUserSaysAndCancelStillDeletesTheSpoolFiles) {
  std::memcpy(terminalConfig.bytes + TerminalConfig::sessionDateOffset, "12/31/26", 9);
  const std::string name = "EW06-Paper W2s-12-31-26.txt";
  const std::string target = path("AUSER/") + name;
  const struct {
    const char* what;
    bool existing;
    bool cancel;
    std::string prompt;  // the overwrite prompt answered Yes
    std::string saved;
  } cases[] = {
      {"the default name", false, false, "", "lines"},
      {"an existing file replaced after Yes", true, false,
       "Save As|" + name + " already exists.\nDo you want to replace it?", "lines"},
      {"Cancel", true, true, "", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool({"W-2 LIST", "000101 ADAMS"});
    fs::remove(target);
    if (c.existing) testsupport::writeFile(target, "old");
    reportPending = 0;
    std::string shownName;
    std::string prompt;
    {
      User user([&] {
        HWND box = commondialogtest::waitForDialog("Save As");
        ASSERT_NE(box, nullptr);
        shownName = commondialogtest::windowText(GetDlgItem(box, edt1));
        if (c.cancel) {
          commondialogtest::press(VK_ESCAPE);
          return;
        }
        commondialogtest::press(VK_RETURN);
        if (!c.existing) return;
        HWND question = commondialogtest::waitForMessageBox();
        ASSERT_NE(question, nullptr);
        prompt = commondialogtest::windowText(question) + "|" + commondialogtest::messageText(question);
        commondialogtest::press('Y');
      });
      output(OUT_TEXT_FILE);
    }
    EXPECT_EQ(shownName, name);
    EXPECT_EQ(prompt, c.prompt);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(testsupport::readFile(target), c.saved == "lines" ? spoolText() : c.saved);
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, c.cancel ? 1 : 0);
  }
}

TEST_F(Destinations, TheDefaultTextFileNameHoldsNoFolder) {
  const struct {
    const char* date;
    const char* program;
    const char* name;
  } cases[] = {
      {"12/31/26", "Paper W2s", "EW06-Paper W2s-12-31-26.txt"},
      {"12.31.26", "W-2/W-3 \\ Forms", "EW06-W-2-W-3 - Forms-12.31.26.txt"},
      {"", "Paper W2s", "EW06-Paper W2s-.txt"},
  };
  for (const auto& c : cases) {
    std::memset(terminalConfig.bytes + TerminalConfig::sessionDateOffset, 0, TerminalConfig::sessionDateSize);
    std::memcpy(terminalConfig.bytes + TerminalConfig::sessionDateOffset, c.date, std::strlen(c.date));
    setModuleIdentity(c.program, "JXEW", "5.05", 6);
    EXPECT_EQ(textFileDefaultName(), c.name);
  }
}

// Reform copies

TEST_F(Destinations, ReformCopiesTakeTheFirstFreeNumberInTheFirstWritableFolder) {
  const std::string cwd = path("cwd/");
  const std::string reform = path("reform/");
  const std::string auser = path("AUSER/");
  fs::create_directories(cwd);
  fs::create_directories(reform);
  const fs::path oldCwd = fs::current_path();
  fs::current_path(cwd);
  struct Case {
    const char* what;
    const char* reformDir;  // null: unset
    bool reformWritable;
    bool auserWritable;
    int taken;         // REFORM03.001 up to this one exist where the copy goes
    std::string copy;  // empty: none
    std::vector<std::int16_t> messages;
    bool currentFolderGone = false;  // the current folder is removed: a name that cannot be created
  };
  const Case cases[] = {
      {"blank: the current folder, after 001-004", nullptr, true, true, 4, cwd + "REFORM03.005", {}},
      {"blank with spaces", "   ", true, true, 0, cwd + "REFORM03.001", {}},
      {"a writable folder", reform.c_str(), true, true, 0, reform + "REFORM03.001", {}},
      {"not writable: AUSER", reform.c_str(), false, true, 2, auser + "REFORM03.003", {}},
      {"neither writable", reform.c_str(), false, false, 0, "", {40}},
      {"all 999 taken", reform.c_str(), true, true, 999, "", {732}},
      {"a name that cannot be created", nullptr, true, true, 0, "", {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool({"W-2 LIST", "000101 ADAMS"});
    for (const std::string& folder : {cwd, reform, auser}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("REFORM")) fs::remove(entry.path());
      }
    }
    if (c.reformDir != nullptr) {
      setenv("REFORMDIR", c.reformDir, 1);
    } else {
      unsetenv("REFORMDIR");
    }
    const std::string copyFolder = c.copy.empty() ? reform : fs::path(c.copy).parent_path().string() + "/";
    for (int n = 1; n <= c.taken; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "REFORM03.%03d", n);
      testsupport::writeFile(copyFolder + name, "earlier");
    }
    fs::permissions(reform, c.reformWritable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(auser, c.auserWritable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    clearShownErrors();
    reportPending = 0;
    if (c.currentFolderGone) {
      const std::string gone = path("gone/");
      fs::create_directories(gone);
      fs::current_path(gone);
      fs::remove(gone);
    }
    output(OUT_REFORM);
    fs::current_path(cwd);
    fs::permissions(reform, fs::perms::owner_all);
    fs::permissions(auser, fs::perms::owner_all);

    EXPECT_EQ(messages(), c.messages);
    if (!c.copy.empty()) {
      EXPECT_EQ(testsupport::readFile(c.copy), spoolText());
      EXPECT_FALSE(spoolFilesExist());
      EXPECT_EQ(reportPending, 0);
    } else {
      EXPECT_TRUE(spoolFilesExist());
      EXPECT_EQ(reportPending, 1);
    }
  }
  fs::current_path(oldCwd);
  unsetenv("REFORMDIR");
}

// The copy message

TEST(CopyMessage, TheLastErrorChoosesTheMessage) {
  const struct {
    DWORD error;
    std::int16_t message;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 1},    {ERROR_PATH_NOT_FOUND, 1},     {ERROR_TOO_MANY_OPEN_FILES, 7},
      {ERROR_ACCESS_DENIED, 7},     {ERROR_INVALID_DRIVE, 7},      {ERROR_WRITE_PROTECT, 7},
      {ERROR_SHARING_VIOLATION, 7}, {ERROR_LOCK_VIOLATION, 7},     {ERROR_NOT_READY, 9},
      {ERROR_READ_FAULT, 8},        {ERROR_HANDLE_EOF, 5},         {ERROR_HANDLE_DISK_FULL, 4},
      {ERROR_FILE_EXISTS, 2},       {ERROR_DISK_FULL, 62},         {ERROR_WRITE_FAULT, 62},
      {ERROR_SUCCESS, 62},          {ERROR_INVALID_PARAMETER, 62}, {ERROR_ALREADY_EXISTS, 62},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(copyErrorMessage(c.error), c.message) << c.error;
    clearShownErrors();
    clearErrorRepeatText();
    SetLastError(c.error);
    reportCopyError("EW06pr03.tmp");
    const std::vector<ShownError> shown = recentShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, c.message);
    EXPECT_EQ(shown[0].routine, 0);
    EXPECT_EQ(shown[0].text, c.message == 62 ? "" : "EW06pr03.tmp");
  }
}

// Mail

TEST(MailResult, OnlyAMessageHandedOverOrCancelledByTheUserCountsAsMailed) {
  const std::pair<ULONG, bool> cases[] = {
      {SUCCESS_SUCCESS, true},
      {MAPI_USER_ABORT, true},
      {MAPI_E_LOGIN_FAILURE, false},
      {MAPI_E_FAILURE, false},
      {MAPI_E_TEXT_TOO_LARGE, false},
      {MAPI_E_UNKNOWN_RECIPIENT, false},
      {MAPI_E_ATTACHMENT_NOT_FOUND, false},
  };
  for (const auto& [result, mailed] : cases) EXPECT_EQ(mailSucceeded(result), mailed) << result;
}

std::string percentEncoded(const std::string& bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (std::isalnum(byte) != 0 || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      encoded += ch;
    } else {
      encoded += {'%', hex[byte >> 4], hex[byte & 0x0F]};
    }
  }
  return encoded;
}

// The desktop's mail client behind the real xdg-email: a script that logs each mailto URI it gets on a line
// and ends with a chosen code.
class MailDestination : public Destinations {
 protected:
  void SetUp() override {
    Destinations::SetUp();
    if (!fs::exists("/usr/bin/xdg-email")) GTEST_SKIP() << "xdg-email is not installed";
    home_ = standIns_.scratch().file("home");
    fs::create_directory(home_);
    mailer_ = standIns_.folder().file("mailer");
    log_ = standIns_.scratch().file("mailed");
    setMailerEnd(0);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                             "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"}) {
      unsetenv(name);
    }
    setenv("HOME", home_.c_str(), 1);
    setenv("MAILER", mailer_.c_str(), 1);
    setenv("PATH", (standIns_.folder().path() + ":/usr/bin:/bin").c_str(), 1);
  }
  void setMailerEnd(int code) {
    standIns_.addScript("mailer", "printf '%s\\n' \"$1\" >> '" + log_ + "'\nexit " + std::to_string(code));
  }
  Lines mailed() const {
    Lines uris;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) uris.push_back(line);
    return uris;
  }

  shelltest::StandIns standIns_;
  std::string home_;
  std::string mailer_;
  std::string log_;
};

TEST_F(MailDestination, TheMailClientGetsTheReportOnceAsAttachmentOrText) {
  const std::string subject = "?subject=Paper%20W2s";
  struct Case {
    const char* what;
    BYTE mode;
    const char* address;
    bool attached;
  };
  const Case cases[] = {
      {"attachment", OUT_MAIL_ATTACHMENT, nullptr, true},
      {"body", OUT_MAIL_BODY, nullptr, false},
      {"body with an address: once, attached", OUT_MAIL_BODY, "payroll@example.org", true},
      {"attachment with an address: once", OUT_MAIL_ATTACHMENT, "payroll@example.org", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool({"W-2 LIST", "000101 ADAMS & CO"});
    fs::remove(log_);
    releaseSessionCopies();
    for (const std::string& folder : copyFolders(runtime.path())) fs::remove_all(folder);
    reportPending = 0;
    output(c.mode, 3, 66, nullptr, c.address);
    const std::string to = c.address != nullptr ? percentEncoded(c.address) : "";
    if (c.attached) {
      const std::string copy = onlyCopy();
      EXPECT_EQ(mailed(), Lines{"mailto:" + to + subject + "&attach=" + percentEncoded(copy)});
      EXPECT_EQ(testsupport::readFile(copy), spoolText());
    } else {
      EXPECT_EQ(mailed(), Lines{"mailto:" + subject + "&body=" + percentEncoded(spoolText())});
      EXPECT_TRUE(copyFolders(runtime.path()).empty());
    }
    EXPECT_STREQ(mailRecipient, c.address != nullptr ? c.address : "");
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, 0);
    EXPECT_TRUE(messages().empty());
    setMailRecipient("");
  }
}

TEST_F(MailDestination, AMailThatDoesNotGoIsABeepAndABox) {
  const std::string notMailed = "Email|The report was not mailed: ";
  // Cut at 255 characters it would still read as an address.
  const std::string tooLong = std::string(250, 'a') + "@example.org";
  struct Case {
    const char* what;
    BYTE mode;
    int mailerEnd;
    bool noComposer;
    const char* address;
    int lines;
    std::string box;
    bool mailerRan;
  };
  const Case cases[] = {
      {"the client fails", OUT_MAIL_ATTACHMENT, 1, false, nullptr, 2,
       notMailed + "the mail program could not be started or did not take the message.", true},
      {"no mail program", OUT_MAIL_BODY, 0, true, nullptr, 2,
       notMailed + "the mail program could not be started or did not take the message.", false},
      {"not an address", OUT_MAIL_ATTACHMENT, 0, false, "payroll at example.org", 2,
       notMailed + "the recipient is not an e-mail address.", false},
      {"an address longer than 255 characters", OUT_MAIL_ATTACHMENT, 0, false, tooLong.c_str(), 2,
       notMailed + "the recipient is not an e-mail address.", false},
      {"a body too long for one argument", OUT_MAIL_BODY, 0, false, nullptr, 8000,
       notMailed + "it is too long to be sent as the text of a message.\nSend it as an attachment instead.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool(Lines(static_cast<std::size_t>(c.lines), "000101 ADAMS"));
    fs::remove(log_);
    setMailerEnd(c.mailerEnd);
    if (c.noComposer) standIns_.hideOtherPrograms();
    clearShownErrors();
    platform::resetBeepCount();
    reportPending = 0;
    std::string seen;
    {
      User user([&] { answerBox(seen); });
      output(c.mode, 3, 66, nullptr, c.address);
    }
    EXPECT_EQ(seen, c.box);
    EXPECT_EQ(messages(), std::vector<std::int16_t>{62});
    EXPECT_EQ(platform::beepCount(), 1);
    EXPECT_EQ(fs::exists(log_), c.mailerRan);
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, 1);
    setenv("PATH", (standIns_.folder().path() + ":/usr/bin:/bin").c_str(), 1);
    setMailRecipient("");
  }
}

// Ports

class PortDestination : public Destinations {
 protected:
  void SetUp() override {
    Destinations::SetUp();
    platform::print::setPortDeviceFolder(devices_.path());
    testsupport::writeFile(devices_.file("lp0"), "");
    ASSERT_EQ(::mkfifo(devices_.file("ttyS0").c_str(), 0600), 0);
  }
  void TearDown() override {
    platform::print::setPortDeviceFolder("");
    Destinations::TearDown();
  }

  testsupport::TempDir devices_;
};

TEST_F(PortDestination, APortReceivesEveryLineEndingCrCrLf) {
  const std::string expected = "W-2 LIST    \r\r\n000101 ADAMS\r\r\n            \r\r\n";
  struct Case {
    const char* what;
    const char* chosen;  // the menu's choice
    const char* destinationName;
    std::string device;
  };
  const Case cases[] = {
      {"a printer port file", "LPT1:", nullptr, "lp0"},
      {"a serial port pipe", "COM1:", nullptr, "ttyS0"},
      {"outputReport's name, any case", "", "lpt1", "lp0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSpool({"W-2 LIST", "000101 ADAMS", ""});
    testsupport::writeFile(devices_.file("lp0"), "");
    std::strcpy(dialog.destination, c.chosen);
    reportPending = 0;
    std::string received;
    std::thread reader;
    if (c.device == "ttyS0") {
      reader = std::thread([&] { received = testsupport::readFile(devices_.file("ttyS0")); });
    }
    output(OUT_PORT, 3, 66, c.destinationName);
    if (reader.joinable()) reader.join();
    if (c.device == "lp0") received = testsupport::readFile(devices_.file("lp0"));
    EXPECT_EQ(received, expected);
    EXPECT_STREQ(dialog.destination, "");
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, 0);
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(PortDestination, ANameThatIsNoListedPortOpensNothing) {
  const std::string outside = devices_.file("outside.txt");
  const std::string listedDevice = devices_.file("lp0");
  for (const std::string& name : {std::string("LPT2:"), outside, listedDevice, std::string("..\\lp0"),
                                  std::string("\\\\hq-print.example\\payroll")}) {
    SCOPED_TRACE(name);
    writeSpool({"W-2 LIST"});
    testsupport::writeFile(outside, "kept");
    std::snprintf(dialog.destination, sizeof dialog.destination, "%s", name.c_str());
    reportPending = 0;
    std::string seen;
    {
      User user([&] { answerBox(seen); });
      output(OUT_PORT);
    }
    EXPECT_EQ(seen, "Error|The port was not found.");
    EXPECT_EQ(testsupport::readFile(outside), "kept");
    EXPECT_EQ(testsupport::readFile(listedDevice), "");
    EXPECT_STREQ(dialog.destination, name.c_str());
    EXPECT_FALSE(spoolFilesExist());
    EXPECT_EQ(reportPending, 1);
  }
}

TEST_F(PortDestination, AListedShareIsTriedAsARawJobWhoseFileGoesAfterwards) {
  platform::print::useFixedPrinters({{"Shared", false, {{"device-uri", "\\\\localhost\\nothing"}}}});
  writeSpool({"W-2 LIST", "000101 ADAMS", ""});
  std::strcpy(dialog.destination, "\\\\localhost\\nothing");
  std::string seen;
  {
    // No print system takes the job on this machine's loopback address.
    User user([&] { answerBox(seen); });
    output(OUT_PORT);
  }
  EXPECT_TRUE(seen.starts_with("Error|")) << seen;
  EXPECT_NE(seen, "Error|The port was not found.");
  EXPECT_TRUE(copyFolders(runtime.path()).empty());
  EXPECT_FALSE(spoolFilesExist());
}

TEST_F(PortDestination, WithoutADestinationOnlyTheSpoolFilesGo) {
  writeSpool({"W-2 LIST"});
  dialog.destination[0] = '\0';
  output(OUT_PORT);
  EXPECT_FALSE(spoolFilesExist());
  EXPECT_EQ(testsupport::readFile(devices_.file("lp0")), "");
  EXPECT_EQ(reportPending, 1);
}

}  // namespace
