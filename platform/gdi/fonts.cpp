/*
 * Turns a LOGFONT into a face with metrics in device pixels, then measures and draws text with it.
 * A Font makes a face per DC scale and keeps it; the face name is first mapped to a family, whose
 * proportions, read once at a large size, give the metrics. Measuring and drawing share a
 * per-thread cache of shaped layouts, so pango objects stay on the thread that made them, while
 * faces, proportions and the test mode flag are shared between threads under mutexes or an atomic.
 * The test font takes its own branch throughout and reaches neither pango nor the cache.
 */
#include "platform/gdi/fonts.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/gdi/fontimpl.h"
#include "platform/gdi/text.h"

namespace platform::gdi {

namespace {

// Read each time a DC asks for a face, so a change takes effect at the next Font::face call, also
// for fonts that already exist.
std::atomic<bool> testFonts{false};

// In device pixels: both face makers use it for lfHeight 0 without applying the DC scale.
constexpr int defaultCellHeight = 16;
constexpr double referenceSize = 256.0;  // pixels per em at which a family's proportions are read

// Each thread measures and draws with its own pango context over its thread's default font map.
class ThreadPango {
 public:
  ThreadPango() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics keep fractional advances, so widths grow in proportion to the size and
    // rounding is left to FontFace.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
  }
  ThreadPango(const ThreadPango&) = delete;
  ThreadPango& operator=(const ThreadPango&) = delete;
  ~ThreadPango() { g_object_unref(context_); }
  PangoContext* context() const { return context_; }

 private:
  PangoContext* context_;
};

PangoContext* threadContext() {
  // Made at a thread's first use and released when the thread ends. Layouts built on it must stay
  // on the same thread, which the thread-local cache in cachedLayout sees to.
  thread_local ThreadPango pango;
  return pango.context();
}

// A layout of Windows-1252 text, with the UTF-8 offset of each byte.
class Layout {
 public:
  // Converts one byte at a time to record where each character begins in the UTF-8 text. For "aéb"
  // the offsets are 0, 1 and 3, with the end, 4, added last. The face needs a description, so the
  // test font must not come here.
  Layout(const FontFace& face, std::string_view text) : layout_(pango_layout_new(threadContext())) {
    offsets_.reserve(text.size() + 1);
    for (char c : text) {
      offsets_.push_back(static_cast<int>(utf8_.size()));
      utf8_ += platform::utf8FromWindows1252(&c, 1);
    }
    // The end offset makes offsets_ one longer than the text; edgesAfterEachByte subtracts it
    // again to get the byte count.
    offsets_.push_back(static_cast<int>(utf8_.size()));
    pango_layout_set_font_description(layout_, face.description);
    pango_layout_set_text(layout_, utf8_.data(), static_cast<int>(utf8_.size()));
    pango_layout_set_single_paragraph_mode(layout_, TRUE);
    // Pango draws both lines itself as part of the layout, so FontFace::draw adds none for real
    // fonts. This is also why the two flags belong to the cache key.
    if (face.underline || face.strikeOut) {
      PangoAttrList* attributes = pango_attr_list_new();
      if (face.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (face.strikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
      pango_layout_set_attributes(layout_, attributes);
      pango_attr_list_unref(attributes);
    }
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  ~Layout() { g_object_unref(layout_); }

  PangoLayout* get() const { return layout_; }
  // In device pixels before FontFace::stretch is applied, and not rounded.
  double width() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
  }
  // The distance from the start to the leading edge of every byte after the first, the width last, in one pass
  // over the shaped runs (pango units): each character's logical width summed in text order.
  std::vector<int> edgesAfterEachByte() const {
    // Widths are first stored by character index and summed afterwards, because the runs of a line
    // come in visual order, which can differ from text order.
    const std::size_t count = offsets_.size() - 1;
    std::vector<int> widths(count, 0);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    std::vector<int> logical;
    for (GSList* run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
      auto* glyphs = static_cast<PangoGlyphItem*>(run->data);
      // Pango writes one width per character of the run, so the array has to have num_chars
      // elements before the call.
      logical.assign(static_cast<std::size_t>(glyphs->item->num_chars), 0);
      pango_glyph_item_get_logical_widths(glyphs, utf8_.data(), logical.data());
      // A run gives its start as a UTF-8 offset; its position in the ascending offsets_ is the
      // index of the source byte. In "aéb" a run starting at offset 3 begins at index 2.
      const auto first = static_cast<std::size_t>(
          std::lower_bound(offsets_.begin(), offsets_.end(), glyphs->item->offset) - offsets_.begin());
      for (std::size_t k = 0; k < logical.size() && first + k < count; ++k) widths[first + k] = logical[k];
    }
    std::vector<int> edges(count, 0);
    int x = 0;
    // Running sum: widths 5, 7 and 4 give the edges 5, 12 and 16.
    for (std::size_t i = 0; i < count; ++i) edges[i] = x += widths[i];
    return edges;
  }
  // The distance from the layout's top to its baseline, which draw uses to line the text up with
  // the face's own ascent.
  double baseline() const { return static_cast<double>(pango_layout_get_baseline(layout_)) / PANGO_SCALE; }

 private:
  PangoLayout* layout_;
  std::string utf8_;
  std::vector<int> offsets_;
};

// The layouts a thread made last, by what shapes them (font description, underline and strike-out) and text, so
// that a text measured and then drawn (as every control does on each change) is shaped once, also when each
// control creates its own font of the same description. An entry keeps its own copy of the description.
class LayoutCache {
 public:
  // Entries are ordered from the most to the least recently used. A hit moves to the front and a
  // miss drops the last entry when 64 are held. The returned reference lasts until its entry is
  // dropped, so callers use it at once and don't keep it.
  const Layout& layout(const FontFace& face, std::string_view text) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].shapes(face, text)) continue;
      // Rotating the range [0, i] brings entry i to the front and shifts the ones before it back
      // by one, keeping their order: A B C with a hit on C becomes C A B.
      if (i > 0)
        std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                    entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *entries_.front().layout;
    }
    if (entries_.size() == capacity) entries_.pop_back();
    entries_.insert(entries_.begin(), Entry(face, text));
    return *entries_.front().layout;
  }

 private:
  static constexpr std::size_t capacity = 64;
  // The layout is held by pointer because Layout can't be copied or moved, while the vector moves
  // its entries about. Its address therefore stays the same when entries shift.
  struct Entry {
    Entry(const FontFace& face, std::string_view shaped)
        : description(pango_font_description_copy(face.description), pango_font_description_free),
          underline(face.underline),
          strikeOut(face.strikeOut),
          text(shaped),
          layout(std::make_unique<Layout>(face, shaped)) {}
    // The cheap comparisons come first and the description last. Stretch, escapement and colour
    // are left out because draw and the measuring methods apply them to the finished layout, so
    // faces differing only in those share an entry.
    bool shapes(const FontFace& face, std::string_view shaped) const {
      return underline == face.underline && strikeOut == face.strikeOut && text == shaped &&
             pango_font_description_equal(description.get(), face.description) != FALSE;
    }
    std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> description;
    bool underline;
    bool strikeOut;
    std::string text;
    std::unique_ptr<Layout> layout;
  };
  std::vector<Entry> entries_;
};

// For real faces with text to measure or draw; the cache key copies and compares face.description,
// which is null for the test font.
const Layout& cachedLayout(const FontFace& face, std::string_view text) {
  thread_local LayoutCache cache;
  return cache.layout(face, text);
}

// A family's proportions per pixel of em size.
struct Proportions {
  double ascent;
  double descent;
  double lineHeight;
  double charWidth;
};

// Reads the metrics at 256 pixels per em, where rounding hardly matters, and divides them by that
// size. An ascent of 237568 pango units is 232 pixels, or 0.90625 per em.
Proportions readProportions(const char* family, int weight, bool italic) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description, referenceSize * PANGO_SCALE);
  // Used when no font can be loaded, so that callers still get positive proportions to divide by.
  Proportions result{0.9, 0.2, 1.15, 0.5};
  if (PangoFont* font = pango_context_load_font(threadContext(), description)) {
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    auto perEm = [](int value) { return static_cast<double>(value) / PANGO_SCALE / referenceSize; };
    result = {perEm(pango_font_metrics_get_ascent(metrics)), perEm(pango_font_metrics_get_descent(metrics)),
              perEm(pango_font_metrics_get_height(metrics)),
              perEm(pango_font_metrics_get_approximate_char_width(metrics))};
    pango_font_metrics_unref(metrics);
    g_object_unref(font);
  }
  pango_font_description_free(description);
  return result;
}

// Keeps the proportions for the life of the process, by family, weight and slant. The lock is not
// held while reading, so two threads may read the same family at once; emplace keeps the first
// result and both return that one.
Proportions proportions(const std::string& family, int weight, bool italic) {
  static std::mutex mutex;
  static std::map<std::tuple<std::string, int, bool>, Proportions> known;
  auto key = std::make_tuple(family, weight, italic);
  {
    std::lock_guard lock(mutex);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
  }
  Proportions read = readProportions(family.c_str(), weight, italic);
  std::lock_guard lock(mutex);
  return known.emplace(key, read).first->second;
}

int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

bool isTestFace(const LOGFONT& log) {
  return strncasecmp(log.lfFaceName, platform::testFontFace, LF_FACESIZE) == 0;
}

// Shared by both face makers. Weight 0 becomes 400 and others are held to 100..1000, so 1200
// becomes 1000; an escapement of 900 becomes 90 degrees.
void describeStyle(FontFace& face, const LOGFONT& log) {
  face.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(log.lfWeight, 100, 1000);
  face.italic = log.lfItalic != 0;
  face.underline = log.lfUnderline != 0;
  face.strikeOut = log.lfStrikeOut != 0;
  face.escapement = log.lfEscapement / 10.0;
}

// Pure arithmetic, so the result doesn't depend on installed fonts. The sign of lfHeight is
// ignored: -13 at a yScale of 1.5 gives 19.5, rounded to a cell of 20, with descent 4, ascent 16
// and an advance of 10.
std::shared_ptr<FontFace> makeTestFace(const LOGFONT& log, double yScale, double xScale) {
  auto face = std::make_shared<FontFace>();
  describeStyle(*face, log);
  face->test = true;
  face->fixedPitch = true;
  int cell = log.lfHeight == 0 ? defaultCellHeight : std::max(1, roundToInt(std::abs(log.lfHeight) * yScale));
  face->height = cell;
  face->descent = cell / 5;
  face->ascent = cell - face->descent;
  int advance = log.lfWidth != 0 ? roundToInt(std::abs(log.lfWidth) * xScale) : cell / 2;
  face->aveCharWidth = face->maxCharWidth = std::max(1, advance);
  return face;
}

// Works out the em size and cell from lfHeight and the family's proportions, then the stretch, and
// measures a few characters last. With proportions 0.9 and 0.2, both lfHeight -20 and lfHeight 22
// at scale 1 give an em of 20, ascent 18 and descent 4.
std::shared_ptr<FontFace> makeRealFace(const LOGFONT& log, double yScale, double xScale) {
  auto face = std::make_shared<FontFace>();
  describeStyle(*face, log);
  std::string family = mappedFamily(log.lfFaceName, log.lfPitchAndFamily);
  Proportions shape = proportions(family, face->weight, face->italic);
  double cellPerEm = shape.ascent + shape.descent;
  double em = 0;
  if (log.lfHeight < 0) {
    em = -log.lfHeight * yScale;
    face->ascent = roundToInt(em * shape.ascent);
    face->descent = roundToInt(em * shape.descent);
  } else {
    double cell = log.lfHeight == 0 ? defaultCellHeight : log.lfHeight * yScale;
    em = cell / cellPerEm;
    face->ascent = roundToInt(cell * shape.ascent / cellPerEm);
    // Taken as the rest of the rounded cell, so ascent and descent add up to exactly the requested
    // height; rounding both could miss it by a pixel.
    face->descent = std::max(0, roundToInt(cell) - face->ascent);
  }
  // A tiny height or scale must still leave pango a usable font size.
  em = std::max(em, 1.0);
  face->height = face->ascent + face->descent;
  face->internalLeading = std::max(0, face->height - roundToInt(em));
  face->externalLeading = std::max(0, roundToInt(em * (shape.lineHeight - cellPerEm)));
  double naturalWidth = em * shape.charWidth;
  // lfWidth asks for an average character width, which is reached by scaling horizontally. With an
  // em of 20 and 0.5 per em the natural width is 10, so lfWidth 15 at xScale 1 gives a stretch of
  // 1.5.
  if (log.lfWidth != 0 && naturalWidth > 0) face->stretch = std::abs(log.lfWidth) * xScale / naturalWidth;
  face->aveCharWidth = std::max(1, roundToInt(naturalWidth * face->stretch));

  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family.c_str());
  pango_font_description_set_weight(description, static_cast<PangoWeight>(face->weight));
  pango_font_description_set_style(description, face->italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
  face->description = description;
  // width() shapes text with the description and applies the stretch, so both must be set by now.
  // Equal widths for a narrow and a wide letter are taken as fixed pitch.
  face->fixedPitch = face->width("i") == face->width("W");
  face->maxCharWidth = std::max({face->width("W"), face->width("M"), face->width("@")});
  return face;
}

struct FaceAlias {
  const char* face;
  const char* family;
};

constexpr const char* sans = "Liberation Sans";
constexpr const char* mono = "Liberation Mono";
constexpr const char* serif = "Liberation Serif";

// Searched from the top by mappedFamily, comparing whole names without regard to case, so "Arial
// Narrow" is not caught by "Arial".
constexpr FaceAlias faceAliases[] = {
    {"MS Sans Serif", sans}, {"Microsoft Sans Serif", sans}, {"MS Shell Dlg", sans}, {"MS Shell Dlg 2", sans},
    {"Arial", sans},         {"Helvetica", sans},            {"Tahoma", sans},       {"Verdana", sans},
    {"Segoe UI", sans},      {"System", sans},               {"Small Fonts", sans},  {"MS UI Gothic", sans},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Courier New", mono},   {"Courier", mono},              {"Fixedsys", mono},     {"Terminal", mono},
    {"Lucida Console", mono}, {"Consolas", mono},
    {"Times New Roman", serif}, {"Times", serif},            {"MS Serif", serif},    {"Georgia", serif},
};

// Fields not passed in stay zero. The copy stops one short of the array, so the zeroed last byte
// ends the name.
LOGFONT makeLogFont(int height, int weight, BYTE pitchAndFamily, BYTE charSet, const char* face) {
  LOGFONT log{};
  log.lfHeight = height;
  log.lfWeight = weight;
  log.lfCharSet = charSet;
  log.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return log;
}

}  // namespace

FontFace::~FontFace() {
  if (description != nullptr) pango_font_description_free(description);
}

// Rounds the running edge, not each advance, so errors don't add up: advances of 5.4 pixels give
// 5, 11 and 16, where rounding each one first would end at 15.
std::vector<int> FontFace::extents(std::string_view text) const {
  std::vector<int> result(text.size());
  if (test) {
    for (std::size_t i = 0; i < text.size(); ++i) result[i] = static_cast<int>(i + 1) * aveCharWidth;
    return result;
  }
  if (text.empty()) return result;
  const std::vector<int> edges = cachedLayout(*this, text).edgesAfterEachByte();
  for (std::size_t i = 0; i < text.size(); ++i) {
    result[i] = roundToInt(static_cast<double>(edges[i]) / PANGO_SCALE * stretch);
  }
  return result;
}

int FontFace::width(std::string_view text) const {
  if (test) return static_cast<int>(text.size()) * aveCharWidth;
  if (text.empty()) return 0;
  return roundToInt(cachedLayout(*this, text).width() * stretch);
}

// One row high: on the row just below the ascent for the test font, one row lower for real fonts.
// With y 100 and ascent 13 that is row 113 or 114.
RECT FontFace::underlineRect(int x, int y, int lineWidth) const {
  int row = y + ascent + (test ? 0 : 1);
  return {x, row, x + lineWidth, row + 1};
}

// With advances, the vector needs an entry for each byte of the text. The cairo state is saved on
// entry and restored on both ways out, so the colour and transformations don't reach the caller.
void FontFace::draw(cairo_t* cr, double x, double y, std::string_view text, COLORREF color,
                    const std::vector<int>* advances) const {
  cairo_save(cr);
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
  // The left edge of a character relative to x: the sum of the advances before it. The
  // aveCharWidth case serves the test font, since a real face without advances is drawn in one
  // piece.
  auto charX = [&](std::size_t index) {
    double offset = 0;
    for (std::size_t i = 0; i < index; ++i) offset += advances != nullptr ? (*advances)[i] : aveCharWidth;
    return offset;
  };
  if (test) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      double left = x + charX(i);
      double right = advances != nullptr ? left + (*advances)[i] : left + aveCharWidth;
      // A space moves the position on but adds no box. With an advance of 8 and ascent 16 the box
      // is 7 wide and 15 high, ending at the baseline.
      if (text[i] != ' ') cairo_rectangle(cr, left, y + 1, right - 1 - left, ascent - 1);
    }
    // The boxes were gathered into one path, which this fills and clears, so the underline below
    // starts a path of its own.
    cairo_fill(cr);
    if (underline) {
      RECT line = underlineRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(charX(text.size())));
      cairo_rectangle(cr, line.left, line.top, line.right - line.left, 1);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    return;
  }
  cairo_translate(cr, x, y);
  // Cairo's positive angles turn clockwise on a surface whose y axis points down, hence the minus
  // sign. The text turns about (x, y), the top left of its cell. Scaling comes after this call, so
  // the stretch runs along the turned baseline.
  if (escapement != 0) cairo_rotate(cr, -escapement * M_PI / 180.0);
  cairo_scale(cr, stretch, 1.0);
  auto show = [&](std::string_view piece, double left) {
    const Layout& layout = cachedLayout(*this, piece);
    // The position is divided by the stretch because the scale above multiplies it again: 30
    // pixels at 1.5 is passed as 20. Vertically, the layout is shifted so that its baseline falls
    // at the face's ascent.
    cairo_move_to(cr, left / stretch, ascent - layout.baseline());
    pango_cairo_show_layout(cr, layout.get());
  };
  if (advances == nullptr) {
    show(text, 0);
  } else {
    // Each byte is shaped alone and placed by the caller's advances, so kerning between neighbours
    // plays no part.
    for (std::size_t i = 0; i < text.size(); ++i) show(text.substr(i, 1), charX(i));
  }
  cairo_restore(cr);
}

// A null buffer asks for the size needed. Otherwise at most size bytes are copied, so a smaller
// buffer gets the leading part of the LOGFONT, and a size of zero or less copies nothing and
// returns 0.
int Font::describe(int size, void* buffer) const {
  if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONT));
  int count = std::min(size, static_cast<int>(sizeof(LOGFONT)));
  if (count <= 0) return 0;
  std::memcpy(buffer, &log, static_cast<std::size_t>(count));
  return count;
}

// Scales are keyed in millionths (1.25 becomes 1250000), so tiny floating-point differences find
// the same face. The test flag is part of the key, so switching the mode neither mixes up nor
// discards faces.
std::shared_ptr<const FontFace> Font::face(double yScale, double xScale) const {
  bool test = testFonts.load() || isTestFace(log);
  auto key = std::make_tuple(std::lround(yScale * 1e6), std::lround(xScale * 1e6), test);
  {
    std::lock_guard lock(mutex_);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
  }
  // Made without the lock, since loading and measuring can be slow. If two threads get here
  // together, emplace keeps the first face and both callers receive it.
  std::shared_ptr<const FontFace> made = test ? makeTestFace(log, yScale, xScale) : makeRealFace(log, yScale, xScale);
  std::lock_guard lock(mutex_);
  return faces_.emplace(key, made).first->second;
}

// The GUI font gives an em height (negative), the others cell heights. An index not listed gets
// the bold System font.
LOGFONT stockLogFont(int index) {
  switch (index) {
    case DEFAULT_GUI_FONT: return makeLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "MS Shell Dlg");
    case ANSI_VAR_FONT: return makeLogFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "MS Sans Serif");
    case ANSI_FIXED_FONT: return makeLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Courier");
    case OEM_FIXED_FONT: return makeLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET, "Terminal");
    case SYSTEM_FIXED_FONT: return makeLogFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Fixedsys");
    default: return makeLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "System");
  }
}

HGDIOBJ makeStockFont(int index) { return addObject(std::make_shared<Font>(stockLogFont(index)), true); }

// Without a name the pitch and family bits decide, and fixed pitch wins: 0x11, fixed and roman,
// gives the mono family. A name found in no alias is passed on as it is, read up to LF_FACESIZE
// characters.
std::string mappedFamily(const char* face, BYTE pitchAndFamily) {
  if (face == nullptr || face[0] == '\0') {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return mono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return serif;
    return sans;
  }
  for (const FaceAlias& alias : faceAliases) {
    if (strcasecmp(alias.face, face) == 0) return alias.family;
  }
  return std::string(face, strnlen(face, LF_FACESIZE));
}

}  // namespace platform::gdi

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most 31 characters into the zeroed array, so a longer name is cut and still ends in
  // a null.
  if (face != nullptr) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&log);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Works on a copy so the name can be terminated without touching the caller's struct; later code
  // reads lfFaceName as a C string.
  LOGFONT log = *font;
  log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(platform::gdi::addObject(std::make_shared<platform::gdi::Font>(log)));
}

namespace platform {

void setTestFontMode(bool on) { gdi::testFonts.store(on); }
bool testFontMode() { return gdi::testFonts.load(); }

// Loads a font of the mapped family and asks it for its real name, which shows what fontconfig
// substituted. The 12-pixel size merely makes the description loadable. The result is empty when
// no font loads.
std::string resolvedFontFamily(const char* face, BYTE pitchAndFamily) {
  if (testFontMode() || (face != nullptr && strncasecmp(face, testFontFace, LF_FACESIZE) == 0)) {
    return testFontFace;
  }
  std::string family = gdi::mappedFamily(face, pitchAndFamily);
  PangoFontDescription* description = pango_font_description_from_string("");
  pango_font_description_set_family(description, family.c_str());
  pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
  std::string resolved;
  if (PangoFont* font = pango_context_load_font(gdi::threadContext(), description)) {
    PangoFontDescription* actual = pango_font_describe(font);
    // The name belongs to the description, so it is copied into the string before the description
    // is freed.
    if (const char* name = pango_font_description_get_family(actual)) resolved = name;
    pango_font_description_free(actual);
    g_object_unref(font);
  }
  pango_font_description_free(description);
  return resolved;
}

std::string resolvedFontFamily(HFONT font) {
  auto found = gdi::findAs<gdi::Font>(font);
  if (!found) return {};
  return resolvedFontFamily(found->log.lfFaceName, found->log.lfPitchAndFamily);
}

}  // namespace platform
