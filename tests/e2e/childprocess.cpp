/*
 * Starts a program at the head of its own process group, polls for its end, and kills the whole
 * group when time runs out or the owner goes. pid_ carries the state between these steps: it is
 * positive while a child is left to reap and goes back to -1 once wait has reaped it, so the
 * destructor does not signal a number that is no longer the child's.
 */
#include "tests/e2e/childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace e2e {

namespace {

// Without '=' find gives npos and the whole entry is the name, so "HOME" matches "HOME=/root".
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = nameOf(*entry);
    bool replaced = false;
    for (const auto& e : extra) replaced = replaced || nameOf(e) == name;
    if (!replaced) merged.emplace_back(*entry);
  }
  // A bare name has already kept the inherited entry out, and skipping it here leaves the variable
  // unset.
  for (const auto& e : extra)
    if (e.find('=') != std::string::npos) merged.push_back(e);
  return merged;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                           const std::string& folder, const std::string& logPath) {
  if (command.empty()) return;
  std::vector<std::string> entries = mergedEnvironment(environment);
  std::vector<char*> env;
  // These pointers reach into entries, which must stay unchanged until the spawn.
  for (auto& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<char*> args;
  for (const auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which kill(-pid_) relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  // A failed spawn leaves pid_ unspecified, hence the reset.
  if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int ChildProcess::wait(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!ended_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      pid_ = -1;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    // Checked after waitpid, so a child that has already ended is collected even with zero
    // patience.
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

int runProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& folder, const std::string& logPath, std::chrono::milliseconds patience) {
  ChildProcess child(command, environment, folder, logPath);
  return child.started() ? child.wait(patience) : -1;
}

}  // namespace e2e
