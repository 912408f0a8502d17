/*
 * Sets up and clears the ground the report tests share: folders, the AUSER variable, the identity
 * of program 6, company "01" and no selected layout. Tests write layout files through describe,
 * then load one, which goes by the global selectedLayout. Teardown closes the layout before the
 * engine fixture goes.
 */
#include "tests/brimla/report/layoutfixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "tools/suitegen/description.h"

namespace reporttest {

void LayoutTest::SetUp() {
  EngineTest::SetUp();
  std::filesystem::create_directories(path("AUSER/"));
  setenv("AUSER", path("AUSER/").c_str(), 1);
  setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
  std::strcpy(companyCode, "01");
  selectedLayout = 0;
}

void LayoutTest::TearDown() {
  closeLayout();
  EngineTest::TearDown();
}

void LayoutTest::describe(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "test");
  // Each mistake in a description is reported on its own, and nothing is written unless there are
  // none.
  for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
  if (suite.ok()) suite.write(folder());
}

void LayoutTest::load(int layout) {
  selectedLayout = static_cast<BYTE>(layout);
  // ASSERT returns only from this method, so a test goes on after a failed load unless it checks
  // for the failure.
  ASSERT_EQ(openLayout(), 0);
}

}  // namespace reporttest
