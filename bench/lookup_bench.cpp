// A keyed lookup's page fetch (WLookup::LoadPage) beside its floor, one searchKey fetch of the ten keys that
// follow a key, on key files of 10^4 and 10^5 employees (a 6-byte number and the record number, 11 keys a
// node). The page walks: next page (one fetch after the page's last key, wrapping to the first page at the
// end), previous page (a backward fetch, in ascending order), one row down and one row up (a previous-key
// search and a fetch). Nothing is cached between fetches; every one goes to the file.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_BENCH=ON
//   cmake --build build/release --target bench_lookup_bench
//   build/release/bench/bench_lookup_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/ranges/wlookup.h"
#include "tools/suitegen/description.h"

namespace {

// A payroll company of `count` employees in a temporary suite, its file set open, for every benchmark of its
// size.
class BenchCompany {
 public:
  static BenchCompany& of(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<BenchCompany>> companies;
    std::unique_ptr<BenchCompany>& company = companies[count];
    if (company == nullptr) company.reset(new BenchCompany(static_cast<int>(count)));
    return *company;
  }
  ~BenchCompany() {
    closeFileList(requests_);
    std::filesystem::remove_all(folder_);
  }
  BenchCompany(const BenchCompany&) = delete;
  BenchCompany& operator=(const BenchCompany&) = delete;

  std::int16_t keySlot() const { return keySlot_; }

 private:
  explicit BenchCompany(int count) {
    char folder[] = "/tmp/lookupbench.XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    std::string d = "register user/JXPR01FR.DAT\n  record 1\n    text 0 2 \"01\"\n";
    d += "  define 1 kind M length 32 capacity " + std::to_string(count) + "\n    keys 2 P\n    set 2\n";
    d += "      field 16 T 6 P\n      field 17 T 20\n";
    for (int r = 1; r <= count; ++r) {
      char number[16];
      std::snprintf(number, sizeof number, "%06d",
                    static_cast<int>((std::uint64_t{static_cast<std::uint32_t>(r)} * 7919) % 1000000));
      d += "    row " + std::to_string(r) + " 16 \"" + number + "\" 17 \"Employee\"\n";
    }
    d += "  define 2 kind K length 192 capacity " + std::to_string(count / 4 + 16) +
         "\n    set 1\n      field 16 T 6\n    index keys-per-node 11\n";
    d += "lookups system/JXLOOKUP.DAT\n  definition \"JXPR\" 1 K\n    key 16 T L 6 6 \"Number\" index 2\n";
    suitegen::Suite suite;
    suite.addDescription(d, "bench");
    if (!suite.ok()) throw std::runtime_error(suite.errors().front().text());
    suite.write(folder_);
    setenv("AUSER", (folder_ + "/user/").c_str(), 1);
    setenv("AFILES", (folder_ + "/system/").c_str(), 1);
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    requests_[0] = FileRequest{1, 0, &dataSlot_};
    requests_[1] = FileRequest{2, 0, &keySlot_};
    requests_[2] = FileRequest{0, 0, nullptr};
    if (openFileSet("JXPR", "01", requests_, 1, 0, 0, 0) != 0) throw std::runtime_error("the file set does not open");
  }

  std::string folder_;
  std::int16_t dataSlot_ = -1;
  std::int16_t keySlot_ = -1;
  FileRequest requests_[3];
};

void pageWalk(benchmark::State& state, short mode) {
  BenchCompany::of(state.range(0));
  WLookup lookup("JXPR", "01", 1, 2, 0, nullptr, 0, nullptr);
  if (!lookup.LoadDefinition()) {
    state.SkipWithError("no lookup definition");
    return;
  }
  lookup.LoadPage(WLookup::lastPage, "");
  lookup.LoadPage(WLookup::previousPage, "");  // a page in the middle of the last leaves
  for (auto _ : state) {
    lookup.LoadPage(mode, "");
    benchmark::DoNotOptimize(lookup.pageRecord(0));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LookupNextPage(benchmark::State& state) { pageWalk(state, WLookup::nextPage); }
void BM_LookupPreviousPage(benchmark::State& state) { pageWalk(state, WLookup::previousPage); }
void BM_LookupRowDown(benchmark::State& state) { pageWalk(state, WLookup::rowDown); }
void BM_LookupRowUp(benchmark::State& state) { pageWalk(state, WLookup::rowUp); }

// The floor: one searchKey fetch of the ten keys after the last one fetched, from the first key again at
// the end of the index.
void BM_SearchKeyTen(benchmark::State& state) {
  BenchCompany& company = BenchCompany::of(state.range(0));
  constexpr int keyLength = 10;
  unsigned char keys[11 * keyLength] = {};
  unsigned char from[keyLength] = {};
  for (auto _ : state) {
    std::memcpy(keys, from, sizeof from);
    const std::int32_t fetched = searchKey(keys, keyLength, 10, company.keySlot());
    if (fetched == 10) {
      std::memcpy(from, keys + 9 * keyLength, sizeof from);
    } else {
      std::memset(from, 0, sizeof from);
    }
    benchmark::DoNotOptimize(keys[0]);
  }
  state.SetItemsProcessed(state.iterations());
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t count : {10'000, 100'000}) benchmark->Arg(count);
}

BENCHMARK(BM_SearchKeyTen)->Apply(sizes);
BENCHMARK(BM_LookupNextPage)->Apply(sizes);
BENCHMARK(BM_LookupPreviousPage)->Apply(sizes);
BENCHMARK(BM_LookupRowDown)->Apply(sizes);
BENCHMARK(BM_LookupRowUp)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
