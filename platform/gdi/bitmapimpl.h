// Internal to platform/gdi: the bitmap object. Its pixels live in a cairo RGB24 surface; a DIB section whose
// rows are not laid out as cairo's (any but 32-bit top-down) and a monochrome bitmap also keep the DIB form,
// loaded into the surface before each use and stored back after each drawing call.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dibcodec.h"
#include "platform/gdi/gdiobject.h"

namespace platform::gdi {

class Bitmap : public GdiObject {
 public:
  // A device bitmap, colour (32 bits) or monochrome.
  static std::shared_ptr<Bitmap> device(int width, int height, bool monochrome);
  // A DIB section of the format, its bits zeroed.
  static std::shared_ptr<Bitmap> section(const DIBFormat& format);
  ~Bitmap() override;

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return format_.bitCount; }
  bool monochrome() const { return format_.bitCount == 1; }
  bool isSection() const { return section_; }
  const DIBFormat& format() const { return format_; }
  // The DIB rows of a section (or of a monochrome bitmap); null for a colour device bitmap.
  std::uint8_t* bits();

  cairo_surface_t* surface() const { return surface_; }
  std::uint32_t* pixelRow(int y) const;
  std::size_t pixelStride() const { return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)); }
  // Before the pixels are read or drawn: takes in what the program wrote into the DIB rows.
  void load();
  // After drawing: writes the pixels back into the DIB rows (and reloads them, to hold only the
  // colours the format can).
  void store();
  // A new device bitmap with the same pixels and format (pattern brushes keep one).
  std::shared_ptr<Bitmap> copy() const;
  int describe(int size, void* buffer) const override;

  // The memory DC this bitmap is selected into, if any.
  std::atomic<const void*> owner{nullptr};

 private:
  Bitmap(const DIBFormat& format, bool section, bool keepsDIB);
  int width_;
  int height_;
  DIBFormat format_;
  bool section_;
  bool keepsDIB_;  // the DIB form is kept apart from the surface
  std::vector<std::uint8_t> storage_;
  cairo_surface_t* surface_ = nullptr;
};

// The 1 x 1 monochrome bitmap a new memory DC holds.
std::shared_ptr<Bitmap> stockBitmap();

}  // namespace platform::gdi
