// A printer DC's job sent over IPP to a real printer on the loopback address: ippeveprinter, which needs
// DNS-SD, so the fixture runs its own system bus and avahi-daemon for it (as root) and stops all three.
// The printer keeps each document it receives; the kept PDF is read back with pdfinfo and pdftotext, and
// the job attributes the DEVMODE and the page ranges give are asked of the printer.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/text.h"
#include "platform/print/printerdc.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The program's path in PATH or the system folders; empty when it is not installed.
std::string programPath(const std::string& name) {
  std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  folders += ":/usr/sbin:/sbin:/usr/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A child program, stopped (SIGTERM, then waited for) when the object goes.
class Child {
 public:
  Child(const std::vector<std::string>& command, const std::vector<std::string>& environment, const std::string& log) {
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // Whether it has started and not ended.
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

 private:
  pid_t pid_ = -1;
};

// A port nothing listens on at this moment.
int freePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

bool accepts(int port) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(client);
  return connected;
}

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

std::string busConfig(const std::string& socketPath) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>system</type>\n"
         "  <listen>unix:path=" +
         socketPath +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow user=\"*\"/>\n"
         "    <allow own=\"*\"/>\n"
         "    <allow send_type=\"method_call\"/>\n"
         "    <allow send_destination=\"*\"/>\n"
         "    <allow receive_sender=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

class IppPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the IPP printer's avahi-daemon needs root";
    for (const char* name : {"dbus-daemon", "avahi-daemon", "ippeveprinter", "pdfinfo", "pdftotext"}) {
      if (programPath(name).empty()) GTEST_SKIP() << name << " is not installed (scripts/install-deps adds it)";
    }
    std::filesystem::create_directories(spool_);
    const std::string socketPath = folder_.file("system_bus_socket");
    testsupport::writeFile(folder_.file("bus.conf"), busConfig(socketPath));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!std::string(*entry).starts_with("DBUS_SYSTEM_BUS_ADDRESS=")) environment.emplace_back(*entry);
    }
    environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socketPath);
    const std::string log = folder_.file("printer.log");

    bus_.emplace(std::vector<std::string>{programPath("dbus-daemon"), "--config-file=" + folder_.file("bus.conf"),
                                          "--nofork", "--nopidfile"},
                 environment, log);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socketPath); }, 10s)) << logText();
    avahi_.emplace(std::vector<std::string>{programPath("avahi-daemon"), "--no-drop-root", "--no-chroot"}, environment,
                   log);
    ASSERT_TRUE(
        waitFor([&] { return std::filesystem::exists("/run/avahi-daemon/socket") || !avahi_->running(); }, 10s));
    ASSERT_TRUE(avahi_->running()) << logText();
    port_ = freePort();
    printer_.emplace(
        std::vector<std::string>{programPath("ippeveprinter"), "-r", "off", "-n", "localhost", "-k", "-d", spool_, "-f",
                                 "application/pdf", "-p", std::to_string(port_), "Payroll Laser"},
        environment, log);
    ASSERT_TRUE(waitFor([&] { return accepts(port_) || !printer_->running(); }, 20s));
    ASSERT_TRUE(printer_->running()) << logText();
  }
  void TearDown() override {
    printer_.reset();
    avahi_.reset();
    bus_.reset();
  }

  std::string logText() const {
    return std::filesystem::exists(folder_.file("printer.log")) ? testsupport::readFile(folder_.file("printer.log"))
                                                                : "";
  }
  std::string uri() const { return "ipp://localhost:" + std::to_string(port_) + "/ipp/print"; }
  // The documents the printer kept.
  std::vector<std::string> keptDocuments() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(spool_)) {
      if (entry.is_regular_file() && entry.path().extension() == ".pdf") found.push_back(entry.path());
    }
    return found;
  }
  // The printer's value of a job attribute, as text ("(none)" when it has none).
  std::string jobAttribute(int job, const char* name) const {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    http_t* http =
        httpConnect2("localhost", port_, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    ipp_t* response = cupsDoRequest(http, request, "/ipp/print");
    std::string value = "(none)";
    if (ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
      char text[256];
      ippAttributeString(found, text, sizeof text);
      value = text;
    }
    ippDelete(response);
    httpClose(http);
    return value;
  }
  std::string info(const std::string& pdf, const std::string& field) {
    const std::string text = testsupport::programOutput({"pdfinfo", pdf}, tools_);
    std::smatch match;
    return std::regex_search(text, match, std::regex(field + ": *([^\n]*)")) ? match[1].str() : "(none)";
  }

  testsupport::TempDir folder_;
  testsupport::TempDir tools_;
  std::string spool_ = folder_.file("spool");
  int port_ = 0;
  std::optional<Child> bus_;
  std::optional<Child> avahi_;
  std::optional<Child> printer_;
};

void printLine(HDC dc, const char* text) {
  SetMapMode(dc, MM_HIENGLISH);
  HFONT font = CreateFont(-139, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  HGDIOBJ previous = SelectObject(dc, font);
  TextOut(dc, 500, -500, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, previous);
  DeleteObject(font);
}

TEST_F(IppPrinter, AJobByUriIsKeptAsOnePdfWithItsTitlePagesAndText) {
  HDC dc = CreateDC("WINSPOOL", uri().c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
  DOCINFO doc;
  doc.lpszDocName = "W-2 Wage Statements";
  ASSERT_GT(StartDoc(dc, &doc), 0);
  const char* const pages[] = {"Employee Abbott", "Employee Barlow", "Employee Castillo"};
  for (const char* page : pages) {
    ASSERT_GT(StartPage(dc), 0);
    printLine(dc, page);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0) << "error " << GetLastError() << "\n" << logText();
  DeleteDC(dc);

  ASSERT_TRUE(waitFor([&] { return keptDocuments().size() == 1 && !info(keptDocuments()[0], "Pages").empty(); }, 20s))
      << logText();
  const std::string kept = keptDocuments().front();
  EXPECT_EQ(info(kept, "Title"), "W-2 Wage Statements");
  EXPECT_EQ(info(kept, "Pages"), "3");
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string text = testsupport::programOutput(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), kept, "-"}, tools_);
    EXPECT_EQ(text.substr(0, text.find('\n')), pages[page - 1]);
  }
}

TEST_F(IppPrinter, TheDevModesCopiesAndCollationAndThePagesGoWithTheJob) {
  struct Case {
    short copies;
    short collate;
    const char* pages;
    const char* expectedCopies;
    const char* expectedHandling;
  };
  const Case cases[] = {
      {3, DMCOLLATE_FALSE, "2-3", "3", "separate-documents-uncollated-copies"},
      {2, DMCOLLATE_TRUE, "", "2", "separate-documents-collated-copies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedHandling);
    DEVMODE devMode{};
    devMode.dmFields = DM_COPIES | DM_COLLATE;
    devMode.dmCopies = c.copies;
    devMode.dmCollate = c.collate;
    HDC dc = CreateDC(nullptr, uri().c_str(), nullptr, &devMode);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(platform::print::setJobPageRanges(dc, c.pages));
    DOCINFO doc;
    doc.lpszDocName = "Copies";
    const int job = StartDoc(dc, &doc);
    for (int page = 0; page < 3; ++page) {
      StartPage(dc);
      printLine(dc, "Copy");
      EndPage(dc);
    }
    ASSERT_GT(EndDoc(dc), 0) << logText();
    DeleteDC(dc);
    ASSERT_GT(job, 0);
    // A printer started for the test numbers its jobs from 1.
    const int printerJob = static_cast<int>(&c - cases) + 1;
    EXPECT_EQ(jobAttribute(printerJob, "job-name"), "Copies");
    EXPECT_EQ(jobAttribute(printerJob, "copies"), c.expectedCopies);
    EXPECT_EQ(jobAttribute(printerJob, "multiple-document-handling"), c.expectedHandling);
    EXPECT_EQ(jobAttribute(printerJob, "page-ranges"), *c.pages != '\0' ? c.pages : "(none)");
  }
}

TEST_F(IppPrinter, APrinterThatIsStoppedRefusesTheJob) {
  HDC dc = CreateDC(nullptr, uri().c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFO doc;
  doc.lpszDocName = "Refused";
  ASSERT_GT(StartDoc(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  printLine(dc, "Never kept");
  printer_.reset();  // the printer goes before the document is sent
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  DeleteDC(dc);
  EXPECT_EQ(keptDocuments(), std::vector<std::string>{});
}

}  // namespace
