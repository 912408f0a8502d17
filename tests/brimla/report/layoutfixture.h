// Common ground for the report tests: the engine fixture with AUSER and AFILES folders in the test's folder,
// the module identity of program 6 of "JXEW" and company "01", and layout files written by suitegen from a
// description (independently of the loader).
#pragma once

#include <string>

#include "tests/brimla/data/enginefixture.h"

namespace reporttest {

class LayoutTest : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files of a description below the test's folder; fails the test on a bad description.
  void describe(const std::string& description);
  // The company's layout file "AUSER/JXEW01PL.DAT" and the module's default "AFILES/JXEW00PL.DAT" from the
  // lines of a layouts block.
  void companyLayouts(const std::string& lines) { describe("layouts AUSER/JXEW01PL.DAT\n" + lines); }
  void defaultLayouts(const std::string& lines) { describe("layouts AFILES/JXEW00PL.DAT\n" + lines); }
  // Loads layout `layout`; fails the test unless it loads.
  void load(int layout);
};

}  // namespace reporttest
