/*
 * Reads a file through a block of raw bytes, so the file's own position runs ahead of the caller's
 * by the bytes not yet consumed. Reads go through nextChar, which in text mode turns CR LF into a
 * single LF. Writing and seeking first move the file back over the unread bytes, so they act at
 * the caller's position.
 */
#include "platform/core/cstdiofile.h"

#include <cstring>

namespace {
constexpr UINT readBlock = 4096;
}  // namespace

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags) { OpenOrThrow(fileName, openFlags); }

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  BOOL opened = CFile::Open(fileName, openFlags, error);
  text_ = (openFlags & typeBinary) == 0;
  return opened;
}

bool CStdioFile::refill() {
  buffer_.resize(readBlock);
  buffer_.resize(CFile::Read(buffer_.data(), readBlock));
  next_ = 0;
  return !buffer_.empty();
}

bool CStdioFile::peekRaw(char& ch) {
  if (next_ == buffer_.size() && !refill()) return false;
  ch = buffer_[next_];
  return true;
}

bool CStdioFile::nextChar(char& ch) {
  if (!peekRaw(ch)) return false;
  ++next_;
  char following = 0;
  // The CR is already consumed and copied to ch, so a refill here cannot lose it, and a pair split
  // across two blocks still joins. A lone CR passes unchanged.
  if (text_ && ch == '\r' && peekRaw(following) && following == '\n') {
    ++next_;
    ch = '\n';
  }
  return true;
}

void CStdioFile::discardReadBuffer() {
  buffer_.clear();
  next_ = 0;
}

void CStdioFile::dropReadBuffer() {
  // Taken before the discard zeroes both terms: with 4096 bytes buffered and 100 consumed, the
  // file moves back 3996.
  const auto unread = static_cast<LONGLONG>(buffer_.size() - next_);
  discardReadBuffer();
  if (unread != 0) CFile::Seek(-unread, current);
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  auto* bytes = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count && nextChar(bytes[done])) ++done;
  return done;
}

void CStdioFile::Write(const void* buffer, UINT count) {
  dropReadBuffer();
  const auto* bytes = static_cast<const char*>(buffer);
  if (!text_) return CFile::Write(bytes, count);
  std::string translated;
  translated.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    if (bytes[i] == '\n') translated += '\r';
    translated += bytes[i];
  }
  CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  dropReadBuffer();
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (buffer_.size() - next_); }

void CStdioFile::Flush() {
  if (m_hFile != hFileNull) dropReadBuffer();
}

void CStdioFile::Close() {
  // No seek back is needed, as the position ends with the handle.
  discardReadBuffer();
  CFile::Close();
}

void CStdioFile::Abort() {
  discardReadBuffer();
  CFile::Abort();
}

void CStdioFile::WriteString(LPCSTR text) { Write(text, static_cast<UINT>(std::strlen(text))); }

BOOL CStdioFile::ReadString(CString& line) {
  std::string text;
  char ch = 0;
  // Tells an empty line (TRUE) from the end of the file (FALSE).
  bool any = false;
  while (nextChar(ch)) {
    any = true;
    if (ch == '\n') break;
    text += ch;
  }
  line = text;
  return any ? TRUE : FALSE;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT maxLength) {
  if (buffer == nullptr || maxLength == 0) return nullptr;
  UINT count = 0;
  char ch = 0;
  while (count + 1 < maxLength && nextChar(ch)) {
    buffer[count++] = ch;
    if (ch == '\n') break;
  }
  buffer[count] = '\0';
  // A maxLength of 1 has room only for the terminator, so it yields an empty string without
  // reading.
  return count == 0 && maxLength > 1 ? nullptr : buffer;
}
