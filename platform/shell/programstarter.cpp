#include "platform/shell/programstarter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/handles.h"
#include "platform/core/lasterror.h"
#include "platform/core/thread.h"

extern char** environ;

namespace platform::shell {
namespace {

// Signalled once the child has ended; its state changes under the layer's wait lock.
class ProgramEndSignal : public WaitableObject {
 public:
  bool isSignaled() const override { return ended_; }
  void markEnded() { ended_ = true; }

 private:
  bool ended_ = false;
};

// The children startProgram started: those still running and the ends not yet asked for.
struct ChildTable {
  std::mutex lock;
  std::condition_variable ended;
  std::map<pid_t, std::shared_ptr<ProgramEndSignal>> running;
  std::map<pid_t, int> endings;  // wait status
};

// Never destroyed: a collecting thread may still finish while the process exits.
ChildTable& children() {
  static ChildTable* table = new ChildTable;
  return *table;
}

int waitForChild(pid_t process) {
  int status = 0;
  while (::waitpid(process, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

ProgramEnd endOf(int status) {
  ProgramEnd end;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

// The spawn's settings: descriptors above the standard streams closed, signals unblocked and at default.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

ProgramStart spawn(const std::vector<std::string>& arguments) {
  ProgramStart start;
  if (arguments.empty() || arguments.front().empty()) {
    start.error = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return start;
  }
  std::vector<char*> vector;
  vector.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);
  const SpawnSettings settings;
  pid_t process = -1;
  const int error =
      posix_spawnp(&process, vector.front(), settings.actions(), settings.attributes(), vector.data(), environ);
  if (error != 0) {
    start.error = error;
    SetLastError(windowsErrorFromErrno(error, arguments.front().c_str()));
    return start;
  }
  start.process = process;
  return start;
}

void collectInBackground(pid_t process) {
  ChildTable& table = children();
  auto signal = std::make_shared<ProgramEndSignal>();
  {
    std::lock_guard guard(table.lock);
    table.running[process] = signal;
    table.endings.erase(process);  // an earlier child of the same id
  }
  const auto recordEnd = [process, signal](std::optional<int> status) {
    changeWaitState([&] { signal->markEnded(); });
    ChildTable& ends = children();
    std::lock_guard guard(ends.lock);
    ends.running.erase(process);
    if (status) ends.endings[process] = *status;
    ends.ended.notify_all();
  };
  try {
    std::thread([recordEnd, process] {
      const int status = waitForChild(process);
      recordEnd(status < 0 ? std::nullopt : std::optional<int>(status));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to collect it: its end is unknown, and the child stays uncollected until the process ends.
    recordEnd(std::nullopt);
  }
}

}  // namespace

ProgramStart startProgram(const std::vector<std::string>& arguments) {
  const ProgramStart start = spawn(arguments);
  if (start.started()) collectInBackground(start.process);
  return start;
}

HANDLE openProgramEndHandle(pid_t process) {
  ChildTable& table = children();
  std::shared_ptr<ProgramEndSignal> signal;
  {
    std::lock_guard guard(table.lock);
    if (const auto child = table.running.find(process); child != table.running.end()) {
      signal = child->second;
    } else if (table.endings.count(process) != 0) {
      signal = std::make_shared<ProgramEndSignal>();
      signal->markEnded();  // not yet known to any wait
    }
  }
  if (!signal) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return registerHandle(signal);
}

std::optional<ProgramEnd> waitForStartedProgram(pid_t process) {
  ChildTable& table = children();
  std::unique_lock guard(table.lock);
  table.ended.wait(guard, [&] { return table.running.count(process) == 0; });
  const auto ending = table.endings.find(process);
  if (ending == table.endings.end()) return std::nullopt;
  const int status = ending->second;
  table.endings.erase(ending);
  return endOf(status);
}

std::optional<ProgramEnd> runProgram(const std::vector<std::string>& arguments, ProgramStart* start) {
  const ProgramStart started = spawn(arguments);
  if (start != nullptr) *start = started;
  if (!started.started()) return std::nullopt;
  const int status = waitForChild(started.process);
  if (status < 0) return std::nullopt;
  return endOf(status);
}

}  // namespace platform::shell
