// Pages of a finished report drawn on a recording printer DC (600 dots per inch, Letter, the printable area
// 0.1 inch in from each edge), as data: the spool's text lines, the layout's pictures, the labels grid and
// the barcodes, each at its logical position. Spool and side files are written here byte by byte, the
// pictures by a small BMP writer of the test's own.
#include "brimla/report/pagerender.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "brimla/data/session.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/report/printlayout.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/surfacedc.h"
#include "platform/win/barcodectrl.h"
#include "tests/brimla/report/layoutfixture.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/programoutput.h"

namespace {

// Joins texts by appending (the optimiser's overlap warnings misread chains of operator+).
template <class... Parts>
std::string joined(const Parts&... parts) {
  // The fold appends the parts from left to right. Each has to be something append accepts, so
  // callers turn numbers into text with to_string first.
  std::string text;
  (text.append(parts), ...);
  return text;
}

constexpr int kDpi = 600;
constexpr int kOffset = 60;        // device pixels: 100 thousandths of an inch
constexpr int kOffsetUnits = 100;  // the same in logical units
constexpr int kFontHeight = 100;   // the text font's cell, thousandths of an inch

// Dialog templates: one holding the barcode control, one without it.
constexpr UINT kBarcodeDialog = 900;
constexpr UINT kPlainDialog = 901;
// The control has to carry barcodeControlId, the number by which the dialog's control is looked
// up; the plain dialog below leaves it out to test a window without one.
constexpr platform::DialogControl kBarcodeControls[] = {
    platform::control("", barcodeControlId, BARCODE_CLASS, 0, {7, 7, 60, 25}),
};
constexpr platform::DialogControl kPlainControls[] = {
    platform::lText("Report", 1000, {7, 7, 60, 8}),
};
constexpr platform::DialogTemplate kTemplates[] = {
    {.id = kBarcodeDialog,
     .name = nullptr,
     .style = WS_POPUP | WS_CAPTION,
     .exStyle = 0,
     .x = 0,
     .y = 0,
     .cx = 100,
     .cy = 50,
     .caption = "Forms",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kBarcodeControls},
    {.id = kPlainDialog,
     .name = nullptr,
     .style = WS_POPUP | WS_CAPTION,
     .exStyle = 0,
     .x = 0,
     .y = 0,
     .cx = 100,
     .cy = 50,
     .caption = "Module",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kPlainControls},
};
constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// The template's id goes to the base class and is also kept, because Create asks for it again. No
// window exists until make is called, so a test has to check its answer before using the control.
class FormDialog : public jexDialog {
 public:
  explicit FormDialog(UINT id) : jexDialog(id, nullptr), id_(id) {}
  bool make() { return Create(id_) != FALSE; }

 private:
  UINT id_;
};

// A 24-bit BMP of one colour: file header, 40-byte info header, bottom-up rows, little-endian.
std::string bmpFile(int width, int height, std::int32_t xPixelsPerMetre, std::int32_t yPixelsPerMetre,
                    std::uint32_t bgr = 0x336699) {
  // Writes the low bytes of a value, lowest first: 54 in four bytes becomes 36 00 00 00 in
  // hexadecimal.
  auto put = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and are stored in 32.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    // The low byte goes out first and a BMP pixel starts with blue, so 0x336699 has red 0x33,
    // green 0x66 and blue 0x99.
    for (int x = 0; x < width; ++x) put(row, bgr, 3);
    row.resize(static_cast<std::size_t>(stride), '\0');
    rows += row;
  }
  std::string file = "BM";
  // The pixels start after the 14-byte file header and the 40-byte info header, at 54, which is
  // also the offset written two lines below.
  put(file, static_cast<std::uint32_t>(54 + rows.size()), 4);
  put(file, 0, 4);
  put(file, 54, 4);
  put(file, 40, 4);
  put(file, static_cast<std::uint32_t>(width), 4);
  put(file, static_cast<std::uint32_t>(height), 4);
  put(file, 1, 2);
  put(file, 24, 2);
  put(file, 0, 4);
  put(file, static_cast<std::uint32_t>(rows.size()), 4);
  // Zero is a valid entry for a file that states no resolution; the pictures of the tests then
  // count as 72 pixels an inch.
  put(file, static_cast<std::uint32_t>(xPixelsPerMetre), 4);
  put(file, static_cast<std::uint32_t>(yPixelsPerMetre), 4);
  put(file, 0, 4);
  put(file, 0, 4);
  return file + rows;
}

// An 8-bit BMP whose pixels all take colour 1 of a two-colour table (black, then `rgb`), 72 per inch.
std::string paletteBmpFile(int width, int height, COLORREF rgb) {
  // The 24-bit file serves only for its headers; depth, sizes and pixels are replaced below. 2834
  // pixels per metre are 71.98 per inch.
  std::string file = bmpFile(width, height, 2834, 2834);
  const int stride = (width + 3) / 4 * 4;
  // The info header is cut out on its own, so the indexes below count from its start: 14 is the
  // depth, 20 the size of the pixels and 32 the number of colours used.
  std::string info = file.substr(14, 40);
  info[14] = 8;  // bits per pixel
  const std::uint32_t rows = static_cast<std::uint32_t>(stride * height);
  for (int i = 0; i < 4; ++i) info[20 + i] = static_cast<char>((rows >> (8 * i)) & 0xFF);
  info[32] = 2;  // colours used
  // Colour table entries are stored as blue, green, red and a zero byte. Colour 0 is black, so a
  // reader that loses the table or mixes up its entries cannot show the colour asked for.
  const std::string table =
      std::string(4, '\0') + std::string{static_cast<char>(GetBValue(rgb)), static_cast<char>(GetGValue(rgb)),
                                         static_cast<char>(GetRValue(rgb)), '\0'};
  std::string header = file.substr(0, 14);
  // The table's two entries add 8 bytes, so the pixels start at 62. For 72 by 72 pixels the file
  // has 62 + 5184 = 5246 bytes.
  const std::uint32_t size = 14 + 40 + 8 + rows;
  const std::uint32_t bitsAt = 14 + 40 + 8;
  for (int i = 0; i < 4; ++i) {
    header[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    header[10 + i] = static_cast<char>((bitsAt >> (8 * i)) & 0xFF);
  }
  return header + info + table + std::string(rows, '\x01');
}

// A side-file record as stored: 272 bytes.
struct SideRecord {
  std::int32_t line = 0;
  const char* text = "A123";
  std::uint8_t style = 3;  // Code 39
  // Offsets to the right and down are in sixteenths of an inch, as the bar height is: 8 stands for
  // 500 thousandths.
  std::uint8_t right = 0;
  std::uint8_t down = 0;
  std::uint8_t parameter = 0;
  std::uint8_t barHeight = 8;
  std::uint8_t flags[4] = {0, 0, 0, 0};  // bytes 265 to 268
  std::uint8_t colour = 0;
  std::uint8_t turns = 0;
  // The column of the label, counted from 1.
  std::uint8_t repetition = 1;

  std::string bytes() const {
    // The record starts as zeros, so the text, which has bytes 4 to 259, ends in a zero as long as
    // it is shorter than that space.
    std::string out(272, '\0');
    std::memcpy(out.data(), &line, 4);
    out.replace(4, std::strlen(text), text);
    out[260] = static_cast<char>(style);
    out[261] = static_cast<char>(right);
    out[262] = static_cast<char>(down);
    out[263] = static_cast<char>(parameter);
    out[264] = static_cast<char>(barHeight);
    for (int i = 0; i < 4; ++i) out[265 + i] = static_cast<char>(flags[i]);
    out[269] = static_cast<char>(colour);
    out[270] = static_cast<char>(turns);
    out[271] = static_cast<char>(repetition);
    return out;
  }
};

// A picture entry of the layout: name, left and top edges, page selector.
void setPicture(int index, const char* name, int left, int top, char selector = ' ') {
  // The table is global and printPage reads it directly; the fixture clears it before each test,
  // so a test sets just the entries it needs.
  unsigned char* entry = pictureTable[index];
  std::memset(entry, 0, pictureEntrySize);
  // The name has eight positions filled with blanks and no terminator. A longer name would be
  // copied over the edges that follow it.
  std::memset(entry, ' ', 8);
  std::memcpy(entry, name, std::strlen(name));
  // The edges are stored high byte first, in thousandths of an inch from the paper's edge: 2000
  // becomes 7 and 208, since 7 x 256 + 208 = 2000.
  entry[8] = static_cast<unsigned char>(left >> 8);
  entry[9] = static_cast<unsigned char>(left & 0xFF);
  entry[10] = static_cast<unsigned char>(top >> 8);
  entry[11] = static_cast<unsigned char>(top & 0xFF);
  // A blank puts the picture on every page the tests print; 'F' shows it on page 1 and not on page
  // 2, 'S' the other way round.
  entry[13] = static_cast<unsigned char>(selector);
}

// Two labels across and two down, 3 x 1 inches, 0.2 and 0.1 inch apart, from (0.25, 0.5) inches on the
// paper; 20 thousandths between lines, 10 points.
LabelGeometry labelGrid() {
  // A label's width plus the gap makes a column step of 3200, its height plus the gap a row step
  // of 1100. Less the 100 units of the printer's border, the first label starts at 150 across and
  // 400 down.
  LabelGeometry labels;
  labels.labelsAcross = 2;
  labels.labelsDown = 2;
  labels.labelWidth = 3000;
  labels.labelHeight = 1000;
  labels.topMargin = 500;
  labels.leftMargin = 250;
  labels.verticalGap = 100;
  labels.horizontalGap = 200;
  labels.lineSpacing = 20;
  labels.fontPoints = 10;
  labels.labelsMark = 'L';
  return labels;
}

// A recording page DC in MM_HIENGLISH with the deterministic test font of kFontHeight selected.
class RecordingPage {
 public:
  RecordingPage() {
    platform::DeviceDescription device;
    device.technology = DT_RASPRINTER;
    device.dpiX = device.dpiY = kDpi;
    device.physicalWidth = 5100;
    device.physicalHeight = 6600;
    // The border is taken off both sides, leaving 4980 by 6480 pixels to print on, while positions
    // on the paper still count from the physical edge.
    device.width = device.physicalWidth - 2 * kOffset;
    device.height = device.physicalHeight - 2 * kOffset;
    device.offsetX = device.offsetY = kOffset;
    dc_.Attach(platform::createRecordingDC(device));
    platform::startPage(dc_.m_hDC);
    // In this mapping mode a unit is a thousandth of an inch and y grows upwards, so places down
    // the page have negative y throughout these tests.
    dc_.SetMapMode(MM_HIENGLISH);
    font_.CreateFont(-kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH,
                     platform::testFontFace);
    dc_.SelectObject(&font_);
    // Read back from the font made above, so a test that passes it on as the label font starts
    // from the same face.
    font_.GetLogFont(&logFont_);
  }
  RecordingPage(const RecordingPage&) = delete;
  RecordingPage& operator=(const RecordingPage&) = delete;

  CDC* dc() { return &dc_; }
  LOGFONT* logFont() { return &logFont_; }
  // What the open page holds.
  platform::RecordedPage recorded() const { return platform::recordedPages(dc_.m_hDC).back(); }
  // Records keep the order in which they were drawn, and the tests compare whole lists, so a
  // change in drawing order fails them too.
  std::vector<platform::DrawingRecord> of(platform::DrawingKind kind) const {
    std::vector<platform::DrawingRecord> out;
    for (const platform::DrawingRecord& record : recorded()) {
      if (record.kind == kind) out.push_back(record);
    }
    return out;
  }

 private:
  // Declared before the DC, so it is destroyed after it: the DC still has this font selected when
  // it goes.
  CFont font_;
  CDC dc_;
  LOGFONT logFont_{};
};

struct Placed {
  LONG x;
  LONG y;
  std::string text;
  bool operator==(const Placed&) const = default;
};
// Lets a failed comparison print positions and text. It stands in the same namespace as Placed,
// where the test library's argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Placed& placed) {
  return out << "(" << placed.x << ", " << placed.y << ") \"" << placed.text << "\"";
}

std::vector<Placed> textsOf(const RecordingPage& page) {
  std::vector<Placed> out;
  for (const platform::DrawingRecord& record : page.of(platform::DrawingKind::Text)) {
    // The first logical point of a text record is the top left of its cell, in the page's units
    // and before any viewport shift.
    out.push_back({record.logical[0].x, record.logical[0].y, record.text});
  }
  return out;
}

class PageRenderTest : public reporttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The spool and side file names below end in this number, as in EW06pr03.tmp and EW06bc03.tmp.
    terminalNumber = 3;
    sessionWindow = nullptr;
    // Pictures of an earlier test would otherwise be drawn on this one's pages, as the table
    // outlives the fixture. A blank entry ends the list, so a cleared table draws none.
    std::memset(pictureTable, 0, sizeof pictureTable);
    std::filesystem::create_directories(path("PICS/"));
    setenv("PIC_PATH", path("PICS/").c_str(), 1);
  }
  void TearDown() override {
    sessionWindow = nullptr;
    unsetenv("PIC_PATH");
    LayoutTest::TearDown();
  }

  std::string spool() const { return path("AUSER/EW06pr03.tmp"); }
  // Lines padded to `width`, each with CR LF.
  void writeSpool(const std::vector<std::string>& lines, int width) const {
    std::string bytes;
    for (std::string line : lines) {
      // Pads or cuts, so each record has width + 2 bytes. With a width of 10, page 2 of a
      // four-line layout starts at byte 4 x 12 = 48.
      line.resize(static_cast<std::size_t>(width), ' ');
      bytes += line + "\r\n";
    }
    testsupport::writeFile(spool(), bytes);
  }
  void writeSide(const std::vector<SideRecord>& records) const {
    std::string bytes;
    // The records go out in the order given, without sorting; a test of the search relies on that.
    for (const SideRecord& record : records) bytes += record.bytes();
    testsupport::writeFile(path("AUSER/EW06bc03.tmp"), bytes);
  }
  // The pages of a text layout: "P<page>L<line>" on every line.
  void writeTextPages(int pages, int linesPerPage, int width) const {
    std::vector<std::string> lines;
    for (int page = 1; page <= pages; ++page) {
      for (int line = 1; line <= linesPerPage; ++line) {
        // Each line names its page and its place, so a wrong start in the spool shows in the text
        // itself.
        lines.push_back(joined("P", std::to_string(page), "L", std::to_string(line)));
      }
    }
    writeSpool(lines, width);
  }

  // The margins of 500 count from the paper's edge while physical is false, so the 100 units of
  // border come off and text starts at 400. With physical true they count from the printable area
  // and stay 500.
  int print(RecordingPage& page, int number, const PageSetup& setup, short linesPerPage = 4, short lineWidth = 10,
            short left = 500, short top = 500, bool physical = false, LOGFONT* labelFont = nullptr) {
    return printPage(number, page.dc(), spool().c_str(), linesPerPage, lineWidth, left, top, labelFont, physical,
                     setup);
  }

  // The defaults make three pages of four lines, the spool that writeTextPages(3, 4, ...) writes.
  static PageSetup textSetup(BYTE pageLength = 4, std::int32_t lineTotal = 12) {
    PageSetup setup;
    setup.pageLength = pageLength;
    setup.lineTotal = lineTotal;
    return setup;
  }

  // As a member it is in place before SetUp runs, so the dialog templates can be found when the
  // barcode tests create their windows.
  dialogtest::LauncherResources resources{&kResources};
};

// Text lines

TEST_F(PageRenderTest, TextLinesLieAtTheirLogicalPositionsPerPage) {
  writeTextPages(3, 4, 10);
  // Builds what a page should hold: line i lies i font heights below the top, negative because y
  // grows upwards.
  auto lines = [](int page, int count, LONG left, LONG top) {
    std::vector<Placed> out;
    for (int i = 0; i < count; ++i) {
      std::string text = joined("P", std::to_string(page), "L", std::to_string(i + 1));
      text.resize(10, ' ');
      out.push_back({left, -(top + i * kFontHeight), text});
    }
    return out;
  };
  struct Case {
    const char* name;
    int page;
    PageSetup setup;
    short linesPerPage;
    bool physical;
    std::vector<Placed> expected;
  };
  // Nudges are multiplied by ten: 3 to the right moves 400 to 430, and -5 down moves the first
  // line up from 400 to 350.
  PageSetup nudged = textSetup();
  nudged.nudgeRight = 3;  // hundredths of an inch
  nudged.nudgeDown = -5;
  // Page length 0 turns the spool into one endless page. Its margins of 500 are ignored but the
  // nudge of 2 still counts, so lines start at x 20 and y 0.
  PageSetup endless = textSetup(0, 12);
  endless.nudgeRight = 2;
  std::vector<Placed> allLines;
  for (int page = 1; page <= 3; ++page) {
    for (const Placed& line : lines(page, 4, 20, 0)) allLines.push_back(line);
  }
  // The lines were made page by page, each starting again at the top; here they are renumbered
  // into one run, from 0 for the first to -1100 for the twelfth.
  for (std::size_t i = 0; i < allLines.size(); ++i) allLines[i].y = -static_cast<LONG>(i) * kFontHeight;
  const Case cases[] = {
      {"page 2 from the paper's edge", 2, textSetup(), 4, false, lines(2, 4, 400, 400)},
      {"page 3 from the printable area's corner", 3, textSetup(), 4, true, lines(3, 4, 500, 500)},
      {"nudges scaled to thousandths", 1, nudged, 4, false, lines(1, 4, 430, 350)},
      {"page length 0: every line on page 1, no margins", 1, endless, 0, false, allLines},
      {"a page past the spool's end", 4, textSetup(), 4, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPage page;
    // Page 4 of a three-page spool is not an error: the answer is still 0 and no text is drawn.
    EXPECT_EQ(print(page, c.page, c.setup, c.linesPerPage, 10, 500, 500, c.physical), 0);
    EXPECT_EQ(textsOf(page), c.expected);
  }
}

TEST_F(PageRenderTest, APageEndsAtAZeroRecordAndAMissingSpoolDrawsNoText) {
  // The third record starts with a zero byte, which ends the page early: "fourth" is not drawn
  // although the page has room for it.
  writeSpool({"first", "second", std::string(1, '\0'), "fourth"}, 8);
  RecordingPage page;
  print(page, 1, textSetup(), 4, 8);
  EXPECT_EQ(textsOf(page), (std::vector<Placed>{{400, -400, "first   "}, {400, -500, "second  "}}));

  // A line width beyond what a report line holds: the spool holds lines of 245 characters.
  writeSpool({std::string(245, 'a'), std::string(245, 'b')}, 245);
  // The second line comes out as pure b's only if the reader steps by the spool's real records,
  // 245 + 2 bytes, rather than by the 250 asked for.
  RecordingPage wide;
  print(wide, 1, textSetup(), 4, 250);
  EXPECT_EQ(textsOf(wide),
            (std::vector<Placed>{{400, -400, std::string(245, 'a')}, {400, -500, std::string(245, 'b')}}));

  // Without the spool the call still answers 0, and not even an empty text is recorded.
  std::filesystem::remove(spool());
  RecordingPage missing;
  EXPECT_EQ(print(missing, 1, textSetup(), 4, 8), 0);
  EXPECT_TRUE(missing.recorded().empty());
}

// Pictures

TEST_F(PageRenderTest, PicturesComeFromAuserThenPicPathOnTheirPagesAtTheirResolution) {
  testsupport::writeFile(path("AUSER/LOGO.BMP"), bmpFile(144, 72, 0, 0));       // 72 per inch
  // 144 pixels at 144 per inch and 36 at 72 make an inch by half an inch, so mixing up the two
  // resolutions would change both sides.
  testsupport::writeFile(path("PICS/SIGN.BMP"), bmpFile(144, 36, 5669, 2834));  // 144 by 72 per inch
  testsupport::writeFile(path("AUSER/BACK.BMP"), bmpFile(10, 10, 3937, 3937));  // 100 per inch
  testsupport::writeFile(path("PICS/BACK.BMP"), bmpFile(20, 20, 3937, 3937));   // the one in AUSER wins
  std::string bad = bmpFile(8, 8, 0, 0);
  // Byte 26 is the low byte of the plane count, which has to be 1 in a BMP.
  bad[26] = 2;  // two planes
  testsupport::writeFile(path("AUSER/BAD.BMP"), bad);
  // The whole file would have 54 + 8 x 24 = 246 bytes; 100 keep the headers and break off within
  // the pixels.
  testsupport::writeFile(path("AUSER/SHORT.BMP"), bmpFile(8, 8, 0, 0).substr(0, 100));
  testsupport::writeFile(path("AUSER/AFTER.BMP"), bmpFile(8, 8, 0, 0));
  setPicture(0, "LOGO", 1000, 2000);
  setPicture(1, "SIGN", 300, 400, 'F');
  // This missing file and the two damaged ones after it stand between good pictures: each has to
  // be passed over without ending the list.
  setPicture(2, "NONE", 300, 400);
  setPicture(3, "BAD", 300, 400);
  setPicture(4, "SHORT", 300, 400);
  setPicture(5, "BACK", 2100, 100, 'S');
  setPicture(7, "AFTER", 300, 400);  // after a blank entry: never drawn
  writeTextPages(2, 4, 10);

  struct Drawn {
    LONG left, top, right, bottom;  // logical: top left, then the far corner
    // LOGO and SIGN are both 144 wide and BACK 10, while the file of the same name in PICS is 20
    // wide, so this tells which BACK was loaded.
    LONG pixels;                    // the source's width
    bool operator==(const Drawn&) const = default;
  };
  struct Case {
    int page;
    std::vector<Drawn> expected;
  };
  // 144 px at 2834 per metre: 144 x 1000 / (2834 / 39.36) = 1999.9, truncated.
  const Drawn logo{900, -1900, 900 + 1999, -1900 - 999, 144};
  // SIGN's edges 300 and 400 lose the border and become 200 and -300; its sides of 999.8 and 499.9
  // are cut to 999 and 499. BACK at 2100 and 100 starts at 2000 and 0, and its ten pixels at 100
  // per inch make 99.
  const Case cases[] = {
      {1, {logo, {200, -300, 200 + 999, -300 - 499, 144}}},
      {2, {logo, {2000, 0, 2000 + 99, -99, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    RecordingPage page;
    print(page, c.page, textSetup());
    std::vector<Drawn> drawn;
    for (const platform::DrawingRecord& record : page.of(platform::DrawingKind::Bitmap)) {
      drawn.push_back(
          {record.logical[0].x, record.logical[0].y, record.logical[1].x, record.logical[1].y, record.bitmapSize.cx});
    }
    EXPECT_EQ(drawn.size(), c.expected.size());
    // The count is checked without stopping the test, so the loop keeps to the shorter list.
    for (std::size_t i = 0; i < std::min(drawn.size(), c.expected.size()); ++i) {
      EXPECT_TRUE(drawn[i] == c.expected[i])
          << "picture " << i << ": (" << drawn[i].left << ", " << drawn[i].top << ") to (" << drawn[i].right << ", "
          << drawn[i].bottom << "), " << drawn[i].pixels << " px";
    }
    EXPECT_EQ(textsOf(page).size(), 4u) << "the text comes after the pictures";
    // Text has to be the last thing drawn, so that a picture under it cannot cover it.
    EXPECT_EQ(page.recorded().back().kind, platform::DrawingKind::Text);
  }
}

TEST_F(PageRenderTest, ABlankPicPathIsTheWorkingFolder) {
  // The file lies in the test's own folder, outside AUSER and PICS, so it can be found only
  // through the working folder.
  testsupport::writeFile(path("SIGN.BMP"), bmpFile(8, 8, 0, 0));
  setPicture(0, "SIGN", 300, 400);
  writeTextPages(1, 4, 10);
  unsetenv("PIC_PATH");
  // The working folder belongs to the whole process, so it is kept here and put back before
  // anything is checked.
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(folder());
  RecordingPage page;
  print(page, 1, textSetup());
  std::filesystem::current_path(working);
  EXPECT_EQ(page.of(platform::DrawingKind::Bitmap).size(), 1u);
}

TEST_F(PageRenderTest, APictureNameReachingOutOfItsFolderIsSkipped) {
  std::filesystem::create_directories(path("AUSER/SUB"));
  testsupport::writeFile(path("OUT.BMP"), bmpFile(8, 8, 0, 0));
  // Each refused name has a picture that could be loaded, so a missing file cannot be the reason
  // why nothing is drawn.
  testsupport::writeFile(path("AUSER/SUB/IN.BMP"), bmpFile(8, 8, 0, 0));
  // Where a backslash is an ordinary character this makes a file of that very name in AUSER, so
  // the name itself has to be turned down.
  testsupport::writeFile(path("AUSER/SUB\\IN.BMP"), bmpFile(8, 8, 0, 0));
  // Two dots are refused even in the middle of a plain name that leads nowhere else.
  testsupport::writeFile(path("AUSER/A..B.BMP"), bmpFile(8, 8, 0, 0));
  testsupport::writeFile(path("AUSER/PLAIN.BMP"), bmpFile(8, 8, 0, 0));
  writeTextPages(1, 4, 10);
  const char* const refused[] = {"../OUT", "SUB/IN", "SUB\\IN", "A..B"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    setPicture(0, name, 300, 400);
    // The good picture follows the refused one, which shows that a refusal skips one entry and
    // does not end the list.
    setPicture(1, "PLAIN", 300, 400);
    RecordingPage page;
    print(page, 1, textSetup());
    EXPECT_EQ(page.of(platform::DrawingKind::Bitmap).size(), 1u) << "only the plain name is drawn";
  }
}

TEST_F(PageRenderTest, APictureKeepsTheColoursOfItsTable) {
  testsupport::writeFile(path("AUSER/TEAL.BMP"), paletteBmpFile(72, 72, RGB(0, 128, 128)));  // an inch
  setPicture(0, "TEAL", 1000, 1000);
  writeTextPages(1, 4, 10);
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  // At 100 dots an inch and without a border, a unit of 1000 is exactly 100 pixels: the picture of
  // 72 pixels at 72 per inch covers 100 to 200 both ways.
  device.dpiX = device.dpiY = 100;
  device.width = device.physicalWidth = 850;
  device.height = device.physicalHeight = 1100;
  // An image surface is used instead of a recording because the colours that reach the page have
  // to be read back pixel by pixel.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, device.width, device.height);
  CDC dc;
  ASSERT_TRUE(dc.Attach(platform::createDeviceDC(image, device)));
  // Painted before the mapping mode changes, so the size is in pixels and the whole surface turns
  // white.
  dc.PatBlt(0, 0, device.width, device.height, WHITENESS);
  dc.SetMapMode(MM_HIENGLISH);
  printPage(1, &dc, spool().c_str(), 4, 10, 500, 500, nullptr, false, textSetup());
  // Back to pixels, as GetPixel takes logical coordinates.
  dc.SetMapMode(MM_TEXT);
  EXPECT_EQ(dc.GetPixel(150, 150), RGB(0, 128, 128)) << "inside the picture, from (100, 100) to (200, 200)";
  EXPECT_EQ(dc.GetPixel(205, 150), RGB(255, 255, 255)) << "right of it";
  // The DC draws on the surface, so it is deleted before the surface is released.
  dc.DeleteDC();
  cairo_surface_destroy(image);
}

// Labels

TEST_F(PageRenderTest, LabelsFillTheirGridWithTheLabelFont) {
  // Two labels across, two down, three lines each, eight characters wide; page 2 of the spool.
  PageSetup setup;
  // Six spool lines make a page: two rows of labels of three lines each.
  setup.pageLength = 6;
  setup.sectionLines = 3;
  setup.sectionWidth = 8;
  setup.nudgeRight = 40;  // neither nudges nor page margins move labels
  setup.nudgeDown = 40;
  setup.labels = labelGrid();
  std::vector<std::string> lines;
  for (int page = 1; page <= 2; ++page) {
    for (int row = 0; row < 2; ++row) {
      for (int line = 0; line < 3; ++line) {
        std::string text;
        for (int column = 0; column < 2; ++column) {
          // Reads as page/row column:line, so "2/01:2" is the last line of the right-hand label in
          // the top row of page 2.
          std::string label =
              joined(std::to_string(page), "/", std::to_string(row), std::to_string(column), ":", std::to_string(line));
          label.resize(8, ' ');
          text += label;
        }
        lines.push_back(text);
      }
    }
  }
  // A spool line holds one line of both labels side by side, 2 x 8 characters, and the drawing has
  // to cut it apart.
  writeSpool(lines, 16);

  struct Case {
    const char* name;
    bool labelFont;
    LONG fontHeight;  // of every label line drawn
    LONG lineStep;    // the font's height + the extra spacing
  };
  // Ten points are 10/72 inch, 138.9 thousandths, cut to 138. With the extra spacing, lines lie
  // 158 apart under the label font and 120 apart under the DC's own.
  const Case cases[] = {
      {"10 points: a font of -138", true, -138, 138 + 20},
      {"without a label font: the DC's", false, -kFontHeight, kFontHeight + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPage page;
    // Margins of 900 and physical true would move a text page; the labels still start at 150 and
    // 400.
    print(page, 2, setup, 6, 16, 900, 900, true, c.labelFont ? page.logFont() : nullptr);
    std::vector<Placed> expected;
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        for (int line = 0; line < 3; ++line) {
          std::string label = joined("2/", std::to_string(row), std::to_string(column), ":", std::to_string(line));
          label.resize(8, ' ');
          // The expected order is label by label, all three lines of one before the next, although
          // the spool holds them row by row.
          expected.push_back({150 + column * 3200, -(400 + row * 1100 + line * c.lineStep), label});
        }
      }
    }
    EXPECT_EQ(textsOf(page), expected);
    for (const platform::DrawingRecord& record : page.of(platform::DrawingKind::Text)) {
      EXPECT_EQ(record.fontHeight, c.fontHeight);
    }
    LOGFONT after{};
    GetObject(GetCurrentObject(page.dc()->m_hDC, OBJ_FONT), sizeof after, &after);
    EXPECT_EQ(after.lfHeight, -kFontHeight) << "the DC's own font is back";
  }
}

TEST_F(PageRenderTest, TheLabelsSpoolOfTheRoomsWriterDrawsLabelByLabel) {
  // The golden spool of two labels across and down, two lines each, ten characters wide: names and towns.
  std::filesystem::copy_file(std::filesystem::path(__FILE__).parent_path() / "golden" / "labels.txt", spool());
  PageSetup setup;
  setup.pageLength = 4;
  setup.sectionLines = 2;
  setup.sectionWidth = 10;
  // With the changes below the column step is 2000 + 125 = 2125, the row step 1000 and the line
  // step just the font's 138.
  setup.labels = labelGrid();
  setup.labels.labelWidth = 2000;
  setup.labels.verticalGap = 0;
  setup.labels.horizontalGap = 125;
  setup.labels.lineSpacing = 0;
  struct Case {
    int page;
    std::vector<std::vector<std::string>> labels;  // row by row, column by column: the two lines
  };
  // Page 2 has a single name. The unused labels are still drawn, as lines of ten blanks, so each
  // page records eight texts.
  const Case cases[] = {
      {1, {{"Ann", "Leeds"}, {"Ben", "York"}, {"Cy", "Hull"}, {"Dee", "Bath"}}},
      {2, {{"Eve", "Ely"}, {"", ""}, {"", ""}, {"", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    RecordingPage page;
    print(page, c.page, setup, 4, 20, 500, 500, false, page.logFont());
    std::vector<Placed> expected;
    for (int label = 0; label < 4; ++label) {
      for (int line = 0; line < 2; ++line) {
        std::string text = c.labels[static_cast<std::size_t>(label)][static_cast<std::size_t>(line)];
        text.resize(10, ' ');
        // Labels run across and then down: label 3 is in column 1 (3 % 2) of row 1 (3 / 2).
        expected.push_back({150 + label % 2 * 2125, -(400 + label / 2 * 1000 + line * 138), text});
      }
    }
    EXPECT_EQ(textsOf(page), expected);
  }
}

// Barcodes

// Records the property puts a control takes, passing them on to the control.
class PutRecorder final : public platform::ControlDispatch {
 public:
  // The control's own dispatch is kept in inner_ before this object takes its place; control_ is
  // declared first because inner_ is looked up through it.
  explicit PutRecorder(CWnd* control) : control_(control->m_hWnd), inner_(platform::controlDispatchOf(control_)) {
    platform::setControlDispatch(control_, this);
  }
  PutRecorder(const PutRecorder&) = delete;
  PutRecorder& operator=(const PutRecorder&) = delete;
  // The dispatch found at the start is put back, so the control never points at a dead recorder.
  // The recorder has to go before the control's window does.
  ~PutRecorder() override { platform::setControlDispatch(control_, inner_); }

  bool putProperty(DISPID id, const platform::ControlValue& value) override {
    // Numbers are kept as decimal text, so one list can hold both kinds: red is "255" and the bar
    // height "500".
    puts.emplace_back(id, value.vt == VT_BSTR ? value.text : std::to_string(value.number));
    return inner_->putProperty(id, value);
  }
  bool getProperty(DISPID id, platform::ControlValue& value) const override { return inner_->getProperty(id, value); }

  std::vector<std::pair<DISPID, std::string>> puts;

 private:
  HWND control_;
  platform::ControlDispatch* inner_;
};

// The bars a page drew (its fills other than the white of text backgrounds), one barcode after another,
// each bounded in logical units of the page (MM_HIENGLISH: top above bottom) from its device pixels.
struct Bounds {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
// From pixels to thousandths of an inch: 360 pixels at 600 per inch are 600 units.
LONG toUnits(LONG pixels) { return static_cast<LONG>(std::lround(pixels * 1000.0 / kDpi)); }
std::vector<Bounds> barcodesOn(const RecordingPage& page, int expectedCount, LONG height) {
  std::vector<Bounds> out;
  for (const platform::DrawingRecord& record : page.recorded()) {
    // White fills lie behind text and are not bars.
    if (record.kind != platform::DrawingKind::Fill || record.brushColor == RGB(255, 255, 255)) continue;
    const RECT device = record.deviceBounds();
    const Bounds bar{toUnits(device.left), -toUnits(device.top), toUnits(device.right), -toUnits(device.bottom)};
    // A bar belongs to the barcode before it when it lies within that one's top and height and not
    // left of its start. With y negative, a barcode from -600 to -1100 goes below the -900 that
    // one from -400 may reach, so it starts a new entry.
    const bool joins = !out.empty() && bar.top <= out.back().top && bar.bottom >= out.back().top - height &&
                       bar.left >= out.back().left;
    if (!joins) {
      out.push_back(bar);
      continue;
    }
    Bounds& last = out.back();
    last.right = std::max(last.right, bar.right);
    last.bottom = std::min(last.bottom, bar.bottom);
  }
  // A wrong count is reported but the list is still returned, so callers have to check its length
  // before using an index.
  EXPECT_EQ(static_cast<int>(out.size()), expectedCount);
  return out;
}

class BarcodePageTest : public PageRenderTest {
 protected:
  void SetUp() override {
    PageRenderTest::SetUp();
    // The window is made after the base SetUp and destroyed before the base TearDown, as the
    // barcodes are drawn by its control.
    ASSERT_TRUE(dialog.make());
    writeTextPages(3, 4, 10);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    PageRenderTest::TearDown();
  }
  PageSetup setup(BYTE pageLength = 4, std::int32_t lineTotal = 12) {
    PageSetup made = textSetup(pageLength, lineTotal);
    // This pointer is how printPage reaches the barcode control, so the dialog has to outlive each
    // print made with the setup.
    made.dialog = &dialog;
    return made;
  }

  FormDialog dialog{kBarcodeDialog};
};

// Half an inch of bars (8 sixteenths), Code 39, no quiet zones: the symbol's top left is where it is placed.
constexpr LONG kBarHeight = 500;

TEST_F(BarcodePageTest, BarcodesAreDrawnOnTheirPageAndTheSearchStopsAtTheNextPage) {
  // Four lines a page: lines 0 and 2 are page 1, 4 page 2, 9 page 3; the record of line 6 comes after
  // page 3's and is never reached.
  writeSide({{.line = 0, .text = "P1A"},
             {.line = 2, .text = "P1B"},
             {.line = 4, .text = "P2A"},
             {.line = 9, .text = "P3A"},
             {.line = 6, .text = "P2B"}});
  struct Case {
    int page;
    std::vector<LONG> tops;  // 400 from the edge, line by line at the font's height
  };
  const Case cases[] = {
      {1, {-400, -600}},
      {2, {-400}},
      {3, {-500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    RecordingPage page;
    PutRecorder recorder(dialog.getBarcodeControl());
    print(page, c.page, setup());
    std::vector<std::string> texts;
    for (const auto& [id, value] : recorder.puts) {
      if (id == BARCODE_DISPID_TEXT) texts.push_back(value);
    }
    // A text is put for each barcode the search reaches, so this count also shows that records of
    // other pages are not sent to the control.
    EXPECT_EQ(texts.size(), c.tops.size());
    const std::vector<Bounds> drawn = barcodesOn(page, static_cast<int>(c.tops.size()), kBarHeight);
    for (std::size_t i = 0; i < std::min(drawn.size(), c.tops.size()); ++i) {
      EXPECT_NEAR(drawn[i].left, 400, 1);
      EXPECT_NEAR(drawn[i].top, c.tops[i], 1);
      EXPECT_NEAR(drawn[i].top - drawn[i].bottom, kBarHeight, 2);
    }
    EXPECT_FALSE(dialog.getBarcodeControl()->IsWindowVisible()) << "parked again";
  }
}

TEST_F(BarcodePageTest, BarcodesArePlacedByTheirOffsetsLinesAndLabels) {
  // The page length is one row of three lines here, but two rows down make six lines to a printed
  // page.
  PageSetup labels = setup(3, 12);
  labels.sectionLines = 3;
  labels.sectionWidth = 8;
  labels.labels = labelGrid();
  struct Case {
    const char* name;
    PageSetup setup;
    SideRecord record;
    LONG left, top;
  };
  const Case cases[] = {
      {"text: the offsets in sixteenths", setup(), {.line = 1, .right = 8, .down = 3}, 400 + 500, -(400 + 187 + 100)},
      {"text: page length 0 counts the line total",
       setup(0, 12),
       {.line = 7, .right = 1},
       0 + 62,
       -(0 + 7 * kFontHeight)},
      {"labels: row 1, column 2",
       labels,
       {.line = 3, .right = 16, .down = 16, .repetition = 2},
       150 + 1000 + 3200,
       -(400 + 1000 + 1100)},
      {"labels: page 2's first row", labels, {.line = 6, .repetition = 1}, 150, -400},
      {"labels: a line inside a row matches no label",
       labels,
       {.line = 4, .right = 16, .repetition = 1},
       1000,
       -(400 + 1100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSide({c.record});
    RecordingPage page;
    const int number = c.record.line / (c.setup.labels.isLabels() ? 6 : (c.setup.pageLength ? 4 : 12)) + 1;
    print(page, number, c.setup, c.setup.pageLength ? 4 : 0);
    const std::vector<Bounds> drawn = barcodesOn(page, 1, kBarHeight);
    if (drawn.empty()) continue;
    EXPECT_NEAR(drawn[0].left, c.left, 1);
    EXPECT_NEAR(drawn[0].top, c.top, 1);
  }
}

TEST_F(BarcodePageTest, ABarcodeMovesWithTheViewportAsTheTextDoes) {
  // A preview draws its page with the viewport origin moved to where the page lies on the screen.
  writeSide({{.line = 1, .right = 16}});
  RecordingPage page;
  page.dc()->SetViewportOrg(120, 60);
  print(page, 1, setup());
  const std::vector<Bounds> drawn = barcodesOn(page, 1, kBarHeight);
  ASSERT_EQ(drawn.size(), 1u);
  // Line 2's text has its cell's top left at (400, -500) logical, (240 + 120, 300 + 60) device pixels; the
  // barcode lies an inch to the right of it.
  const platform::DrawingRecord line2 = page.of(platform::DrawingKind::Text)[1];
  EXPECT_EQ(line2.device[0].x, 360);
  EXPECT_EQ(line2.device[0].y, 360);
  // The bars are measured from device pixels, so the viewport shift is part of them: 360 + 600
  // pixels make 1600 units across, and 360 make 600 down.
  EXPECT_NEAR(drawn[0].left, toUnits(360 + kDpi), 1);
  EXPECT_NEAR(drawn[0].top, -toUnits(360), 1);
}

TEST_F(BarcodePageTest, PropertiesArePutInOrderThroughTheStyleAndColourMaps) {
  using Puts = std::vector<std::pair<DISPID, std::string>>;
  struct Case {
    const char* name;
    SideRecord record;
    Puts expected;
    LONG symbology;  // read back afterwards
    LONG colour;
  };
  // Bar heights are rounded, 3 sixteenths (187.5) to 188, where offsets are cut. Colours are
  // COLORREF values with red in the low byte. The text goes last, after every setting it is drawn
  // with. The order of the cases matters: the style 12 case expects the symbology and the blue
  // that the QR Code case left behind.
  const Case cases[] = {
      {"Code 39 in red, the text trimmed",
       {.text = "  A123  ", .style = 3, .parameter = 2, .barHeight = 8, .flags = {1, 0, 1, 0}, .colour = 1, .turns = 0},
       {{4, "500"},
        {3, "0"},
        {5, "2"},
        {14, "1"},
        {-513, "255"},
        {13, "0"},
        {42, "0"},
        {10, "1"},
        {11, "0"},
        {1, "A123"}},
       0,
       0x0000FF},
      {"QR Code in blue, turned; 3 sixteenths round to 188",
       {.text = "HELLO", .style = 10, .barHeight = 3, .flags = {0, 1, 0, 1}, .colour = 3, .turns = 1},
       {{4, "188"},
        {3, "13"},
        {5, "0"},
        {14, "0"},
        {-513, "16711680"},
        {13, "1"},
        {42, "1"},
        {10, "0"},
        {11, "1"},
        {1, "HELLO"}},
       13,
       0xFF0000},
      {"style 12 and colour 4 leave symbology and colour",
       {.text = "A1", .style = 12, .barHeight = 16, .colour = 4},
       {{4, "1000"}, {5, "0"}, {14, "0"}, {13, "0"}, {42, "0"}, {10, "0"}, {11, "0"}, {1, "A1"}},
       13,
       0xFF0000},
      {"Codabar, green",
       {.text = "A40156B", .style = 1, .colour = 2},
       {{4, "500"},
        {3, "9"},
        {5, "0"},
        {14, "0"},
        {-513, "65280"},
        {13, "0"},
        {42, "0"},
        {10, "0"},
        {11, "0"},
        {1, "A40156B"}},
       9,
       0x00FF00},
      {"Code 128, black",
       {.text = "ab-12", .style = 11, .colour = 0},
       {{4, "500"},
        {3, "3"},
        {5, "0"},
        {14, "0"},
        {-513, "0"},
        {13, "0"},
        {42, "0"},
        {10, "0"},
        {11, "0"},
        {1, "ab-12"}},
       3,
       0x000000},
  };
  // One control serves all the cases, so settings carry over from one to the next.
  CWnd* control = dialog.getBarcodeControl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSide({c.record});
    RecordingPage page;
    PutRecorder recorder(control);
    print(page, 1, setup());
    EXPECT_EQ(recorder.puts, c.expected);
    LONG symbology = -1;
    LONG colour = -1;
    // Read back from the control itself, so a value that was put but not kept would show.
    control->GetProperty(BARCODE_DISPID_SYMBOLOGY, VT_I4, &symbology);
    control->GetProperty(DISPID_FORECOLOR, VT_I4, &colour);
    EXPECT_EQ(symbology, c.symbology);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(dialog.barcodeErrors, 0);
  }
}

TEST_F(BarcodePageTest, ARefusedTextIsCountedAndNotDrawnAndTheNextIsDrawn) {
  // EAN-13 takes digits only; the second barcode's text clears the refusal before it is put.
  writeSide({{.line = 0, .text = "12AB", .style = 8}, {.line = 1, .text = "A123"}});
  dialog.barcodeErrors = 0;
  // Cleared together with the error count, so that no earlier wish to skip barcodes affects this
  // page.
  dialog.skipBarcodes = 0;
  RecordingPage page;
  print(page, 1, setup());
  EXPECT_EQ(dialog.barcodeErrors, 1);
  const std::vector<Bounds> drawn = barcodesOn(page, 1, kBarHeight);
  if (!drawn.empty()) {
    EXPECT_NEAR(drawn[0].top, -500, 1);
  }
}

TEST_F(BarcodePageTest, TheControlIsParkedAgainAfterARefusedBarcode) {
  writeSide({{.line = 0, .text = "12AB", .style = 8}});
  dialog.barcodeErrors = 0;
  RecordingPage page;
  print(page, 1, setup());
  EXPECT_EQ(dialog.barcodeErrors, 1);
  // IsWindowVisible is also false while a parent is hidden, so the control's own style bit is
  // looked at.
  EXPECT_EQ(dialog.getBarcodeControl()->GetStyle() & WS_VISIBLE, 0u) << "parked again";
}

TEST_F(BarcodePageTest, NothingIsPlacedWithoutTheControlOrWithoutLinesPerPage) {
  writeSide({{.line = 0}, {.line = 1}});
  FormDialog module(kPlainDialog);
  ASSERT_TRUE(module.make());
  // With both numbers 0 there is no page length to divide a record's line by.
  PageSetup noLines = setup(0, 0);
  PageSetup labelsWithoutLines = setup();
  labelsWithoutLines.labels.labelsMark = 'L';
  labelsWithoutLines.labels.labelsDown = 2;
  // Labels take their lines a page from the section, so 0 leaves nothing to count with even though
  // labelsDown is 2.
  labelsWithoutLines.sectionLines = 0;
  PageSetup noDialog = setup();
  noDialog.dialog = nullptr;
  struct Case {
    const char* name;
    PageSetup setup;
    CWnd* session;
  };
  // In the first case the setup still names the dialog that has the control, yet nothing is drawn:
  // the session window, once set, is the one that is asked. The other cases leave it null.
  const Case cases[] = {
      {"the session window holds no control 20505", setup(), &module},
      {"no dialog", noDialog, nullptr},
      {"page length and line total 0", noLines, nullptr},
      {"labels of no lines", labelsWithoutLines, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sessionWindow = c.session;
    dialog.barcodeErrors = 0;
    RecordingPage page;
    // The recorder watches the dialog's control in every case, so a put that slipped through shows
    // even if no bar was drawn.
    PutRecorder recorder(dialog.GetDlgItem(barcodeControlId));
    EXPECT_EQ(print(page, 1, c.setup, 4), 0);
    barcodesOn(page, 0, kBarHeight);
    EXPECT_TRUE(recorder.puts.empty());
    EXPECT_EQ(dialog.barcodeErrors, 0);
  }
  // The session window points at the local dialog, so it is cleared before that window is
  // destroyed.
  sessionWindow = nullptr;
  module.DestroyWindow();
}

// A reference page

// The pixels of a PNG, or none.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
Png readPng(const std::filesystem::path& file) {
  Png png;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
  // A file that cannot be read leaves the size at 0, which the size checks of the caller then
  // report.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(surface);
    png.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < png.height; ++y) {
      // Rows are found by the stride, since a surface may pad them; just the width's own pixels
      // are copied, 32 bits each.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      png.pixels.insert(png.pixels.end(), row, row + png.width);
    }
  }
  cairo_surface_destroy(surface);
  return png;
}

// The share of pixels whose colour differs in some channel by more than a quarter.
double differingShare(const Png& a, const Png& b) {
  std::size_t differing = 0;
  // Both pictures need the same number of pixels, as b is read by a's index; the caller compares
  // the sizes first.
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int one = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
      const int other = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      if (std::abs(one - other) > 64) {
        ++differing;
        // A pixel counts once, however many of its channels differ.
        break;
      }
    }
  }
  // An empty picture counts as wholly different, so it cannot pass as a match.
  return a.pixels.empty() ? 1.0 : static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

// A W-2 page as a printer gets it: text in Courier New 10, a picture and a barcode, written to PDF and
// turned into a 50 dots-per-inch PNG by pdftoppm; it must look as the committed picture
// (UPDATE_REFERENCE_PNG=1 writes that anew).
TEST_F(BarcodePageTest, AReferencePageLooksAsCommitted) {
  // A label padded to 40 and a value right-aligned in 12 make 52 of the line's 60 characters. The
  // min keeps the unsigned subtraction from wrapping round for a longer value.
  auto box = [](std::string label, const std::string& value) {
    label.resize(40, ' ');
    return label + std::string(12 - std::min<std::size_t>(12, value.size()), ' ') + value;
  };
  // Nine lines, which is also the lines per page, the page length and the line total given to
  // printPage below.
  writeSpool(
      {"", box("  a Employee's social security number", "123-45-6789"),
       box("  b Employer identification number", "12-3456789"), "",
       box("  1 Wages, tips, other compensation", "52,340.17"), box("  2 Federal income tax withheld", "6,281.40"), "",
       "  c Employer's name, address and ZIP code", "    HALVERTONE PAYROLL, 12 MILL ROAD"},
      60);
  // 16 and 40 sixteenths put the barcode an inch to the right and two and a half inches below its
  // line, clear of the text.
  writeSide({{.line = 1, .text = "123456789", .right = 16, .down = 40, .barHeight = 6, .flags = {1, 0, 0, 0}}});
  testsupport::writeFile(path("AUSER/SEAL.BMP"), bmpFile(96, 96, 3780, 3780, 0x2060C0));  // 96 per inch
  setPicture(0, "SEAL", 6200, 600);
  const std::string pdf = path("page.pdf");
  {
    platform::DeviceDescription device;
    device.technology = DT_RASPRINTER;
    device.dpiX = device.dpiY = kDpi;
    device.physicalWidth = 5100;
    device.physicalHeight = 6600;
    device.width = device.physicalWidth - 2 * kOffset;
    device.height = device.physicalHeight - 2 * kOffset;
    device.offsetX = device.offsetY = kOffset;
    CDC dc;
    ASSERT_TRUE(dc.Attach(platform::createPdfDC(pdf, device)));
    platform::startPage(dc.m_hDC);
    dc.SetMapMode(MM_HIENGLISH);
    CFont font;
    font.CreatePointFont(100, "Courier New", &dc);
    dc.SelectObject(&font);
    printPage(1, &dc, spool().c_str(), 9, 60, 500, 500, nullptr, false, setup(9, 9));
    platform::endPage(dc.m_hDC);
    // The document has to be closed successfully before pdftoppm can read the file.
    ASSERT_TRUE(platform::closeDocument(dc.m_hDC));
  }
  testsupport::TempDir tools;
  testsupport::programOutput({"pdftoppm", "-r", "50", "-png", "-singlefile", pdf, path("page")}, tools);
  const Png drawn = readPng(path("page.png"));
  // Letter paper at 50 dots an inch: 8.5 x 50 by 11 x 50 pixels.
  ASSERT_EQ(drawn.width, 425);
  ASSERT_EQ(drawn.height, 550);
  const std::filesystem::path reference = std::filesystem::path(__FILE__).parent_path() / "reference" / "page.png";
  // The new reference is copied before it is read, so a run with the variable set compares the
  // page with itself.
  if (std::getenv("UPDATE_REFERENCE_PNG") != nullptr)
    std::filesystem::copy_file(path("page.png"), reference, std::filesystem::copy_options::overwrite_existing);
  const Png expected = readPng(reference);
  ASSERT_EQ(expected.width, drawn.width);
  ASSERT_EQ(expected.height, drawn.height);
  // Of 425 x 550 = 233750 pixels, up to 467 may differ, which leaves room for small differences at
  // the edges of letters.
  EXPECT_LT(differingShare(drawn, expected), 0.002);
}

// The job's copy

TEST_F(PageRenderTest, AJobKeepsTheGlobalsAsTheyWereWhenItWasStored) {
  // The globals get values other than the zeros set after the capture, so a setup that looked at
  // them later would be caught.
  printNudgeRight = 5;
  printNudgeDown = 7;
  reportPageLength = 4;
  reportLineTotal = 12;
  sectionLines = 3;
  sectionWidth = 8;
  labelGeometry = LabelGeometry{};
  labelGeometry.labelsDown = 2;
  labelGeometry.labelsMark = 'L';
  const PageSetup setup = PageSetup::capture(nullptr);
  // Changed after the capture, as the next report would do while a stored job waits; the setup has
  // to keep its own values, the label geometry included.
  printNudgeRight = printNudgeDown = 0;
  reportPageLength = 0;
  labelGeometry = LabelGeometry{};
  EXPECT_EQ(setup.nudgeRight, 5);
  EXPECT_EQ(setup.nudgeDown, 7);
  EXPECT_EQ(setup.pageLength, 4);
  EXPECT_EQ(setup.lineTotal, 12);
  EXPECT_EQ(setup.sectionLines, 3);
  EXPECT_EQ(setup.sectionWidth, 8);
  EXPECT_TRUE(setup.labels.isLabels());
  EXPECT_EQ(setup.labels.labelsDown, 2);
}

}  // namespace
