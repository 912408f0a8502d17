// Internal to platform/gdi: reading and writing device-independent bitmap rows. Pixels on the cairo side are
// 32-bit words 0x00RRGGBB, top row first. Only the platform/gdi sources include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/bitmaps.h"

namespace platform::gdi {

struct DIBFormat {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
  std::vector<RGBQUAD> palette;

  // Bytes per row (rows are padded to four bytes) and for the whole uncompressed image.
  std::size_t stride() const { return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4; }
  std::size_t imageSize() const { return stride() * static_cast<std::size_t>(height); }
  // The default colour table and masks for the bit count where none are given.
  void completeDefaults();
  bool valid() const;
};

// Reads a header (core, info, V4 or V5) with its masks and colour table from a block of `available`
// bytes. Answers the bytes the header and table take, 0 for a malformed or unsupported block.
std::size_t readDIBInfo(const void* block, std::size_t available, DIBFormat& format);
// Whether the headers of a BMP file (its BITMAPFILEHEADER at the start of `size` bytes, the info header after it,
// already read into `format` over `infoSize` bytes) agree with the file: the size the file header gives (0:
// none) within the file, a known info header size, one plane, the colour table no larger than the bit count
// allows and lying before the pixel data, and the pixel data (its offset, the rows the format needs, the image
// size the header gives) within the file. Compressed pixels need their image size.
bool bitmapFileFits(const std::uint8_t* file, std::size_t size, const DIBFormat& format, std::size_t infoSize);
// The header and colour table as a BITMAPINFO block (with three masks after the header for
// BI_BITFIELDS).
std::vector<std::uint8_t> writeDIBInfo(const DIBFormat& format);

// Decodes the rows of `bits` (`size` bytes) into `pixels` (`pixelStride` bytes apart). False for
// compressed data that runs out or is malformed; rows not reached keep colour 0 of the table.
bool decodeDIB(const DIBFormat& format, const std::uint8_t* bits, std::size_t size, std::uint32_t* pixels,
               std::size_t pixelStride);
// Encodes pixels into uncompressed rows of the format (the nearest colour of a colour table).
void encodeDIB(const DIBFormat& format, const std::uint32_t* pixels, std::size_t pixelStride, std::uint8_t* bits);

// The nearest colour of a table to a pixel.
std::uint8_t nearestColor(const std::vector<RGBQUAD>& palette, std::uint32_t pixel);

}  // namespace platform::gdi
