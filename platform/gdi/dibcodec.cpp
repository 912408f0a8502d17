/*
 * Converts packed DIB data to and from 32-bit 0x00RRGGBB pixels. readDIBInfo turns a header block
 * into a DIBFormat, and its return value is the length of the header, masks and colour table
 * together; bitmapFileFits takes that length to check a file around it. decodeDIB and encodeDIB
 * then walk the rows in stored order, with rowOf mapping each to its place in the top-first pixel
 * buffer. The row routines do no bounds checks of their own, so the format must have passed
 * valid() and the buffers must match its size. Nothing is kept between calls.
 */
#include "platform/gdi/dibcodec.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>
#include <unordered_map>

namespace platform::gdi {

namespace {

constexpr std::size_t coreHeaderSize = 12;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t v5HeaderSize = 124;
constexpr int maxDimension = 1 << 15;

// Copies the value out with memcpy because fields can lie at unaligned addresses: the info header
// of a BMP file starts at byte 14. The bytes are taken in the machine's own order, and the caller
// must have checked that offset + sizeof(T) lies inside the block.
template <class T>
T readAt(const std::uint8_t* block, std::size_t offset) {
  T value;
  std::memcpy(&value, block + offset, sizeof(T));
  return value;
}

std::uint32_t pixelOf(const RGBQUAD& quad) {
  return static_cast<std::uint32_t>(quad.rgbRed) << 16 | static_cast<std::uint32_t>(quad.rgbGreen) << 8 |
         quad.rgbBlue;
}

// Takes red, green, blue but fills the structure in its member order, which is blue, green, red,
// reserved.
RGBQUAD quad(int red, int green, int blue) {
  return {static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
}

// Answers 2, 16 or 256 entries. The 8-bit table is the 16 fixed colours, a 6x6x6 colour cube and
// 24 greys: 16 + 216 + 24 = 256. A cube colour sits at 16 + 36r + 6g + b, so pure red (r = 5) is
// entry 196 as well as entry 9.
std::vector<RGBQUAD> defaultPalette(int bitCount) {
  static const RGBQUAD vga[16] = {quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
                                  quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
                                  quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
                                  quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255)};
  if (bitCount == 1) return {quad(0, 0, 0), quad(255, 255, 255)};
  std::vector<RGBQUAD> palette(std::begin(vga), std::end(vga));
  if (bitCount == 4) return palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(quad(r * 51, g * 51, b * 51));
  // The grey ramp runs from 8 to 238 in steps of 10; black and white are already in the table.
  for (int i = 0; i < 24; ++i) palette.push_back(quad(8 + i * 10, 8 + i * 10, 8 + i * 10));
  return palette;
}

// One colour component through a mask, widened to eight bits.
std::uint32_t component(std::uint32_t value, std::uint32_t mask) {
  // An absent channel reads as 0, and the early return also keeps the division below from dividing
  // by zero.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  std::uint32_t maximum = mask >> shift;
  // Scales by the field's own maximum, rounding to nearest, so a full field gives exactly 255.
  // With mask 0x7C00 the maximum is 31, and a field of 16 becomes (16 * 255 + 15) / 31 = 132.
  return (((value & mask) >> shift) * 255 + maximum / 2) / maximum;
}

std::uint32_t unmask(std::uint32_t value, const DWORD* masks) {
  return component(value, masks[0]) << 16 | component(value, masks[1]) << 8 | component(value, masks[2]);
}

// The inverse of unmask: each eight-bit channel is scaled down to its field's maximum and shifted
// into place. With a five-bit field 132 becomes (132 * 31 + 127) / 255 = 16, the value that unmask
// widens to 132. Bits outside the three masks stay 0.
std::uint32_t mask(std::uint32_t pixel, const DWORD* masks) {
  std::uint32_t result = 0;
  for (int i = 0; i < 3; ++i) {
    if (masks[i] == 0) continue;
    std::uint32_t value = (pixel >> (16 - 8 * i)) & 0xFF;
    int shift = std::countr_zero(masks[i]);
    std::uint32_t maximum = masks[i] >> shift;
    result |= ((value * maximum + 127) / 255) << shift;
  }
  return result;
}

// Maps a row number in stored order to a row of the top-first buffer. In a bottom-up bitmap of
// height 3, stored row 0 is buffer row 2. dibRow must be within 0 to height - 1, as no check is
// made here. The stride counts bytes, hence the cast before the multiplication.
std::uint32_t* rowOf(const DIBFormat& format, std::uint32_t* pixels, std::size_t pixelStride, int dibRow) {
  int row = format.topDown ? dibRow : format.height - 1 - dibRow;
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + pixelStride * row);
}

// The const_cast only lets both versions share the arithmetic; the result is const again and
// nothing is written through it.
const std::uint32_t* rowOf(const DIBFormat& format, const std::uint32_t* pixels, std::size_t pixelStride,
                           int dibRow) {
  return rowOf(format, const_cast<std::uint32_t*>(pixels), pixelStride, dibRow);
}

// An index beyond the table gives black, since a table may hold fewer entries than the bit count
// can address.
std::uint32_t paletteColor(const DIBFormat& format, unsigned index) {
  return index < format.palette.size() ? pixelOf(format.palette[index]) : 0;
}

void decodeRow(const DIBFormat& format, const std::uint8_t* in, std::uint32_t* out) {
  for (int x = 0; x < format.width; ++x) {
    switch (format.bitCount) {
      // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
      case 1: out[x] = paletteColor(format, (in[x / 8] >> (7 - x % 8)) & 1); break;
      // Even columns take the high half of the byte, odd columns the low half.
      case 4: out[x] = paletteColor(format, (in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F); break;
      case 8: out[x] = paletteColor(format, in[x]); break;
      case 16: out[x] = unmask(readAt<std::uint16_t>(in, 2 * static_cast<std::size_t>(x)), format.masks); break;
      case 24: {
        const std::uint8_t* p = in + 3 * static_cast<std::size_t>(x);
        // Pixels of 24 bits are stored blue, green, red and do not go through the masks, which
        // completeDefaults leaves unset for this depth.
        out[x] = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        break;
      }
      // In a valid format this is the 32-bit case. Going through the masks drops the bits they do
      // not cover, so the top byte of the output stays 0.
      default: out[x] = unmask(readAt<std::uint32_t>(in, 4 * static_cast<std::size_t>(x)), format.masks); break;
    }
  }
}

// The nearest colour of a table, remembered per pixel value: images hold few distinct colours.
class PaletteMatcher {
 public:
  // Keeps a reference, so the table must outlive the matcher. It must not change in the meantime
  // either, because remembered indexes would no longer match it.
  explicit PaletteMatcher(const std::vector<RGBQUAD>& palette) : palette_(palette) {}
  std::uint8_t operator()(std::uint32_t pixel) {
    auto found = known_.find(pixel);
    if (found != known_.end()) return found->second;
    std::uint8_t index = nearestColor(palette_, pixel);
    known_.emplace(pixel, index);
    return index;
  }

 private:
  const std::vector<RGBQUAD>& palette_;
  std::unordered_map<std::uint32_t, std::uint8_t> known_;
};

void encodeRow(const DIBFormat& format, const std::uint32_t* in, std::uint8_t* out, PaletteMatcher& nearest) {
  // Clearing the row first is required: the 1-bit and 4-bit cases OR their pixels into shared
  // bytes, and the padding at the row's end is otherwise never written.
  std::memset(out, 0, format.stride());
  for (int x = 0; x < format.width; ++x) {
    // Drops the unused top byte, so that pixels differing only there share one entry in the
    // matcher.
    std::uint32_t pixel = in[x] & 0xFFFFFF;
    switch (format.bitCount) {
      case 1: out[x / 8] |= static_cast<std::uint8_t>((nearest(pixel) & 1) << (7 - x % 8)); break;
      case 4: out[x / 2] |= static_cast<std::uint8_t>((nearest(pixel) & 0x0F) << (x % 2 == 0 ? 4 : 0)); break;
      case 8: out[x] = nearest(pixel); break;
      case 16: {
        auto value = static_cast<std::uint16_t>(mask(pixel, format.masks));
        std::memcpy(out + 2 * static_cast<std::size_t>(x), &value, 2);
        break;
      }
      case 24: {
        std::uint8_t* p = out + 3 * static_cast<std::size_t>(x);
        p[0] = pixel & 0xFF;
        p[1] = (pixel >> 8) & 0xFF;
        p[2] = (pixel >> 16) & 0xFF;
        break;
      }
      default: {
        std::uint32_t value = mask(pixel, format.masks);
        std::memcpy(out + 4 * static_cast<std::size_t>(x), &value, 4);
        break;
      }
    }
  }
}

// Run-length decoding (BI_RLE8, BI_RLE4): runs, absolute runs, end of line, delta, end of bitmap.
bool decodeRLE(const DIBFormat& format, const std::uint8_t* bits, std::size_t size, std::uint32_t* pixels,
               std::size_t pixelStride) {
  bool four = format.compression == BI_RLE4;
  int x = 0;
  int y = 0;
  std::size_t at = 0;
  // Pixels outside the bitmap are dropped, but x still advances. A run past the right edge is
  // therefore cut off and does not wrap; only an end-of-line code or a delta changes the row.
  auto put = [&](unsigned index) {
    if (x < format.width && y < format.height) rowOf(format, pixels, pixelStride, y)[x] = paletteColor(format, index);
    ++x;
  };
  // The data is read as byte pairs. A non-zero first byte is a repeat count, and a zero makes the
  // second byte an escape code or the length of an absolute run.
  while (at + 2 <= size) {
    std::uint8_t count = bits[at];
    std::uint8_t value = bits[at + 1];
    at += 2;
    if (count > 0) {
      // An RLE4 run alternates the two halves of its value: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < count; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (at + 2 > size) return false;
      // A delta moves right and on by whole rows without painting; the pixels skipped keep the
      // fill that decodeDIB laid down.
      x += bits[at];
      y += bits[at + 1];
      at += 2;
    } else {
      // In RLE4 two pixels share a byte and an odd count rounds up, so 5 pixels take 3 bytes.
      std::size_t bytes = four ? (value + 1u) / 2 : value;
      if (at + bytes > size) return false;
      for (int i = 0; i < value; ++i) {
        std::uint8_t byte = bits[at + (four ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i))];
        put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
      }
      // Absolute runs are padded to an even length, so 3 bytes advance by 4. The padding byte is
      // not part of the size check above; if it is absent, the loop condition ends the decoding.
      at += (bytes + 1) & ~static_cast<std::size_t>(1);
    }
  }
  // The data ended without an end-of-bitmap code. Pixels decoded up to here stay in the buffer.
  return false;
}

}  // namespace

// For BI_RGB the masks are set whatever they held before: five bits per channel at 16 bits, eight
// at 32. BI_BITFIELDS masks are left as given, and a table that already has entries is kept.
void DIBFormat::completeDefaults() {
  if (bitCount <= 8 && palette.empty()) palette = defaultPalette(bitCount);
  if (compression == BI_RGB && bitCount == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (compression == BI_RGB && bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
}

// The row routines depend on these limits: a known bit count, a compression that suits it, and
// positive dimensions up to 32768. Run-length data is accepted only bottom-up.
bool DIBFormat::valid() const {
  bool bitsKnown = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                   bitCount == 32;
  bool compressionFits = compression == BI_RGB || (compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)) ||
                         (compression == BI_RLE8 && bitCount == 8) || (compression == BI_RLE4 && bitCount == 4);
  return bitsKnown && compressionFits && width > 0 && height > 0 && width <= maxDimension && height <= maxDimension &&
         !(topDown && (compression == BI_RLE8 || compression == BI_RLE4));
}

// Once the first four bytes can be read, `format` is reset and filled step by step, so after a
// return of 0 it may hold partial values and must not be used. An 8-bit info header with biClrUsed
// 0 takes 40 + 256 * 4 = 1064 bytes.
std::size_t readDIBInfo(const void* block, std::size_t available, DIBFormat& format) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  if (block == nullptr || available < 4) return 0;
  auto headerSize = readAt<std::uint32_t>(bytes, 0);
  format = DIBFormat{};
  std::size_t used = headerSize;
  std::size_t entrySize = 4;
  if (headerSize == coreHeaderSize && available >= coreHeaderSize) {
    auto core = readAt<BITMAPCOREHEADER>(bytes, 0);
    format.width = core.bcWidth;
    format.height = core.bcHeight;
    format.bitCount = core.bcBitCount;
    // Colour table entries after a core header have three bytes, without the reserved one.
    entrySize = 3;
  } else if (headerSize >= infoHeaderSize && headerSize <= v5HeaderSize && available >= headerSize) {
    auto info = readAt<BITMAPINFOHEADER>(bytes, 0);
    format.width = info.biWidth;
    format.topDown = info.biHeight < 0;
    format.height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    format.bitCount = info.biBitCount;
    format.compression = info.biCompression;
    if (format.compression == BI_BITFIELDS) {
      // The masks follow a plain info header; the V4 and V5 headers hold them.
      if (available < infoHeaderSize + 12) return 0;
      for (int i = 0; i < 3; ++i)
        format.masks[i] = readAt<std::uint32_t>(bytes, infoHeaderSize + 4 * static_cast<std::size_t>(i));
      // Only a 40-byte header has its masks outside itself. Longer headers hold them at the same
      // offset 40, already counted in headerSize.
      if (headerSize == infoHeaderSize) used += 12;
    }
    if (format.bitCount <= 8) {
      // A count of 0 stands for the full table, 2 to the power of the bit count.
      std::size_t colors = info.biClrUsed != 0 ? info.biClrUsed : std::size_t{1} << format.bitCount;
      if (colors > 256) return 0;
      format.palette.resize(colors);
    } else if (info.biClrUsed != 0) {
      // A colour table for palette devices; the pixels do not use it.
      if (info.biClrUsed > 256) return 0;
      used += 4 * static_cast<std::size_t>(info.biClrUsed);
    }
  } else {
    return 0;
  }
  // Reached with an empty table only after a core header, which has no colour count and so carries
  // the full table.
  if (format.bitCount <= 8 && format.palette.empty()) format.palette.resize(std::size_t{1} << format.bitCount);
  // Must come before the loop below, which reads the entries without further checks.
  if (used + format.palette.size() * entrySize > available) return 0;
  for (std::size_t i = 0; i < format.palette.size(); ++i) {
    const std::uint8_t* entry = bytes + used + i * entrySize;
    format.palette[i] = {entry[0], entry[1], entry[2], 0};
  }
  used += format.palette.size() * entrySize;
  // The defaults come before valid(), the one place where the bit count, compression and
  // dimensions are judged together.
  format.completeDefaults();
  return format.valid() ? used : 0;
}

// `infoSize` must be what readDIBInfo answered for these same bytes: that call has established
// that the header lies inside the file, and the reads at offsets 20 and 32 rely on it.
bool bitmapFileFits(const std::uint8_t* file, std::size_t size, const DIBFormat& format, std::size_t infoSize) {
  constexpr std::size_t fileHeaderSize = sizeof(BITMAPFILEHEADER);
  if (file == nullptr || size < fileHeaderSize + coreHeaderSize || infoSize == 0) return false;
  const auto header = readAt<BITMAPFILEHEADER>(file, 0);
  const std::uint8_t* info = file + fileHeaderSize;
  const auto headerSize = readAt<std::uint32_t>(info, 0);
  // Stricter than readDIBInfo, which takes any header size from 40 to 124.
  constexpr std::uint32_t knownSizes[] = {coreHeaderSize, infoHeaderSize, 52, 56, 108, v5HeaderSize};
  if (std::find(std::begin(knownSizes), std::end(knownSizes), headerSize) == std::end(knownSizes)) return false;
  if (header.bfSize != 0 && header.bfSize > size) return false;
  const bool core = headerSize == coreHeaderSize;
  // The plane count follows two 16-bit dimensions in a core header and two 32-bit ones in the
  // others.
  const auto planes = readAt<std::uint16_t>(info, core ? 8 : 12);
  if (planes != 1) return false;
  std::uint32_t declaredImage = 0;
  if (!core) {
    const auto colorsUsed = readAt<std::uint32_t>(info, 32);
    const std::uint32_t colorLimit = format.bitCount <= 8 ? 1u << format.bitCount : 256u;
    if (colorsUsed > colorLimit) return false;
    declaredImage = readAt<std::uint32_t>(info, 20);
  }
  const std::size_t tableEnd = fileHeaderSize + infoSize;
  const std::size_t bitsAt = header.bfOffBits;
  // Also guarantees bitsAt <= size, so the subtraction in the last line cannot wrap.
  if (bitsAt < tableEnd || bitsAt > size) return false;
  if (header.bfSize != 0 && header.bfSize < bitsAt) return false;
  const bool compressed = format.compression == BI_RLE8 || format.compression == BI_RLE4;
  if (compressed && declaredImage == 0) return false;
  // The size of run-length data cannot be worked out from the dimensions, so the declared size
  // counts. Otherwise the larger of both must fit: a 3x2 image at 24 bits has 12-byte rows and
  // needs at least 24 bytes.
  const std::size_t pixelBytes = compressed ? declaredImage : std::max<std::size_t>(format.imageSize(), declaredImage);
  return pixelBytes <= size - bitsAt;
}

// The header written is always the 40-byte one, so BI_BITFIELDS masks go between it and the colour
// table, where readDIBInfo looks for them. A top-down format is marked by a negative height.
std::vector<std::uint8_t> writeDIBInfo(const DIBFormat& format) {
  BITMAPINFOHEADER header{};
  header.biSize = infoHeaderSize;
  header.biWidth = format.width;
  header.biHeight = format.topDown ? -format.height : format.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(format.bitCount);
  header.biCompression = format.compression;
  header.biSizeImage = static_cast<DWORD>(format.imageSize());
  header.biClrUsed = static_cast<DWORD>(format.palette.size());
  std::vector<std::uint8_t> block(sizeof header);
  std::memcpy(block.data(), &header, sizeof header);
  if (format.compression == BI_BITFIELDS) {
    block.resize(block.size() + sizeof format.masks);
    std::memcpy(block.data() + sizeof header, format.masks, sizeof format.masks);
  }
  std::size_t tableAt = block.size();
  block.resize(tableAt + format.palette.size() * sizeof(RGBQUAD));
  if (!format.palette.empty())
    std::memcpy(block.data() + tableAt, format.palette.data(), format.palette.size() * sizeof(RGBQUAD));
  return block;
}

bool decodeDIB(const DIBFormat& format, const std::uint8_t* bits, std::size_t size, std::uint32_t* pixels,
               std::size_t pixelStride) {
  if (format.compression == BI_RLE8 || format.compression == BI_RLE4) {
    // Run-length data may skip pixels through deltas or short lines, so the whole image first gets
    // colour 0.
    for (int y = 0; y < format.height; ++y) {
      std::uint32_t* row = rowOf(format, pixels, pixelStride, y);
      for (int x = 0; x < format.width; ++x) row[x] = paletteColor(format, 0);
    }
    return decodeRLE(format, bits, size, pixels, pixelStride);
  }
  // Checked before any row is touched, so on this failure the pixels are left unchanged.
  if (size < format.imageSize()) return false;
  for (int y = 0; y < format.height; ++y) {
    decodeRow(format, bits + format.stride() * static_cast<std::size_t>(y), rowOf(format, pixels, pixelStride, y));
  }
  return true;
}

// `bits` must have room for imageSize() bytes. One matcher serves the whole image, so a colour met
// in one row is not searched for again in the next.
void encodeDIB(const DIBFormat& format, const std::uint32_t* pixels, std::size_t pixelStride, std::uint8_t* bits) {
  PaletteMatcher nearest(format.palette);
  for (int y = 0; y < format.height; ++y) {
    encodeRow(format, rowOf(format, pixels, pixelStride, y), bits + format.stride() * static_cast<std::size_t>(y),
              nearest);
  }
}

// Compares squared distances in RGB. With a black and white table, grey 128 is 49152 from black
// and 48387 from white and gives index 1. The first of equal entries wins, an exact match ends the
// search, and an empty table gives 0.
std::uint8_t nearestColor(const std::vector<RGBQUAD>& palette, std::uint32_t pixel) {
  int red = static_cast<int>((pixel >> 16) & 0xFF);
  int green = static_cast<int>((pixel >> 8) & 0xFF);
  int blue = static_cast<int>(pixel & 0xFF);
  int best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size() && bestDistance > 0; ++i) {
    int dr = palette[i].rgbRed - red;
    int dg = palette[i].rgbGreen - green;
    int db = palette[i].rgbBlue - blue;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace platform::gdi
