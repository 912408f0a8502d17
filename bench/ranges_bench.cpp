// The keyed scan of the selection ranges over 10^5 employees beside its floor, a bare next-key scan of the same
// key file, and beside the next-key scan that also reads each record.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_BENCH=ON
//   cmake --build build/release --target bench_ranges_bench && build/release/bench/bench_ranges_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordop.h"
#include "brimla/ranges/superranges.h"
#include "tools/suitegen/dictionaryfile.h"
#include "tools/suitegen/registerfiles.h"

namespace {

constexpr std::uint32_t employeeCount = 100000;
constexpr std::int16_t numberField = 1;
constexpr std::int16_t nameField = 2;
constexpr std::int16_t departmentField = 3;
constexpr std::int16_t payField = 4;

// The employee file set and its dictionary in a folder under /tmp, opened once for every benchmark.
class Employees {
 public:
  static Employees& get() {
    static Employees employees;
    return employees;
  }
  ~Employees() {
    closeFileList(requests_);
    std::filesystem::remove_all(folder_);
  }
  Employees(const Employees&) = delete;
  Employees& operator=(const Employees&) = delete;

  std::int16_t data = -1;
  std::int16_t byNumber = -1;

 private:
  Employees() {
    char folder[] = "/tmp/rangesbench.XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = std::string(folder).append("/");
    writeFiles();
    setenv("AUSER", folder_.c_str(), 1);
    setenv("AFILES", folder_.c_str(), 1);
    if (openFileSet("JXPR", "01", requests_, 1, 1, 0, 0) != 0) throw std::runtime_error("cannot open the files");
  }

  void writeFiles() const {
    suitegen::RegisterFiles files("JXPR01FR.DAT");
    files.fileRegister().file().record(1).putTextBytes(0, 2, "01").putTextBytes(2, 30, "Bench Company");
    files.define(
        {.file = 1,
         .kind = 'M',
         .recordLength = 64,
         .capacity = employeeCount,
         .keyFiles = {{2, 'P'}},
         .recordSet2 = {
             {numberField, 'L', 4, 'P'}, {nameField, 'T', 20}, {departmentField, 'I', 2}, {payField, 'D', 8}}});
    files.define({.file = 2,
                  .kind = 'K',
                  .recordLength = static_cast<std::size_t>(indexNodeLength(8, 11)),
                  .capacity = employeeCount / 4,
                  .recordSet1 = {{numberField, 'L', 4}}});
    suitegen::DataFile& rows = files.data(1);
    for (std::uint32_t record = 1; record <= employeeCount; ++record) {
      const auto number = static_cast<std::int32_t>((std::uint64_t{record} * 7919) % employeeCount + 1);
      rows.row(record)
          .integer(numberField, number)
          .text(nameField, std::string("Employee ").append(std::to_string(number)))
          .integer(departmentField, number % 40)
          .number(payField, number * 1.25);
    }
    files.index(2, {.keysPerNode = 11, .fill = 8});
    files.write(folder_);

    suitegen::DictionaryFile dictionary;
    dictionary.add({.number = 0, .description = "Record Number", .type = 'L', .length = 8});
    dictionary.add({.number = numberField, .description = "Employee Number", .type = 'L', .length = 8});
    dictionary.add({.number = nameField, .description = "Name", .type = 'T', .length = 20});
    dictionary.add({.number = departmentField, .description = "Department", .type = 'I', .length = 5});
    dictionary.add({.number = payField, .decimals = 2, .description = "Pay", .type = 'D', .length = 13});
    std::ofstream(std::string(folder_).append("JXPRDICT.DAT"), std::ios::binary) << dictionary.bytes();
  }

  std::string folder_;
  FileRequest requests_[3] = {{1, 0, &data}, {2, 0, &byNumber}, {0, 0, nullptr}};
};

// The employee ranges: every field open as wide as the record holds it, numbers from `low` to `high`.
void openRanges(SuperRanges& ranges, std::int32_t low, std::int32_t high) {
  if (ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr) != 1) throw std::runtime_error("no dictionary");
  ranges.HideField(0);
  ranges.SetFrom(numberField, std::to_string(low).c_str());
  ranges.SetTo(numberField, std::to_string(high).c_str());
  ranges.SetFrom(departmentField, "0");
  ranges.SetTo(departmentField, "32767");
  ranges.SetFrom(payField, "-999999999.99");
  ranges.SetTo(payField, "999999999.99");
}

// NextInRange over the employees numbered low to high; every one passes the test. One iteration a whole scan.
void scanInRange(benchmark::State& state, std::int32_t low, std::int32_t high) {
  Employees& files = Employees::get();
  SuperRanges ranges;
  openRanges(ranges, low, high);
  std::int64_t found = 0;
  for (auto _ : state) {
    std::int32_t record = -1;
    char key[rangeKeyBufferSize] = {};
    std::int64_t pass = 0;
    while (ranges.NextInRange(&record, key, sizeof key, files.byNumber, files.data)) ++pass;
    if (pass != high - low + 1) state.SkipWithError("the scan missed employees");
    found += pass;
  }
  state.SetItemsProcessed(found);
}

void BM_NextInRange_All(benchmark::State& state) { scanInRange(state, 1, employeeCount); }
void BM_NextInRange_Half(benchmark::State& state) { scanInRange(state, 25001, 75000); }

// searchKey next from the lowest key to the end of the index: the floor of any scan in key order.
void BM_NextKeyOnly(benchmark::State& state) {
  Employees& files = Employees::get();
  std::int64_t keys = 0;
  for (auto _ : state) {
    unsigned char key[rangeKeyBufferSize] = {};
    std::int64_t pass = 0;
    while (searchKey(key, 8, searchNext, files.byNumber) > 0) ++pass;
    if (pass != employeeCount) state.SkipWithError("the key walk missed keys");
    keys += pass;
  }
  state.SetItemsProcessed(keys);
}

// The next-key walk reading each record with recordOp 'G': what a scan costs before any range is looked at.
void BM_NextKeyAndRead(benchmark::State& state) {
  Employees& files = Employees::get();
  std::int64_t keys = 0;
  for (auto _ : state) {
    unsigned char key[rangeKeyBufferSize] = {};
    std::int64_t pass = 0;
    for (std::int32_t record = searchKey(key, 8, searchNext, files.byNumber); record > 0;
         record = searchKey(key, 8, searchNext, files.byNumber)) {
      if (recordOp(2, record, files.data, 'G') != FS_OK) state.SkipWithError("a record could not be read");
      ++pass;
    }
    if (pass != employeeCount) state.SkipWithError("the key walk missed keys");
    keys += pass;
  }
  state.SetItemsProcessed(keys);
}

}  // namespace

BENCHMARK(BM_NextKeyOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextKeyAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextInRange_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextInRange_Half)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
