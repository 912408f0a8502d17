// A payroll-like company for the check and rebuild-keys tests: its register in AUSER "user/" (set in the
// environment, which the suitegen command inherits), data file 1 (64-byte records, capacity 12) with the
// primary key file 2 (the 6-byte number, described by each test as it likes) and the secondary key file 3
// (the 10-byte name, loaded from the rows). Files are written by suitegen's encoders, never by the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/tools/suitegenrun.h"

namespace repairtest {

// The records in use of data file 1: record number, number field, name field.
struct Row {
  std::uint32_t record;
  std::string number;
  std::string name;
};
const std::vector<Row>& rowsInUse();

// Key file 2 as a description's `keyfile` block (more key lines may follow) of 10-byte keys in 64-byte
// records, capacity 8, with the settings given and a key for each record in use but those left out.
std::string primaryKeyFile(const std::string& settings = "keys-per-node 4",
                           const std::vector<std::uint32_t>& leftOut = {});
inline std::string soundPrimaryKeys() { return primaryKeyFile(); }

// One way of damaging the company: key file 2's block, key file 3's extra `index` settings, a patch of
// one file's bytes, and the FAULT lines that check answers for it.
struct Damage {
  const char* name;
  std::string primaryKeys;
  std::string secondaryIndex;
  std::string patchedFile;  // empty: none
  std::size_t offset;
  std::string bytes;
  std::vector<std::string> faults;
};
void PrintTo(const Damage& damage, std::ostream* out);
std::vector<Damage> companyDamages();

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the company with key file 2 made by the given `keyfile` block lines (keys and settings).
  void writeCompany(const std::string& primaryKeyFile = soundPrimaryKeys(), const std::string& secondaryIndex = "");

  // Writes the files of a description below the test's folder.
  void describe(const std::string& description);
  std::string userFile(const std::string& name) const { return folder_.file("user/" + name); }
  std::string bytesOf(const std::string& name) const;
  // Overwrites bytes of a file at an offset.
  void patch(const std::string& name, std::size_t offset, const std::string& bytes) const;
  void append(const std::string& name, const std::string& bytes) const;

  testsuitegen::Outcome suitegen(const std::vector<std::string>& arguments) const {
    return testsuitegen::runSuitegen(folder_, arguments);
  }

  testsupport::TempDir folder_;
};

// The lines of the output that start with "FAULT".
std::vector<std::string> faultLines(const std::string& output);

// A big-endian 32-bit value as stored.
std::string big32(std::uint32_t value);
std::string big16(std::uint16_t value);

}  // namespace repairtest
