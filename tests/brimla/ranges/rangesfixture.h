// Shared ground of the selection-range tests: generated data dictionaries in the engine fixture's AFILES
// folder, and a generated employee file with two key files for the record test and the keyed scan.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "brimla/data/fileregister.h"
#include "tools/suitegen/dictionaryfile.h"

namespace rangestest {

// The parts appended one after another (a text built by appending, which the optimiser's warnings leave alone).
std::string joined(std::initializer_list<std::string_view> parts);
// A prefix followed by a number.
std::string numbered(std::string_view prefix, long long number);

// Writes the dictionary as AFILES/<prefix>DICT.DAT below the test's folder.
void writeDictionary(const std::string& folder, const suitegen::DictionaryFile& dictionary,
                     const std::string& prefix = "JXPR");
suitegen::DictionaryFile dictionaryOf(std::initializer_list<suitegen::DictionaryField> fields);

// One employee record; record number = its place in the list + 1.
struct Employee {
  std::int32_t number = 0;
  std::string name;
  std::int16_t department = 0;
  double pay = 0.0;
};

// Employee fields of file 1, record set 2.
inline constexpr std::int16_t kNumberField = 1;      // L, the key of key file 2
inline constexpr std::int16_t kNameField = 2;        // T, 10 characters
inline constexpr std::int16_t kDepartmentField = 3;  // I; key file 3 is department, then number
inline constexpr std::int16_t kPayField = 4;         // D

// The dictionary of the employee record type 'A': field 0 (the record number) and the four fields, each range
// open as wide as its limits.
suitegen::DictionaryFile employeeDictionary();

// The register JXPR01FR.DAT with the employee file 1 and its key files 2 and 3, written into folder (the AUSER
// folder) from the employees, the key files with keysPerNode keys a node; opened through the file register, and
// closed again when the object goes.
class EmployeeFiles {
 public:
  EmployeeFiles(const std::string& folder, const std::vector<Employee>& employees, std::size_t keysPerNode);
  ~EmployeeFiles();
  EmployeeFiles(const EmployeeFiles&) = delete;
  EmployeeFiles& operator=(const EmployeeFiles&) = delete;

  std::int16_t opened = -1;  // openFileSet's answer, 0 when open
  std::int16_t data = -1;
  std::int16_t byNumber = -1;
  std::int16_t byDepartment = -1;

 private:
  FileRequest requests[4] = {{1, 0, &data}, {2, 0, &byNumber}, {3, 0, &byDepartment}, {0, 0, nullptr}};
};

}  // namespace rangestest
