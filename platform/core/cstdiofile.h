// CStdioFile: a CFile for text, read through a buffer.
//
// In text mode (the default; typeBinary turns it off) reading turns CR LF into LF and writing turns LF into
// CR LF, for Read, Write, ReadString and WriteString alike; a lone CR is kept, and Ctrl-Z is an ordinary
// byte (it does not end the file). In binary mode bytes pass unchanged. Positions are byte offsets in the file:
// GetPosition and Seek count the bytes on disk and stay exact while reads are buffered. Writes go to the file at once.
// One thread at a time.
#pragma once

#include <string>

#include "platform/core/cfile.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)

 public:
  CStdioFile() = default;
  // Opens the file; throws CFileException* when it cannot.
  CStdioFile(LPCSTR fileName, UINT openFlags);

  BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  // Drops the read buffer, so that later reads see the file as it is now.
  void Flush() override;
  void Close() override;
  void Abort() override;

  // Writes the text (LF as CR LF in text mode); failures throw.
  virtual void WriteString(LPCSTR text);
  // Reads the next line without its line end; FALSE at the end of the file when nothing was left.
  virtual BOOL ReadString(CString& line);
  // Reads like fgets: up to maxLength - 1 characters, stopping after the '\n', which is kept; the text is
  // terminated. Answers buffer, or nullptr at the end of the file when nothing was read.
  virtual LPSTR ReadString(LPSTR buffer, UINT maxLength);

 private:
  bool refill();
  bool peekRaw(char& ch);
  bool nextChar(char& ch);
  void discardReadBuffer();
  // Moves the file back to the logical position and forgets the bytes read ahead.
  void dropReadBuffer();

  bool text_ = true;
  std::string buffer_;      // bytes read from the file ahead of the position
  std::size_t next_ = 0;    // the next unread byte in buffer_
};
