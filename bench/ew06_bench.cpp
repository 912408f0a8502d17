// The employee walk of the statement run with each employee's W-2 amounts over 10,000 employees with a year of
// history each (50 pay and 20 deduction lines), beside its floor: the same employee records and history chains
// read through the record layer alone, in the same key order. The walk also reports the process's peak
// resident memory.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_BENCH=ON
//   cmake --build build/release -j8 --target bench_ew06_bench && build/release/bench/bench_ew06_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "EW06/historyaccumulation.h"
#include "EW06/payrollrecords.h"
#include "EW06/statementrun.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordop.h"
#include "brimla/ranges/superranges.h"
#include "tools/suitegen/dictionaryfile.h"
#include "tools/suitegen/payrollfileset.h"
#include "tools/suitegen/registerfiles.h"

namespace {

constexpr std::uint32_t employeeCount = 10000;
constexpr std::uint32_t payLinesEach = 50;
constexpr std::uint32_t deductionLinesEach = 20;
constexpr std::size_t keysPerNode = 11;

// The payroll definitions of the files the walk reads, sized for the staff.
suitegen::FileDefinition sized(int file) {
  for (suitegen::FileDefinition definition : suitegen::payrollFileSet()) {
    if (definition.file != file) continue;
    switch (file) {
      case employeeFile:
        definition.capacity = employeeCount;
        definition.keyFiles = {{employeeNumberKeyFile, 'P'}};
        break;
      case employeeNumberKeyFile:
        definition.capacity = employeeCount / 4;
        definition.recordLength = indexNodeLength(10, static_cast<int>(keysPerNode));
        break;
      case payHistoryFile:
        definition.capacity = employeeCount * payLinesEach;
        break;
      case deductionHistoryFile:
        definition.capacity = employeeCount * deductionLinesEach;
        break;
      default:
        break;
    }
    return definition;
  }
  throw std::runtime_error("no such payroll file");
}

// A payroll company of the staff in a folder under /tmp, opened once for every benchmark.
class Company {
 public:
  static Company& get() {
    static Company company;
    return company;
  }
  ~Company() {
    closeFileList(requests_);
    std::filesystem::remove_all(folder_);
  }
  Company(const Company&) = delete;
  Company& operator=(const Company&) = delete;

  PayrollSlots slots;

 private:
  Company() {
    char folder[] = "/tmp/ew06bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = std::string(folder).append("/");
    writeFiles();
    setenv("AUSER", folder_.c_str(), 1);
    setenv("AFILES", folder_.c_str(), 1);
    if (openFileSet("JXPR", "01", requests_, 1, 1, 0, 0) != 0) throw std::runtime_error("cannot open the files");
    std::int32_t companyRecord = 0;
    if (recordOp(1, companyRecord, slots.employees, 'G') != FS_OK) throw std::runtime_error("no company record");
  }

  void writeFiles() const {
    suitegen::RegisterFiles files("JXPR01FR.DAT");
    files.fileRegister().file().record(1).putTextBytes(0, 2, "01").putTextBytes(2, 30, "Bench Company");
    for (int file :
         {employeeFile, employeeNumberKeyFile, payTypeFile, deductionFile, deductionHistoryFile, payHistoryFile}) {
      files.define(sized(file));
    }
    // Every data file made before any is held by reference: making one may move the others.
    for (int file : {employeeFile, payTypeFile, deductionFile, deductionHistoryFile, payHistoryFile}) files.data(file);
    writeTables(files);
    writeStaff(files);
    files.index(employeeNumberKeyFile, {.keysPerNode = keysPerNode, .fill = 8});
    files.write(folder_);
    std::ofstream(std::string(folder_).append("JXPRDICT.DAT"), std::ios::binary)
        << suitegen::payrollDictionary().bytes();
  }

  // Pay types 1 regular, 2 tips, 3 exempt from OASDI and Medicare, 4 of state 2, 5 dependent care; deductions
  // 1 federal, 2 OASDI, 3 Medicare, 4 state tax, 5 SUI, 6 local tax, 7 and 8 without tax.
  static void writeTables(suitegen::RegisterFiles& files) {
    files.data(employeeFile).row(0).text(plansSwitchField, "N");
    suitegen::DataFile& payTypes = files.data(payTypeFile);
    payTypes.row(1).text(108, "REGULAR").text(tipsFlagField, "N").integer(stateReferenceField, 2);
    payTypes.row(2).text(108, "TIPS").text(tipsFlagField, "Y").integer(stateReferenceField, 2);
    payTypes.row(3).text(108, "EXEMPT").text(tipsFlagField, "N").integer(121, 2).integer(122, 3);
    payTypes.row(4).text(108, "STATE").text(tipsFlagField, "N").integer(stateReferenceField, 2);
    payTypes.row(5).text(108, "DEP CARE").text(tipsFlagField, "N");
    suitegen::DataFile& deductions = files.data(deductionFile);
    const int taxTypes[] = {1, 2, 9, 6, 4, 7, 0, 0};
    for (int number = 1; number <= 8; ++number) {
      deductions.row(static_cast<std::uint32_t>(number))
          .text(147, std::string("DED ").append(std::to_string(number)))
          .integer(stateReferenceField, 2)
          .integer(localReferenceField, 3)
          .integer(taxTypeField, taxTypes[number - 1]);
    }
  }

  static void writeStaff(suitegen::RegisterFiles& files) {
    suitegen::DataFile& employees = files.data(employeeFile);
    suitegen::DataFile& pay = files.data(payHistoryFile);
    suitegen::DataFile& deductions = files.data(deductionHistoryFile);
    for (std::uint32_t employee = 1; employee <= employeeCount; ++employee) {
      // Employee numbers scattered over the records.
      const std::uint32_t number = (employee * 7919) % employeeCount + 1;
      std::string text = std::to_string(number);
      text.insert(0, 6 - text.size(), '0');
      const std::uint32_t firstPay = (employee - 1) * payLinesEach + 1;
      const std::uint32_t firstDeduction = (employee - 1) * deductionLinesEach + 1;
      employees.row(employee)
          .text(16, text)
          .text(17, std::string("EMPLOYEE ").append(text))
          .text(statusField, "A")
          .integer(firstPayLineField, firstPay)
          .integer(firstDeductionLineField, firstDeduction);
      for (std::uint32_t line = 0; line < payLinesEach; ++line) {
        const std::uint32_t record = firstPay + line;
        pay.row(record)
            .integer(linePayTypeField, line % 5 + 1)
            .number(payAmountField, 100.0 + line)
            .integer(nextLineField, line + 1 < payLinesEach ? record + 1 : 0);
      }
      for (std::uint32_t line = 0; line < deductionLinesEach; ++line) {
        const std::uint32_t record = firstDeduction + line;
        deductions.row(record)
            .integer(lineDeductionField, line % 8 + 1)
            .number(amountWithheldField, 10.0 + line)
            .number(employerContributionField, line % 8 == 6 ? 50.0 : 0.0)
            .integer(nextLineField, line + 1 < deductionLinesEach ? record + 1 : 0);
      }
    }
  }

  std::string folder_;
  FileRequest requests_[7] = {{employeeFile, 0, &slots.employees},
                              {employeeNumberKeyFile, 0, &slots.employeeNumberKey},
                              {payTypeFile, 0, &slots.payTypes},
                              {deductionFile, 0, &slots.deductions},
                              {deductionHistoryFile, 0, &slots.deductionHistory},
                              {payHistoryFile, 0, &slots.payHistory},
                              {0, 0, nullptr}};
};

RunSettings benchSettings() {
  RunSettings settings;
  settings.oasdiLimit = 113700.00;
  settings.hospitalizationLimit = 999999999.99;
  settings.stateReference = 2;
  settings.localReference = 3;
  settings.deductions = DeductionTable(3);
  settings.deductions.entries()[0] = {2, "OASDI", {1, 0, 0, 0, 0, 0}};
  settings.deductions.entries()[1] = {3, "MEDICARE", {0, 1, 0, 0, 0, 0}};
  settings.deductions.entries()[2] = {7, "DEP CARE", {0, 0, 0, 1, 0, 0}};
  settings.payTypes = PayTypeTable(1);
  settings.payTypes.entries()[0] = {5, "DEP CARE", 1};
  return settings;
}

double peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// walkEmployees over every employee in employee-number order, each with its W-2 amounts. One iteration a walk.
void BM_WalkWithW2Amounts(benchmark::State& state) {
  Company& company = Company::get();
  const RunSettings settings = benchSettings();
  const StatementContext run{settings, company.slots, readCompanyPlans(company.slots.employees), {}};
  SuperRanges ranges;
  if (ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr) != 1) throw std::runtime_error("no dictionary");
  ranges.HideField(0);
  std::int64_t statements = 0;
  double wages = 0;
  for (auto _ : state) {
    std::int64_t pass = 0;
    const bool finished = walkEmployees(run, ranges, [&](W2Amounts& amounts) {
      ++pass;
      wages += amounts.federalWages;
    });
    if (!finished || pass != employeeCount) state.SkipWithError("the walk missed employees");
    statements += pass;
  }
  benchmark::DoNotOptimize(wages);
  state.SetItemsProcessed(statements);
  state.counters["peak_rss_kB"] = peakResidentKilobytes();
}

// Reads every line of the chain from the employee's head field with recordOp 'G'; the count.
std::uint32_t readChain(std::int16_t employees, std::int16_t headField, std::int16_t historySlot) {
  std::uint32_t lines = 0;
  std::int32_t line = 0;
  getField(2, headField, &line, employees);
  while (line > 0) {
    if (recordOp(2, line, historySlot, 'G') != FS_OK) return lines;
    ++lines;
    getField(2, nextLineField, &line, historySlot);
  }
  return lines;
}

// The floor: the next-key walk of the employee-number key file reading each employee and both of its history
// chains through the record layer, nothing else.
void BM_RecordLayerFloor(benchmark::State& state) {
  Company& company = Company::get();
  const PayrollSlots& slots = company.slots;
  std::int64_t employees = 0;
  for (auto _ : state) {
    unsigned char key[maxKeyLength + 1] = {};
    std::int64_t pass = 0;
    std::uint64_t lines = 0;
    for (std::int32_t record = searchKey(key, 10, searchNext, slots.employeeNumberKey); record > 0;
         record = searchKey(key, 10, searchNext, slots.employeeNumberKey)) {
      if (recordOp(2, record, slots.employees, 'G') != FS_OK) state.SkipWithError("an employee could not be read");
      lines += readChain(slots.employees, firstPayLineField, slots.payHistory);
      lines += readChain(slots.employees, firstDeductionLineField, slots.deductionHistory);
      ++pass;
    }
    if (pass != employeeCount || lines != std::uint64_t{employeeCount} * (payLinesEach + deductionLinesEach)) {
      state.SkipWithError("the floor missed records");
    }
    employees += pass;
  }
  state.SetItemsProcessed(employees);
  state.counters["peak_rss_kB"] = peakResidentKilobytes();
}

}  // namespace

BENCHMARK(BM_RecordLayerFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkWithW2Amounts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
