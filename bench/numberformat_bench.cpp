#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "brimla/data/amounts.h"
#include "brimla/dialog/numberformat.h"

namespace {

constexpr BYTE kWidth = 12;
constexpr BYTE kDecimals = 2;

// Amounts as a payroll has them: cents from -99,999.99 to 999,999.99, a fixed sequence.
const std::vector<double>& amounts() {
  static const std::vector<double> values = [] {
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> cents(-9999999, 99999999);
    std::vector<double> list(4096);
    for (double& value : list) value = static_cast<double>(cents(random)) / 100.0;
    return list;
  }();
  return values;
}

// One amount per iteration into a 12-place field with 2 decimals, a sign position and a trailing sign.
void BM_FormatDecimal(benchmark::State& state) {
  const std::vector<double>& values = amounts();
  std::size_t next = 0;
  char text[kWidth + 2];
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatDecimal(values[next], text, kWidth, kDecimals, 'N', 1));
    benchmark::ClobberMemory();
    next = (next + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The floor: the C library printing the same amount into the same field, without rounding or sign handling.
void BM_Snprintf(benchmark::State& state) {
  const std::vector<double>& values = amounts();
  std::size_t next = 0;
  char text[kWidth + 2];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%*.*f", kWidth - 1, kDecimals, values[next]));
    benchmark::ClobberMemory();
    next = (next + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The rounding formatDecimal does first (once, twice for a negative amount), on its own.
void BM_RoundDecimal(benchmark::State& state) {
  const std::vector<double>& values = amounts();
  std::size_t next = 0;
  for (auto _ : state) {
    double value = values[next];
    roundDecimal(&value, kDecimals, 'N');
    benchmark::DoNotOptimize(value);
    next = (next + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FormatDecimal);
BENCHMARK(BM_RoundDecimal);
BENCHMARK(BM_Snprintf);

}  // namespace

BENCHMARK_MAIN();
