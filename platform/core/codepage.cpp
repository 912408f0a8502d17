#include "platform/core/codepage.h"

#include <algorithm>
#include <iterator>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the five undefined bytes are the C1 controls of their own value.
constexpr char16_t highBytes[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// What a decoder answers for an ill-formed sequence; no code page holds it.
constexpr char32_t illFormed = 0xFFFFFFFF;

bool isHighByte(char32_t code) { return code >= 0x80 && code <= 0x9F; }

// Windows-1252 characters are all in the Basic Multilingual Plane: at most three UTF-8 bytes.
void appendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A UTF-8 lead byte: its value bits, how many continuation bytes follow, and the range the first of them
// must lie in (narrower than 0x80-0xBF where that excludes overlong forms, surrogates and values above
// U+10FFFF).
struct Utf8Lead {
  char32_t bits;
  int continuations;
  unsigned firstLow;
  unsigned firstHigh;
};

std::optional<Utf8Lead> utf8Lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{lead & 0x1Fu, 1, 0x80u, 0xBFu};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return Utf8Lead{lead & 0x0Fu, 2, lead == 0xE0 ? 0xA0u : 0x80u, lead == 0xED ? 0x9Fu : 0xBFu};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return Utf8Lead{lead & 0x07u, 3, lead == 0xF0 ? 0x90u : 0x80u, lead == 0xF4 ? 0x8Fu : 0xBFu};
  }
  return std::nullopt;
}

// The code point starting at `pos`, moving `pos` past it. An ill-formed sequence answers illFormed with
// `pos` past its longest part that could still have begun a character (at least one byte).
char32_t nextUtf8(std::string_view text, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  std::optional<Utf8Lead> shape = utf8Lead(lead);
  if (!shape) return illFormed;
  char32_t code = shape->bits;
  unsigned low = shape->firstLow;
  unsigned high = shape->firstHigh;
  for (int i = 0; i < shape->continuations; ++i) {
    if (pos >= text.size()) return illFormed;
    auto next = static_cast<unsigned char>(text[pos]);
    if (next < low || next > high) return illFormed;
    code = (code << 6) | (next & 0x3Fu);
    ++pos;
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point starting at `pos`, moving `pos` past it; a lone surrogate answers illFormed.
char32_t nextUtf16(std::u16string_view text, std::size_t& pos) {
  char16_t unit = text[pos++];
  if (isLowSurrogate(unit)) return illFormed;
  if (!isHighSurrogate(unit)) return unit;
  if (pos >= text.size() || !isLowSurrogate(text[pos])) return illFormed;
  char16_t trail = text[pos++];
  return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (trail - 0xDC00);
}

// Windows-1252 of every character `next` decodes from `text`.
template <typename View, typename Decoder>
std::string narrowAll(View text, Decoder next) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    out += platform::cp1252ByteOf(next(text, pos)).value_or(platform::cp1252Replacement);
  }
  return out;
}

}  // namespace

namespace platform {

char16_t cp1252CodePoint(unsigned char byte) { return isHighByte(byte) ? highBytes[byte - 0x80] : char16_t{byte}; }

std::optional<char> cp1252ByteOf(char32_t codePoint) {
  if (codePoint <= 0xFF && !isHighByte(codePoint)) return static_cast<char>(codePoint);
  if (codePoint > 0xFFFF) return std::nullopt;
  const auto* found = std::find(std::begin(highBytes), std::end(highBytes), static_cast<char16_t>(codePoint));
  if (found == std::end(highBytes)) return std::nullopt;
  return static_cast<char>(0x80 + (found - std::begin(highBytes)));
}

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(byte)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) { return narrowAll(utf8, nextUtf8); }

std::u16string cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char byte : text) out.push_back(cp1252CodePoint(static_cast<unsigned char>(byte)));
  return out;
}

std::string utf16ToCp1252(std::u16string_view utf16) { return narrowAll(utf16, nextUtf16); }

}  // namespace platform
