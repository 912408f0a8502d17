// Page rendering: one page of a text report (66 lines of 80 characters in Courier New 10, margins half an
// inch) drawn by printPage onto a PDF page DC and onto a preview image (a raster DC of a Letter page at 96
// dots per inch), beside the floor of cairo drawing the same text runs itself: on a PDF surface and on an
// image surface, with pango laying out each line (the text engine the platform uses) and with cairo's own
// text calls.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_TESTS=OFF
//   cmake --build build-bench --target bench_render_bench && build-bench/bench/bench_render_bench
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/report/pagerender.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/surfacedc.h"

namespace {

constexpr int pageLines = 66;
constexpr int lineWidth = 80;
constexpr int pointSize = 10;
constexpr double marginInches = 0.5;

// A spool file of one page, written once for the program's life.
class RenderSuite {
 public:
  static RenderSuite& instance() {
    static RenderSuite suite;
    return suite;
  }
  ~RenderSuite() { std::filesystem::remove_all(folder_); }
  RenderSuite(const RenderSuite&) = delete;
  RenderSuite& operator=(const RenderSuite&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& spool() const { return spool_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  RenderSuite() {
    char pattern[] = "/tmp/renderbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = std::string(pattern) + "/";
    setenv("AUSER", folder_.c_str(), 1);
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    terminalNumber = 1;
    spool_ = folder_ + "EW06pr01.tmp";
    std::ofstream out(spool_, std::ios::binary);
    for (int i = 0; i < pageLines; ++i) {
      std::string line =
          "Employee " + std::to_string(1000 + i) + "  Annabel Ruiz-Okafor   Wages  52,340.17  Tax  6,281.40";
      line.resize(lineWidth, ' ');
      lines_.push_back(line);
      out << line << "\r\n";
    }
  }

  std::string folder_;
  std::string spool_;
  std::vector<std::string> lines_;
};

platform::DeviceDescription letterPage(int dpi) {
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  device.dpiX = device.dpiY = dpi;
  device.physicalWidth = dpi * 85 / 10;
  device.physicalHeight = dpi * 11;
  device.width = device.physicalWidth;
  device.height = device.physicalHeight;
  return device;
}

PageSetup textSetup() {
  PageSetup setup;
  setup.pageLength = pageLines;
  setup.lineTotal = pageLines;
  return setup;
}

// printPage on a DC in MM_HIENGLISH with the report font, as the print loop leaves it.
void drawReportPage(CDC& dc) {
  const RenderSuite& suite = RenderSuite::instance();
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_HIENGLISH);
  CFont font;
  font.CreatePointFont(pointSize * 10, "Courier New", &dc);
  dc.SelectObject(&font);
  const auto margin = static_cast<short>(marginInches * 1000);
  printPage(1, &dc, suite.spool().c_str(), pageLines, lineWidth, margin, margin, nullptr, false, textSetup());
  dc.RestoreDC(saved);
}

void BM_PrintPageToPdf(benchmark::State& state) {
  const std::string pdf = RenderSuite::instance().folder() + "pages.pdf";
  CDC dc;
  dc.Attach(platform::createPdfDC(pdf, letterPage(600)));
  for (auto _ : state) {
    platform::startPage(dc.m_hDC);
    drawReportPage(dc);
    platform::endPage(dc.m_hDC);
  }
  platform::closeDocument(dc.m_hDC);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintPageToPreview(benchmark::State& state) {
  const platform::DeviceDescription device = letterPage(96);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, device.width, device.height);
  CDC dc;
  dc.Attach(platform::createDeviceDC(image, device));
  for (auto _ : state) {
    dc.PatBlt(0, 0, device.width, device.height, WHITENESS);
    drawReportPage(dc);
  }
  dc.DeleteDC();
  cairo_surface_destroy(image);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintPageToPreview)->Unit(benchmark::kMillisecond);

// The floor: the same lines at the same places drawn by cairo, points as units (72 a inch).
enum class TextCalls { pango, cairo };

void drawFloorPage(cairo_t* cr, TextCalls calls, PangoLayout* layout) {
  const RenderSuite& suite = RenderSuite::instance();
  const double lineHeight = pointSize * 1.133;  // Liberation Mono's cell
  double y = marginInches * 72;
  for (const std::string& line : suite.lines()) {
    if (calls == TextCalls::pango) {
      cairo_move_to(cr, marginInches * 72, y);
      pango_layout_set_text(layout, line.c_str(), static_cast<int>(line.size()));
      pango_cairo_show_layout(cr, layout);
    } else {
      cairo_move_to(cr, marginInches * 72, y + pointSize);
      cairo_show_text(cr, line.c_str());
    }
    y += lineHeight;
  }
}

PangoLayout* floorLayout(cairo_t* cr) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Mono 10");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  cairo_select_font_face(cr, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, pointSize);
  return layout;
}

void BM_CairoToPdf(benchmark::State& state) {
  const auto calls = static_cast<TextCalls>(state.range(0));
  const std::string pdf = RenderSuite::instance().folder() + "floor.pdf";
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 8.5 * 72, 11 * 72);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = floorLayout(cr);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawFloorPage(cr, calls, layout);
    cairo_show_page(cr);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoToPdf)
    ->Arg(static_cast<int>(TextCalls::pango))
    ->Arg(static_cast<int>(TextCalls::cairo))
    ->Unit(benchmark::kMillisecond);

void BM_CairoToImage(benchmark::State& state) {
  const auto calls = static_cast<TextCalls>(state.range(0));
  const platform::DeviceDescription device = letterPage(96);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, device.width, device.height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 96.0 / 72, 96.0 / 72);
  PangoLayout* layout = floorLayout(cr);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawFloorPage(cr, calls, layout);
    cairo_surface_flush(surface);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoToImage)
    ->Arg(static_cast<int>(TextCalls::pango))
    ->Arg(static_cast<int>(TextCalls::cairo))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
