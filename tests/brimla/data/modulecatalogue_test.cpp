/*
 * Checks the module catalogue, both by looking up single codes and by walking the whole list to
 * see that its entries agree with isSuiteWideModule and stand in the required order.
 */
#include "brimla/data/modulecatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A code in the wrong case, with an extra letter, empty or null answers an empty string and not a
// null pointer, which EXPECT_STREQ would tell apart.
TEST(ModuleCatalogue, DisplayNamesAreFoundByTheExactCode) {
  EXPECT_STREQ(moduleDisplayName("EW"), "Paper W2s");
  EXPECT_STREQ(moduleDisplayName("SA"), "System Administration");
  EXPECT_STREQ(moduleDisplayName("ew"), "");
  EXPECT_STREQ(moduleDisplayName("EWX"), "");
  EXPECT_STREQ(moduleDisplayName(""), "");
  EXPECT_STREQ(moduleDisplayName(nullptr), "");
}

TEST(ModuleCatalogue, ElevenSuiteWideModulesKeepNoCompanyDataAndTheApplicationsComeFirst) {
  std::set<std::string> codes;
  int suiteWide = 0;
  bool applicationsDone = false;
  for (const SuiteModule& module : suiteModules()) {
    EXPECT_EQ(std::string(module.code).size(), 2u) << module.code;
    EXPECT_TRUE(codes.insert(module.code).second) << module.code << " twice";
    EXPECT_EQ(isSuiteWideModule(module.code), !module.companyData) << module.code;
    EXPECT_EQ(module.companyData, module.role == ModuleRole::Application) << module.code;
    // Stays set from the first module that is no application, so an application listed after it
    // fails below.
    if (module.role != ModuleRole::Application) applicationsDone = true;
    EXPECT_FALSE(applicationsDone && module.role == ModuleRole::Application) << module.code << " after the others";
    suiteWide += module.companyData ? 0 : 1;
  }
  EXPECT_EQ(suiteWide, 11);
  EXPECT_FALSE(isSuiteWideModule("EW"));
  EXPECT_FALSE(isSuiteWideModule("ZZ")) << "a code the catalogue does not know keeps companies";
}

}  // namespace
