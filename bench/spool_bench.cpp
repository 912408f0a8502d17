// Spool writing: a report of 10,000 lines printed section by section into the spool file (a line of literal
// text, a text field, a 16-bit field and an amount, 80 characters, pages of 66 lines), beside the floor of the
// same 10,000 lines of 82 bytes written straight to a file, one write a line.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_TESTS=OFF
//   cmake --build build-bench --target bench_spool_bench && build-bench/bench/bench_spool_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/printsection.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "tools/suitegen/description.h"

namespace {

constexpr int reportLines = 10000;
constexpr int pageLength = 66;

// A suite folder with the layout, loaded once for the program's life.
class SpoolSuite {
 public:
  static SpoolSuite& instance() {
    static SpoolSuite suite;
    return suite;
  }
  ~SpoolSuite() { std::filesystem::remove_all(folder_); }
  SpoolSuite(const SpoolSuite&) = delete;
  SpoolSuite& operator=(const SpoolSuite&) = delete;

  const std::string& folder() const { return folder_; }

 private:
  SpoolSuite() {
    char pattern[] = "/tmp/spoolbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = std::string(pattern) + "/";
    setenv("AUSER", folder_.c_str(), 1);
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    std::strcpy(companyCode, "01");
    suitegen::Suite suite;
    suite.addDescription(
        "layouts JXEW01PL.DAT\n"
        "  layout 6 1 type N page 66 width 80\n"
        "    section 1 type N lines 1 width 80\n"
        "      text 1 1 \"Employee\"\n"
        "      field 1 10 V 1 30 T\n"
        "      field 1 42 V 2 6 I\n"
        "      field 1 50 V 3 14 D decimals 2 separator 1\n"
        "      fill 1 66 80 \"~\"\n",
        "spool");
    if (!suite.ok()) throw std::runtime_error("bad layout description");
    suite.write(folder_);
    selectedLayout = 1;
    if (openLayout() != 0) throw std::runtime_error("the layout did not load");
    bindLayoutVariable(1, 1, name_);
    setLayoutVariable(1, 2, 1234);
    setLayoutVariable(1, 3, -98765.43);
  }

  std::string folder_;
  char name_[31] = "Annabel Ruiz-Okafor";
};

void BM_SpoolWriting(benchmark::State& state) {
  SpoolSuite::instance();
  char spoolName[spoolFileNameSize];
  for (auto _ : state) {
    resetSpoolState();  // each run counts its lines from 0, as after loading the layout
    if (createSpoolFiles(spoolName) != 0) {
      state.SkipWithError("the spool file was not created");
      break;
    }
    for (int line = 0; line < reportLines; ++line) {
      if (lineOnPage == pageLength) finishPage();
      printSection(1, 0, 'N');
    }
    closeReport();
  }
  const int paddedLines = (reportLines + pageLength - 1) / pageLength * pageLength;
  if (reportLineTotal != paddedLines) state.SkipWithError("the report has the wrong number of lines");
  state.SetItemsProcessed(state.iterations() * reportLines);
}
BENCHMARK(BM_SpoolWriting)->Unit(benchmark::kMillisecond);

// The floor: the same lines written directly, one write each.
void BM_DirectLineWrites(benchmark::State& state) {
  const std::string path = SpoolSuite::instance().folder() + "direct.tmp";
  std::string line(80, 'x');
  line += "\r\n";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
      state.SkipWithError("the file was not created");
      break;
    }
    for (int i = 0; i < reportLines; ++i) {
      if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) state.SkipWithError("write");
    }
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations() * reportLines);
}
BENCHMARK(BM_DirectLineWrites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
