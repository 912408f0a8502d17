// The launcher's command line: what it starts by default and from three arguments, each kind of bad command
// line with its reason, and the executable itself printing its usage and answering 2 (or 0 for --help).
#include "host/launcher/commandline.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

extern char** environ;

namespace {

using Outcome = ParsedCommandLine::Outcome;

TEST(LauncherCommandLine, WithoutArgumentsStartsEW06AsJXEW6) {
  const ParsedCommandLine parsed = parseCommandLine({});
  EXPECT_EQ(parsed.outcome, Outcome::run);
  EXPECT_EQ(parsed.options.library, "EW06.so");
  EXPECT_EQ(parsed.options.code, "JXEW");
  EXPECT_EQ(parsed.options.programNumber, 6);
  EXPECT_EQ(parsed.options.macroFile, "");
}

struct GoodLine {
  std::vector<std::string> arguments;
  std::string library;
  std::string code;
  int number;
};

TEST(LauncherCommandLine, NamesTheLibraryItsCodeAndItsNumber) {
  const GoodLine lines[] = {
      {{"EW07", "JXEX", "7"}, "EW07.so", "JXEX", 7},
      {{"EW06.so", "JXEW", "6"}, "EW06.so", "JXEW", 6},
      {{"PR01", "JXPR", "0"}, "PR01.so", "JXPR", 0},
      {{"PR01", "JXPR", "255"}, "PR01.so", "JXPR", 255},
      {{"--macro", "demo.mac", "EW06", "JXEW", "6"}, "EW06.so", "JXEW", 6},
  };
  for (const GoodLine& line : lines) {
    const ParsedCommandLine parsed = parseCommandLine(line.arguments);
    EXPECT_EQ(parsed.outcome, Outcome::run) << line.arguments[0] << ": " << parsed.error;
    EXPECT_EQ(parsed.options.library, line.library);
    EXPECT_EQ(parsed.options.code, line.code);
    EXPECT_EQ(parsed.options.programNumber, line.number);
  }
}

struct BadLine {
  std::vector<std::string> arguments;
  std::string reason;  // a part of the error text
};

TEST(LauncherCommandLine, ABadCommandLineSaysWhatIsWrong) {
  const BadLine lines[] = {
      {{"EW06"}, "(1 given)"},
      {{"EW06", "JXEW"}, "(2 given)"},
      {{"EW06", "JXEW", "6", "7"}, "(4 given)"},
      {{"../EW06", "JXEW", "6"}, "not a path"},
      {{"/tmp/EW06.so", "JXEW", "6"}, "not a path"},
      {{".so", "JXEW", "6"}, "library name is empty"},
      {{"EW06", "JXE", "6"}, "four characters"},
      {{"EW06", "JXEWX", "6"}, "four characters"},
      {{"EW06", "JX W", "6"}, "four characters"},
      {{"EW06", "JXEW", "six"}, "0 to 255"},
      {{"EW06", "JXEW", "256"}, "0 to 255"},
      {{"EW06", "JXEW", "-1"}, "0 to 255"},
      {{"EW06", "JXEW", "6x"}, "0 to 255"},
      {{"EW06", "JXEW", ""}, "0 to 255"},
      {{"--macro"}, "--macro needs"},
      {{"--macro", "a", "--macro", "b"}, "twice"},
      {{"--library", "EW06"}, "unknown option --library"},
  };
  for (const BadLine& line : lines) {
    const ParsedCommandLine parsed = parseCommandLine(line.arguments);
    EXPECT_EQ(parsed.outcome, Outcome::bad) << line.reason;
    EXPECT_NE(parsed.error.find(line.reason), std::string::npos) << parsed.error;
  }
}

TEST(LauncherCommandLine, HelpAsksForTheUsage) {
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(parseCommandLine({"EW06", help}).outcome, Outcome::help) << help;
  }
}

struct Finished {
  int exitCode = -1;
  std::string out;
  std::string errors;
};

// Runs the launcher executable with the arguments, its output and errors into files of the folder.
Finished runLauncherProgram(const std::vector<std::string>& arguments, const testsupport::TempDir& folder) {
  const std::string outPath = folder.file("out.txt");
  const std::string errorsPath = folder.file("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{LAUNCHER_PROGRAM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Finished finished;
  pid_t child = 0;
  const int spawned = posix_spawn(&child, LAUNCHER_PROGRAM_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return finished;
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) finished.exitCode = WEXITSTATUS(status);
  finished.out = testsupport::readFile(outPath);
  finished.errors = testsupport::readFile(errorsPath);
  return finished;
}

TEST(LauncherProgram, ABadCommandLinePrintsTheReasonAndTheUsageAndAnswers2) {
  testsupport::TempDir folder;
  const Finished finished = runLauncherProgram({"EW06", "JXEW", "300"}, folder);
  EXPECT_EQ(finished.exitCode, 2);
  EXPECT_EQ(finished.out, "");
  const std::string expected = std::string(LAUNCHER_PROGRAM_PATH) +
                               ": the program number \"300\" must be a whole number from 0 to 255\n" +
                               launcherUsage(LAUNCHER_PROGRAM_PATH);
  EXPECT_EQ(finished.errors, expected);
}

TEST(LauncherProgram, HelpPrintsTheUsageAndAnswers0) {
  testsupport::TempDir folder;
  const Finished finished = runLauncherProgram({"--help"}, folder);
  EXPECT_EQ(finished.exitCode, 0);
  EXPECT_EQ(finished.out, launcherUsage(LAUNCHER_PROGRAM_PATH));
  EXPECT_NE(finished.out.find("usage: "), std::string::npos);
  EXPECT_EQ(finished.errors, "");
}

}  // namespace
