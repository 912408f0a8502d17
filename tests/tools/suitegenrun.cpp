/*
 * Starts the suitegen program as a child process, waits for it to end and hands back its exit code
 * and both output streams. The streams go to two files in the caller's folder, which are read
 * after the child has ended and then removed, so two runs must not share a folder at the same
 * time.
 */
#include "tests/tools/suitegenrun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace testsuitegen {

Outcome runSuitegen(const testsupport::TempDir& dir, const std::vector<std::string>& arguments) {
  const char* program = std::getenv("SUITEGEN_PROGRAM");
  if (program == nullptr) throw std::runtime_error("SUITEGEN_PROGRAM is not set");
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so that list must be complete before this loop
  // and stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string outputFile = dir.file("stdout.txt");
  const std::string errorFile = dir.file("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start suitegen");
  int status = 0;
  waitpid(child, &status, 0);
  Outcome run;
  // A child ended by a signal has no exit code and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = testsupport::readFile(outputFile);
  run.errors = testsupport::readFile(errorFile);
  std::filesystem::remove(outputFile);
  std::filesystem::remove(errorFile);
  return run;
}

}  // namespace testsuitegen
