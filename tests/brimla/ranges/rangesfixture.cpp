/*
 * Generates the files the range tests read: a dictionary below AFILES, and an employee data file
 * with two key files. A dictionary is first built as a value and then written as bytes in a
 * separate step. EmployeeFiles fills the rows, indexes the key files and writes them all to one
 * folder, then points AUSER at that folder and opens the set through the file register. That order
 * matters, since the opening call is given no folder itself.
 */
#include "tests/brimla/ranges/rangesfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/brimla/data/enginefixture.h"

namespace rangestest {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string numbered(std::string_view prefix, long long number) {
  std::string text(prefix);
  text.append(std::to_string(number));
  return text;
}

void writeDictionary(const std::string& folder, const suitegen::DictionaryFile& dictionary, const std::string& prefix) {
  const std::filesystem::path path = std::filesystem::path(folder) / "AFILES" / joined({prefix, "DICT.DAT"});
  // A folder that already exists is accepted, so several dictionaries with different prefixes can
  // go into one test folder.
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // return.
  std::ofstream(path, std::ios::binary) << dictionary.bytes();
}

suitegen::DictionaryFile dictionaryOf(std::initializer_list<suitegen::DictionaryField> fields) {
  suitegen::DictionaryFile dictionary;
  for (const suitegen::DictionaryField& field : fields) dictionary.add(field);
  return dictionary;
}

suitegen::DictionaryFile employeeDictionary() {
  return dictionaryOf({
      {.number = 0, .description = "Record Number", .type = 'L', .length = 8, .from = "0", .to = "99999999999"},
      {.number = kNumberField,
       .description = "Employee Number",
       .type = 'L',
       .length = 8,
       .from = "-99999999999",
       .to = "99999999999"},
      {.number = kNameField, .description = "Employee Name", .type = 'T', .length = 10},
      {.number = kDepartmentField,
       .description = "Department",
       .type = 'I',
       .length = 5,
       .from = "-99999",
       .to = "99999"},
      {.number = kPayField,
       .decimals = 2,
       .description = "Pay",
       .type = 'D',
       .length = 13,
       .from = "-99999999999",
       .to = "99999999999"},
  });
}

EmployeeFiles::EmployeeFiles(const std::string& folder, const std::vector<Employee>& employees,
                             std::size_t keysPerNode) {
  // Ten spare records, and ten more nodes below: 3 employees give a capacity of 13 and 23 nodes.
  // An empty list still gives files with room in them.
  const auto capacity = static_cast<std::uint32_t>(employees.size() + 10);
  suitegen::RegisterFiles files = enginetest::moduleRegister("");
  files.define(
      {.file = 1,
       .kind = 'M',
       .recordLength = 64,
       .capacity = capacity,
       .keyFiles = {{2, 'P'}, {3, 'S'}},
       .recordSet2 = {
           {kNumberField, 'L', 4, 'P'}, {kNameField, 'T', 10}, {kDepartmentField, 'I', 2, 'S'}, {kPayField, 'D', 8}}});
  const std::uint32_t nodes = capacity + 10;
  files.define(
      {.file = 2, .kind = 'K', .recordLength = 256, .capacity = nodes, .recordSet1 = {{kNumberField, 'L', 4}}});
  files.define({.file = 3,
                .kind = 'K',
                .recordLength = 256,
                .capacity = nodes,
                .recordSet1 = {{kDepartmentField, 'I', 2}, {kNumberField, 'L', 4}}});
  suitegen::DataFile& rows = files.data(1);
  for (std::size_t i = 0; i < employees.size(); ++i) {
    const Employee& employee = employees[i];
    // Record numbers start at 1, so employees[0] becomes record 1.
    rows.row(static_cast<std::uint32_t>(i + 1))
        .integer(kNumberField, employee.number)
        .text(kNameField, employee.name)
        .integer(kDepartmentField, employee.department)
        .number(kPayField, employee.pay);
  }
  files.index(2, {.keysPerNode = keysPerNode});
  files.index(3, {.keysPerNode = keysPerNode});
  files.write(folder);
  // Replaces any earlier AUSER, and the new value stays set after the object is gone.
  setenv("AUSER", folder.c_str(), 1);
  // The slots reach data, byNumber and byDepartment through the addresses held in requests.
  opened = openFileSet("JXPR", "01", requests, 1, 1, 0, 0);
}

EmployeeFiles::~EmployeeFiles() {
  // A set that did not open is left alone; opened starts at -1.
  if (opened == 0) closeFileList(requests);
}

}  // namespace rangestest
