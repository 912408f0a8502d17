#include "platform/shell/mapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include "platform/core/libraryloader.h"
#include "platform/win/msgqueue.h"
#include "tests/platform/shell/standins.h"

namespace {

using Vector = std::vector<std::string>;

// The mail library as a program using it finds it.
LPMAPISENDMAIL loadSendMail() {
  // The library is left loaded, because the returned pointer leads into it.
  const HMODULE library = LoadLibraryA("MAPI32.DLL");
  if (library == nullptr) return nullptr;
  return reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
}

// The MAPI structures take writable char pointers. The string must outlive the send and stay
// unchanged in size, and an empty one gives a pointer to "", not null.
char* text(std::string& s) { return s.data(); }

// A path as a mailto field's value: '/' and ' ' percent-encoded, the test folders' other bytes kept.
std::string encoded(const std::string& path) {
  std::string result;
  // "/tmp/a b" gives "%2Ftmp%2Fa%20b". Other characters that need encoding are not handled, so the
  // test paths must not contain them.
  for (const char ch : path) result += ch == '/' ? "%2F" : ch == ' ' ? "%20" : std::string(1, ch);
  return result;
}

class MailTest : public ::testing::Test {
 protected:
  // A null function pointer ends the test here instead of crashing it at the first send.
  void SetUp() override {
    sendMail_ = loadSendMail();
    ASSERT_NE(sendMail_, nullptr);
  }
  ULONG send(MapiMessage& message) { return sendMail_(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0); }
  // Reading also removes the record, so the next send is judged by its own arguments. The length
  // test counts on this too: hasRun must be false again after it.
  Vector sentVector() {
    Vector vector = standIns_.argumentsOf("xdg-email");
    std::filesystem::remove(standIns_.folder().file("xdg-email.args"));
    return vector;
  }

  LPMAPISENDMAIL sendMail_ = nullptr;
  shelltest::StandIns standIns_;
};

// Text is taken as Windows-1252, turned into UTF-8 and then percent-encoded, so the byte \x80
// becomes %E2%82%AC and a line end %0D%0A. The "SMTP:" prefix is dropped, and neither the
// recipient's display name nor the attachment's separate file name shows up in the URI.
TEST_F(MailTest, TheMessageBecomesOneMailtoUri) {
  standIns_.addRecorder("xdg-email");
  std::string subject = "W-2 \x80 Forms; $(touch RAN)";  // the euro sign in Windows-1252
  std::string body = "Line 1 caf\xE9\r\n\"quoted\" `touch RAN`\r\n";
  std::string first = standIns_.scratch().file("EW06pr03 copy.txt");
  std::string second = "second report.txt";  // relative: sent as an absolute path
  std::string fileName = "EW06pr03 copy.txt";
  std::string name = "Recipient";
  std::string address = "SMTP:payroll@example.org";
  MapiRecipDesc recipient{0, MAPI_TO, text(name), text(address), 0, nullptr};
  // Neither attachment is created on disk, and the send must succeed all the same. Both follow in
  // table order, whatever their positions say.
  MapiFileDesc files[] = {{0, 0, static_cast<ULONG>(-1), text(first), text(fileName), nullptr},
                          {0, 0, 0, text(second), nullptr, nullptr}};
  MapiMessage message;
  message.lpszSubject = text(subject);
  message.lpszNoteText = text(body);
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  message.nFileCount = 2;
  message.lpFiles = files;

  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  const std::string secondPath = (std::filesystem::current_path() / second).string();
  EXPECT_EQ(sentVector(),
            (Vector{"--utf8", "mailto:payroll%40example.org?subject=W-2%20%E2%82%AC%20Forms%3B%20%24%28touch%20RAN%29"
                              "&body=Line%201%20caf%C3%A9%0D%0A%22quoted%22%20%60touch%20RAN%60%0D%0A"
                              "&attach=" + encoded(first) + "&attach=" + encoded(secondPath)}));
  EXPECT_FALSE(std::filesystem::exists(standIns_.scratch().file("RAN")));
}

// To addresses are joined by commas before the '?', in table order, while each Cc or Bcc address
// gets a field of its own. The prefix counts in either case, '+' becomes %2B, and '.', '_' and '~'
// stay. A recipient with a name but no address is sent to the name.
TEST_F(MailTest, RecipientsInTheirFields) {
  standIns_.addRecorder("xdg-email");
  std::string a = "smtp:a@example.org", b = "b@example.org", c = "SMTP:c.d_e~f@example.org", d = "d@example.org";
  std::string named = "n+1@example.org", e = "SMTP:\xE9@example.org";
  MapiRecipDesc recipients[] = {
      {0, MAPI_TO, nullptr, text(a), 0, nullptr},     {0, MAPI_CC, nullptr, text(b), 0, nullptr},
      {0, MAPI_TO, nullptr, text(c), 0, nullptr},     {0, MAPI_BCC, nullptr, text(d), 0, nullptr},
      {0, MAPI_TO, text(named), nullptr, 0, nullptr}, {0, MAPI_CC, nullptr, text(e), 0, nullptr},
  };
  MapiMessage message;
  message.nRecipCount = 6;
  message.lpRecips = recipients;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(sentVector(), (Vector{"--utf8", "mailto:a%40example.org,c.d_e~f%40example.org,n%2B1%40example.org"
                                            "?cc=b%40example.org&cc=%C3%A9%40example.org&bcc=d%40example.org"}));

  // Empty text counts as no text: no "?subject=" or "&body=" is left behind.
  std::string empty;
  MapiMessage bare;
  bare.lpszSubject = text(empty);
  bare.lpszNoteText = text(empty);
  EXPECT_EQ(send(bare), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(sentVector(), (Vector{"--utf8", "mailto:"}));
}

// Each case breaks one rule and must give that rule's own code. A count of 2 comes with a null
// table, so the code must look at the pointer before it reads any entry.
TEST_F(MailTest, RefusedMessagesStartNothing) {
  standIns_.addRecorder("xdg-email");
  std::string good = "a@example.org", path = "/tmp/a";
  struct Case {
    const char* what;
    MapiRecipDesc recipient;
    ULONG recipients;  // given when 1, counted without a table when 2
    MapiFileDesc file;
    ULONG files;  // the same
    ULONG answer;
  };
  const Case cases[] = {
      {"originator class", {0, MAPI_ORIG, nullptr, text(good), 0, nullptr}, 1, {}, 0, MAPI_E_BAD_RECIPTYPE},
      {"unknown class", {0, 7, nullptr, text(good), 0, nullptr}, 1, {}, 0, MAPI_E_BAD_RECIPTYPE},
      {"no address nor name", {0, MAPI_TO, nullptr, nullptr, 0, nullptr}, 1, {}, 0, MAPI_E_UNKNOWN_RECIPIENT},
      {"recipients not given", {}, 2, {}, 0, MAPI_E_INVALID_RECIPS},
      {"file without path", {}, 0, {0, 0, 0, nullptr, text(path), nullptr}, 1, MAPI_E_ATTACHMENT_NOT_FOUND},
      {"files not given", {}, 0, {}, 2, MAPI_E_ATTACHMENT_NOT_FOUND},
  };
  // Copied, because the cases are const and the message needs pointers to writable structures.
  for (Case c : cases) {
    MapiMessage message;
    message.nRecipCount = c.recipients;
    message.lpRecips = c.recipients == 1 ? &c.recipient : nullptr;
    message.nFileCount = c.files;
    message.lpFiles = c.files == 1 ? &c.file : nullptr;
    EXPECT_EQ(send(message), c.answer) << c.what;
  }
  // Called directly, as send() takes a reference and cannot pass null.
  EXPECT_EQ(sendMail_(0, 0, nullptr, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_FAILURE));
  EXPECT_FALSE(standIns_.hasRun("xdg-email"));
}

// One bad address refuses the whole message, whatever its class. The list covers a missing side of
// the '@', a second '@', blanks and control characters, a leading dash, the "Name <address>" form,
// and the characters that have a meaning in a mailto URI: a comma, for one, would turn one
// recipient into two.
TEST_F(MailTest, WhatIsNoAddressIsAnUnknownRecipient) {
  standIns_.addRecorder("xdg-email");
  const char* const addresses[] = {
      "SMTP:",          "example.org",     "@example.org",    "a@",               "a@b@example.org",
      "a b@example.org", "a\t@example.org", "a\x7F@example.org", "a?b@example.org", "a&b@example.org",
      "a,b@example.org", "-a@example.org",  "SMTP:-a@example.org", "Name <n@example.org>",
  };
  const ULONG classes[] = {MAPI_TO, MAPI_CC, MAPI_BCC};
  for (const char* address : addresses) {
    for (const ULONG recipientClass : classes) {
      std::string held = address;
      MapiRecipDesc recipient{0, recipientClass, nullptr, text(held), 0, nullptr};
      MapiMessage message;
      message.nRecipCount = 1;
      message.lpRecips = &recipient;
      EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_UNKNOWN_RECIPIENT)) << address << " " << recipientClass;
    }
  }
  EXPECT_FALSE(standIns_.hasRun("xdg-email"));
}

// Linux limits a single argument to 131072 bytes with 4 KiB pages, the ending NUL included. So a
// URI of 131071 bytes is the longest that can be handed over, and one byte more must be refused
// before the start.
TEST_F(MailTest, TheUriMayHoldOneArgumentsLimit) {
  standIns_.addRecorder("xdg-email");
  const std::size_t head = std::string("mailto:?body=").size();
  const std::pair<std::size_t, ULONG> cases[] = {{131071, SUCCESS_SUCCESS}, {131072, MAPI_E_TEXT_TOO_LARGE}};
  for (const auto& [uriLength, answer] : cases) {
    // The head is 13 bytes long, so the first body has 131058. An 'x' needs no encoding, which
    // makes the URI's length exact.
    std::string body(uriLength - head, 'x');
    MapiMessage message;
    message.lpszNoteText = text(body);
    EXPECT_EQ(send(message), answer) << uriLength;
    // In the second case this is false only because sentVector() removed the first case's record.
    EXPECT_EQ(standIns_.hasRun("xdg-email"), answer == SUCCESS_SUCCESS) << uriLength;
    if (standIns_.hasRun("xdg-email")) {
      EXPECT_EQ(sentVector().at(1).size(), uriLength);
    }
  }
  // 43690 characters are well below the limit, even as 87380 bytes of UTF-8, but come to 262140
  // bytes once encoded. So the length that counts is that of the finished URI.
  std::string accents(131071 / 3, '\xE9');  // each becomes %C3%A9: six bytes
  MapiMessage message;
  message.lpszNoteText = text(accents);
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_TEXT_TOO_LARGE));
  EXPECT_FALSE(standIns_.hasRun("xdg-email"));
}

// Sets environment variables (or unsets them, for null) and puts the old values back when it goes.
class EnvironmentChange {
 public:
  // Each name should appear once in the list. The old values go back in the same order, so for a
  // repeated name the value saved last would win, and that is the one set here first.
  EnvironmentChange(std::initializer_list<std::pair<const char*, const char*>> changes) {
    for (const auto& [name, value] : changes) {
      const char* old = std::getenv(name);
      // Saved as a copy before the change, since setenv may invalidate what getenv returned. An
      // unset variable is kept apart from an empty one, so that it is unset again afterwards.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      set(name, value);
    }
  }
  ~EnvironmentChange() {
    for (const auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : nullptr);
  }
  // A copy would put the old values back a second time, and perhaps too early.
  EnvironmentChange(const EnvironmentChange&) = delete;
  EnvironmentChange& operator=(const EnvironmentChange&) = delete;

 private:
  static void set(const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Checks that the URI built here survives the real script: the mail client must get it unchanged
// as its only argument, without the "--utf8" meant for xdg-email.
TEST_F(MailTest, TheRealXdgEmailHandsTheUriToTheMailClient) {
  const std::filesystem::path realComposer = "/usr/bin/xdg-email";
  if (!std::filesystem::exists(realComposer)) GTEST_SKIP() << "xdg-email is not installed";
  standIns_.addRecorder("mailer");
  const std::string home = standIns_.scratch().file("home");
  std::filesystem::create_directory(home);
  const std::string mailer = standIns_.folder().file("mailer");
  // Without display and desktop variables xdg-email has no desktop's mail program to turn to,
  // which leaves MAILER, the recorder. HOME is an empty folder, so the user's own settings have no
  // say. The joined PATH is a temporary that lasts until the constructor returns, long enough
  // because setenv copies it.
  const EnvironmentChange desktopless{{"HOME", home.c_str()}, {"MAILER", mailer.c_str()},
                                      {"PATH", (standIns_.folder().path() + ":/usr/bin:/bin").c_str()},
                                      {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr},
                                      {"XDG_CURRENT_DESKTOP", nullptr}, {"XDG_SESSION_DESKTOP", nullptr},
                                      {"DESKTOP_SESSION", nullptr}, {"KDE_FULL_SESSION", nullptr},
                                      {"GNOME_DESKTOP_SESSION_ID", nullptr}, {"BROWSER", nullptr}};
  std::string subject = "Report";
  std::string path = standIns_.scratch().file("EW06pr03 copy.txt");
  testsupport::writeFile(path, "report\r\n");
  std::string address = "SMTP:payroll@example.org";
  MapiRecipDesc recipient{0, MAPI_TO, nullptr, text(address), 0, nullptr};
  MapiFileDesc file{0, 0, static_cast<ULONG>(-1), text(path), nullptr, nullptr};
  MapiMessage message;
  message.lpszSubject = text(subject);
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  message.nFileCount = 1;
  message.lpFiles = &file;

  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(standIns_.argumentsOf("mailer"),
            Vector{"mailto:payroll%40example.org?subject=Report&attach=" + encoded(path)});
}

// Exit codes 2 and 5 speak of attachments and keep that meaning. Any other nonzero code here is a
// plain MAPI_E_FAILURE, and so are a composer killed by a signal, which has no exit code, and one
// that cannot be found.
TEST_F(MailTest, TheMailClientsEndIsTheAnswer) {
  const std::pair<int, ULONG> cases[] = {
      {0, SUCCESS_SUCCESS}, {1, MAPI_E_FAILURE}, {2, MAPI_E_ATTACHMENT_NOT_FOUND},
      {3, MAPI_E_FAILURE},  {4, MAPI_E_FAILURE}, {5, MAPI_E_ATTACHMENT_OPEN_FAILURE},
      {9, MAPI_E_FAILURE},
  };
  MapiMessage message;
  for (const auto& [exitCode, answer] : cases) {
    standIns_.addRecorder("xdg-email", exitCode);
    EXPECT_EQ(send(message), answer) << exitCode;
  }
  standIns_.addScript("xdg-email", "kill -KILL $$");
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_FAILURE));
  std::filesystem::remove(standIns_.folder().file("xdg-email"));
  standIns_.hideOtherPrograms();
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_FAILURE));
}

// Global because a timer procedure gets no pointer to data of the caller's.
std::string releaseFile;  // written by the timer that lets the waiting composer end

void CALLBACK releaseComposer(HWND, UINT, UINT_PTR, DWORD) { testsupport::writeFile(releaseFile, "go"); }

// The composer waits for a file that only the timer writes, and the timer's procedure runs only if
// the send dispatches this thread's messages. If it doesn't, the script gives up after 3000 naps
// of 0.01 s, about 30 seconds, and its code 7 makes the send fail, so the test cannot hang.
TEST_F(MailTest, TheCallersMessagesFlowWhileTheComposerRuns) {
  releaseFile = standIns_.scratch().file("go");
  // Ends with 0 once the file is there, with 7 when it never comes.
  standIns_.addScript("xdg-email", "n=0\nwhile [ ! -e '" + releaseFile +
                                       "' ]; do n=$((n+1)); [ $n -gt 3000 ] && exit 7; sleep 0.01; done\nexit 0");
  // Without a window the WM_TIMER goes to the thread's own queue, and dispatching it calls
  // releaseComposer. It may fire more than once, which just writes the file again.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, releaseComposer);
  ASSERT_NE(timer, 0u);
  MapiMessage message;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS)) << "the timer's message was not dispatched";
  KillTimer(nullptr, timer);
}

TEST_F(MailTest, AQuitDuringTheWaitIsPostedAgainAfterIt) {
  standIns_.addRecorder("xdg-email");
  // Posted before the send, so the waiting loop is sure to meet it. The send must neither stop
  // early nor swallow it: the caller's own loop needs the WM_QUIT, with its exit code 5, to end.
  PostQuitMessage(5);
  MapiMessage message;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_TRUE(standIns_.hasRun("xdg-email"));
  MSG quit{};
  ASSERT_TRUE(PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit.wParam, 5u);
}

// Case and the ".DLL" ending make no difference: both names give the same handle. Each load is
// paired with its own FreeLibrary, and a function the library does not offer gives null.
TEST(MailLibraryTest, AnswersByItsWindowsNameInAnyCase) {
  const HMODULE upper = LoadLibraryA("MAPI32.DLL");
  const HMODULE lower = LoadLibraryA("mapi32");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(GetProcAddress(upper, "MAPISendMail"), reinterpret_cast<FARPROC>(&MAPISendMail));
  EXPECT_EQ(GetProcAddress(upper, "MAPILogon"), nullptr);
  EXPECT_TRUE(FreeLibrary(lower));
  EXPECT_TRUE(FreeLibrary(upper));
}

}  // namespace
