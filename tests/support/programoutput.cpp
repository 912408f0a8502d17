/*
 * Runs a command with its standard output sent to output.txt in the caller's folder, waits for it
 * to end, and only then reads that file back, so a long output cannot block the child on a full
 * pipe.
 */
#include "tests/support/programoutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::string programOutput(const std::vector<std::string>& command, const TempDir& folder) {
  if (command.empty()) return {};
  const std::string outputPath = folder.file("output.txt");
  std::vector<char*> args;
  for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: pid is waited for only once the spawn succeeded, and status is read only
  // after waitpid filled it.
  if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return readFile(outputPath);
}

}  // namespace testsupport
