/*
 * Builds the folders and process settings that a suite test starts from, and reads back what the
 * engine left behind. SetUp makes the folders and points the environment at them, describe then
 * fills them with files, and the free functions report the open-file table and the messages for a
 * test to check.
 */
#include "tests/brimla/data/suitefixture.h"

#include <cstdlib>
#include <filesystem>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/moduleidentity.h"
#include "tools/suitegen/description.h"

namespace suitetest {

void SuiteTest::SetUp() {
  EngineTest::SetUp();
  for (const std::string& sub : {userFolder(), systemFolder(), programsFolder()}) {
    std::filesystem::create_directories(sub);
  }
  setenv("AUSER", userFolder().c_str(), 1);
  setenv("APROGS", programsFolder().c_str(), 1);
  setenv("AFILES", systemFolder().c_str(), 1);
  // Cleared so that values inherited from the shell running the tests cannot change a result.
  unsetenv("ARETRIES");
  unsetenv("TERMNO");
  setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
}

void SuiteTest::describe(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "test");
  for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
  // A description with errors writes nothing.
  if (suite.ok()) suite.write(folder());
}

int openEntries() {
  int open = 0;
  for (const FileTableEntry& entry : fileTable) open += entry.isFree() ? 0 : 1;
  return open;
}

std::vector<std::string> shownMessageTexts() {
  std::vector<std::string> texts;
  for (const ShownError& shown : recentShownErrors()) texts.push_back(std::to_string(shown.message) + ":" + shown.text);
  return texts;
}

std::int16_t displayAnswer(std::int16_t routine, std::int16_t message, const char* text) {
  clearErrorRepeatText();
  const std::int16_t answer = showError(routine, message, text, 0, 0);
  clearErrorRepeatText();
  return answer;
}

}  // namespace suitetest
