/*
 * Starts three child programs in a chain, each relying on the one before: a message bus on its own
 * socket, avahi-daemon, and ippeveprinter on a loopback port. A spawned process does not serve
 * yet, so start() polls for a visible sign of readiness before it launches the next one. The
 * programs append to one log, which failed assertions print. The printer's results are then read
 * from its spool folder and through pdfinfo, not by asking the printer.
 */
#include "tests/support/ippprinter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "tests/support/programoutput.h"

extern char** environ;

namespace testsupport {

using namespace std::chrono_literals;

// A child program, stopped (SIGTERM, then waited for) when the object goes.
class ChildProgram {
 public:
  ChildProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& log) {
    std::vector<char*> args;
    // The arrays borrow the strings' buffers, which is enough because the child has its own copy
    // once posix_spawn returns. The const_cast only satisfies the signature.
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Several children open the same log, so O_APPEND puts each write at the end instead of over
    // another program's lines.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn does not search PATH, so args[0] must be a full path. On failure pid_ stays -1,
    // which keeps the destructor from signalling anything.
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  ~ChildProgram() {
    // running() also reaps a child that has already ended, so SIGTERM goes only to a process that
    // is still ours.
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
    // The child is reaped and the system may reuse its number, so it is forgotten here.
    pid_ = -1;
    return false;
  }

 private:
  pid_t pid_ = -1;
};

namespace {

// The program's path in PATH or the system folders; empty when it is not installed.
std::string programPath(const std::string& name) {
  std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  folders += ":/usr/sbin:/sbin:/usr/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    // The last piece has no colon, so npos is cut to the length. "/bin::/sbin" (11 characters)
    // gives 0-4, an empty piece at 5 that is skipped, then 6-11; start becomes 12 and the loop
    // ends.
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A port nothing listens on at this moment.
int freePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // sin_port is still 0, which asks the kernel to choose a free port; getsockname then reads the
  // choice back.
  bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

// A completed connect shows that something listens on the port; the connection is closed without
// sending a byte.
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

// The bus refuses names and method calls that no rule allows, so the policy opens both to every
// user.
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

}  // namespace

// Defined here, where ChildProgram is complete, because unique_ptr needs the full type to delete
// it.
IppPrinter::IppPrinter() = default;

IppPrinter::~IppPrinter() {
  // Reverse of the start order: each reset waits for its child to end, so no program loses a
  // service it still uses.
  printer_.reset();
  avahi_.reset();
  bus_.reset();
}

// A skip or failed assertion returns from here at once; programs already started stay in their
// members until the destructor stops them.
void IppPrinter::start() {
  if (geteuid() != 0) GTEST_SKIP() << "the IPP printer's avahi-daemon needs root";
  for (const char* name : {"dbus-daemon", "avahi-daemon", "ippeveprinter", "pdfinfo", "pdftotext"}) {
    if (programPath(name).empty()) GTEST_SKIP() << name << " is not installed (scripts/install-deps adds it)";
  }
  std::filesystem::create_directories(spool_);
  const std::string socketPath = folder_.file("system_bus_socket");
  writeFile(folder_.file("bus.conf"), busConfig(socketPath));
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // An inherited address is dropped first, since with two entries of one name it is unclear
    // which a program would read.
    if (!std::string(*entry).starts_with("DBUS_SYSTEM_BUS_ADDRESS=")) environment.emplace_back(*entry);
  }
  environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socketPath);
  const std::string log = folder_.file("printer.log");

  // With --nofork the daemon remains the process that was spawned, so its id stays valid for
  // running() and the final SIGTERM.
  bus_ = std::make_unique<ChildProgram>(
      std::vector<std::string>{programPath("dbus-daemon"), "--config-file=" + folder_.file("bus.conf"), "--nofork",
                               "--nopidfile"},
      environment, log);
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socketPath); }, 10s)) << logText();
  avahi_ = std::make_unique<ChildProgram>(
      std::vector<std::string>{programPath("avahi-daemon"), "--no-drop-root", "--no-chroot"}, environment, log);
  // The wait also ends when the daemon dies, so a failed start need not use up the 10 seconds. The
  // next check tells the two outcomes apart, as the socket file alone does not prove this daemon
  // is alive.
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists("/run/avahi-daemon/socket") || !avahi_->running(); }, 10s));
  ASSERT_TRUE(avahi_->running()) << logText();
  port_ = freePort();
  // -k keeps received documents in the -d folder, where keptDocuments() looks for them.
  printer_ = std::make_unique<ChildProgram>(
      std::vector<std::string>{programPath("ippeveprinter"), "-r", "off", "-n", "localhost", "-k", "-d", spool_, "-f",
                               "application/pdf", "-p", std::to_string(port_), "Payroll Laser"},
      environment, log);
  ASSERT_TRUE(waitFor([&] { return accepts(port_) || !printer_->running(); }, 20s));
  ASSERT_TRUE(printer_->running()) << logText();
}

std::string IppPrinter::logText() const {
  return std::filesystem::exists(folder_.file("printer.log")) ? readFile(folder_.file("printer.log")) : "";
}

std::string IppPrinter::uri() const { return "ipp://localhost:" + std::to_string(port_) + "/ipp/print"; }

// Searches subfolders too; the order of the paths is unspecified.
std::vector<std::string> IppPrinter::keptDocuments() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(spool_)) {
    if (entry.is_regular_file() && entry.path().extension() == ".pdf") found.push_back(entry.path());
  }
  return found;
}

std::string IppPrinter::info(const std::string& pdf, const std::string& field) const {
  const std::string text = programOutput({"pdfinfo", pdf}, tools_);
  std::smatch match;
  // With field "Pages", the line "Pages:   3" gives "3". The field is part of the pattern, so
  // regex characters in it act as such, and the first match counts. A field with an empty value
  // gives an empty string, not "(none)".
  return std::regex_search(text, match, std::regex(field + ": *([^\n]*)")) ? match[1].str() : "(none)";
}

// The bus and avahi-daemon keep running, and port_ is kept, so uri() still names the printer that
// went away.
void IppPrinter::stop() { printer_.reset(); }

}  // namespace testsupport
