// The benchmarks' large payroll company: 10,000 employees (employee numbers scattered over the records), each
// with a year of history, 50 pay lines and 20 deduction lines; five pay types (regular, tips, exempt from
// OASDI and Medicare, of the state, dependent care) and eight deductions (federal, OASDI, Medicare, state,
// SUI, local, two without tax). Written with suitegen: company 01's register JXPR01FR.DAT with every file of
// the payroll set, and the payroll dictionary JXPRDICT.DAT.
#pragma once

#include <cstdint>
#include <string>

#include "EW06/runsettings.h"

namespace benchsupport {

inline constexpr std::uint32_t employeeCount = 10000;
inline constexpr std::uint32_t payLinesEach = 50;
inline constexpr std::uint32_t deductionLinesEach = 20;

// Writes the register and its files into userFolder and the dictionary into filesFolder (both ending with
// '/'); throws std::runtime_error when a file cannot be written.
void writeLargeCompany(const std::string& userFolder, const std::string& filesFolder);

// The run settings over it: state reference 2, local reference 3, the OASDI, Medicare and dependent-care
// marks, W-2 forms.
RunSettings largeCompanySettings();

// A new folder under /tmp named after the pattern's start ("/tmp/<stem>.XXXXXX"), ending with '/'; throws
// std::runtime_error when it cannot be made.
std::string temporaryFolder(const char* stem);

}  // namespace benchsupport
