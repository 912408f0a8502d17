/*
 * Checks bitmap loading, DIB sections, DIB transfer and blitting against pixels and header fields
 * worked out by hand. The loader tests build BMP bytes with BmpWriter, hand them to the loader as
 * a file or memory block, and read the result through colorsOf. The DIB tests fill a BITMAPINFO
 * with infoFor instead and compare raw memory with what the drawing calls see. The blit tests draw
 * on small canvases and compare single pixels or a text picture. GDI handles are released by hand:
 * a bitmap or brush must leave its DC, or the DC must go, before it is deleted.
 */
#include "platform/gdi/bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "tests/support/tempdir.h"

using gditest::black;
using gditest::MemoryCanvas;
using gditest::white;

namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF grey = RGB(128, 128, 128);

// A BMP written byte by byte, little-endian: file header, info header, colour table, bottom-up rows.
class BmpWriter {
 public:
  // The row packer handles 24 bits on its own path; any other bitCount has to divide 8, because a
  // byte is written out when exactly 8 bits have gathered.
  BmpWriter(int width, int height, int bitCount) : width_(width), height_(height), bitCount_(bitCount) {}

  // The order of calls is the order of the table, so the first colour added is index 0. The number
  // of calls also becomes the header's count of colours used, which stays 0 for 24-bit files.
  void color(COLORREF rgb) { palette_.push_back(rgb); }
  // `values` top row first: colour indexes, or COLORREFs for 24 bits.
  std::string file(const std::vector<std::vector<std::uint32_t>>& values, bool fileHeader = true) const {
    // The rows are packed before the headers because the info header records their total size.
    // `values` needs at least height_ rows; they are taken from the last to the first, as a
    // positive height means bottom-up storage.
    std::string rows;
    for (int y = height_ - 1; y >= 0; --y) rows += row(values[static_cast<std::size_t>(y)]);
    std::string info;
    put32(info, 40);
    put32(info, static_cast<std::uint32_t>(width_));
    put32(info, static_cast<std::uint32_t>(height_));
    put16(info, 1);
    put16(info, static_cast<std::uint16_t>(bitCount_));
    put32(info, 0);
    put32(info, static_cast<std::uint32_t>(rows.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, static_cast<std::uint32_t>(palette_.size()));
    put32(info, 0);
    for (COLORREF rgb : palette_) {
      info += static_cast<char>(GetBValue(rgb));
      info += static_cast<char>(GetGValue(rgb));
      info += static_cast<char>(GetRValue(rgb));
      info += '\0';
    }
    // Without the file header the result is a packed DIB: info header, colour table and rows in
    // one block.
    if (!fileHeader) return info + rows;
    std::string header = "BM";
    // Total size, then a reserved zero, then the offset of the rows. For 3 x 2 pixels at 8 bits
    // with six colours, info is 40 + 24 = 64 bytes and the rows are 8, giving size 86 and offset
    // 78.
    put32(header, static_cast<std::uint32_t>(14 + info.size() + rows.size()));
    put32(header, 0);
    put32(header, static_cast<std::uint32_t>(14 + info.size()));
    return header + info + rows;
  }

 private:
  std::string row(const std::vector<std::uint32_t>& values) const {
    std::string out;
    std::uint32_t bits = 0;
    int filled = 0;
    for (std::uint32_t value : values) {
      if (bitCount_ == 24) {
        out += static_cast<char>(GetBValue(value));
        out += static_cast<char>(GetGValue(value));
        out += static_cast<char>(GetRValue(value));
        continue;
      }
      // Earlier pixels move towards the high bits, so the leftmost pixel ends up highest in the
      // byte. The value is not masked: an index too large for bitCount_ would spill into its
      // neighbour. At 4 bits, indexes 15, 14, 13 give 0xFE and leave 13 waiting.
      bits = (bits << bitCount_) | value;
      filled += bitCount_;
      if (filled == 8) {
        out += static_cast<char>(bits);
        bits = 0;
        filled = 0;
      }
    }
    // A row that ends inside a byte is pushed up to the high bits: the 13 left over above becomes
    // 0xD0. Zero bytes then fill the row to a multiple of four, here FE D0 00 00.
    if (filled > 0) out += static_cast<char>(bits << (8 - filled));
    while (out.size() % 4 != 0) out += '\0';
    return out;
  }
  static void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
  }
  // Writes the low half first, and put16 writes the low byte first, so 86 comes out as 56 00 00 00
  // in hex.
  static void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
  }

  int width_;
  int height_;
  int bitCount_;
  std::vector<COLORREF> palette_;
};

// The colours of a bitmap's pixels, read through a memory DC.
std::vector<COLORREF> colorsOf(HBITMAP bitmap, int width, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  // The result runs row by row from the top, so pixel (x, y) is at y * width + x. In a bitmap 10
  // pixels wide, entry 10 is the first pixel of the second row.
  std::vector<COLORREF> colors;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) colors.push_back(GetPixel(dc, x, y));
  // The bitmap leaves the DC before returning, so that the caller can delete it or select it
  // elsewhere.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return colors;
}

// The returned pointer looks into `block`, which owns the memory: it holds only as long as the
// vector lives and is not resized. A positive height describes a bottom-up DIB.
BITMAPINFO* infoFor(std::vector<std::uint8_t>& block, int width, int height, int bitCount,
                    const std::vector<COLORREF>& palette = {}) {
  // BITMAPINFO itself declares a single colour entry. Room for 256 lets a palette be filled in
  // here and lets GetDIBits write a colour table back without running past the block. Zeroing also
  // leaves the image size at 0, which BI_RGB permits.
  block.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = static_cast<WORD>(bitCount);
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biClrUsed = static_cast<DWORD>(palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // RGBQUAD stores blue first, the reverse of the order in which RGB() takes its arguments.
    info->bmiColors[i] = RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
  }
  return info;
}

}  // namespace

// Loads the same six colours at three depths, each as a device bitmap and as a section. The pixels
// have to agree in both forms, while the depth and the bits pointer tell the forms apart.
TEST(BitmapFileTest, LoadsEveryPaletteDepthAndTrueColour) {
  testsupport::TempDir folder;
  const std::vector<COLORREF> expected = {red, green, blue, white, black, grey};
  struct Case {
    const char* name;
    int bitCount;
    int paletteSize;
  };
  const Case cases[] = {{"16 colours", 4, 16}, {"256 colours", 8, 256}, {"true colour", 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpWriter writer(3, 2, c.bitCount);
    std::vector<std::vector<std::uint32_t>> values;
    if (c.bitCount == 24) {
      values = {{red, green, blue}, {white, black, grey}};
    } else {
      // The six colours at the top of the table, the rest filled with a colour no pixel uses.
      for (int i = 0; i < c.paletteSize; ++i)
        writer.color(i >= c.paletteSize - 6 ? expected[c.paletteSize - 1 - i] : RGB(1, 2, 3));
      // Colour n sits n places from the end of the table: red is index 15 of 16 or 255 of 256.
      // Using the highest indexes makes a table read short, or an index cut to fewer bits, show up
      // as a wrong colour.
      auto index = [&](int n) { return static_cast<std::uint32_t>(c.paletteSize - 1 - n); };
      values = {{index(0), index(1), index(2)}, {index(3), index(4), index(5)}};
    }
    std::string path = folder.file("picture" + std::to_string(c.bitCount) + ".bmp");
    testsupport::writeFile(path, writer.file(values));
    for (bool section : {false, true}) {
      HBITMAP bitmap = platform::loadBitmapFile(path, section);
      ASSERT_NE(bitmap, nullptr) << c.bitCount;
      EXPECT_EQ(colorsOf(bitmap, 3, 2), expected) << c.bitCount << (section ? " section" : " device");
      BITMAP described{};
      ASSERT_EQ(GetObject(bitmap, sizeof described, &described), static_cast<int>(sizeof(BITMAP)));
      EXPECT_EQ(described.bmWidth, 3);
      EXPECT_EQ(described.bmHeight, 2);
      // A section keeps the depth of the file, and a device bitmap made from a colour file has 32
      // bits. The bits pointer is set for the section alone.
      EXPECT_EQ(described.bmBitsPixel, section ? c.bitCount : 32);
      EXPECT_EQ(described.bmBits != nullptr, section);
      DeleteObject(bitmap);
    }
  }
}

TEST(BitmapFileTest, MonochromeFilesKeepTheirColoursOnlyAsSections) {
  testsupport::TempDir folder;
  BmpWriter writer(10, 2, 1);
  writer.color(RGB(0, 0, 128));
  writer.color(RGB(255, 255, 0));
  std::string path = folder.file("mono.bmp");
  testsupport::writeFile(path, writer.file({{0, 1, 0, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));

  HBITMAP device = platform::loadBitmapFile(path);
  BITMAP described{};
  GetObject(device, sizeof described, &described);
  EXPECT_EQ(described.bmBitsPixel, 1);
  // Ten pixels need two bytes, and rows of a device bitmap are padded to 16 bits, not to the 32
  // bits used in the file, so the width is 2 bytes and not 4.
  EXPECT_EQ(described.bmWidthBytes, 2);
  std::vector<COLORREF> colors = colorsOf(device, 10, 2);
  EXPECT_EQ(colors[0], black) << "navy is nearest to black";
  EXPECT_EQ(colors[1], white) << "yellow is nearest to white";
  EXPECT_EQ(colors[9], black);

  HBITMAP section = platform::loadBitmapFile(path, true);
  colors = colorsOf(section, 10, 2);
  EXPECT_EQ(colors[0], RGB(0, 0, 128));
  // Pixel 9 lies in the second byte of the row, so this also covers indexes beyond the first
  // eight.
  EXPECT_EQ(colors[9], RGB(0, 0, 128));
  EXPECT_EQ(colors[10], RGB(255, 255, 0));
  DeleteObject(device);
  DeleteObject(section);
}

TEST(BitmapFileTest, MemoryBlocksPackedDibsRunLengthsAndFailures) {
  BmpWriter writer(3, 2, 8);
  for (COLORREF color : {red, green, blue, white, black, grey}) writer.color(color);
  // The block starts at the info header, so the loader has to find the rows from the header size
  // and the colour table: 40 + 6 * 4 = 64.
  std::string packed = writer.file({{0, 1, 2}, {3, 4, 5}}, false);
  HBITMAP bitmap = platform::loadBitmapMemory(packed.data(), packed.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(colorsOf(bitmap, 3, 2), (std::vector<COLORREF>{red, green, blue, white, black, grey}));
  DeleteObject(bitmap);

  // An 8-bit run-length block: bottom row "run of 3 x colour 5", end of line, top row absolute 0 1 2.
  std::string info = writer.file({{0, 0, 0}, {0, 0, 0}}, false).substr(0, 40 + 6 * 4);
  // Byte 16 of the info header begins the compression field. The writer left it at 0, so setting
  // the low byte is enough.
  info[16] = 1;  // BI_RLE8
  // The length 12 is passed because the data contains zero bytes, which would otherwise end the
  // string early. The absolute run of three indexes carries one padding byte to reach an even
  // length, and the closing 00 01 ends the bitmap.
  std::string runs = std::string("\x03\x05\x00\x00\x00\x03\x00\x01\x02\x00\x00\x01", 12);
  // The image size field starts at byte 20 and held 8 for the uncompressed rows. It now has to
  // give the 12 bytes of run-length data; a value this small fits the low byte.
  info[20] = static_cast<char>(runs.size());
  std::string compressed = info + runs;
  bitmap = platform::loadBitmapMemory(compressed.data(), compressed.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(colorsOf(bitmap, 3, 2), (std::vector<COLORREF>{red, green, blue, grey, grey, grey}));
  DeleteObject(bitmap);

  // With the file header included, 60 bytes end inside the colour table, which runs from 54 to 78.
  std::string truncated = writer.file({{0, 1, 2}, {3, 4, 5}}).substr(0, 60);
  EXPECT_EQ(platform::loadBitmapMemory(truncated.data(), truncated.size()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  testsupport::TempDir folder;
  EXPECT_EQ(platform::loadBitmapFile(folder.file("absent.bmp")), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Every header field of a BMP file is checked against the file: a file whose headers claim more than it
// holds, or what no BMP holds, is refused whole.
TEST(BitmapFileTest, HeaderFieldsThatDisagreeWithTheFileAreRefused) {
  BmpWriter writer(3, 2, 8);
  for (COLORREF color : {red, green, blue, white, black, grey}) writer.color(color);
  const std::string good = writer.file({{0, 1, 2}, {3, 4, 5}});
  // 14-byte file header, 40-byte info header, 6 x 4 colour table: the rows start at 78, 2 x 4 bytes.
  ASSERT_EQ(good.size(), 86u);
  struct Case {
    const char* name;
    std::size_t offset;  // where the value is put (little-endian), or the length cut to for "truncated"
    int width;           // bytes put: 2 or 4; 0 cuts the file at offset
    std::uint32_t value;
    bool loads;
    bool noImageSize = false;  // the image size put to 0 as well
  };
  // Offsets count from the start of the file, so an info header field lies 14 bytes further than
  // in the header alone. The limits follow from 86 bytes with rows at 78: height 3 needs 12 bytes
  // where 8 exist, image size 9 would end at 87, and 7 colours would end at 54 + 28 = 82, past the
  // start of the rows.
  const Case cases[] = {
      {"the file as written", 0, 0, 86, true},
      {"file size 0: not given", 2, 4, 0, true},
      {"file size beyond the file", 2, 4, 87, false},
      {"file size before the pixel data", 2, 4, 60, false},
      {"a byte cut off the pixel data", 0, 0, 85, false},
      {"info header size of no BMP version", 14, 4, 64, false},
      {"info header size beyond the file", 14, 4, 4000, false},
      {"width 0", 18, 4, 0, false},
      {"width whose rows run past the file", 18, 4, 20, false},
      {"width beyond any bitmap", 18, 4, 0x80000, false},
      {"height 0", 22, 4, 0, false},
      {"height whose rows run past the file", 22, 4, 3, false},
      {"no planes", 26, 2, 0, false},
      {"two planes", 26, 2, 2, false},
      {"bit count 7", 28, 2, 7, false},
      {"unknown compression", 30, 4, 9, false},
      {"run lengths without an image size", 30, 4, BI_RLE8, false, true},
      {"image size beyond the file", 34, 4, 9, false},
      {"image size as the rows take", 34, 4, 8, true},
      {"colour table larger than 8 bits allow", 46, 4, 257, false},
      {"colour table running into the pixel data", 46, 4, 7, false},
      {"pixel data inside the colour table", 10, 4, 74, false},
      {"pixel data inside the info header", 10, 4, 20, false},
      {"pixel data beyond the file", 10, 4, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a new copy, so one damaged field cannot hide or cause the result of the
    // next.
    std::string file = good;
    if (c.width == 0) {
      // The value is the new length here: 86 leaves the file as it was, 85 drops its last byte.
      file.resize(c.value);
    } else {
      for (int i = 0; i < c.width; ++i) file[c.offset + i] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
    }
    // The image size sits at 14 + 20 = 34, where the writer put 8. It is cleared for the
    // run-length case, since the length of compressed rows cannot be worked out from width and
    // height.
    if (c.noImageSize) std::fill_n(file.begin() + 34, 4, '\0');
    HBITMAP bitmap = platform::loadBitmapMemory(file.data(), file.size(), true);
    EXPECT_EQ(bitmap != nullptr, c.loads);
    if (bitmap != nullptr) {
      // The accepted cases alter only size fields, so the picture has to stay the same in each of
      // them.
      EXPECT_EQ(colorsOf(bitmap, 3, 2), (std::vector<COLORREF>{red, green, blue, white, black, grey}));
      DeleteObject(bitmap);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
  }
}

TEST(DibSectionTest, BitsAndDrawingMeetInEveryDepth) {
  struct Case {
    const char* name;
    int bitCount;
    std::vector<COLORREF> palette;
    // Bytes of the bottom row when the first pixel is painted red and the rest stays colour 0.
    std::vector<std::uint8_t> redFirst;
  };
  // The leftmost pixel takes the high bits: index 1 at one bit is 0x80, index 2 at four bits is
  // 0x20. At 16 bits red is 0x7C00, five bits a channel, stored low byte first; at 24 and 32 bits
  // the order is blue, green, red.
  const Case cases[] = {
      {"monochrome", 1, {black, red}, {0x80}},
      {"16 colours", 4, {black, green, red}, {0x20}},
      {"256 colours", 8, {black, green, blue, red}, {0x03, 0x00}},
      {"16 bits a pixel", 16, {}, {0x00, 0x7C, 0x00, 0x00}},
      {"24 bits a pixel", 24, {}, {0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
      {"32 bits a pixel", 32, {}, {0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> block;
    BITMAPINFO* info = infoFor(block, 2, 2, c.bitCount, c.palette);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr) << c.bitCount;
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // SetPixel returns the colour really stored, so this also shows that each format holds pure
    // red exactly. Row 1 is the bottom of two rows, hence the start of the memory.
    EXPECT_EQ(SetPixel(dc, 0, 1, red), red) << c.bitCount;
    auto* bytes = static_cast<std::uint8_t*>(bits);
    std::vector<std::uint8_t> bottomRow(bytes, bytes + c.redFirst.size());
    EXPECT_EQ(bottomRow, c.redFirst) << c.bitCount << ": the bottom row comes first in a bottom-up DIB";
    // The program writes the top row's first pixel: the next drawing call sees it.
    std::size_t stride = ((2 * static_cast<std::size_t>(c.bitCount) + 31) / 32) * 4;
    // Rows are padded to four bytes, so the top row starts one stride in: two pixels at 24 bits
    // are 48 bits and round up to 8 bytes, two at one bit round up to 4.
    std::memcpy(bytes + stride, c.redFirst.data(), c.redFirst.size());
    EXPECT_EQ(GetPixel(dc, 0, 0), red) << c.bitCount;
    EXPECT_EQ(GetPixel(dc, 1, 0), c.palette.empty() ? black : c.palette[0]) << c.bitCount;
    DIBSECTION section{};
    // Asking with the larger DIBSECTION structure returns the header along with the BITMAP part.
    ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBm.bmWidthBytes, static_cast<LONG>(stride));
    EXPECT_EQ(section.dsBmih.biBitCount, c.bitCount);
    EXPECT_EQ(section.dsBmih.biHeight, 2);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(DibSectionTest, TopDownSectionsShareTheirRowsWithDrawing) {
  std::vector<std::uint8_t> block;
  BITMAPINFO* info = infoFor(block, 4, 3, 32);
  // A negative height makes the section top-down, so row y starts at pixel index 4 * y.
  info->bmiHeader.biHeight = -3;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  RECT rect{1, 1, 3, 2};
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(dc, &rect, brush);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // The rectangle covers x 1 and 2 of row 1, indexes 5 and 6; index 7 lies on the excluded right
  // edge. In memory red is the higher byte, so RGB(1, 2, 3) reads 0x010203. The mask drops the
  // unused top byte.
  EXPECT_EQ(pixels[4 + 1] & 0xFFFFFF, 0x010203u);
  EXPECT_EQ(pixels[4 + 3] & 0xFFFFFF, 0u);
  pixels[8] = 0x00A0B0C0;
  EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0xA0, 0xB0, 0xC0));
  // The bitmap is still selected, so the DC has to go first.
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(brush);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(DibTest, GetDIBitsAndSetDIBitsRoundTrip) {
  MemoryCanvas canvas(3, 2);
  SetPixel(canvas.dc(), 0, 0, black);
  SetPixel(canvas.dc(), 2, 1, black);
  std::vector<std::uint8_t> block;
  BITMAPINFO* info = infoFor(block, 3, 2, 0);
  // With no buffer and a bit count of 0, GetDIBits only fills in the header to describe the
  // bitmap.
  ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, nullptr, info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(info->bmiHeader.biBitCount, 32);
  EXPECT_EQ(info->bmiHeader.biWidth, 3);
  // Asking for one bit makes the next call convert the pixels and write a two-entry table, black
  // then white. Bits of 1 are therefore white: white, white, black is 110, or 0xC0.
  info->bmiHeader.biBitCount = 1;
  std::uint8_t rows[8] = {};
  ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, rows, info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
  EXPECT_EQ(info->bmiColors[1].rgbRed, 255);
  EXPECT_EQ(rows[0], 0xC0) << "bottom row: white, white, black";
  EXPECT_EQ(rows[4], 0x60) << "top row: black, white, white";

  rows[0] = 0x00;
  ASSERT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 1, rows, info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(canvas.picture(), "#..\n###\n");
}

TEST(BlitTest, CopiesRectanglesHalfOpenAndClipped) {
  MemoryCanvas source(4, 4);
  RECT block{1, 1, 3, 3};
  FillRect(source.dc(), &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  MemoryCanvas target(6, 5);
  // The block fills pixels 1 and 2 each way, so source (1, 1) lands on (3, 2) and (2, 2) on (4,
  // 3).
  ASSERT_TRUE(BitBlt(target.dc(), 2, 1, 3, 3, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.picture(), "......\n......\n...##.\n...##.\n......\n");
  MemoryCanvas clipped(6, 5);
  // The clip's right edge of 4 is excluded: column 3 is still drawn, column 4 is not.
  IntersectClipRect(clipped.dc(), 0, 0, 4, 5);
  BitBlt(clipped.dc(), 2, 1, 3, 3, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(clipped.picture(), "......\n......\n...#..\n...#..\n......\n");
  // The result must be as if the source were read before anything is written. Working backwards,
  // (2, 2) would take white from (3, 3) before (1, 1) had read its black.
  ASSERT_TRUE(BitBlt(source.dc(), 0, 0, 3, 3, source.dc(), 1, 1, SRCCOPY)) << "overlapping copy in one bitmap";
  EXPECT_EQ(source.picture(), "##..\n##..\n....\n....\n");
}

TEST(BlitTest, RasterOperationsCombineSourcePatternAndDestination) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF result;
  };
  // The operations work bit by bit on each channel. In the red bytes, 0xF0 and 0xCC meet in all
  // four bit combinations, so a wrong operation shows: SRCAND gives 0xC0, SRCERASE, source and not
  // destination, 0xF0 & 0x33 = 0x30.
  const COLORREF s = RGB(0xF0, 0x0F, 0x55);
  const COLORREF d = RGB(0xCC, 0x33, 0xAA);
  const COLORREF p = RGB(0xFF, 0x00, 0x0F);
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, s},
      {"SRCAND", SRCAND, RGB(0xC0, 0x03, 0x00)},
      {"SRCPAINT", SRCPAINT, RGB(0xFC, 0x3F, 0xFF)},
      {"SRCINVERT", SRCINVERT, RGB(0x3C, 0x3C, 0xFF)},
      {"SRCERASE", SRCERASE, RGB(0x30, 0x0C, 0x55)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {"NOTSRCERASE", NOTSRCERASE, RGB(0x03, 0xC0, 0x00)},
      {"MERGECOPY", MERGECOPY, RGB(0xF0, 0x00, 0x05)},
      {"MERGEPAINT", MERGEPAINT, RGB(0xCF, 0xF3, 0xAA)},
      {"PATCOPY", PATCOPY, p},
      {"PATINVERT", PATINVERT, RGB(0x33, 0x33, 0xA5)},
      {"DSTINVERT", DSTINVERT, RGB(0x33, 0xCC, 0x55)},
      {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
      {"WHITENESS", WHITENESS, RGB(255, 255, 255)},
  };
  MemoryCanvas source(1, 1, s);
  for (const Case& c : cases) {
    MemoryCanvas target(1, 1, d);
    HBRUSH brush = CreateSolidBrush(p);
    // The pattern operand is the brush selected into the destination DC. It is swapped for a stock
    // brush before deletion, as a selected brush must not be deleted.
    SelectObject(target.dc(), brush);
    ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(target.at(0, 0), c.result) << c.name;
    SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

TEST(BlitTest, MonochromeConvertsThroughTheDCColours) {
  // Black pixels become the destination's text colour, white ones its background colour.
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
  HDC monoDC = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(monoDC, mono);
  SetPixel(monoDC, 0, 0, black);
  EXPECT_EQ(SetPixel(monoDC, 1, 0, RGB(250, 240, 230)), white) << "the nearest a monochrome bitmap holds";
  MemoryCanvas target(2, 1);
  SetTextColor(target.dc(), red);
  SetBkColor(target.dc(), blue);
  BitBlt(target.dc(), 0, 0, 2, 1, monoDC, 0, 0, SRCCOPY);
  EXPECT_EQ(target.at(0, 0), red);
  EXPECT_EQ(target.at(1, 0), blue);

  // Colour to monochrome: the source's background colour becomes white, every other colour black.
  MemoryCanvas colour(2, 1, green);
  // White is not the background colour here, so it turns black while green turns white: the
  // conversion compares with the background colour and ignores brightness.
  SetPixel(colour.dc(), 1, 0, white);
  SetBkColor(colour.dc(), green);
  BitBlt(monoDC, 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDC, 0, 0), white);
  EXPECT_EQ(GetPixel(monoDC, 1, 0), black);

  HDC fresh = CreateCompatibleDC(nullptr);
  // The new bitmap takes its format from what the DC holds, and a fresh memory DC holds a
  // monochrome one. The same call on the 32-bit canvas below gives 32 bits.
  HBITMAP compatible = CreateCompatibleBitmap(fresh, 4, 4);
  DeleteDC(fresh);
  BITMAP described{};
  GetObject(compatible, sizeof described, &described);
  EXPECT_EQ(described.bmBitsPixel, 1) << "a new memory DC is monochrome";
  DeleteObject(compatible);
  HBITMAP colourful = CreateCompatibleBitmap(target.dc(), 4, 4);
  GetObject(colourful, sizeof described, &described);
  EXPECT_EQ(described.bmBitsPixel, 32);
  DeleteObject(colourful);
  SelectObject(monoDC, previous);
  DeleteDC(monoDC);
  DeleteObject(mono);
}

TEST(BlitTest, StretchingScalesAndMirrors) {
  MemoryCanvas source(2, 2);
  SetPixel(source.dc(), 0, 0, black);
  MemoryCanvas target(5, 4);
  // Each source pixel becomes a 2 x 2 block. Column 4 is outside the destination rectangle and
  // stays white.
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(target.picture(), "##...\n##...\n.....\n.....\n");
  MemoryCanvas mirrored(4, 2);
  // A negative width runs leftwards from x 3, so source column 0 is expected at x 2 and column 1
  // at x 1.
  ASSERT_TRUE(StretchBlt(mirrored.dc(), 3, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(mirrored.picture(), "..#.\n....\n");
  MemoryCanvas shrunk(1, 1);
  StretchBlt(shrunk.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(shrunk.picture(), ".\n") << "the nearest pixel to the middle";
}

TEST(BlitTest, TransparentBltLeavesOutTheKeyColour) {
  MemoryCanvas source(3, 1, red);
  SetPixel(source.dc(), 1, 0, black);
  MemoryCanvas target(3, 1, blue);
  // Red is matched in the source, and matching pixels are not written. The blue target differs
  // from both source colours, so skipped and copied pixels can be told apart.
  ASSERT_TRUE(TransparentBlt(target.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 3, 1, red));
  EXPECT_EQ(target.at(0, 0), blue);
  EXPECT_EQ(target.at(1, 0), black);
  EXPECT_EQ(target.at(2, 0), blue);
}

TEST(BlitTest, PixelsOutsideTheClipOrBitmapAreInvalid) {
  MemoryCanvas canvas(3, 3);
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, black), CLR_INVALID);
  ExcludeClipRect(canvas.dc(), 0, 0, 1, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, black), CLR_INVALID);
  // The canvas still reports the pixel that the clipped DC refuses, which shows that the failed
  // SetPixel wrote nothing.
  EXPECT_EQ(canvas.at(0, 0), white);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}
