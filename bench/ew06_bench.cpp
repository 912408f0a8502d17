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
#include <stdexcept>
#include <string>

#include "EW06/historyaccumulation.h"
#include "bench/support/largecompany.h"
#include "EW06/payrollrecords.h"
#include "EW06/statementrun.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordop.h"
#include "brimla/ranges/superranges.h"

namespace {

using benchsupport::deductionLinesEach;
using benchsupport::employeeCount;
using benchsupport::payLinesEach;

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
  Company() : folder_(benchsupport::temporaryFolder("ew06bench")) {
    benchsupport::writeLargeCompany(folder_, folder_);
    setenv("AUSER", folder_.c_str(), 1);
    setenv("AFILES", folder_.c_str(), 1);
    if (openFileSet("JXPR", "01", requests_, 1, 1, 0, 0) != 0) throw std::runtime_error("cannot open the files");
    std::int32_t companyRecord = 0;
    if (recordOp(1, companyRecord, slots.employees, 'G') != FS_OK) throw std::runtime_error("no company record");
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

double peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// walkEmployees over every employee in employee-number order, each with its W-2 amounts. One iteration a walk.
void BM_WalkWithW2Amounts(benchmark::State& state) {
  Company& company = Company::get();
  const RunSettings settings = benchsupport::largeCompanySettings();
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
