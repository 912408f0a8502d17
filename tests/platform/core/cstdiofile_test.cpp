// CStdioFile: line ends in text and binary mode, fgets-style reads, and positions under buffering.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/cstdiofile.h"
#include "tests/support/tempdir.h"

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// Reads until ReadString reports the end, so a last line without a line end is still returned.
// extraFlags lets a caller ask for binary mode.
std::vector<std::string> linesOf(const std::string& path, UINT extraFlags = 0) {
  CStdioFile file(path.c_str(), CFile::modeRead | extraFlags);
  std::vector<std::string> lines;
  CString line;
  while (file.ReadString(line)) lines.push_back(line.GetString());
  return lines;
}
}  // namespace

TEST(CStdioFileTest, WriteStringWritesCrLfInTextModeOnly) {
  TempDir dir;
  const std::string text = dir.file("TEXT.TXT");
  const std::string binary = dir.file("BINARY.TXT");
  {
    CStdioFile file(text.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.WriteString("one\ntwo\n");
    file.WriteString("three");
    CStdioFile raw(binary.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    raw.WriteString("one\ntwo\r\n");
  }
  // Both files were closed at the end of the block above, so buffered text has reached the disk.
  EXPECT_EQ(readFile(text), "one\r\ntwo\r\nthree");
  EXPECT_EQ(readFile(binary), "one\ntwo\r\n");
}

TEST(CStdioFileTest, ReadStringTakesLinesWithEitherLineEnd) {
  TempDir dir;
  const std::string path = dir.file("LINES.TXT");
  writeFile(path, "crlf\r\nlf\n\r\nlone\rcr\nlast");
  EXPECT_EQ(linesOf(path), (std::vector<std::string>{"crlf", "lf", "", "lone\rcr", "last"}));
  // Binary mode removes only the line feed, so the carriage return stays in the line. A lone
  // carriage return ends no line in either mode.
  EXPECT_EQ(linesOf(path, CFile::typeBinary), (std::vector<std::string>{"crlf\r", "lf", "\r", "lone\rcr", "last"}));
  writeFile(path, "");
  EXPECT_TRUE(linesOf(path).empty());
}

TEST(CStdioFileTest, ReadStringIntoABufferKeepsTheNewLineLikeFgets) {
  TempDir dir;
  const std::string path = dir.file("FGETS.TXT");
  writeFile(path, "ab\r\nlonger line\nend");
  CStdioFile file(path.c_str(), CFile::modeRead);
  char buffer[8];
  EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "ab\n");
  // Eight bytes hold seven characters and the terminating NUL, so the long line comes in two parts
  // and only the second carries the new line.
  EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "longer ");
  EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "line\n");
  EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "end");
  EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(CStdioFileTest, CrLfSplitAcrossTheReadBufferIsOneLineEnd) {
  TempDir dir;
  const std::string path = dir.file("SPLIT.TXT");
  // At 4095 the carriage return is the last byte of a 4096-byte block and the line feed starts the
  // next; 8191 does the same one block on. The other lengths keep the pair together beside the
  // boundary.
  for (std::size_t length : {4094u, 4095u, 4096u, 8191u}) {
    const std::string longLine(length, 'x');
    writeFile(path, longLine + "\r\nnext\r\n");
    EXPECT_EQ(linesOf(path), (std::vector<std::string>{longLine, "next"})) << length;
  }
}

TEST(CStdioFileTest, PositionsCountBytesOnDiskWhileReadingAhead) {
  TempDir dir;
  const std::string path = dir.file("POS.TXT");
  writeFile(path, "first\r\nsecond\r\nthird\r\n");
  CStdioFile file(path.c_str(), CFile::modeReadWrite);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  // Counts the 7 bytes of the line just taken, not what was read ahead.
  EXPECT_EQ(file.GetPosition(), 7u);
  char bytes[8];
  EXPECT_EQ(file.Read(bytes, 7), 7u);  // text mode: "second\r\n" arrives as "second\n"
  EXPECT_EQ(std::string(bytes, 7), "second\n");
  // The 7 characters came from 8 bytes on disk, so 7 becomes 15.
  EXPECT_EQ(file.GetPosition(), 15u);
  // Must land at 15, not where reading ahead stopped. It writes 7 bytes with the added carriage
  // return, exactly covering the old third line.
  file.WriteString("THIRD\n");
  EXPECT_EQ(file.GetPosition(), 22u);
  file.SeekToBegin();
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "first");
  EXPECT_EQ(file.Seek(-7, CFile::end), 15u);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "THIRD");
  EXPECT_FALSE(file.ReadString(line));
  file.Close();
  EXPECT_EQ(readFile(path), "first\r\nsecond\r\nTHIRD\r\n");
}

TEST(CStdioFileTest, FlushLetsReadsSeeOtherWriters) {
  TempDir dir;
  const std::string path = dir.file("GROW.TXT");
  writeFile(path, "one\n");
  CStdioFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
  CString line;
  ASSERT_TRUE(reader.ReadString(line));
  // Brings the reader to the end of the file before it grows.
  EXPECT_FALSE(reader.ReadString(line));
  {
    CStdioFile writer(path.c_str(), CFile::modeWrite | CFile::shareDenyNone);
    // Opening without modeCreate keeps the old text, so the writer must move to the end to add
    // rather than overwrite.
    writer.SeekToEnd();
    writer.WriteString("two\n");
  }
  // Comes after the writer has closed, so the new line is on disk when the reader looks again.
  reader.Flush();
  ASSERT_TRUE(reader.ReadString(line));
  EXPECT_EQ(line, "two");
}
