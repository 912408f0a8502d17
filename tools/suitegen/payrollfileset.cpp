#include "tools/suitegen/payrollfileset.h"

namespace suitegen {

namespace {

// The file header of record 0 as fields 1 to 4 of record set 1: next-free hint, active count, capacity,
// high-water mark.
std::vector<FieldEntry> headerFields() { return {{1, 'L', 4}, {2, 'L', 4}, {3, 'L', 4}, {4, 'L', 4}}; }

// The company record: the header, 337 the sales company, 370 the plans switch, the 70 plan pairs (deduction
// number I, flags B) 371 to 390 and 500 to 619, 630 the plan types.
std::vector<FieldEntry> companyRecord() {
  std::vector<FieldEntry> fields = headerFields();
  fields.push_back({337, 'T', 2});
  fields.push_back({370, 'T', 1});
  for (int pair = 0; pair < 70; ++pair) {
    const int number = pair < 10 ? 371 + 2 * pair : 500 + 2 * (pair - 10);
    fields.push_back({number, 'I', 2});
    fields.push_back({number + 1, 'B', 1});
  }
  fields.push_back({630, 'T', 70});
  return fields;
}

std::vector<FieldEntry> employeeRecord() {
  return {
      {16, 'T', 6, 'P'},                                  // employee number
      {17, 'T', 20, 'S'},                                 // employee name, last name first
      {18, 'T', 10, 'S'},                                 // custom key
      {34, 'T', 19, 'S'},                                 // social security number
      {632, 'T', 15},                                     // first name
      {633, 'T', 20},                                     // middle initial
      {634, 'T', 19},                                     // last name
      {635, 'T', 5},                                      // suffix
      {29, 'T', 25},                                      // address lines 1 to 3
      {30, 'T', 25},      {31, 'T', 25},  {32, 'T', 14},  // state employee number
      {50, 'J', 4},                                       // date hired
      {51, 'J', 4},                                       // date terminated
      {60, 'F', 4},                                       // standard hours
      {44, 'Y', 1},                                       // pay frequency: checks a year
      {39, 'T', 1},                                       // retirement plan, Y = box 13 checked
      {42, 'I', 2},   // salesperson number: the record of the receivables' sales file
      {43, 'T', 1},   // status: A active, C closed
      {48, 'I', 2},   // department (file 11)
      {49, 'I', 2},   // work location (file 9)
      {290, 'I', 2},  // home location (file 9)
      {72, 'I', 2},   // standard pay types (file 5)
      {77, 'I', 2},       {80, 'I', 2},   {83, 'I', 2},  {85, 'I', 2}, {106, 'D', 8},  // tips reported for the year
      {110, 'D', 8},                                                                   // allocated tips for the year
      {8, 'L', 4},                         // first deduction-history line (file 16)
      {10, 'L', 4},                        // first pay-history line (file 17)
      {620, 'L', 4},                       // first and last note record (file 19)
      {621, 'L', 4},      {700, 'B', 40},  // photograph
  };
}

std::vector<FieldEntry> payTypeRecord() {
  std::vector<FieldEntry> fields = {{108, 'T', 10}, {116, 'T', 1}};                    // name, tips flag
  for (int number = 121; number <= 130; ++number) fields.push_back({number, 'I', 2});  // exempt deductions
  fields.push_back({331, 'I', 2});                                                     // state reference
  fields.push_back({332, 'I', 2});                                                     // local reference
  return fields;
}

FileDefinition dataFile(int file, std::size_t length, std::uint32_t capacity, std::vector<KeyFileLink> keys,
                        std::vector<FieldEntry> recordSet1, std::vector<FieldEntry> recordSet2) {
  return {.file = file,
          .kind = 'M',
          .recordLength = length,
          .capacity = capacity,
          .keyFiles = std::move(keys),
          .recordSet1 = std::move(recordSet1),
          .recordSet2 = std::move(recordSet2)};
}

FileDefinition keyFile(int file, std::size_t length, std::uint32_t capacity, FieldEntry key) {
  key.keyKind = ' ';
  return {.file = file, .kind = 'K', .recordLength = length, .capacity = capacity, .recordSet1 = {key}};
}

}  // namespace

std::vector<FileDefinition> payrollFileSet() {
  const FieldEntry code{1, 'I', 2, 'P'};  // a location's or department's number
  return {
      dataFile(1, 320, 100, {{2, 'P'}, {3, 'S'}, {25, 'S'}, {4, 'S'}}, companyRecord(), employeeRecord()),
      keyFile(2, 256, 60, {16, 'T', 6}),
      keyFile(3, 256, 60, {17, 'T', 20}),
      keyFile(4, 256, 60, {18, 'T', 10}),
      keyFile(25, 256, 60, {34, 'T', 19}),
      dataFile(5, 64, 40, {}, headerFields(), payTypeRecord()),
      dataFile(6, 64, 40, {}, headerFields(), {{147, 'T', 10}, {331, 'I', 2}, {332, 'I', 2}, {333, 'I', 2}}),
      dataFile(9, 32, 20, {{10, 'P'}}, {}, {{2, 'T', 20}, code}),
      keyFile(10, 128, 20, code),
      dataFile(11, 32, 20, {{12, 'P'}}, {}, {{2, 'T', 20}, code}),
      keyFile(12, 128, 20, code),
      // deduction number, check date, next line, amount withheld, employer contribution
      dataFile(16, 32, 4000, {}, {}, {{294, 'I', 2}, {295, 'J', 4}, {6, 'L', 4}, {299, 'D', 8}, {300, 'D', 8}}),
      // pay-type number, check date, next line, hours, amount
      dataFile(17, 32, 2000, {}, {}, {{309, 'I', 2}, {310, 'J', 4}, {6, 'L', 4}, {311, 'D', 8}, {323, 'D', 8}}),
      dataFile(19, 128, 40, {}, {}, {{5, 'I', 2}, {6, 'L', 4}, {7, 'L', 4}, {8, 'L', 4}, {9, 'T', 100}}),
  };
}

std::vector<HistoryFile> payrollHistoryFiles() {
  return {{16, {.ownerFile = 1, .headField = 8, .nextField = 6}},
          {17, {.ownerFile = 1, .headField = 10, .nextField = 6}}};
}

}  // namespace suitegen
