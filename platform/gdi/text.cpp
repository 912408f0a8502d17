/*
 * Measures and draws text for a device context: the Win32 metric, extent and output calls, and the
 * line layout behind DrawText. The measuring and drawing calls look up the DC, take the font face
 * made for its scale and work in device pixels, turning results into logical units at the end.
 * ExtTextOut places a single run by the alignment flags, while DrawText first splits, strips,
 * wraps and shortens its lines through layoutLines and LineMeasure. Both paths end in drawRun.
 * Alignment, extra spacing and the current position live in the DC's state and last from call to
 * call.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/fontimpl.h"

namespace {

using platform::gdi::Canvas;
using platform::gdi::CanvasCall;
using platform::gdi::DeviceContext;
using platform::gdi::FontFace;
using platform::gdi::findDC;

// The face is made for the DC's scale, so its heights and widths are device pixels and need
// toLogicalX or toLogicalY before a caller sees them.
std::shared_ptr<const FontFace> faceOf(const DeviceContext& dc) { return dc.font()->face(dc.scaleY(), dc.scaleX()); }

int toLogicalX(const DeviceContext& dc, int device) {
  // Rounds to the nearest unit: at a scale of 1.5, 20 device pixels are 13.33 and become 13.
  return static_cast<int>(std::lround(device / dc.scaleX()));
}
int toLogicalY(const DeviceContext& dc, int device) {
  return static_cast<int>(std::lround(device / dc.scaleY()));
}

// A negative count means the text ends at its zero byte; a null text has length 0 whatever the
// count.
int textLength(LPCSTR text, int count) {
  if (text == nullptr) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Each character's advance in device pixels, with the character extra spacing and, when given, the
// caller's logical advances.
std::vector<int> advancesOf(const DeviceContext& dc, const FontFace& face, std::string_view text, const INT* dx) {
  std::vector<int> advances(text.size());
  int extra = dc.deviceWidth(dc.state.charExtra);
  // The caller's advances replace both the font's widths and the extra spacing; dx must hold one
  // entry for each byte of text.
  if (dx != nullptr) {
    long logical = 0;
    int previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      logical += dx[i];
      // The running total is rounded, not each advance, so errors do not add up. At a scale of
      // 1.5, dx of 1, 1, 1 ends at 2, 3 and 5 and gives advances 2, 1, 2; rounding each alone
      // would give 6 in all.
      int device = static_cast<int>(std::lround(logical * dc.scaleX()));
      advances[i] = device - previous;
      previous = device;
    }
    return advances;
  }
  std::vector<int> extents = face.extents(text);
  int previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // extents holds the running width up to and including each character, so the difference is
    // that character's own share. The extra is added after the last character too.
    advances[i] = extents[i] - previous + extra;
    previous = extents[i];
  }
  return advances;
}

int sum(const std::vector<int>& values) {
  int total = 0;
  for (int value : values) total += value;
  return total;
}

// Draws one run of text with its cell's top-left at a device point, on the background when OPAQUE.
// `spaced` places each character by `advances` instead of the font's own spacing. `logical` is the point
// the call placed the text by.
void drawRun(Canvas& canvas, const FontFace& face, POINT logical, POINT device, std::string_view text,
             const std::vector<int>& advances, bool opaque, bool spaced) {
  DeviceContext& dc = canvas.dc();
  if (opaque) {
    // The background covers the run's full advance width and the face's height, without external
    // leading.
    RECT cell{device.x, device.y, device.x + sum(advances), device.y + face.height};
    canvas.fill(platform::gdi::boxOfDevice(dc, cell), platform::gdi::solidFill(dc.state.bkColor));
  }
  platform::gdi::TextRun run;
  run.logical = logical;
  run.device = device;
  run.text = text;
  run.face = &face;
  // A null here leaves the spacing to the font. The run only points at the caller's text, face and
  // advances, so these must stay alive through the canvas call.
  run.advances = spaced ? &advances : nullptr;
  run.color = platform::gdi::plainColor(dc.state.textColor);
  canvas.text(run);
}

// What DrawText shows of a line: the text without its prefix marks and the character to underline.
struct ShownLine {
  std::string text;
  // Position in the stripped text, or -1 for none.
  int underline = -1;
  // Stays 0 until layoutLines has given the line its final text.
  int width = 0;
};

// Works before any measuring, so widths match what is drawn. "&File" becomes "File" with underline
// 0, "A&&B" becomes "A&B" with none, and in "&a&b" the later mark wins with underline 1.
ShownLine stripPrefixes(std::string_view line, UINT format) {
  ShownLine shown;
  if ((format & DT_NOPREFIX) != 0) {
    shown.text = std::string(line);
    return shown;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '&') {
      shown.text += line[i];
      continue;
    }
    // A single & at the end marks nothing and is dropped.
    if (i + 1 >= line.size()) break;
    ++i;
    // Taken before the character is appended, when the size of the text is the position it is
    // about to get.
    if (line[i] != '&') shown.underline = static_cast<int>(shown.text.size());
    shown.text += line[i];
  }
  // The marks are still removed from the text; only the underline is held back.
  if ((format & DT_HIDEPREFIX) != 0) shown.underline = -1;
  return shown;
}

// Measures and draws DrawText lines: tabs expand to tab stops when asked.
class LineMeasure {
 public:
  LineMeasure(const FontFace& face, UINT format) : face_(face), format_(format) {
    // With DT_TABSTOP the second byte of format gives the tab distance in average characters,
    // otherwise it is 8. A 4 with an average width of 6 pixels puts stops every 24 pixels, and a 0
    // counts as 1.
    int chars = (format & DT_TABSTOP) != 0 ? static_cast<int>((format >> 8) & 0xFF) : 8;
    tabWidth_ = std::max(1, chars) * face.aveCharWidth;
  }

  bool expandsTabs() const { return (format_ & DT_EXPANDTABS) != 0; }

  // The x of each character's start within the line, and the line's width at the end.
  std::vector<int> starts(std::string_view text) const {
    // Has one entry more than the text, so the end of character k can be read at k + 1, even for
    // the last one.
    std::vector<int> result(text.size() + 1, 0);
    int x = 0;
    std::size_t segment = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      bool tab = i < text.size() && text[i] == '\t' && expandsTabs();
      // Text is measured a whole segment at a time, between tabs; the pass at i == size closes the
      // last one.
      if (i < text.size() && !tab) continue;
      std::vector<int> extents = face_.extents(text.substr(segment, i - segment));
      for (std::size_t k = segment; k < i; ++k) result[k] = x + (k == segment ? 0 : extents[k - segment - 1]);
      x += extents.empty() ? 0 : extents.back();
      if (tab) {
        // The tab's own entry is the end of the text before it, which draw needs for the advance
        // of the last character before the tab.
        result[i] = x;
        // Moves to the next stop beyond x. With stops every 40, a tab at 12 goes to 40 and a tab
        // at exactly 40 goes to 80, so a tab has some width even on a stop.
        x = (x / tabWidth_ + 1) * tabWidth_;
      }
      segment = i + 1;
    }
    result[text.size()] = x;
    return result;
  }

  int width(std::string_view text) const {
    // Without tabs to expand the face can measure the line in one go; a tab makes the width depend
    // on the stops, so starts has to be used.
    if (!expandsTabs() || text.find('\t') == std::string_view::npos) return face_.width(text);
    return starts(text).back();
  }

  void draw(Canvas& canvas, int left, int top, std::string_view text, bool opaque) const {
    std::vector<int> x = starts(text);
    std::size_t segment = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      bool tab = i < text.size() && text[i] == '\t' && expandsTabs();
      if (i < text.size() && !tab) continue;
      std::string_view piece = text.substr(segment, i - segment);
      std::vector<int> advances(piece.size());
      // Differences of neighbouring starts give the advances, so the drawn cells agree with the
      // measured ones. The tab itself is never part of a piece.
      for (std::size_t k = 0; k < piece.size(); ++k) advances[k] = x[segment + k + 1] - x[segment + k];
      if (!piece.empty()) {
        // Each piece is placed from the line's left edge, which keeps tab columns aligned between
        // lines that share that edge.
        POINT device{left + x[segment], top};
        drawRun(canvas, face_, canvas.dc().toLogical(device), device, piece, advances, opaque,
                canvas.dc().state.charExtra != 0);
      }
      segment = i + 1;
    }
  }

 private:
  const FontFace& face_;
  UINT format_;
  int tabWidth_;
};

// The pieces are views into text, which must outlive them. With singleLine, line breaks stay
// inside the one piece.
std::vector<std::string_view> splitParagraphs(std::string_view text, bool singleLine) {
  std::vector<std::string_view> paragraphs;
  if (singleLine) {
    paragraphs.push_back(text);
    return paragraphs;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    paragraphs.push_back(text.substr(start, i - start));
    // Takes "\r\n" as one break; a lone "\r" or "\n" also ends a line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Runs even after a final break, so "a\n" gives "a" and an empty paragraph that still takes up a
  // line's height.
  paragraphs.push_back(text.substr(start));
  return paragraphs;
}

// Spaces at a break must not count towards the width or shift centred text. Tabs are kept.
std::string_view trimTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Breaks a paragraph between words so that each line fits `limit`; a word wider than the limit keeps a
// line of its own.
std::vector<ShownLine> wrap(const ShownLine& paragraph, int limit, const LineMeasure& measure) {
  std::vector<ShownLine> lines;
  std::string_view text = paragraph.text;
  std::size_t start = 0;
  // Runs at least once, so an empty paragraph still yields one empty line. If "aa bb" fits and "aa
  // bb cc" does not, the first pass makes "aa bb", and the next starts after the space and makes
  // "cc".
  do {
    std::size_t end = start;
    std::size_t best = std::string_view::npos;
    while (end < text.size()) {
      // A candidate takes in the spaces before a word and then the word, so the spaces inside the
      // line are measured with it.
      std::size_t wordEnd = end;
      while (wordEnd < text.size() && text[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < text.size() && text[wordEnd] != ' ') ++wordEnd;
      std::string_view candidate = trimTrailingSpaces(text.substr(start, wordEnd - start));
      // The first word is accepted without measuring; this lets a too wide word stand alone and
      // makes sure each pass moves start forward.
      if (best != std::string_view::npos && measure.width(candidate) > limit) break;
      best = wordEnd;
      end = wordEnd;
    }
    // Only reached for an empty paragraph, where no word was looked at.
    if (best == std::string_view::npos) best = text.size();
    ShownLine line;
    line.text = std::string(trimTrailingSpaces(text.substr(start, best - start)));
    // The underline goes to the line that holds its character, counted anew from that line's
    // start.
    if (paragraph.underline >= static_cast<int>(start) &&
        paragraph.underline < static_cast<int>(start + line.text.size())) {
      line.underline = paragraph.underline - static_cast<int>(start);
    }
    lines.push_back(line);
    start = best;
    while (start < text.size() && text[start] == ' ') ++start;
  } while (start < text.size());
  return lines;
}

// Shortens a line that is wider than `limit`, ending it with "..." (at a word end with DT_WORD_ELLIPSIS,
// keeping the last path component with DT_PATH_ELLIPSIS).
void addEllipsis(ShownLine& line, int limit, UINT format, const LineMeasure& measure) {
  if (measure.width(line.text) <= limit) return;
  std::string tail;
  std::string head = line.text;
  if ((format & DT_PATH_ELLIPSIS) != 0) {
    std::size_t slash = line.text.find_last_of("\\/");
    if (slash != std::string::npos) {
      // The tail keeps its separator, so shortening "C:\docs\a.txt" eats into "C:\docs" and can
      // give "C:\d...\a.txt".
      tail = line.text.substr(slash);
      head = line.text.substr(0, slash);
    }
  }
  std::size_t keep = head.size();
  auto fits = [&](std::size_t count) { return measure.width(head.substr(0, count) + "..." + tail) <= limit; };
  // Cuts from the end of head until the text with dots and tail fits. With DT_WORD_ELLIPSIS it
  // goes on until the cut stands before a space. At 0 it stops whether or not the result fits,
  // leaving "..." and the tail.
  while (keep > 0 && (!fits(keep) || ((format & DT_WORD_ELLIPSIS) != 0 && keep < head.size() && head[keep] != ' '))) {
    --keep;
  }
  line.text = std::string(trimTrailingSpaces(std::string_view(head).substr(0, keep))) + "..." + tail;
  // A marked character that was cut away or lies in the tail loses its underline, since its
  // position no longer holds.
  if (line.underline >= static_cast<int>(keep)) line.underline = -1;
}

std::vector<ShownLine> layoutLines(std::string_view text, UINT format, int limit, const LineMeasure& measure) {
  bool singleLine = (format & DT_SINGLELINE) != 0;
  // DT_SINGLELINE overrides word breaking, as it does line breaks in splitParagraphs.
  bool wordBreak = (format & DT_WORDBREAK) != 0 && !singleLine;
  bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  std::vector<ShownLine> lines;
  for (std::string_view paragraph : splitParagraphs(text, singleLine)) {
    ShownLine shown = stripPrefixes(paragraph, format);
    if (wordBreak) {
      for (ShownLine& line : wrap(shown, limit, measure)) lines.push_back(std::move(line));
    } else {
      lines.push_back(std::move(shown));
    }
  }
  for (ShownLine& line : lines) {
    if (ellipsis) addEllipsis(line, limit, format, measure);
    // Measured after shortening, because centring, right alignment and DT_CALCRECT use the width
    // of the text as shown.
    line.width = measure.width(line.text);
  }
  return lines;
}

}  // namespace

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) {
  auto context = findDC(dc);
  if (!context || metrics == nullptr) return FALSE;
  auto face = faceOf(*context);
  TEXTMETRIC out{};
  out.tmHeight = toLogicalY(*context, face->height);
  out.tmAscent = toLogicalY(*context, face->ascent);
  // Taken as a difference so that ascent and descent add up to the height after rounding. At a
  // scale of 2, height 16 and ascent 13 give 8 and 7, hence 1; a descent of 3 rounded alone would
  // be 2.
  out.tmDescent = out.tmHeight - out.tmAscent;
  out.tmInternalLeading = toLogicalY(*context, face->internalLeading);
  out.tmExternalLeading = toLogicalY(*context, face->externalLeading);
  out.tmAveCharWidth = toLogicalX(*context, face->aveCharWidth);
  out.tmMaxCharWidth = toLogicalX(*context, face->maxCharWidth);
  out.tmWeight = face->weight;
  out.tmOverhang = 0;
  out.tmDigitizedAspectX = context->caps().dpiX;
  out.tmDigitizedAspectY = context->caps().dpiY;
  out.tmFirstChar = 0x20;
  out.tmLastChar = 0xFF;
  out.tmDefaultChar = 0x1F;
  out.tmBreakChar = 0x20;
  out.tmItalic = face->italic ? 1 : 0;
  out.tmUnderlined = face->underline ? 1 : 0;
  out.tmStruckOut = face->strikeOut ? 1 : 0;
  BYTE family = context->font()->log.lfPitchAndFamily & 0xF0;
  // TMPF_FIXED_PITCH has the reverse of its name's sense in Win32: the bit is set for fonts of
  // variable pitch.
  out.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_VECTOR | (face->test ? 0 : TMPF_TRUETYPE) |
                                           (face->fixedPitch ? 0 : TMPF_FIXED_PITCH));
  out.tmCharSet = context->font()->log.lfCharSet;
  *metrics = out;
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPSTR face) {
  auto context = findDC(dc);
  if (!context) return 0;
  const char* name = context->font()->log.lfFaceName;
  // Bounded by the array size, as a name that fills it may have no terminating zero.
  int length = static_cast<int>(strnlen(name, LF_FACESIZE));
  // A null buffer asks for the size needed, terminator included; the copying path returns the
  // count without it. "Arial" gives 6 for null, and with a count of 4 it copies "Ari" and returns
  // 3.
  if (face == nullptr) return length + 1;
  if (count <= 0) return 0;
  int copied = std::min(length, count - 1);
  std::memcpy(face, name, static_cast<std::size_t>(copied));
  face[copied] = '\0';
  return copied;
}

BOOL GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  auto context = findDC(dc);
  if (!context || size == nullptr || (text == nullptr && count > 0)) return FALSE;
  int length = textLength(text, count);
  auto face = faceOf(*context);
  std::vector<int> advances =
      advancesOf(*context, *face, std::string_view(text, static_cast<std::size_t>(length)), nullptr);
  int device = 0;
  int fitted = 0;
  for (int i = 0; i < length; ++i) {
    device += advances[static_cast<std::size_t>(i)];
    // Converts the running total and not each advance, so dx and the final size agree. dx is
    // filled for the whole text, also beyond what fits.
    int logical = toLogicalX(*context, device);
    if (dx != nullptr) dx[i] = logical;
    // The test on fitted ends the count at the first character that does not fit, even if a
    // negative extra spacing brings a later one back inside. Ends at 10, 20 and 30 with a limit of
    // 25 give 2.
    if (logical <= maxExtent && fitted == i) fitted = i + 1;
  }
  if (fit != nullptr) *fit = fitted;
  *size = SIZE{toLogicalX(*context, device), toLogicalY(*context, face->height)};
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size) {
  // The maximum of 0 has no effect, because no fit count is asked for.
  return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32(dc, text, count, size);
}

UINT SetTextAlign(HDC dc, UINT align) {
  auto context = findDC(dc);
  if (!context) return GDI_ERROR;
  UINT previous = context->state.textAlign;
  context->state.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  auto context = findDC(dc);
  return context ? context->state.textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC dc, int extra) {
  auto context = findDC(dc);
  // The failure value lies far outside usable spacing, since 0 and small negative numbers are
  // valid answers.
  if (!context) return static_cast<int>(0x80000000u);
  int previous = context->state.charExtra;
  context->state.charExtra = extra;
  return previous;
}

int GetTextCharacterExtra(HDC dc) {
  auto context = findDC(dc);
  return context ? context->state.charExtra : static_cast<int>(0x80000000u);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  // A negative count becomes 0 here; cast to UINT, a -1 would turn into a length of over four
  // thousand million.
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(count, 0)), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  auto context = findDC(dc);
  if (!context || (text == nullptr && count > 0)) return FALSE;
  DeviceContext& state = *context;
  auto face = faceOf(state);
  std::string_view shown(text != nullptr ? text : "", count);
  std::vector<int> advances = advancesOf(state, *face, shown, dx);
  int width = sum(advances);
  UINT align = state.state.textAlign;
  bool updatePosition = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the text goes to the current position and the x and y arguments are ignored.
  POINT placedAt = updatePosition ? state.state.position : POINT{x, y};
  POINT reference = state.toDevice(placedAt);
  int left = reference.x;
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared as a whole and tested first; the
  // other order would treat centred text as right aligned.
  if ((align & TA_CENTER) == TA_CENTER) {
    left -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    left -= width;
  }
  int top = reference.y;
  // TA_BASELINE likewise contains the TA_BOTTOM bit and has to be tested first.
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top -= face->ascent;
  } else if ((align & TA_BOTTOM) != 0) {
    top -= face->height;
  }
  {
    CanvasCall call(state);
    Canvas& canvas = call.canvas();
    // Does not depend on there being text, so a call with an empty string serves to fill a
    // rectangle.
    if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
      canvas.fill(platform::gdi::boxOfLogical(state, *rect), platform::gdi::solidFill(state.state.bkColor));
    }
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) canvas.clipTo(state.toDevice(*rect));
    if (!shown.empty()) {
      // With ETO_OPAQUE the background is left to the rectangle fill above, so the cell behind the
      // text is not painted again.
      bool opaque = state.state.bkMode == OPAQUE && (options & ETO_OPAQUE) == 0;
      drawRun(canvas, *face, placedAt, POINT{left, top}, shown, advances, opaque,
              dx != nullptr || state.state.charExtra != 0);
    }
  }
  if (updatePosition) {
    // Centred text leaves the current position where it was.
    if ((align & TA_CENTER) == TA_CENTER) return TRUE;
    // The position moves to the far end of the run: its left edge for right-aligned text,
    // otherwise its right edge. Its y stays on the reference line, not at the top of the cell.
    int moved = (align & TA_RIGHT) != 0 ? left : left + width;
    state.state.position = state.toLogical(POINT{moved, reference.y});
  }
  return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  auto context = findDC(dc);
  if (!context || rect == nullptr || (text == nullptr && count != 0)) return 0;
  DeviceContext& state = *context;
  int length = textLength(text, count);
  POINT topLeft = state.toDevice(POINT{rect->left, rect->top});
  POINT bottomRight = state.toDevice(POINT{rect->right, rect->bottom});
  if (length == 0) {
    if ((format & DT_CALCRECT) != 0) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  auto face = faceOf(state);
  LineMeasure measure(*face, format);
  // Device pixels, like the widths of LineMeasure it is compared with.
  int limit = bottomRight.x - topLeft.x;
  std::vector<ShownLine> lines =
      layoutLines(std::string_view(text, static_cast<std::size_t>(length)), format, limit, measure);
  int lineHeight = face->height + ((format & DT_EXTERNALLEADING) != 0 ? face->externalLeading : 0);
  int textHeight = lineHeight * static_cast<int>(lines.size());
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const ShownLine& line : lines) widest = std::max(widest, line.width);
    // Only right and bottom are changed. At scale 1 with no offset, a rect at (10, 10) and two
    // lines of height 16, 80 and 95 wide, gives right 105, bottom 42 and a result of 32.
    POINT far = state.toLogical(POINT{topLeft.x + widest, topLeft.y + textHeight});
    rect->right = far.x;
    rect->bottom = far.y;
    return toLogicalY(state, textHeight);
  }
  bool singleLine = (format & DT_SINGLELINE) != 0;
  int top = topLeft.y;
  // Vertical placement applies to DT_SINGLELINE only; other text starts at the top. A line of 16
  // in a box of 30 moves down by 7, and a line taller than the box moves up past its top.
  if (singleLine && (format & DT_VCENTER) != 0) {
    top += (bottomRight.y - topLeft.y - lineHeight) / 2;
  } else if (singleLine && (format & DT_BOTTOM) != 0) {
    top = bottomRight.y - lineHeight;
  }
  {
    CanvasCall call(state);
    Canvas& canvas = call.canvas();
    if ((format & DT_NOCLIP) == 0) canvas.clipTo(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    bool opaque = state.state.bkMode == OPAQUE;
    bool prefixOnly = (format & DT_PREFIXONLY) != 0;
    int y = top;
    for (const ShownLine& line : lines) {
      int x = topLeft.x;
      if ((format & DT_CENTER) != 0) {
        // A limit of 100 and a width of 60 indent by 20; a line wider than the limit sticks out on
        // both sides.
        x += (limit - line.width) / 2;
      } else if ((format & DT_RIGHT) != 0) {
        x = bottomRight.x - line.width;
      }
      if (!prefixOnly) measure.draw(canvas, x, y, line.text, opaque);
      // Drawn apart from the text, so DT_PREFIXONLY can skip the text and still show the underline
      // in its place.
      if (line.underline >= 0) {
        std::vector<int> starts = measure.starts(line.text);
        auto index = static_cast<std::size_t>(line.underline);
        RECT underline = face->underlineRect(x + starts[index], y, starts[index + 1] - starts[index]);
        canvas.fill(platform::gdi::boxOfDevice(state, underline), platform::gdi::solidFill(state.state.textColor));
      }
      y += lineHeight;
    }
  }
  // Counts from the top of the rectangle to the bottom of the text, so the shift of a centred or
  // bottom line is included: 7 + 16 gives 23.
  return toLogicalY(state, top - topLeft.y + textHeight);
}

namespace platform {

std::string utf8FromWindows1252(const char* text, int count) {
  // A null text gives an empty string, and a negative count reads up to the zero byte.
  return cp1252ToUtf8(std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(textLength(text, count))));
}

}  // namespace platform
