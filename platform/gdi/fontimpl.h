// Internal to platform/gdi: the font object and its faces realised at a device size, measured and drawn with
// pango. Only the platform/gdi sources include this header. All sizes here are device pixels.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobject.h"

namespace platform::gdi {

// A font at one device size. Immutable once made; shared between threads.
class FontFace {
 public:
  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  bool test = false;                                // the deterministic test font
  PangoFontDescription* description = nullptr;      // absolute size; null for the test font
  double stretch = 1.0;                             // horizontal scale from lfWidth
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool fixedPitch = false;
  double escapement = 0;  // degrees, counter-clockwise

  // The extent after each byte of `text` (cumulative advances); the last one is the width.
  std::vector<int> extents(std::string_view text) const;
  int width(std::string_view text) const;
  // Draws `text` with the top of its cell at (x, y), in `color`. `advances`, when given, places each
  // character that far from the one before. Underline and strike-out follow the font.
  void draw(cairo_t* cr, double x, double y, std::string_view text, COLORREF color,
            const std::vector<int>* advances = nullptr) const;
  // A one-pixel underline below the character cell at [x, x + width).
  RECT underlineRect(int x, int y, int width) const;
};

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONT& font) : GdiObject(OBJ_FONT), log(font) {}
  int describe(int size, void* buffer) const override;

  // The face for a DC whose logical units are `yScale` (and `xScale`) device pixels.
  std::shared_ptr<const FontFace> face(double yScale, double xScale) const;

  const LOGFONT log;

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::tuple<long, long, bool>, std::shared_ptr<const FontFace>> faces_;
};

// A stock font (SYSTEM_FONT, DEFAULT_GUI_FONT, ...) as a new stock object.
HGDIOBJ makeStockFont(int index);
// The LOGFONT of a stock font index.
LOGFONT stockLogFont(int index);

// The fontconfig family a face name maps to.
std::string mappedFamily(const char* face, BYTE pitchAndFamily);

}  // namespace platform::gdi
