// Common ground for the record-engine tests: a fresh open-file and lock table per test, the default hooks
// back in place afterwards, a private data folder, and small helpers to write registers and record files
// with suitegen (independently of the engine) and to read their bytes back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "brimla/data/lockwait.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/registerfiles.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the test's folder.
  std::string path(const std::string& name) const { return folder_.file(name); }
  const std::string& folder() const { return folder_.path(); }

  testsupport::TempDir folder_;
};

// The register JXPR<company>FR.DAT in a folder ("" or ending with '/', relative to where it is written), with
// its company record.
suitegen::RegisterFiles moduleRegister(const std::string& folder, const std::string& company = "01");

// Defines a file with the file an engine's create leaves: a data file without records in use, or a key file
// with an empty index of four keys a node and the damage flag. The file goes to the folder given, or beside
// the register.
void defineEmpty(suitegen::RegisterFiles& files, const suitegen::FileDefinition& definition, char damageFlag = 'N',
                 const std::string& folder = "");

// Opens a file through the engine and answers its slot; fails the test when it does not open.
std::int16_t openOrFail(const std::string& path, std::int16_t mode);

// The bytes of record n of a file as stored.
std::string storedRecord(const std::string& path, std::size_t recordLength, std::uint32_t number);

// The message numbers the default error display recorded, oldest first.
std::vector<std::int16_t> shownMessages();

// A lock-wait hook for busy multi-workstation tests: retries every fifth of a millisecond instead of every
// 200 ms, so the workstations do not crawl.
FileStatus quickWait(const LockWaitRequest& request);

// A lock on a byte range of a record: offset and length as the workstation child's commands take them.
std::string recordRange(std::uint32_t number, std::size_t recordLength);

}  // namespace enginetest
