// check and rebuild-keys on the files a workstation leaves when it is killed at each write of an add and of a
// delete through a file set: check never calls a torn company sound, and after rebuild-keys it passes and the
// engine finds every record in use through both key files.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "tests/support/killedrun.h"
#include "tests/support/workstationclient.h"
#include "tests/tools/repair/companyfixture.h"

namespace {

using repairtest::CompanyTest;
using testsuitegen::Outcome;

constexpr std::size_t kRecordLength = 64;
constexpr std::size_t kDamageFlagOffset = 28;

// The records in use of a data file image, by number.
std::vector<std::uint32_t> recordsInUse(const std::string& data) {
  std::vector<std::uint32_t> records;
  for (std::uint32_t n = 1; (n + 1) * kRecordLength <= data.size() && n <= 12; ++n) {
    const std::string mark = data.substr(n * kRecordLength, 6);
    if (mark != std::string(6, '\xff') && mark != std::string(6, '\x1a')) records.push_back(n);
  }
  return records;
}

class TornFilesTest : public CompanyTest {
 protected:
  // Every record in use of the data file is found by its number (key file 2) and its name (key file 3).
  void expectEngineFindsEveryRecordInUse() {
    const std::string data = bytesOf("JXPR0101.DAT");
    std::int16_t dataSlot = -1;
    std::int16_t primary = -1;
    std::int16_t secondary = -1;
    FileRequest requests[] = {{1, 0, &dataSlot}, {2, 0, &primary}, {3, 0, &secondary}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 0, 0, 0), 0);
    for (const std::uint32_t record : recordsInUse(data)) {
      unsigned char key[2 * maxKeyLength] = {};
      std::memcpy(key, data.data() + record * kRecordLength, 6);
      EXPECT_EQ(searchKey(key, 6, searchExact, primary), static_cast<std::int32_t>(record));
      std::memcpy(key, data.data() + record * kRecordLength + 6, 10);
      EXPECT_EQ(searchKey(key, 10, searchExact, secondary), static_cast<std::int32_t>(record));
    }
    closeFileList(requests);
  }
};

struct KilledUpdate {
  const char* name;
  std::string command;
};

TEST_F(TornFilesTest, EveryKillPointOfAnAddAndADeleteIsFoundByCheckAndMendedByRebuildKeys) {
  std::string added = "000080GUS       " + std::string(kRecordLength - 16, '\0');
  const std::vector<KilledUpdate> updates = {{"add", "add 0 " + testsupport::toHex(added)}, {"delete", "delete 0 4"}};
  for (const KilledUpdate& update : updates) {
    SCOPED_TRACE(update.name);
    resetFileTable();
    writeCompany();
    int flaggedRuns = 0;
    int unflaggedFaultRuns = 0;  // data and keys disagreeing with every flag "N"
    const int writes = testsupport::forEachKillPoint(
        {"fileset JXPR 01 1 2 3", update.command}, folder_.file("user"),
        [&](int killAt, const testsupport::KilledRun& run) {
          SCOPED_TRACE("killed at write " + std::to_string(killAt));
          const bool flagged = run.files.at("JXPR0102.DAT")[kDamageFlagOffset] == 'Y' ||
                               run.files.at("JXPR0103.DAT")[kDamageFlagOffset] == 'Y';
          flaggedRuns += flagged ? 1 : 0;
          const Outcome check = suitegen({"check", "JXPR", "01"});
          if (flagged) {
            EXPECT_EQ(check.exitCode, 1) << check.output;
          }
          if (!run.killed) {
            EXPECT_EQ(check.exitCode, 0) << check.output;
          }
          unflaggedFaultRuns += !flagged && check.exitCode == 1 ? 1 : 0;
          const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01"});
          ASSERT_EQ(rebuild.exitCode, 0) << rebuild.errors;
          const Outcome after = suitegen({"check", "JXPR", "01"});
          EXPECT_EQ(after.exitCode, 0) << after.output;
          endfio();
          expectEngineFindsEveryRecordInUse();
          endfio();
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(flaggedRuns, 0);
    EXPECT_GT(unflaggedFaultRuns, 0);
  }
}

}  // namespace
