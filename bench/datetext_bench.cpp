#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "brimla/data/datetext.h"

namespace {

// Day number to text and back over the whole representable range, in stored or display form.
void roundTrips(benchmark::State& state, unsigned char applySettings) {
  dateOrderOption = 2;
  dateSeparatorOption = 2;
  std::int32_t day = 1;
  for (auto _ : state) {
    char text[9];
    std::memcpy(text, dayToDateText(day, applySettings), sizeof text);
    benchmark::DoNotOptimize(dateTextToDay(text, applySettings));
    day = day % 73050 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StoredRoundTrip(benchmark::State& state) { roundTrips(state, 0); }
void BM_DisplayRoundTrip(benchmark::State& state) { roundTrips(state, 1); }

BENCHMARK(BM_StoredRoundTrip);
BENCHMARK(BM_DisplayRoundTrip);

}  // namespace

BENCHMARK_MAIN();
