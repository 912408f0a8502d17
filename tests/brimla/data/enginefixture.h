// Common ground for the record-engine tests: a fresh open-file and lock table per test, the default hooks
// back in place afterwards, a private data folder, and small helpers to write record files with suitegen
// (independently of the engine) and to read their bytes back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/recordfile.h"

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

// Opens a file through the engine and answers its slot; fails the test when it does not open.
std::int16_t openOrFail(const std::string& path, std::int16_t mode);

// The bytes of record n of a file as stored.
std::string storedRecord(const std::string& path, std::size_t recordLength, std::uint32_t number);

// The message numbers the default error display recorded, oldest first.
std::vector<std::int16_t> shownMessages();

// A lock on a byte range of a record: offset and length as the workstation child's commands take them.
std::string recordRange(std::uint32_t number, std::size_t recordLength);

}  // namespace enginetest
