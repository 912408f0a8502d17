#include "brimla/dialog/wrapline.h"

#include <algorithm>

namespace {

bool isPrintable(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  return code >= 33 && code <= 126;
}

// A lone blank at index `at`, the first of a line: skipped unless the text ends after it or a blank is next to it.
bool isSkippedLeadingBlank(const char* text, unsigned at, unsigned end) {
  if (text[at] != ' ') return false;
  if (at + 1 >= end || text[at + 1] == '\0' || text[at + 1] == ' ') return false;
  return at == 0 || text[at - 1] != ' ';
}

}  // namespace

unsigned nextWrapLine(char* dst, short maxLength, const char* text, unsigned* position, unsigned end) {
  if (dst != nullptr) dst[0] = '\0';
  if (text == nullptr || *position >= end || text[*position] == '\0') return 0;
  const int limit = std::max<int>(maxLength, 1);
  unsigned start = *position;
  if (isSkippedLeadingBlank(text, start, end)) ++start;
  unsigned at = start;
  int length = 0;
  int lastBlank = -1;           // its place in the line
  unsigned afterLastBlank = 0;  // its index in the text + 1
  unsigned next = 0;            // 0: used up
  auto put = [&](char ch) {
    if (dst != nullptr) dst[length] = ch;
    ++length;
  };
  for (;;) {
    if (at >= end || text[at] == '\0') break;
    const char ch = text[at++];
    if (ch == '\n') {
      if (length == 0) put(' ');
      if (at < end) next = at;
      break;
    }
    if (ch == ' ') {
      lastBlank = length;
      afterLastBlank = at;
    }
    put(ch);
    if (at >= end) break;
    if (length >= limit) {
      next = at;
      if (lastBlank >= 0 && isPrintable(ch) && isPrintable(text[at])) {
        length = lastBlank;
        next = afterLastBlank;
      }
      break;
    }
  }
  if (dst != nullptr) dst[length] = '\0';
  *position = start;
  return next;
}
