/*
 * Trims, upper-cases and justifies NUL-terminated texts inside the caller's buffers. justifyText
 * trims its source as the mode asks and then lays it out in a separate destination, so the source
 * may come back changed. The in-place justifiers run it into a stack temporary and copy the result
 * back, while both right-hand trims share cutTrailing and differ only in what they count as
 * trailing.
 */
#include "brimla/data/texthelpers.h"

#include <algorithm>
#include <cstring>

#include "platform/core/cformat.h"

namespace {

constexpr int kTemporarySize = 255;
constexpr int kMaxInPlaceWidth = kTemporarySize - 1;

// The temporary is needed because justifyText clears its destination before it reads the source.
// The copy back writes up to width + 1 bytes, so text must have that room even when it now holds
// less.
char* justifyInPlace(char* text, std::int16_t width, char mode) {
  char temporary[kTemporarySize];
  auto bounded = static_cast<std::int16_t>(std::clamp<int>(width, 0, kMaxInPlaceWidth));
  justifyText(temporary, text, bounded, mode);
  std::memcpy(text, temporary, std::strlen(temporary) + 1);
  return text;
}

void centre(char* destination, const char* source, int width) {
  int length = static_cast<int>(std::strlen(source));
  std::memset(destination, ' ', static_cast<std::size_t>(width));
  destination[width] = '\0';
  if (length >= width) {
    std::memcpy(destination, source, static_cast<std::size_t>(width));
    return;
  }
  // An odd remainder goes to the right: length 3 in width 10 starts at offset 3 and leaves 4
  // blanks behind.
  std::memcpy(destination + (width - length) / 2, source, static_cast<std::size_t>(length));
}

template <typename Predicate>
char* cutTrailing(char* text, Predicate isTrailing) {
  std::size_t length = std::strlen(text);
  while (length > 0 && isTrailing(text[length - 1])) --length;
  text[length] = '\0';
  return text;
}

}  // namespace

bool isBlankChar(char ch) { return static_cast<signed char>(ch) <= 32; }

// NUL itself counts as blank, so the scan tests for the end first; an all-blank text becomes
// empty.
char* trimLeft(char* text) {
  char* first = text;
  while (*first != '\0' && isBlankChar(*first)) ++first;
  if (first != text) std::memmove(text, first, std::strlen(first) + 1);
  return text;
}

char* trimRight(char* text) { return cutTrailing(text, isBlankChar); }

char* trimBoth(char* text) { return trimRight(trimLeft(text)); }

char* upperCase(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
  return text;
}

char* justifyText(char* destination, char* source, std::int16_t width, char mode) {
  int field = std::max<int>(width, 0);
  std::size_t size = static_cast<std::size_t>(field) + 1;
  std::memset(destination, 0, size);
  switch (mode) {
    case 'C':
      centre(destination, trimBoth(source), field);
      break;
    case 'L':
      platform::formatInto(destination, size, "%-*.*s", field, field, trimLeft(source));
      break;
    case 'R':
      // The precision cuts from the end, so "abcdefg" in width 5 gives "abcde", and "ab" gives
      // three blanks and "ab".
      platform::formatInto(destination, size, "%*.*s", field, field, trimRight(source));
      break;
    default:
      platform::formatInto(destination, size, "%-*.*s", field, field, source);
      break;
  }
  return destination;
}

char* leftJustify(char* text, std::int16_t width) { return justifyInPlace(text, width, 'L'); }
char* rightJustify(char* text, std::int16_t width) { return justifyInPlace(text, width, 'R'); }
char* padText(char* text, std::int16_t width) { return justifyInPlace(text, width, ' '); }

char* stripTrailingBlanks(char* text) {
  return cutTrailing(text, [](char ch) { return ch == ' '; });
}
