/*
 * Implements the GDI bitmap calls on cairo RGB24 surfaces: creating bitmaps, moving pixels between
 * them and a caller's buffer, blits, single pixels, and loading from memory, files or resources.
 * Pixels on their way in are decoded to 32-bit rows, top row first, and writePixels puts them into
 * the surface and stores the DIB form again. On their way out, a bitmap is loaded and flushed
 * before its rows are encoded. The blit calls and the DIB drawing calls all meet in blit, which
 * maps both rectangles to device pixels and hands the work to the destination's canvas.
 */
#include "platform/gdi/bitmaps.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dcimpl.h"
#include "platform/gdi/gdiobject.h"

namespace platform::gdi {

namespace {

// A BITMAPINFO passed by pointer comes without a length, so readDIBInfo gets a limit too large to
// matter. Half the maximum leaves room to add an offset without wrapping round.
constexpr std::size_t unknownSize = std::numeric_limits<std::size_t>::max() / 2;

DIBFormat deviceFormat(int width, int height, bool monochrome) {
  DIBFormat format;
  format.width = width;
  format.height = height;
  // Top-down, so row 0 of the DIB form is row 0 of the surface.
  format.topDown = true;
  format.bitCount = monochrome ? 1 : 32;
  format.completeDefaults();
  return format;
}

// Cairo's RGB24 pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in 0
// to 7. Only a top-down DIB with these masks can share its memory with a surface.
bool cairoLayout(const DIBFormat& format) {
  return format.bitCount == 32 && format.topDown && format.masks[0] == 0xFF0000 && format.masks[1] == 0xFF00 &&
         format.masks[2] == 0xFF;
}

}  // namespace

Bitmap::Bitmap(const DIBFormat& format, bool section, bool keepsDIB)
    : GdiObject(OBJ_BITMAP),
      width_(format.width),
      height_(format.height),
      format_(format),
      section_(section),
      keepsDIB_(keepsDIB) {
  // The surface draws straight into storage_, so load and store have nothing to do. storage_ must
  // never be resized after this, as the surface and the program both point into it.
  if (section && !keepsDIB) {
    storage_.assign(format.imageSize(), 0);
    surface_ = cairo_image_surface_create_for_data(storage_.data(), CAIRO_FORMAT_RGB24, width_, height_,
                                                   static_cast<int>(format.stride()));
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  // Here the DIB rows are separate memory, brought in line with the surface by load and store. A
  // colour device bitmap leaves storage_ empty.
  if (keepsDIB) storage_.assign(format.imageSize(), 0);
}

// The body runs before the members are destroyed, so the surface goes before the storage_ it may
// point into.
Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }

std::shared_ptr<Bitmap> Bitmap::device(int width, int height, bool monochrome) {
  DIBFormat format = deviceFormat(width, height, monochrome);
  // A monochrome bitmap keeps a DIB form so that store can reduce what was drawn to its two
  // colours; a 32-bit one needs no such step.
  return std::shared_ptr<Bitmap>(new Bitmap(format, false, monochrome));
}

std::shared_ptr<Bitmap> Bitmap::section(const DIBFormat& format) {
  auto bitmap = std::shared_ptr<Bitmap>(new Bitmap(format, true, !cairoLayout(format)));
  // In an indexed format a zeroed row means palette entry 0, which need not be black, so the
  // surface is filled from the rows at once.
  bitmap->load();
  return bitmap;
}

std::uint8_t* Bitmap::bits() { return storage_.empty() ? nullptr : storage_.data(); }

std::uint32_t* Bitmap::pixelRow(int y) const {
  // The stride counts bytes, so the row is found before the cast to 32-bit pixels. Callers flush
  // the surface before they use the pointer and mark it dirty after writing.
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                          static_cast<std::ptrdiff_t>(pixelStride()) * y);
}

void Bitmap::load() {
  // Only a section's rows can be changed by the program behind cairo's back. For a monochrome
  // device bitmap the surface is what counts, and its DIB rows follow in store.
  if (!section_ || !keepsDIB_) return;
  // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work with stale contents.
  cairo_surface_flush(surface_);
  decodeDIB(format_, storage_.data(), storage_.size(), pixelRow(0), pixelStride());
  cairo_surface_mark_dirty(surface_);
}

void Bitmap::store() {
  if (!keepsDIB_) return;
  cairo_surface_flush(surface_);
  encodeDIB(format_, pixelRow(0), pixelStride(), storage_.data());
  // Below 24 bits the format cannot hold every colour. Decoding the rows again puts the reduced
  // colours on the surface: a grey drawn on a 1-bit bitmap becomes one of its two colours.
  if (format_.bitCount < 24) {
    decodeDIB(format_, storage_.data(), storage_.size(), pixelRow(0), pixelStride());
    cairo_surface_mark_dirty(surface_);
  }
}

std::shared_ptr<Bitmap> Bitmap::copy() const {
  // A monochrome bitmap gives a monochrome twin; any other depth gives a 32-bit one.
  auto twin = device(width_, height_, monochrome());
  // The program may have written into a section's rows since the last use. Loading changes only
  // the surface's view of them, hence the cast in a const method.
  const_cast<Bitmap*>(this)->load();
  cairo_surface_flush(surface_);
  for (int y = 0; y < height_; ++y) {
    // An RGB24 pixel takes four bytes, one of them unused.
    std::memcpy(twin->pixelRow(y), pixelRow(y), static_cast<std::size_t>(width_) * 4);
  }
  cairo_surface_mark_dirty(twin->surface_);
  // Gives a monochrome twin its DIB rows, which the copy above did not touch.
  twin->store();
  return twin;
}

int Bitmap::describe(int size, void* buffer) const {
  BITMAP bitmap{};
  bitmap.bmWidth = width_;
  bitmap.bmHeight = height_;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = static_cast<WORD>(format_.bitCount);
  // Only a section tells the program where its bits are; for a device bitmap bmBits stays null.
  if (section_) {
    bitmap.bmWidthBytes = static_cast<LONG>(format_.stride());
    bitmap.bmBits = const_cast<std::uint8_t*>(storage_.data());
  } else {
    // Rows of a device bitmap are rounded up to 16 bits: 10 monochrome pixels take 2 bytes, 17
    // take 4.
    bitmap.bmWidthBytes = ((width_ * format_.bitCount + 15) / 16) * 2;
  }
  DIBSECTION dib{};
  dib.dsBm = bitmap;
  dib.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  dib.dsBmih.biWidth = width_;
  // A negative height marks a top-down DIB, as in a BITMAPINFOHEADER given by a program.
  dib.dsBmih.biHeight = format_.topDown ? -height_ : height_;
  dib.dsBmih.biPlanes = 1;
  dib.dsBmih.biBitCount = static_cast<WORD>(format_.bitCount);
  dib.dsBmih.biCompression = format_.compression;
  dib.dsBmih.biSizeImage = static_cast<DWORD>(format_.imageSize());
  dib.dsBmih.biClrUsed = static_cast<DWORD>(format_.palette.size());
  std::memcpy(dib.dsBitfields, format_.masks, sizeof dib.dsBitfields);
  // A section fills a DIBSECTION only if the buffer holds all of it; with a smaller buffer the
  // caller gets the BITMAP part alone.
  bool whole = section_ && size >= static_cast<int>(sizeof(DIBSECTION));
  int needed = static_cast<int>(section_ ? sizeof(DIBSECTION) : sizeof(BITMAP));
  // A null buffer asks for the size to allocate, whatever `size` says.
  if (buffer == nullptr) return needed;
  // A buffer smaller than a BITMAP receives just its first `size` bytes.
  int count = std::min(size, whole ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP)));
  if (count <= 0) return 0;
  if (whole) {
    std::memcpy(buffer, &dib, static_cast<std::size_t>(count));
  } else {
    std::memcpy(buffer, &bitmap, static_cast<std::size_t>(count));
  }
  return count;
}

std::shared_ptr<Bitmap> stockBitmap() {
  // Made on the first call, once even if several threads come together, and shared from then on.
  static const std::shared_ptr<Bitmap> stock = [] {
    auto bitmap = Bitmap::device(1, 1, true);
    addObject(bitmap, true);
    return bitmap;
  }();
  return stock;
}

}  // namespace platform::gdi

using platform::gdi::Bitmap;
using platform::gdi::CanvasCall;
using platform::gdi::DeviceContext;
using platform::gdi::DIBFormat;
using platform::gdi::findDC;

namespace {

HBITMAP addBitmap(std::shared_ptr<Bitmap> bitmap) {
  return static_cast<HBITMAP>(platform::gdi::addObject(std::move(bitmap)));
}

// Answers null and sets the last error when the handle is not a bitmap's, so callers need only
// return.
std::shared_ptr<Bitmap> findBitmap(HBITMAP handle) {
  auto bitmap = platform::gdi::findAs<Bitmap>(handle);
  if (!bitmap) SetLastError(ERROR_INVALID_HANDLE);
  return bitmap;
}

// Cairo's image surfaces are limited to 32767 pixels a side too.
bool sizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= 32767 && height <= 32767; }

// Reads a BITMAPINFO; false (ERROR_INVALID_PARAMETER) for a malformed one or DIB_PAL_COLORS.
bool readInfo(const BITMAPINFO* info, UINT usage, DIBFormat& format) {
  if (info == nullptr || usage != DIB_RGB_COLORS ||
      platform::gdi::readDIBInfo(info, platform::gdi::unknownSize, format) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Pixels of a decoded DIB, top row first, `format.width` per row.
std::vector<std::uint32_t> decodePixels(const DIBFormat& format, const void* bits, std::size_t size) {
  // The rows are packed with no padding, so row y starts at y * width; writePixels relies on this.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height));
  platform::gdi::decodeDIB(format, static_cast<const std::uint8_t*>(bits), size, pixels.data(),
                           static_cast<std::size_t>(format.width) * 4);
  return pixels;
}

std::size_t bitsSizeOf(const DIBFormat& format, const BITMAPINFO* info) {
  // The length of run-length data does not follow from the width and height; it has to come from
  // biSizeImage. A header too short to have that field gives 0.
  if (format.compression == BI_RLE8 || format.compression == BI_RLE4) {
    return info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) ? info->bmiHeader.biSizeImage : 0;
  }
  return format.imageSize();
}

// Copies `rows` rows of packed pixels to the bitmap, starting at `firstRow`, and clips whatever
// falls outside it.
void writePixels(Bitmap& bitmap, int firstRow, const std::vector<std::uint32_t>& pixels, int width, int rows) {
  // store encodes the whole bitmap from the surface, so the rows not written here must be up to
  // date first, or the program's own changes to a section would be overwritten.
  bitmap.load();
  cairo_surface_flush(bitmap.surface());
  // Only the copied part is narrowed: the step from one source row to the next remains `width`.
  int columns = std::min(width, bitmap.width());
  for (int y = 0; y < rows; ++y) {
    int row = firstRow + y;
    // firstRow may be negative: at -2 the first two source rows are dropped and the third lands in
    // row 0.
    if (row < 0 || row >= bitmap.height()) continue;
    std::memcpy(bitmap.pixelRow(row), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                static_cast<std::size_t>(columns) * 4);
  }
  cairo_surface_mark_dirty(bitmap.surface());
  bitmap.store();
}

// The common blit: logical destination and source rectangles, corners in any order.
BOOL blit(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int xSrc, int ySrc, int srcWidth,
          int srcHeight, DWORD rop, const COLORREF* transparent) {
  auto dest = findDC(destHandle);
  if (!dest) return FALSE;
  // Bits 16 to 23 of the code tell how source, pattern and destination are combined: SRCCOPY,
  // 0x00CC0020, gives 0xCC.
  auto rop3 = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  // A transparent colour is compared with source pixels, so it calls for a source whatever the
  // raster operation.
  bool needsSource = platform::gdi::ropUsesSource(rop3) || transparent != nullptr;
  RECT logical{x, y, x + width, y + height};
  platform::gdi::Fill paint = platform::gdi::brushFill(*dest, dest->brush());
  // Operations such as PATBLT and BLACKNESS end here without looking at sourceHandle, which may
  // then be null.
  if (!needsSource) {
    CanvasCall call(*dest);
    RECT area = dest->toDevice(logical);
    call.canvas().fill(platform::gdi::Box{logical, area}, paint, rop3);
    return TRUE;
  }
  auto source = findDC(sourceHandle);
  if (!source) return FALSE;
  platform::gdi::ImageCopy copy;
  copy.source = platform::gdi::pixelSourceOf(*source);
  if (!copy.source.readable()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  copy.logical = logical;
  // Both corners are mapped one by one and not sorted, so a rectangle given with a negative width
  // or height keeps its direction.
  copy.from = dest->toDevice(POINT{x, y});
  copy.to = dest->toDevice(POINT{x + width, y + height});
  copy.sourceFrom = source->toDevice(POINT{xSrc, ySrc});
  copy.sourceTo = source->toDevice(POINT{xSrc + srcWidth, ySrc + srcHeight});
  // A destination without width or height in device pixels succeeds with nothing drawn.
  if (copy.from.x == copy.to.x || copy.from.y == copy.to.y) return TRUE;
  Bitmap* bitmap = source->isMemory() ? source->bitmap() : nullptr;
  // A memory DC's source is as big as its selected bitmap; any other DC is as big as its device.
  copy.bitmapSize = bitmap != nullptr
                        ? SIZE{bitmap->width(), bitmap->height()}
                        : SIZE{GetDeviceCaps(sourceHandle, HORZRES), GetDeviceCaps(sourceHandle, VERTRES)};
  copy.rop = transparent != nullptr ? platform::gdi::ropSrcCopy : rop3;
  // `copy` holds pointers to `paint`, which lives in this call, and to the caller's colour; both
  // must last until copyImage returns.
  copy.paint = &paint;
  copy.transparent = transparent;
  CanvasCall call(*dest);
  call.canvas().copyImage(copy);
  return TRUE;
}

std::shared_ptr<Bitmap> bitmapFromPixels(const DIBFormat& format, const std::vector<std::uint32_t>& pixels,
                                         bool dibSection) {
  std::shared_ptr<Bitmap> bitmap;
  if (dibSection) {
    DIBFormat plain = format;
    // The pixels are already decoded, and a section needs plain rows that the program can address,
    // so a run-length format turns into BI_RGB of the same depth.
    if (plain.compression == BI_RLE8 || plain.compression == BI_RLE4) plain.compression = BI_RGB;
    plain.completeDefaults();
    bitmap = Bitmap::section(plain);
  } else {
    // A device bitmap is either monochrome or 32-bit: a 4-, 8-, 16- or 24-bit image becomes
    // 32-bit.
    bitmap = Bitmap::device(format.width, format.height, format.bitCount == 1);
  }
  writePixels(*bitmap, 0, pixels, format.width, format.height);
  return bitmap;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (!sizeAllowed(width, height) || planes != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Any depth other than 1 makes a 32-bit bitmap.
  bool monochrome = bitsPerPixel == 1;
  auto bitmap = Bitmap::device(width, height, monochrome);
  // The handle comes before the pixels because SetBitmapBits finds the bitmap through it.
  HBITMAP handle = addBitmap(bitmap);
  if (bits != nullptr) {
    LONG rowBytes = ((width * (monochrome ? 1 : 32) + 15) / 16) * 2;
    SetBitmapBits(handle, static_cast<DWORD>(rowBytes * height), bits);
  }
  return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (bitmap == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto context = findDC(dc);
  if (!context) return nullptr;
  // A width or height of 0 is no error here: it gives a 1 x 1 monochrome bitmap.
  if (width == 0 || height == 0) return addBitmap(Bitmap::device(1, 1, true));
  if (!sizeAllowed(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The bitmap is monochrome exactly when the DC is at this moment.
  return addBitmap(Bitmap::device(width, height, context->monochrome()));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  DIBFormat format;
  // A section over a file mapping is not supported, and run-length data has no fixed rows that a
  // program could write to.
  if (section != nullptr || !readInfo(info, usage, format) ||
      (format.compression != BI_RGB && format.compression != BI_BITFIELDS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    if (bits != nullptr) *bits = nullptr;
    return nullptr;
  }
  auto bitmap = Bitmap::section(format);
  // The pointer stays good for as long as the bitmap lives, since its storage is not reallocated.
  if (bits != nullptr) *bits = bitmap->bits();
  return addBitmap(bitmap);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (header == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int width = header->biWidth;
  // A negative height only gives the row order of a DIB; the device bitmap needs the number of
  // rows.
  int height = std::abs(header->biHeight);
  auto context = dc != nullptr ? findDC(dc) : nullptr;
  if (!sizeAllowed(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Without a DC the bitmap is a colour one.
  HBITMAP handle = addBitmap(Bitmap::device(width, height, context && context->monochrome()));
  // The pixels count only with CBM_INIT; otherwise the bitmap stays as created.
  if ((init & CBM_INIT) != 0 && bits != nullptr) {
    SetDIBits(dc, handle, 0, static_cast<UINT>(height), bits, info, usage);
  }
  return handle;
}

// Works in three ways: it describes the bitmap when there is no buffer and no depth, fills in the
// image size and colour table when there is a depth but no buffer, and copies scan lines when
// there is a buffer.
int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto bitmap = findBitmap(handle);
  if (!bitmap || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (bits == nullptr && header.biBitCount == 0) {
    header.biWidth = bitmap->width();
    header.biHeight = bitmap->height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel());
    header.biCompression = BI_RGB;
    // DIB rows are rounded up to 4 bytes: 10 pixels at 1 bit take (10 + 31) / 32 * 4 = 4 bytes a
    // row.
    header.biSizeImage =
        static_cast<DWORD>(((bitmap->width() * bitmap->bitsPerPixel() + 31) / 32) * 4 * bitmap->height());
    header.biClrUsed = 0;
    return bitmap->height();
  }
  DIBFormat format;
  format.width = bitmap->width();
  // The caller's header picks the direction, depth and compression; the width is always the
  // bitmap's.
  format.topDown = header.biHeight < 0;
  format.bitCount = header.biBitCount;
  format.compression = header.biCompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
  // Clipped to the bitmap: of 100 rows, start 90 with 20 lines gives 10 rows. The comparison comes
  // first because the unsigned subtraction would wrap for a start beyond the height.
  int rows = static_cast<int>(
      std::min<UINT>(lines, start < static_cast<UINT>(bitmap->height()) ? bitmap->height() - start : 0));
  // At least 1, so the format can be checked and the header filled in even when no row is asked
  // for.
  format.height = std::max(rows, 1);
  if (format.compression == BI_BITFIELDS) std::memcpy(format.masks, info->bmiColors, sizeof format.masks);
  // At the bitmap's own depth its palette is kept, so the indexes mean the same colours; other
  // depths leave it to completeDefaults.
  if (format.bitCount <= 8 && bitmap->bitsPerPixel() == format.bitCount) format.palette = bitmap->format().palette;
  format.completeDefaults();
  if (!format.valid()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (format.bitCount <= 8) {
    std::memcpy(info->bmiColors, format.palette.data(), format.palette.size() * sizeof(RGBQUAD));
    header.biClrUsed = 0;
  }
  header.biSizeImage = static_cast<DWORD>(format.imageSize());
  if (bits == nullptr || rows == 0) return rows;
  // Takes in what the program wrote into a section's rows, so the copy shows it.
  bitmap->load();
  cairo_surface_flush(bitmap->surface());
  // Scan line `start` is the top row for a top-down DIB and the bottom row for a bottom-up one.
  int firstRow = format.topDown ? static_cast<int>(start) : bitmap->height() - static_cast<int>(start) - rows;
  format.height = rows;
  platform::gdi::encodeDIB(format, bitmap->pixelRow(firstRow), bitmap->pixelStride(), static_cast<std::uint8_t*>(bits));
  return rows;
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto bitmap = findBitmap(handle);
  DIBFormat format;
  if (!bitmap || bits == nullptr || !readInfo(info, usage, format)) return 0;
  int height = format.height;
  // Limited by the DIB's height, not the bitmap's; rows beyond the bitmap are clipped later by
  // writePixels.
  int rows = static_cast<int>(std::min<UINT>(lines, start < static_cast<UINT>(height) ? height - start : 0));
  if (rows == 0) return 0;
  // Run-length data cannot be entered at a given row, so the whole image is decoded and written.
  // Plain data holds just the `rows` scan lines passed in, hence the shorter format.
  bool compressed = format.compression == BI_RLE8 || format.compression == BI_RLE4;
  if (!compressed) format.height = rows;
  std::vector<std::uint32_t> pixels =
      decodePixels(format, bits, compressed ? bitsSizeOf(format, info) : format.imageSize());
  // For a bottom-up DIB, scan lines count from the bottom: with 100 rows, start 10 and 20 lines
  // fill rows 100 - 10 - 20 = 70 to 89.
  int firstRow = format.topDown ? static_cast<int>(start) : bitmap->height() - static_cast<int>(start) - rows;
  // Puts the DIB's last row on the bitmap's last: 40 rows in a bitmap of 100 begin at row 60.
  if (compressed) firstRow = bitmap->height() - height;
  writePixels(*bitmap, firstRow, pixels, format.width, compressed ? height : rows);
  return rows;
}

namespace {

// Draws DIB pixels through a temporary memory DC.
int drawDIB(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
            int srcHeight, const DIBFormat& format, const std::vector<std::uint32_t>& pixels, DWORD rop) {
  auto bitmap = Bitmap::device(format.width, format.height, false);
  writePixels(*bitmap, 0, pixels, format.width, format.height);
  HBITMAP handle = addBitmap(bitmap);
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, handle);
  // DIB source coordinates count from the bottom-left corner for a bottom-up DIB.
  int top = format.topDown ? ySrc : format.height - ySrc - srcHeight;
  // For a bottom-up DIB of 100 rows, ySrc 10 and srcHeight 20 give a top of 70, because the
  // decoded pixels have the top row first.
  BOOL done = blit(dc, xDest, yDest, destWidth, destHeight, memory, xSrc, top, srcWidth, srcHeight, rop, nullptr);
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(memory);
  DeleteObject(handle);
  return done ? format.height : 0;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DIBFormat format;
  // The DC is checked before the image is decoded, so a bad handle costs no work.
  if (!findDC(dc) || bits == nullptr || !readInfo(info, usage, format)) return 0;
  std::vector<std::uint32_t> pixels = decodePixels(format, bits, bitsSizeOf(format, info));
  return drawDIB(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, format, pixels, rop);
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto context = findDC(dc);
  DIBFormat format;
  if (!context || bits == nullptr || !readInfo(info, usage, format)) return 0;
  int fullHeight = format.height;
  int rows = static_cast<int>(
      std::min<UINT>(scanLines, startScan < static_cast<UINT>(fullHeight) ? fullHeight - startScan : 0));
  if (rows == 0) return 0;
  // `bits` holds only the scan lines of this band, so they are decoded as an image `rows` high.
  DIBFormat band = format;
  band.height = rows;
  std::vector<std::uint32_t> bandPixels = decodePixels(band, bits, band.imageSize());
  // The band is set into a picture of the full height, so xSrc and ySrc keep counting from the
  // corner of the whole DIB.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(format.width) * static_cast<std::size_t>(fullHeight), 0);
  int firstRow = format.topDown ? static_cast<int>(startScan) : fullHeight - static_cast<int>(startScan) - rows;
  std::memcpy(pixels.data() + static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(format.width),
              bandPixels.data(), bandPixels.size() * 4);
  // The destination size is in device pixels: map it back to logical units for the blit.
  POINT corner = context->toDevice(POINT{xDest, yDest});
  // In a DC that shows one logical unit as 2 device pixels, a width of 100 pixels becomes 50
  // units, which blit maps back to 100 pixels.
  POINT far = context->toLogical(POINT{corner.x + static_cast<LONG>(width), corner.y + static_cast<LONG>(height)});
  drawDIB(dc, xDest, yDest, far.x - xDest, far.y - yDest, xSrc, ySrc, static_cast<int>(width), static_cast<int>(height),
          format, pixels, SRCCOPY);
  return rows;
}

LONG GetBitmapBits(HBITMAP handle, LONG count, LPVOID bits) {
  auto bitmap = findBitmap(handle);
  if (!bitmap || bits == nullptr || count <= 0) return 0;
  bitmap->load();
  cairo_surface_flush(bitmap->surface());
  int bitCount = bitmap->monochrome() ? 1 : 32;
  LONG rowBytes = ((bitmap->width() * bitCount + 15) / 16) * 2;
  // Rows are encoded one at a time because the two layouts pad differently: 10 monochrome pixels
  // take 4 bytes as a DIB row but 2 in the caller's buffer.
  DIBFormat row = platform::gdi::deviceFormat(bitmap->width(), 1, bitmap->monochrome());
  std::vector<std::uint8_t> encoded(row.stride());
  LONG written = 0;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < bitmap->height() && written < count; ++y) {
    platform::gdi::encodeDIB(row, bitmap->pixelRow(y), bitmap->pixelStride(), encoded.data());
    // The last row is cut where the buffer ends, so `count` need not be a multiple of rowBytes.
    LONG take = std::min(rowBytes, count - written);
    std::memcpy(out + written, encoded.data(), static_cast<std::size_t>(take));
    written += take;
  }
  return written;
}

LONG SetBitmapBits(HBITMAP handle, DWORD count, const void* bits) {
  auto bitmap = findBitmap(handle);
  if (!bitmap || bits == nullptr) return 0;
  int bitCount = bitmap->monochrome() ? 1 : 32;
  LONG rowBytes = ((bitmap->width() * bitCount + 15) / 16) * 2;
  DIBFormat row = platform::gdi::deviceFormat(bitmap->width(), 1, bitmap->monochrome());
  // Only whole rows are taken: with 2 bytes a row, a count of 5 sets 2 rows, and the bitmap's
  // remaining rows stay as they are.
  int rows = std::min(bitmap->height(), static_cast<int>(count / static_cast<DWORD>(rowBytes)));
  // Widens the caller's 16-bit aligned row to the 32-bit alignment that a DIB row has; the extra
  // bytes remain zero.
  std::vector<std::uint8_t> padded(row.stride(), 0);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap->width()) * static_cast<std::size_t>(rows));
  const auto* in = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < rows; ++y) {
    std::memcpy(padded.data(), in + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes),
                std::min<std::size_t>(padded.size(), static_cast<std::size_t>(rowBytes)));
    platform::gdi::decodeDIB(row, padded.data(), padded.size(),
                             pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width()),
                             static_cast<std::size_t>(bitmap->width()) * 4);
  }
  writePixels(*bitmap, 0, pixels, bitmap->width(), rows);
  // The bytes used, which can be less than `count`.
  return rows * rowBytes;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
  // Source and destination have the same logical size, but each is mapped by its own DC, so the
  // pixels are still stretched if the two mappings differ.
  return blit(dest, x, y, width, height, source, xSrc, ySrc, width, height, rop, nullptr);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return blit(dest, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop, nullptr);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
  COLORREF key = transparent;
  // The colour is passed by address, where null would mean none; that leaves all its values, black
  // included, usable as the key.
  return blit(dest, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY, &key);
}

int SetStretchBltMode(HDC dc, int mode) {
  auto context = findDC(dc);
  // Modes start at 1, so an answer of 0 cannot be mistaken for an earlier mode.
  if (!context || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int previous = context->state.stretchMode;
  context->state.stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  auto context = findDC(dc);
  return context ? context->state.stretchMode : 0;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto context = findDC(dc);
  if (!context) return CLR_INVALID;
  POINT device = context->toDevice(POINT{x, y});
  // A point outside the DC's visible part has no colour to report, and SetPixel turns it down in
  // the same way.
  if (!context->visible().contains(device.x, device.y)) return CLR_INVALID;
  platform::gdi::PixelSource source = platform::gdi::pixelSourceOf(*context);
  std::uint32_t pixel = 0;
  if (!source.readable() || !source.read(device.x, device.y, pixel)) return CLR_INVALID;
  return platform::gdi::colorFromPixel(pixel);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto context = findDC(dc);
  if (!context) return CLR_INVALID;
  POINT device = context->toDevice(POINT{x, y});
  if (!context->visible().contains(device.x, device.y)) return CLR_INVALID;
  {
    // The block ends the drawing call before GetPixel reads the pixel back. The answer is the
    // colour as the bitmap holds it, which on a monochrome one can differ from `color`.
    CanvasCall call(*context);
    call.canvas().fill(
        platform::gdi::Box{RECT{x, y, x + 1, y + 1}, RECT{device.x, device.y, device.x + 1, device.y + 1}},
        platform::gdi::solidFill(color));
  }
  return GetPixel(dc, x, y);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID ? TRUE : FALSE; }

namespace platform {

// Accepts a whole bitmap file or a DIB that starts directly with its info header, as bitmap
// resources do; infoAt stays 0 for the second kind. Each failure sets ERROR_INVALID_DATA and
// returns null.
HBITMAP loadBitmapMemory(const void* data, std::size_t size, bool dibSection) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t infoAt = 0;
  std::size_t bitsAt = 0;
  // A bare DIB begins with the size of its header, 40 for a BITMAPINFOHEADER, so it is not taken
  // for a file.
  if (bytes != nullptr && size >= sizeof(BITMAPFILEHEADER) && bytes[0] == 'B' && bytes[1] == 'M') {
    BITMAPFILEHEADER file;
    // Copied out because the bytes may not be aligned for the structure.
    std::memcpy(&file, bytes, sizeof file);
    infoAt = sizeof file;
    bitsAt = file.bfOffBits;
  }
  DIBFormat format;
  std::size_t infoSize =
      bytes != nullptr && size > infoAt ? gdi::readDIBInfo(bytes + infoAt, size - infoAt, format) : 0;
  const bool headersFit = infoAt == 0 ? infoSize != 0 : gdi::bitmapFileFits(bytes, size, format, infoSize);
  if (!headersFit) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // In a bare DIB the pixels follow the header and its colour table directly; a file gives their
  // offset itself.
  if (infoAt == 0) bitsAt = infoSize;
  // An offset past the end leaves 0 bytes instead of wrapping round to a huge size.
  std::size_t available = bitsAt <= size ? size - bitsAt : 0;
  bool compressed = format.compression == BI_RLE8 || format.compression == BI_RLE4;
  // Plain data must hold all its rows. How much run-length data is needed shows only in decoding,
  // so decodeDIB decides on that.
  if (!compressed && available < format.imageSize()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height));
  if (!gdi::decodeDIB(format, bytes + bitsAt, available, pixels.data(), static_cast<std::size_t>(format.width) * 4)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return addBitmap(bitmapFromPixels(format, pixels, dibSection));
}

HBITMAP loadBitmapFile(const std::string& path, bool dibSection) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    // errno is read straight after fopen, before another call can change it.
    SetLastError(windowsErrorFromErrno(errno, path.c_str()));
    return nullptr;
  }
  std::vector<std::uint8_t> content;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.insert(content.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error. ferror tells them apart and has to be asked
  // before the file is closed.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    SetLastError(ERROR_READ_FAULT);
    return nullptr;
  }
  // An empty file gets this far too and is refused there as invalid data.
  return loadBitmapMemory(content.data(), content.size(), dibSection);
}

}  // namespace platform

namespace platform {

namespace {
// Atomic, so a loader can be set on one thread while another thread loads a bitmap.
std::atomic<BitmapResourceLoader> resourceLoader{nullptr};
}  // namespace

void setBitmapResourceLoader(BitmapResourceLoader loader) { resourceLoader.store(loader); }

HBITMAP loadBitmapResource(LPCSTR nameOrId) {
  // Read once, so the pointer that is tested is also the one called, even if the loader is changed
  // meanwhile.
  BitmapResourceLoader loader = resourceLoader.load();
  if (loader == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return loader(nameOrId);
}

}  // namespace platform
