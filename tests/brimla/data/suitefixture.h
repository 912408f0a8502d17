// A generated suite for the session and system-table tests: the three configured folders (AUSER "user/",
// APROGS "programs/", AFILES "system/") in the test's folder, set through the environment, files written
// from suitegen descriptions, and the module identity of a test module. Each test runs in its own process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/brimla/data/enginefixture.h"

namespace suitetest {

class SuiteTest : public enginetest::EngineTest {
 public:
  void SetUp() override;

  // Writes the files of a description below the test's folder; fails the test on a bad description.
  void describe(const std::string& description);
  std::string userFolder() const { return folder() + "user/"; }
  std::string systemFolder() const { return folder() + "system/"; }
  std::string programsFolder() const { return folder() + "programs/"; }
};

// The entries of the open-file table that are not free.
int openEntries();

// The numbers and texts of the messages shown since the last clearShownErrors, "number:text".
std::vector<std::string> shownMessageTexts();

// What the error display answers for the message now (its repeat memory cleared first and after).
std::int16_t displayAnswer(std::int16_t routine, std::int16_t message, const char* text);

}  // namespace suitetest
