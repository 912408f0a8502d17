// The launcher's command line: what it starts by default and from three arguments, each kind of bad command
// line with its reason, and the executable itself printing its usage and answering 2 (or 0 for --help).
#include "host/launcher/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/launcher/launcherfixture.h"
#include "tests/support/tempdir.h"

namespace {

using Outcome = ParsedCommandLine::Outcome;

// The defaults are spelled out here instead of being read from a default-constructed options
// object, so a changed default fails the test.
TEST(LauncherCommandLine, WithoutArgumentsStartsEW06AsJXEW6) {
  const ParsedCommandLine parsed = parseCommandLine({});
  EXPECT_EQ(parsed.outcome, Outcome::run);
  EXPECT_EQ(parsed.options.library, "EW06.so");
  EXPECT_EQ(parsed.options.code, "JXEW");
  EXPECT_EQ(parsed.options.programNumber, 6);
  EXPECT_EQ(parsed.options.macroFile, "");
}

// A command line that must be accepted, with the three options it must give.
struct GoodLine {
  std::vector<std::string> arguments;
  std::string library;
  std::string code;
  int number;
};

TEST(LauncherCommandLine, NamesTheLibraryItsCodeAndItsNumber) {
  // Covers the ".so" ending added when absent and not doubled when present, both ends of the
  // number range (0 and 255), and an option standing before the three arguments without shifting
  // them.
  const GoodLine lines[] = {
      {{"EW07", "JXEX", "7"}, "EW07.so", "JXEX", 7},
      {{"EW06.so", "JXEW", "6"}, "EW06.so", "JXEW", 6},
      {{"PR01", "JXPR", "0"}, "PR01.so", "JXPR", 0},
      {{"PR01", "JXPR", "255"}, "PR01.so", "JXPR", 255},
      {{"--macro", "demo.mac", "EW06", "JXEW", "6"}, "EW06.so", "JXEW", 6},
  };
  for (const GoodLine& line : lines) {
    const ParsedCommandLine parsed = parseCommandLine(line.arguments);
    // The parser's own error text is shown on failure, since it tells why a good line was refused.
    EXPECT_EQ(parsed.outcome, Outcome::run) << line.arguments[0] << ": " << parsed.error;
    EXPECT_EQ(parsed.options.library, line.library);
    EXPECT_EQ(parsed.options.code, line.code);
    EXPECT_EQ(parsed.options.programNumber, line.number);
  }
}

// A command line that must be refused; matching a part of the text leaves the rest of the wording
// free.
struct BadLine {
  std::vector<std::string> arguments;
  std::string reason;  // a part of the error text
};

TEST(LauncherCommandLine, ABadCommandLineSaysWhatIsWrong) {
  // The count errors come from one, two and four arguments. The number rows sit just outside the
  // range (256 and -1) or are not wholly digits: "6x" must fail although it starts with a valid 6,
  // and so must the empty text.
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
    // The outcome alone would not show that the line was refused for the right cause.
    EXPECT_NE(parsed.error.find(line.reason), std::string::npos) << parsed.error;
  }
}

TEST(LauncherCommandLine, HelpAsksForTheUsage) {
  // Help wins over the count check: "EW06" with a help option is two arguments, which without it
  // would be refused as "(2 given)".
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(parseCommandLine({"EW06", help}).outcome, Outcome::help) << help;
  }
}

// Runs the real executable, so that the exit code and the choice of output stream are tested along
// with the parser.
TEST(LauncherProgram, ABadCommandLinePrintsTheReasonAndTheUsageAndAnswers2) {
  testsupport::TempDir folder;
  const launchertest::Finished finished = launchertest::runLauncherProgram({"EW06", "JXEW", "300"}, folder);
  EXPECT_EQ(finished.exitCode, 2);
  EXPECT_EQ(finished.out, "");
  // The whole text is compared: the program's path as it was called, the reason with the refused
  // value in quotes, then the usage.
  const std::string expected = std::string(LAUNCHER_PROGRAM_PATH) +
                               ": the program number \"300\" must be a whole number from 0 to 255\n" +
                               launcherUsage(LAUNCHER_PROGRAM_PATH);
  EXPECT_EQ(finished.errors, expected);
}

TEST(LauncherProgram, HelpPrintsTheUsageAndAnswers0) {
  testsupport::TempDir folder;
  const launchertest::Finished finished = launchertest::runLauncherProgram({"--help"}, folder);
  EXPECT_EQ(finished.exitCode, 0);
  // Asked-for help goes to standard output and leaves the error stream empty, the reverse of the
  // bad command line above.
  EXPECT_EQ(finished.out, launcherUsage(LAUNCHER_PROGRAM_PATH));
  EXPECT_NE(finished.out.find("usage: "), std::string::npos);
  EXPECT_EQ(finished.errors, "");
}

}  // namespace
