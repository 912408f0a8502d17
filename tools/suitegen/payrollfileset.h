// The payroll module's file set (prefix JXPR) as its register defines it, for a register block opened with
// `payroll` (registerblock.h) and for tests that build a payroll company in C++:
//   1  employees; record 0 the company record (record set 1)    2, 3, 25, 4  its key files: employee number
//      (field 16), name (17), social security number (34), custom key (18)
//   5  pay types, 6 deductions (record number = pay-type or deduction number; record 0's field 3 the capacity)
//   9  work locations with key file 10, 11 departments with key file 12
//   16 deduction history, 17 pay history: lines chained per employee from employee field 8 (deductions) and 10
//      (pay) through the lines' field 6
//   19 the employees' notes (owner fields 620 and 621)
// The employee fields have the types and lengths of the payroll dictionary; amounts are D fields. Field
// numbers, types and meanings are listed in tools/suitegen/README.md.
//
// Pure functions, any thread.
#pragma once

#include <vector>

#include "tools/suitegen/historychain.h"
#include "tools/suitegen/register.h"

namespace suitegen {

// The definitions in file number order of their listing above: each data file, then its key files.
std::vector<FileDefinition> payrollFileSet();

// The history files and the chains their lines form.
struct HistoryFile {
  int file = 0;
  ChainLink link;
};
std::vector<HistoryFile> payrollHistoryFiles();

// Keys per node of the payroll set's key files.
inline constexpr std::size_t kPayrollKeysPerNode = 4;

}  // namespace suitegen
