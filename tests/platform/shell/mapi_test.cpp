#include "platform/shell/mapi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/libraryloader.h"
#include "platform/win/msgqueue.h"
#include "tests/platform/shell/standins.h"

namespace {

using Vector = std::vector<std::string>;

// The mail library as a program using it finds it.
LPMAPISENDMAIL loadSendMail() {
  const HMODULE library = LoadLibraryA("MAPI32.DLL");
  if (library == nullptr) return nullptr;
  return reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
}

char* text(std::string& s) { return s.data(); }

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sendMail_ = loadSendMail();
    ASSERT_NE(sendMail_, nullptr);
  }
  ULONG send(MapiMessage& message) { return sendMail_(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0); }
  Vector sentVector() {
    Vector vector = standIns_.argumentsOf("xdg-email");
    std::filesystem::remove(standIns_.folder().file("xdg-email.args"));
    return vector;
  }

  LPMAPISENDMAIL sendMail_ = nullptr;
  shelltest::StandIns standIns_;
};

TEST_F(MailTest, TheMessageBecomesTheMailClientsVector) {
  standIns_.addRecorder("xdg-email");
  std::string subject = "W-2 \x80 Forms; $(touch RAN)";  // the euro sign in Windows-1252
  std::string body = "Line 1\r\n\"quoted\" `touch RAN`\r\n";
  std::string path = standIns_.scratch().file("EW06pr03 copy.txt");
  std::string fileName = "EW06pr03 copy.txt";
  std::string name = "Recipient";
  std::string address = "SMTP:payroll@example.org";
  MapiRecipDesc recipient{0, MAPI_TO, text(name), text(address), 0, nullptr};
  MapiFileDesc file{0, 0, static_cast<ULONG>(-1), text(path), text(fileName), nullptr};
  MapiMessage message;
  message.lpszSubject = text(subject);
  message.lpszNoteText = text(body);
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  message.nFileCount = 1;
  message.lpFiles = &file;

  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(sentVector(), (Vector{"--utf8", "--subject", "W-2 \xE2\x82\xAC Forms; $(touch RAN)", "--body", body,
                                  "--attach", path, "payroll@example.org"}));
  EXPECT_FALSE(std::filesystem::exists(standIns_.scratch().file("RAN")));
}

TEST_F(MailTest, RecipientsAndAttachmentsInTheirPlaces) {
  standIns_.addRecorder("xdg-email");
  std::string a = "smtp:a@example.org", b = "b@example.org", c = "SMTP:c@example.org", d = "d@example.org";
  std::string named = "Name Only <n@example.org>", e = "SMTP:\xE9@example.org";
  std::string p1 = "/tmp/one file", p2 = "-starts-with-dash";
  MapiRecipDesc recipients[] = {
      {0, MAPI_TO, nullptr, text(a), 0, nullptr},     {0, MAPI_CC, nullptr, text(b), 0, nullptr},
      {0, MAPI_TO, nullptr, text(c), 0, nullptr},     {0, MAPI_BCC, nullptr, text(d), 0, nullptr},
      {0, MAPI_TO, text(named), nullptr, 0, nullptr}, {0, MAPI_TO, nullptr, text(e), 0, nullptr},
  };
  MapiFileDesc files[] = {{0, 0, 0, text(p1), nullptr, nullptr}, {0, 0, 0, text(p2), nullptr, nullptr}};
  MapiMessage message;
  message.nRecipCount = 6;
  message.lpRecips = recipients;
  message.nFileCount = 2;
  message.lpFiles = files;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(sentVector(), (Vector{"--utf8", "--attach", p1, "--attach", p2, "--cc", "b@example.org", "--bcc",
                                  "d@example.org", "a@example.org", "c@example.org", named, "\xC3\xA9@example.org"}));

  std::string empty;
  MapiMessage bare;
  bare.lpszSubject = text(empty);
  bare.lpszNoteText = text(empty);
  EXPECT_EQ(send(bare), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(sentVector(), Vector{"--utf8"});
}

TEST_F(MailTest, RefusedMessagesStartNothing) {
  standIns_.addRecorder("xdg-email");
  std::string good = "a@example.org", dash = "-x@example.org", smtpOnly = "SMTP:", path = "/tmp/a";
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
      {"bare prefix", {0, MAPI_TO, nullptr, text(smtpOnly), 0, nullptr}, 1, {}, 0, MAPI_E_UNKNOWN_RECIPIENT},
      {"option-like address", {0, MAPI_CC, nullptr, text(dash), 0, nullptr}, 1, {}, 0, MAPI_E_UNKNOWN_RECIPIENT},
      {"recipients not given", {}, 2, {}, 0, MAPI_E_INVALID_RECIPS},
      {"file without path", {}, 0, {0, 0, 0, nullptr, text(path), nullptr}, 1, MAPI_E_ATTACHMENT_NOT_FOUND},
      {"files not given", {}, 0, {}, 2, MAPI_E_ATTACHMENT_NOT_FOUND},
  };
  for (Case c : cases) {
    MapiMessage message;
    message.nRecipCount = c.recipients;
    message.lpRecips = c.recipients == 1 ? &c.recipient : nullptr;
    message.nFileCount = c.files;
    message.lpFiles = c.files == 1 ? &c.file : nullptr;
    EXPECT_EQ(send(message), c.answer) << c.what;
  }
  EXPECT_EQ(sendMail_(0, 0, nullptr, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_FAILURE));
  EXPECT_FALSE(standIns_.hasRun("xdg-email"));
}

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
  std::string tooLong(256 * 1024, 'x');
  message.lpszNoteText = text(tooLong);
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_TEXT_TOO_LARGE));
  message.lpszNoteText = nullptr;
  standIns_.addScript("xdg-email", "kill -KILL $$");
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_FAILURE));
  std::filesystem::remove(standIns_.folder().file("xdg-email"));
  standIns_.hideOtherPrograms();
  EXPECT_EQ(send(message), static_cast<ULONG>(MAPI_E_FAILURE));
}

std::string releaseFile;  // written by the timer that lets the waiting composer end

void CALLBACK releaseComposer(HWND, UINT, UINT_PTR, DWORD) { testsupport::writeFile(releaseFile, "go"); }

TEST_F(MailTest, TheCallersMessagesFlowWhileTheComposerRuns) {
  releaseFile = standIns_.scratch().file("go");
  // Ends with 0 once the file is there, with 7 when it never comes.
  standIns_.addScript("xdg-email", "n=0\nwhile [ ! -e '" + releaseFile +
                                       "' ]; do n=$((n+1)); [ $n -gt 3000 ] && exit 7; sleep 0.01; done\nexit 0");
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, releaseComposer);
  ASSERT_NE(timer, 0u);
  MapiMessage message;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS)) << "the timer's message was not dispatched";
  KillTimer(nullptr, timer);
}

TEST_F(MailTest, AQuitDuringTheWaitIsPostedAgainAfterIt) {
  standIns_.addRecorder("xdg-email");
  PostQuitMessage(5);
  MapiMessage message;
  EXPECT_EQ(send(message), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_TRUE(standIns_.hasRun("xdg-email"));
  MSG quit{};
  ASSERT_TRUE(PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit.wParam, 5u);
}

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
