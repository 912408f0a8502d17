// A PDF DC writes its pages as the printer device describes them; the file is read back with poppler's
// pdfinfo, pdftotext and pdfimages.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/text.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"


namespace {

// Takes sizes in device pixels and puts the same margin on all four sides. A margin of 150 at 600
// dots per inch is a quarter inch, and 5100 then leaves 5100 - 300 = 4800 printable pixels across.
platform::DeviceDescription printer(int dpi, int physicalWidth, int physicalHeight, int margin) {
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  device.dpiX = dpi;
  device.dpiY = dpi;
  device.physicalWidth = physicalWidth;
  device.physicalHeight = physicalHeight;
  device.width = physicalWidth - 2 * margin;
  device.height = physicalHeight - 2 * margin;
  device.offsetX = margin;
  device.offsetY = margin;
  return device;
}

// Draws text in thousandths of an inch with a 10-point font, as a report page does.
void printLine(HDC dc, int x, int y, const char* text) {
  // Ten points are 10 / 72 = 0.139 inch, hence 139 in the units of the map mode set below.
  HFONT font = CreateFont(-139, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  HGDIOBJ previous = SelectObject(dc, font);
  // The DC keeps this mode after the call. Its y axis points up, so places further down the page
  // have negative y.
  SetMapMode(dc, MM_HIENGLISH);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, previous);
  DeleteObject(font);
}

// Keeps each test's files in a folder of its own. A test must close the document or delete the DC
// before it runs a tool on the file, as the PDF is complete only then.
class PdfTest : public ::testing::Test {
 protected:
  std::string run(std::vector<std::string> command) { return testsupport::programOutput(command, folder_); }
  std::string path(const char* name) const { return folder_.file(name); }

  testsupport::TempDir folder_;
};

}  // namespace

TEST_F(PdfTest, PagesHoldTheirTextWhereItWasDrawn) {
  std::string file = path("w2.pdf");
  HDC dc = platform::createPdfDC(file, printer(600, 5100, 6600, 150));
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(platform::startPage(dc));
  printLine(dc, 1000, -1000, "Wage and Tax Statement");
  printLine(dc, 1000, -2000, "Ann Ruiz 000101");
  ASSERT_TRUE(platform::endPage(dc));
  // No page is open here, so this text must reach neither page, and must not start a third one.
  printLine(dc, 1000, -3000, "Drawn between pages");
  ASSERT_TRUE(platform::startPage(dc));
  printLine(dc, 1000, -1000, "Transmittal of Wage Statements");
  // The second page is still open: closing the document has to end it, or the count below would
  // not be 2.
  ASSERT_TRUE(platform::closeDocument(dc));
  EXPECT_TRUE(DeleteDC(dc));

  std::string info = run({"pdfinfo", file});
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  // In points, 5100 / 600 * 72 = 612 and 6600 / 600 * 72 = 792.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +612 x 792 pts"))) << info;
  std::string first = run({"pdftotext", "-f", "1", "-l", "1", file, "-"});
  EXPECT_NE(first.find("Wage and Tax Statement"), std::string::npos) << first;
  EXPECT_NE(first.find("Ann Ruiz 000101"), std::string::npos) << first;
  EXPECT_EQ(first.find("Transmittal"), std::string::npos) << first;
  std::string second = run({"pdftotext", "-f", "2", "-l", "2", file, "-"});
  EXPECT_NE(second.find("Transmittal of Wage Statements"), std::string::npos) << second;
  EXPECT_EQ(run({"pdftotext", file, "-"}).find("between"), std::string::npos);

  // One inch in from the printable corner, which lies a quarter inch in from the paper's: 90 points.
  std::string boxes = run({"pdftotext", "-f", "1", "-l", "1", "-bbox", file, "-"});
  std::smatch word;
  ASSERT_TRUE(std::regex_search(boxes, word, std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Wage<")))
      << boxes;
  EXPECT_NEAR(std::stod(word[1]), 90.0, 1.5);
  EXPECT_NEAR(std::stod(word[2]), 90.0, 4.0);
  ASSERT_TRUE(std::regex_search(boxes, word, std::regex("yMin=\"([0-9.]+)\"[^>]*>Ann<"))) << boxes;
  // This expression has a single group, so word[1] is now the top edge and no longer the left one.
  // The line was drawn one inch, 72 points, below the first.
  EXPECT_NEAR(std::stod(word[1]), 90.0 + 72.0, 4.0);
}

TEST_F(PdfTest, APageHasThePhysicalSizeOfTheDevice) {
  struct Case {
    const char* name;
    platform::DeviceDescription device;
    const char* size;
  };
  // Without a physical size the page takes the printable one: 2550 / 300 * 72 = 612 points across.
  platform::DeviceDescription printableOnly = printer(300, 0, 0, 0);
  printableOnly.width = 2550;
  printableOnly.height = 3300;
  // The sizes are pieces of a regular expression, which is why the dots of the A4 size are
  // escaped. That size is 4961 / 600 * 72 = 595.32 by 7016 / 600 * 72 = 841.92.
  const Case cases[] = {
      {"letter at 300 dots per inch", printer(300, 2550, 3300, 75), "612 x 792"},
      {"letter across", printer(300, 3300, 2550, 75), "792 x 612"},
      {"A4 at 600 dots per inch", printer(600, 4961, 7016, 100), "595\\.32 x 841\\.92"},
      {"no physical size: the printable one", printableOnly, "612 x 792"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = path("page.pdf");
    HDC dc = platform::createPdfDC(file, c.device);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(platform::startPage(dc));
    RECT mark{0, 0, 100, 100};
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Neither endPage nor closeDocument was called, so deleting the DC alone must finish the page
    // and the file.
    DeleteDC(dc);
    std::string info = run({"pdfinfo", file});
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(std::string("Page size: +") + c.size + " pts"))) << info;
  }
}

TEST_F(PdfTest, ABitmapIsEmbeddedAtItsOwnResolution) {
  std::string file = path("picture.pdf");
  HDC dc = platform::createPdfDC(file, printer(600, 5100, 6600, 150));
  ASSERT_NE(dc, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(144, 50, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  ASSERT_TRUE(platform::startPage(dc));
  SetMapMode(dc, MM_HIENGLISH);
  // The height is negative because y points up and the picture hangs below its corner. It covers
  // about 2 x 0.69 inches, roughly 1200 x 416 pixels of the device, yet the file must hold the 144
  // x 50 pixels of the source.
  EXPECT_TRUE(StretchBlt(dc, 1000, -500, 1999, -694, memory, 0, 0, 144, 50, SRCCOPY));
  MoveToEx(dc, 0, -3000, nullptr);
  EXPECT_TRUE(LineTo(dc, 4000, -3000));
  EXPECT_TRUE(Rectangle(dc, 500, -3500, 2500, -4500));
  ASSERT_TRUE(platform::closeDocument(dc));
  // The bitmap has to be out of the memory DC before it is deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteDC(dc);
  std::string images = run({"pdfimages", "-list", file});
  EXPECT_TRUE(std::regex_search(images, std::regex("\n +1 +0 +image +144 +50 "))) << images;
}

TEST_F(PdfTest, ADeviceDCOnAPdfSurfaceTheCallerKeepsDrawsOnIt) {
  std::string file = path("own.pdf");
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
  platform::DeviceDescription device = printer(300, 2550, 3300, 0);
  // Turns device pixels into the surface's points: 2550 * 72 / 300 = 612.
  device.surfaceScale = 72.0 / 300;
  HDC dc = platform::createDeviceDC(surface, device);
  ASSERT_NE(dc, nullptr);
  // This DC has no document of its own whose pages it could start; drawing goes straight to the
  // caller's surface.
  EXPECT_FALSE(platform::startPage(dc));
  printLine(dc, 1000, -1000, "Drawn on the caller's surface");
  // The DC goes first, while its surface is still valid. The surface stays the caller's, who
  // finishes it to complete the file before the text is read back.
  DeleteDC(dc);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  std::string boxes = run({"pdftotext", "-bbox", file, "-"});
  std::smatch word;
  ASSERT_TRUE(std::regex_search(boxes, word, std::regex("xMin=\"([0-9.]+)\"[^>]*>Drawn<"))) << boxes;
  // The margin is 0 here, so one inch in is 72 points and not the 90 of a page with a quarter-inch
  // edge.
  EXPECT_NEAR(std::stod(word[1]), 72.0, 1.5);
}

TEST_F(PdfTest, AFileThatCannotBeMadeOrWrittenIsAFailure) {
  // Cleared before the call, so that the code read afterwards can only come from it.
  SetLastError(0);
  EXPECT_EQ(platform::createPdfDC(path("missing/w2.pdf"), printer(300, 2550, 3300, 75)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  SetLastError(0);
  // The folder exists this time, so the failure comes from the description left unfilled.
  EXPECT_EQ(platform::createPdfDC(path("sizeless.pdf"), platform::DeviceDescription{}), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // On Linux this device opens normally but fails each write for want of space. Creating the DC
  // and starting a page therefore succeed, and the error comes out when the document is closed.
  HDC full = platform::createPdfDC("/dev/full", printer(300, 2550, 3300, 75));
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(platform::startPage(full));
  printLine(full, 1000, -1000, "Never written");
  SetLastError(0);
  EXPECT_FALSE(platform::closeDocument(full));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  // After the failed close the document takes no more pages, but the DC must still be deleted.
  EXPECT_FALSE(platform::startPage(full));
  DeleteDC(full);
}
