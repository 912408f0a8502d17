// The grid control at 1,000, 10,000 and 100,000 rows by 10 columns, one fixed row and one fixed column, on the
// headless display: filling every cell, a full paint of the window, a page scroll at the last page, sorting by
// a column and a cell lookup. BM_PaintFloor draws the visible cells' texts with TextOut into the same window
// DC, nothing else: the floor of a paint. Memory per cell is counted around the fill with mallinfo2.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "brimla/grid/cellrange.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/cdc.h"
#include "platform/win/cwnd.h"
#include "platform/win/paint.h"

namespace {

constexpr int kColumns = 10;

// The headless display and the registry files, in a folder removed at exit.
class BenchDisplay {
 public:
  BenchDisplay() {
    char pattern[] = "/tmp/gridbench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path_ = pattern;
    setenv("PLATFORM_DISPLAY", "headless", 1);
    for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
      std::string file = path_;
      file += "/";
      file += hive;
      file += ".reg";
      setenv(hive, file.c_str(), 1);
    }
  }
  ~BenchDisplay() { std::filesystem::remove_all(path_); }
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

 private:
  std::string path_;
};

void useDisplay() { static BenchDisplay display; }

// A cell's text: the row's number scattered by a multiplicative hash per column, so columns sort differently.
std::string cellText(int row, int col) {
  const unsigned scattered = static_cast<unsigned>(row) * (2654435761u + 2u * static_cast<unsigned>(col));
  std::string text = "R";
  text += std::to_string(scattered % 1000003u);
  text += "C";
  text += std::to_string(col);
  return text;
}

// A grid in a popup window as a dialog holds it.
class GridWindow {
 public:
  GridWindow() {
    useDisplay();
    if (!frame_.CreateEx(0, nullptr, "grid", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr)) std::abort();
    const RECT area{0, 0, 640, 480};
    if (!grid_.Create(area, &frame_, 1000)) std::abort();
  }
  ~GridWindow() { frame_.DestroyWindow(); }
  GridWindow(const GridWindow&) = delete;
  GridWindow& operator=(const GridWindow&) = delete;

  CGridCtrl& grid() { return grid_; }

  void fill(int rows) {
    grid_.SetRowCount(rows + 1);
    grid_.SetColumnCount(kColumns);
    grid_.SetFixedRowCount(1);
    grid_.SetFixedColumnCount(1);
    for (int row = 0; row <= rows; ++row) {
      for (int col = 0; col < kColumns; ++col) grid_.SetItemText(row, col, cellText(row, col).c_str());
    }
  }

  void paint() {
    grid_.Invalidate(FALSE);
    UpdateWindow(grid_.m_hWnd);
  }

 private:
  CWnd frame_;
  CGridCtrl grid_;
};

int rowsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Fill(benchmark::State& state) {
  double bytesPerCell = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<GridWindow>();
    const std::size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    window->fill(rowsOf(state));
    state.PauseTiming();
    const std::size_t after = mallinfo2().uordblks;
    bytesPerCell = static_cast<double>(after - before) / (static_cast<double>(rowsOf(state) + 1) * kColumns);
    window.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_cell"] = bytesPerCell;
}

// One grid per size, filled once and kept for the benchmarks that read it.
GridWindow& filledGrid(int rows) {
  static int filledRows = 0;
  static std::unique_ptr<GridWindow> window;
  if (filledRows != rows) {
    window.reset();
    window = std::make_unique<GridWindow>();
    window->fill(rows);
    filledRows = rows;
  }
  return *window;
}

void BM_Paint(benchmark::State& state) {
  GridWindow& window = filledGrid(rowsOf(state));
  window.grid().EnsureVisible(rowsOf(state), 0);
  for (auto _ : state) window.paint();
}

// The visible cells' texts drawn straight into the grid's window DC with its font.
void BM_PaintFloor(benchmark::State& state) {
  GridWindow& window = filledGrid(rowsOf(state));
  CGridCtrl& grid = window.grid();
  grid.EnsureVisible(rowsOf(state), 0);
  window.paint();
  const CCellRange visible = grid.GetVisibleNonFixedCellRange();
  const auto font = reinterpret_cast<HGDIOBJ>(grid.SendMessage(WM_GETFONT, 0, 0));
  for (auto _ : state) {
    CDC* dc = grid.GetDC();
    if (dc == nullptr) {
      state.SkipWithError("no window DC");
      break;
    }
    HGDIOBJ old = dc->SelectObject(font);
    auto draw = [&](int row, int col) {
      RECT rect;
      if (!grid.GetCellRect(row, col, &rect)) return;
      const CString text = grid.GetItemText(row, col);
      dc->TextOut(rect.left + 2, rect.top + 1, text);
    };
    for (int col = 0; col <= visible.GetMaxCol(); ++col) draw(0, col);
    for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
      for (int col = 0; col <= visible.GetMaxCol(); ++col) draw(row, col);
    }
    dc->SelectObject(old);
    grid.ReleaseDC(dc);
  }
  const int visibleRows = visible.GetMaxRow() - visible.GetMinRow() + 2;
  state.counters["visible_cells"] = static_cast<double>(visibleRows * (visible.GetMaxCol() + 1));
}

// SB_PAGEUP then SB_PAGEDOWN at the last page, each with the paint it causes; per scroll.
void BM_PageScroll(benchmark::State& state) {
  GridWindow& window = filledGrid(rowsOf(state));
  CGridCtrl& grid = window.grid();
  grid.EnsureVisible(rowsOf(state), 0);
  window.paint();
  for (auto _ : state) {
    grid.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    UpdateWindow(grid.m_hWnd);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(grid.m_hWnd);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// Sorts by columns 1 and 2 in turn, so each sort meets rows in another column's order.
void BM_Sort(benchmark::State& state) {
  GridWindow& window = filledGrid(rowsOf(state));
  int column = 1;
  for (auto _ : state) {
    if (!window.grid().SortTextItems(column, TRUE)) state.SkipWithError("sort refused");
    column = column == 1 ? 2 : 1;
  }
}

void BM_GetCell(benchmark::State& state) {
  GridWindow& window = filledGrid(rowsOf(state));
  const int rows = rowsOf(state);
  unsigned next = 12345;
  for (auto _ : state) {
    next = next * 1103515245u + 12345u;
    const int row = 1 + static_cast<int>(next % static_cast<unsigned>(rows));
    const int col = 1 + static_cast<int>((next >> 16) % (kColumns - 1));
    CGridCellBase* cell = window.grid().GetCell(row, col);
    if (cell == nullptr) state.SkipWithError("no cell");
    benchmark::DoNotOptimize(cell);
  }
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Fill)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Paint)->Apply(sizes);
BENCHMARK(BM_PaintFloor)->Apply(sizes);
BENCHMARK(BM_PageScroll)->Apply(sizes);
BENCHMARK(BM_Sort)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_GetCell)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
