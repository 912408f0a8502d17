// What the room installs for the rooms before it: a data-bound field offers a lookup exactly when a usable
// definition exists for its file link (the field interface's lookup test), and the F6 lookup stays the
// dialog base's.
#include "brimla/ranges/rangeshooks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "brimla/dialog/dialoghooks.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/omnictrl.h"
#include "tests/brimla/ranges/lookupfixture.h"

namespace {

using lookuptest::LookupTest;

class RangesHooks : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    lookuptest::Company company;
    company.staff = lookuptest::employees(3);
    writeCompany(company);
    describe(lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
  }
};

TEST_F(RangesHooks, AFieldOffersALookupWhenADefinitionIsUsable) {
  struct LinkCase {
    const char* what;
    bool filesOpen;
    std::int16_t file, keyFile, link;
    BYTE hasLookup;
  };
  const LinkCase cases[] = {
      {"the employee number with its key file", true, 1, 2, 0, 1},
      {"the employee name with its key file", true, 1, 3, 0, 1},
      {"the pay types by record number", true, 5, 0, 0, 1},
      {"a file without a definition", true, 6, 0, 0, 0},
      {"no company chosen: the file set is not open", false, 1, 2, 0, 0},
      {"no file linked", true, 0, 2, 0, 0},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.filesOpen) {
      openCompany();
    } else {
      closeCompany();
    }
    OmniCtrl field;
    field.SetFileLink(c.file, c.keyFile, 0, c.link, "JXPR", "01");
    EXPECT_EQ(field.hasLookup, c.hasLookup);
  }
}

TEST_F(RangesHooks, TheInstallationKeepsTheDialogRoomsFieldHooks) {
  installDialogHooks();
  const FieldHooks before = fieldHooks();
  installRangesHooks();
  const FieldHooks& after = fieldHooks();
  EXPECT_NE(after.lookupExists, before.lookupExists);
  EXPECT_EQ(after.runFocusedLookup, before.runFocusedLookup);
  EXPECT_EQ(after.setupToolbar, before.setupToolbar);
  EXPECT_EQ(after.updateToolbar, before.updateToolbar);
  EXPECT_EQ(after.refreshToolbar, before.refreshToolbar);
  EXPECT_EQ(after.developerTrace, before.developerTrace);
}

}  // namespace
