/*
 * Implements CString's longer operations on a single std::string, text_. Positions and counts
 * arrive as signed ints: slicing and editing clamp them into the text, while the searches answer
 * -1 for a start outside it. Slicing methods return new values; the editing ones change text_ in
 * place and return either the object, for chaining, or a count or length. Formatting goes through
 * platform::formatV, and LoadString asks one process-wide loader function, which setStringLoader
 * has to install first.
 */
#include "platform/core/cstring.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/cformat.h"

namespace {
const char* const kWhiteSpace = " \t\r\n\v\f";

// Only ASCII letters change, whatever the locale; accented Windows-1252 letters keep their case.
char upperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }
char lowerAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Limits a count or position to 0..size, because substr, insert and erase throw for a start beyond
// the size. For "abc", -2 gives 0, 2 gives 2 and 9 gives 3.
std::size_t clampCount(const std::string& text, int value) {
  if (value < 0) return 0;
  return std::min(static_cast<std::size_t>(value), text.size());
}

// Shared by all strings and read without a lock, so it should be set before other threads load
// strings.
platform::StringLoader stringLoader = nullptr;
}  // namespace

namespace platform {
void setStringLoader(StringLoader loader) { stringLoader = loader; }
}  // namespace platform

CString::CString(const char* text, int length) {
  // length is an upper limit: strnlen stops at an earlier NUL, so "ab\0cd" with 5 gives "ab". The
  // source needs no terminator within those bytes.
  if (text != nullptr && length > 0) text_.assign(text, strnlen(text, static_cast<std::size_t>(length)));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<std::size_t>(repeat), ch);
}

char CString::GetAt(int index) const {
  // An index outside the text, the length itself included, reads as NUL instead of failing.
  return (index >= 0 && index < GetLength()) ? text_[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch) {
  // Writes outside the text are ignored; this never makes it longer.
  if (index >= 0 && index < GetLength()) text_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator=(const char* text) {
  text_ = text != nullptr ? text : "";
  return *this;
}

CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  text_ += text.text_;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text != nullptr) text_ += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  text_ += ch;
  return *this;
}

void CString::Append(const char* text, int length) {
  if (text != nullptr && length > 0) text_.append(text, strnlen(text, static_cast<std::size_t>(length)));
}

// The comparison ends at the first NUL and takes null as empty text; the comparison operators in
// the header rest on it.
int CString::Compare(const char* text) const { return std::strcmp(text_.c_str(), text != nullptr ? text : ""); }

int CString::CompareNoCase(const char* text) const {
  return strcasecmp(text_.c_str(), text != nullptr ? text : "");
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative first starts at 0 without shortening count. For "hello", Mid(3, 10) clamps count to
// 5, then takes min(5, 5 - 3) = 2 bytes: "lo". The subtraction cannot wrap, because start is
// already at most the size.
CString CString::Mid(int first, int count) const {
  std::size_t start = clampCount(text_, first);
  std::size_t length = std::min(clampCount(text_, count), text_.size() - start);
  return CString(text_.substr(start, length));
}

CString CString::Left(int count) const { return CString(text_.substr(0, clampCount(text_, count))); }

CString CString::Right(int count) const {
  std::size_t length = clampCount(text_, count);
  return CString(text_.substr(text_.size() - length));
}

CString CString::SpanIncluding(const char* chars) const {
  return Left(static_cast<int>(std::strspn(text_.c_str(), chars)));
}

CString CString::SpanExcluding(const char* chars) const {
  return Left(static_cast<int>(std::strcspn(text_.c_str(), chars)));
}

// start is the caller's cursor: begin with 0 and call until it becomes -1. Runs of separators
// count as one, so no empty token comes out of the middle. With "a,,b" and ",", the calls give "a"
// (start 2), "b" (start 4), then an empty string with start -1.
CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  std::size_t begin = text_.find_first_not_of(tokens, static_cast<std::size_t>(start));
  if (begin == std::string::npos) {
    start = -1;
    return CString();
  }
  std::size_t end = text_.find_first_of(tokens, begin);
  if (end == std::string::npos) end = text_.size();
  // A token that ends the text leaves start at the length, not -1, so that the caller still
  // accepts it; the next call reports the end.
  start = static_cast<int>(end == text_.size() ? end : end + 1);
  return CString(text_.substr(begin, end - begin));
}

CString& CString::MakeUpper() {
  std::transform(text_.begin(), text_.end(), text_.begin(), upperAscii);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(text_.begin(), text_.end(), text_.begin(), lowerAscii);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& ch : text_) {
    if (ch == oldChar) {
      ch = newChar;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  // An empty search text would match at every position without moving forward, and the loop below
  // would not end.
  if (oldText == nullptr || *oldText == '\0') return 0;
  std::string from(oldText);
  std::string to(newText != nullptr ? newText : "");
  std::string result;
  int count = 0;
  std::size_t position = 0;
  // Moving past the whole match keeps matches from overlapping, and inserted text is not searched
  // again: replacing "a" by "aa" in "aba" gives "aabaa" and 2.
  for (std::size_t found; (found = text_.find(from, position)) != std::string::npos; position = found + from.size()) {
    result.append(text_, position, found - position);
    result += to;
    ++count;
  }
  result.append(text_, position, std::string::npos);
  text_ = std::move(result);
  return count;
}

int CString::Remove(char ch) {
  auto end = std::remove(text_.begin(), text_.end(), ch);
  // std::remove only moves the kept bytes forward; the count is taken before erase makes both
  // iterators invalid.
  int count = static_cast<int>(text_.end() - end);
  text_.erase(end, text_.end());
  return count;
}

int CString::Insert(int index, char ch) { return Insert(index, std::string(1, ch).c_str()); }

// An index below 0 inserts at the front, one past the end appends.
int CString::Insert(int index, const char* text) {
  text_.insert(clampCount(text_, index), text != nullptr ? text : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  std::size_t start = clampCount(text_, index);
  // erase itself cuts count down to what is left after start.
  if (count > 0) text_.erase(start, static_cast<std::size_t>(count));
  return GetLength();
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  auto found = text_.find(ch, static_cast<std::size_t>(start));
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const char* text, int start) const {
  // Unlike the character search, start may equal the length; only an empty text is found there.
  if (text == nullptr || start < 0 || start > GetLength()) return -1;
  auto found = text_.find(text, static_cast<std::size_t>(start));
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(char ch) const {
  auto found = text_.rfind(ch);
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::FindOneOf(const char* chars) const {
  auto found = text_.find_first_of(chars != nullptr ? chars : "");
  return found == std::string::npos ? -1 : static_cast<int>(found);
}

// Cutting the right end first leaves fewer bytes for the left cut to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimLeft(char ch) { return TrimLeft(std::string(1, ch).c_str()); }

CString& CString::TrimLeft(const char* chars) {
  // When all bytes are in the set the search answers npos, and min turns that into the full
  // length, emptying the text.
  text_.erase(0, std::min(text_.find_first_not_of(chars), text_.size()));
  return *this;
}

CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }
CString& CString::TrimRight(char ch) { return TrimRight(std::string(1, ch).c_str()); }

CString& CString::TrimRight(const char* chars) {
  auto last = text_.find_last_not_of(chars);
  text_.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The new text is complete before text_ is assigned, so an argument may point into this same
// string.
void CString::FormatV(const char* format, va_list args) { text_ = platform::formatV(format, args); }

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  text_ += platform::formatV(format, args);
  va_end(args);
}

// Growing pads with NULs, and GetLength counts them until ReleaseBuffer cuts the text back. A
// smaller minLength does not shorten the text. The pointer holds only until an operation
// reallocates text_.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<std::size_t>(minLength), '\0');
  return text_.data();
}

char* CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // After GetBuffer(10) and writing "abc", -1 finds the first NUL and gives length 3. An explicit
  // length is clamped, so releasing never grows the text.
  std::size_t length = newLength < 0 ? strnlen(text_.c_str(), text_.size()) : clampCount(text_, newLength);
  text_.resize(length);
}

BOOL CString::LoadString(UINT id) {
  text_.clear();
  // The loader fills a local string, so that whatever a failed load left there does not reach
  // text_.
  std::string loaded;
  if (stringLoader == nullptr || !stringLoader(id, loaded)) return FALSE;
  text_ = std::move(loaded);
  return TRUE;
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b != nullptr ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString(std::string(a != nullptr ? a : "") + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.str()); }
