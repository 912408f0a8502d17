// The payroll file set and the payroll dictionary describe the same records: every field the dictionary
// offers for the employee ('A') and pay-type ('B') records is a field of that record with the dictionary's
// type letter, and a text or byte field has the dictionary's length (numbers and dates have their display
// width there).
#include "tools/suitegen/payrollfileset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/suitegen/dictionaryfile.h"

namespace {

const suitegen::FileDefinition& definitionOf(const std::vector<suitegen::FileDefinition>& files, int file) {
  for (const suitegen::FileDefinition& definition : files) {
    if (definition.file == file) return definition;
  }
  throw std::runtime_error("no file " + std::to_string(file));
}

TEST(PayrollFileSet, TheDictionarysEmployeeAndPayTypeFieldsAreTheRecordsFields) {
  const std::vector<suitegen::FileDefinition> files = suitegen::payrollFileSet();
  const suitegen::DictionaryFile dictionary = suitegen::payrollDictionary();
  const struct {
    char fileId;
    int file;
  } records[] = {{'A', 1}, {'B', 5}};
  for (const auto& record : records) {
    const suitegen::FileDefinition& definition = definitionOf(files, record.file);
    int compared = 0;
    for (const suitegen::DictionaryField& field : dictionary.fields()) {
      if (field.fileId != record.fileId || field.number == 0) continue;  // 0: the record number itself
      const std::string what = std::string(1, field.fileId) + " field " + std::to_string(field.number);
      const std::optional<suitegen::PlacedField> placed = definition.findField(2, field.number);
      ASSERT_TRUE(placed.has_value()) << what;
      EXPECT_EQ(placed->entry.type, field.type) << what;
      if (field.type == 'T' || field.type == 'B') {
        EXPECT_EQ(placed->entry.length, field.length) << what;
      }
      ++compared;
    }
    EXPECT_GT(compared, 0) << record.fileId;
  }
}

}  // namespace
