// The suitegen command as a user runs it: what it writes, what it answers, and that a bad description
// writes nothing at all.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"
#include "tests/tools/suitegenrun.h"

namespace {

namespace fs = std::filesystem;

using testsuitegen::Outcome;
using testsuitegen::runSuitegen;

// Lists files and folders at every depth by their path relative to the folder. Sorting is needed
// because directory iteration has no fixed order.
std::vector<std::string> entriesBelow(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator would throw on a missing folder; an empty list lets a test treat it as nothing
  // written.
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

constexpr const char* kGood =
    "file JXPR01.DAT length 64 capacity 20\n"
    "record 1\n"
    "  text 0 6 \"000001\"\n"
    "deleted 2\n";

TEST(Command, WritesEveryFileNamedIntoTheOutputFolder) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("a.sgd"), kGood);
  testsupport::writeFile(dir.file("b.sgd"), "file SUB/B.DAT length 16 capacity 2\n");
  const Outcome run = runSuitegen(dir, {"-o", dir.file("out"), dir.file("a.sgd"), dir.file("b.sgd")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(entriesBelow(dir.file("out")), (std::vector<std::string>{"JXPR01.DAT", "SUB", "SUB/B.DAT"}));
  const std::string bytes = testsupport::readFile(dir.file("out/JXPR01.DAT"));
  // Capacity 20 means records 0 to 20, so the file has 21 records of 64 bytes, 1344 in all.
  ASSERT_EQ(bytes.size(), 21u * 64u);
  // Four big-endian numbers: next free 2, one record in use, capacity 0x14 = 20, high-water mark
  // 1. The explicit length of 16 is needed because the text would otherwise end at its first zero
  // byte.
  EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\0\2\0\0\0\1\0\0\0\x14\0\0\0\1", 16));
  EXPECT_EQ(bytes.substr(64, 6), "000001");
}

TEST(Command, RunningAgainReplacesTheFilesAndLeavesNoTemporaries) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("a.sgd"), kGood);
  ASSERT_EQ(runSuitegen(dir, {"-o", dir.file("out"), dir.file("a.sgd")}).exitCode, 0);
  // The second description is smaller, 2 records of 16 bytes, so the size of 32 below shows that
  // nothing of the first 1344 bytes is left.
  testsupport::writeFile(dir.file("a.sgd"), "file JXPR01.DAT length 16 capacity 1\n");
  // This run also covers the folder attached directly to -o.
  ASSERT_EQ(runSuitegen(dir, {"-o" + dir.file("out"), dir.file("a.sgd")}).exitCode, 0);
  EXPECT_EQ(entriesBelow(dir.file("out")), std::vector<std::string>{"JXPR01.DAT"});
  EXPECT_EQ(testsupport::readFile(dir.file("out/JXPR01.DAT")).size(), 32u);
}

TEST(Command, ABadDescriptionAnswers2WithItsLinesAndWritesNothing) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("good.sgd"), kGood);
  testsupport::writeFile(dir.file("bad.sgd"),
                         "file OK.DAT length 16 capacity 1\n"
                         "file BAD.DAT length 16 capacity 2\n"
                         "record 1\n"
                         "  i16 0 70000\n"
                         "  day 2 2026-02-30\n");
  fs::create_directories(dir.file("out"));
  testsupport::writeFile(dir.file("out/OK.DAT"), "kept");
  const Outcome run = runSuitegen(dir, {"-o", dir.file("out"), dir.file("good.sgd"), dir.file("bad.sgd")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, dir.file("bad.sgd") + ":4: i16 value 70000 is outside -32768..65535\n" +
                            dir.file("bad.sgd") + ":5: there is no day 30 in month 2 of 2026\n");
  // Neither JXPR01.DAT from the good description nor a new OK.DAT may appear: one bad description
  // holds back the output of all of them.
  EXPECT_EQ(entriesBelow(dir.file("out")), std::vector<std::string>{"OK.DAT"});
  EXPECT_EQ(testsupport::readFile(dir.file("out/OK.DAT")), "kept");
}

TEST(Command, AMissingDescriptionOrAWrongCommandLineAnswers2) {
  testsupport::TempDir dir;
  const Outcome missing = runSuitegen(dir, {"-o", dir.file("out"), dir.file("none.sgd")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.errors, dir.file("none.sgd") + ": cannot read the description\n");
  const std::string usage =
      "usage: suitegen [-o OUTDIR] DESCRIPTION...\n"
      "       suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE\n"
      "       suitegen check PREFIX COMPANY\n"
      "       suitegen rebuild-keys PREFIX COMPANY [FILE]\n"
      "       suitegen user FILE NAME ...\n"
      "       suitegen master-login NAME password TEXT|-\n"
      "       suitegen master-login --remove\n"
      "       suitegen barcode-control [--remove]\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"-o"}, {"-o", dir.file("out")}, {"-x", dir.file("a.sgd")}}) {
    const Outcome run = runSuitegen(dir, arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, usage);
  }
  EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST(Command, AnOutputThatCannotBeWrittenAnswers1) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("a.sgd"), kGood);
  // A plain file stands where the output folder should be, so the description is good but its
  // output has nowhere to go. That answers 1, not the 2 of a bad description.
  testsupport::writeFile(dir.file("plain-file"), "not a folder");
  const Outcome run = runSuitegen(dir, {"-o", dir.file("plain-file"), dir.file("a.sgd")});
  EXPECT_EQ(run.exitCode, 1);
  // Finding the text at position 0 checks just the start of the message and leaves the rest open.
  EXPECT_EQ(run.errors.rfind("suitegen: cannot ", 0), 0u) << run.errors;
  EXPECT_EQ(testsupport::readFile(dir.file("plain-file")), "not a folder");
}

}  // namespace
