// CString: a single-byte (Windows-1252) text with the MFC operations the framework uses.
// A value type; copies are independent. Positions and counts are in bytes. Formatting uses the "C" locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text != nullptr ? text : "") {}  // NOLINT: implicit as in MFC
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(const std::string& text) : text_(text) {}  // NOLINT
  CString(std::string_view text) : text_(text) {}   // NOLINT

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return text_.c_str(); }  // NOLINT: as in MFC
  const char* GetString() const { return text_.c_str(); }
  const std::string& str() const { return text_; }

  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  void Append(const char* text, int length);

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  int Collate(const char* text) const { return Compare(text); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* chars) const;
  CString SpanExcluding(const char* chars) const;
  CString Tokenize(const char* tokens, int& start) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  // Trimming removes white space (space, tab, CR, LF, VT, FF) or the given characters.
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* chars);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* chars);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* chars);

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A writable buffer of at least minLength characters plus a terminator; ReleaseBuffer ends the
  // writing (a negative length takes the text up to its first NUL).
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { text_.reserve(static_cast<std::size_t>(length)); }
  void FreeExtra() { text_.shrink_to_fit(); }

  // Loads a string from the resource chain; answers FALSE (and leaves the text empty) when absent.
  BOOL LoadString(UINT id);

 private:
  std::string text_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

namespace platform {
// The resource-string source behind CString::LoadString; platform/win's resource chain (resources.cpp)
// installs it when libplatform.so loads.
// The default answers false for every id.
using StringLoader = bool (*)(UINT id, std::string& text);
void setStringLoader(StringLoader loader);
}  // namespace platform
