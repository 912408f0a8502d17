/*
 * Starts the child program with one end of a socket pair as both its standard input and output,
 * then trades one command line for one answer line over the other end. send() writes the whole
 * line and readLine() collects bytes in pending_ until a line is complete. finish(), kill() and
 * the destructor all go through waitForExit(), which reaps the child once and sets pid_ to -1;
 * after that send() throws and the wait status stays readable.
 */
#include "tests/support/workstationclient.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/core/cfile.h"

extern char** environ;

namespace testsupport {
namespace {
// Limits each wait for bytes, including the wait for a "lockwait" that is not granted.
constexpr int answerTimeoutMilliseconds = 30000;

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  throw std::invalid_argument("not a hex digit");
}
}  // namespace

UINT recordOpenFlags(int mode) {
  switch (mode) {
    case 0: return CFile::modeRead | CFile::shareDenyNone;
    case 1: return CFile::modeReadWrite | CFile::shareDenyNone;
    case 2: return CFile::modeReadWrite | CFile::shareDenyWrite;
    case 3: return CFile::modeReadWrite | CFile::shareExclusive;
    default: throw std::invalid_argument("open mode outside 0-3");
  }
}

std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  // The unsigned type keeps the index in range: byte 0xAF gives digits[10] and digits[15], "AF",
  // while a negative char would index before the table.
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0xF];
  }
  return hex;
}

std::string fromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    bytes += static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
  }
  return bytes;
}

namespace {
// This process's environment with the entries given added, an entry of the same name replaced.
std::vector<std::string> childEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> result;
  // The name includes its '=': "PATH=/bin" gives "PATH=". An entry without '=' gives an empty
  // name.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  for (char** each = environ; *each != nullptr; ++each) {
    const std::string entry = *each;
    bool replaced = false;
    for (const std::string& given : entries) replaced = replaced || nameOf(given) == nameOf(entry);
    if (!replaced) result.push_back(entry);
  }
  result.insert(result.end(), entries.begin(), entries.end());
  return result;
}
}  // namespace

WorkstationClient::WorkstationClient(const std::vector<std::string>& environment) {
  const char* program = std::getenv("WORKSTATION_PROGRAM");
  if (program == nullptr || *program == '\0') throw std::runtime_error("WORKSTATION_PROGRAM is not set");
  int ends[2];
  // Close-on-exec keeps these descriptors out of other children, where a stray copy would hide the
  // end of the stream. The copies that dup2 makes as descriptors 0 and 1 do not carry the flag, so
  // this child keeps them.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(program), nullptr};
  std::vector<std::string> entries = childEnvironment(environment);
  std::vector<char*> envp;
  // The pointers refer into entries, which must stay alive and unchanged until the spawn has
  // returned.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int error = ::posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  socket_ = ends[0];
  // A constructor that throws gets no destructor call, so the socket has to be closed here.
  if (error != 0) {
    ::close(socket_);
    throw std::runtime_error(std::string("cannot start ") + program);
  }
}

WorkstationClient::~WorkstationClient() {
  finish();
  ::close(socket_);
}

int WorkstationClient::finish() {
  if (pid_ > 0) {
    // The quit line and the closed sending side both end the child's loop. MSG_NOSIGNAL keeps a
    // child that is already gone from raising SIGPIPE in the test.
    const std::string quit = "quit\n";
    ::send(socket_, quit.data(), quit.size(), MSG_NOSIGNAL);
    ::shutdown(socket_, SHUT_WR);
    waitForExit(5000);
  }
  return waitStatus_;
}

std::string WorkstationClient::send(const std::string& command) {
  if (pid_ <= 0) throw std::runtime_error("the workstation has ended");
  const std::string line = command + "\n";
  std::size_t sent = 0;
  // A stream socket may take only part of the line, so the rest is sent from where the last call
  // stopped.
  while (sent < line.size()) {
    ssize_t count = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw std::runtime_error("the workstation does not listen");
    sent += static_cast<std::size_t>(count);
  }
  return readLine();
}

std::string WorkstationClient::readLine() {
  for (;;) {
    auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      // Bytes behind the line end stay for the next call: "ok 1\nok" returns "ok 1" and keeps
      // "ok".
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd ready{socket_, POLLIN, 0};
    int polled = ::poll(&ready, 1, answerTimeoutMilliseconds);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) throw std::runtime_error("the workstation did not answer");
    char chunk[512];
    ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw std::runtime_error("the workstation ended without an answer");
    pending_.append(chunk, static_cast<std::size_t>(count));
  }
}

void WorkstationClient::kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
  waitForExit(0);
}

// Polls every 5 ms until the child ends or the grace time is over, then kills it and waits without
// limit. With a grace of 0 a child still running at the first check is killed at once.
void WorkstationClient::waitForExit(int graceMilliseconds) {
  if (pid_ <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
  while (::waitpid(pid_, &waitStatus_, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &waitStatus_, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Once reaped, the number may be given to another process, so it must not be signalled or waited
  // for again.
  pid_ = -1;
}

}  // namespace testsupport
