// The suite's message files, built in memory and written whole.
//
// MessageFile is "JXMESSAG.DAT": 68-byte records, integers big-endian. Record 0 is the record-file header
// whose offset 12 (the high-water field) holds the count, the number of the last message. Record n is message
// n: offset 0 the type letter, 1 a zero byte, 2 the line count (the title and the body lines), 3 the title
// (61 bytes, NUL-terminated), 64 the 32-bit record number of the first body line. Messages take records 1 to
// the highest number given; a number between them that was not given gets a placeholder (type 'E', the title
// "No description is available for this message", no body). Body lines follow from the record after the
// highest message, message by message: bytes 0-2 zero, the text at offset 3 (61 bytes, NUL-terminated).
//
// UserMessageFile is "JXUSMESS.DAT": 70-byte records. Record 0 is the record-file header; records 1 on are the
// override lines in the order given: offset 4 the 16-bit message number, 6 the group start (1 on a group's
// first line), 8 the text (61 bytes, NUL-terminated), 69 the mode letter; the other bytes zero.
//
// Texts are Windows-1252 bytes of at most 60 characters. Plain values owned by the caller, one thread at a
// time; a misuse throws suitegen::Error and changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace suitegen {

constexpr std::size_t kMessageRecordLength = 68;
constexpr std::size_t kUserMessageRecordLength = 70;
constexpr std::size_t kMessageTextWidth = 61;  // 60 characters and NUL
constexpr std::size_t kMaxBodyLines = 254;      // the line count is one byte and counts the title

struct Message {
  char type = 'E';
  std::string title;               // Windows-1252
  std::vector<std::string> lines;  // the body lines, Windows-1252
};

class MessageFile {
 public:
  // Adds message `number` (1 to 32767, once each).
  void add(std::uint16_t number, Message message);
  // Adds a body line to the message added last.
  void addLine(std::string line);
  // Writes this count into record 0 instead of the highest number (0 to 2147483647).
  void setCount(std::int64_t count);

  const std::map<std::uint16_t, Message>& messages() const { return messages_; }
  // The whole file; at least record 0.
  std::string bytes() const;

 private:
  std::map<std::uint16_t, Message> messages_;
  std::optional<std::uint16_t> last_;
  std::optional<std::int64_t> count_;
};

struct OverrideLine {
  std::uint16_t number = 0;
  bool groupStart = false;
  std::string text;  // Windows-1252
  char mode = 'R';
};

class UserMessageFile {
 public:
  void add(OverrideLine line);
  std::string bytes() const;

 private:
  std::vector<OverrideLine> lines_;
};

// The description of every message the framework shows (tools/suitegen/messages/framework.sgd in the source
// tree this library was built from), for tests and suites that want the framework's messages.
std::filesystem::path frameworkMessagesSource();

}  // namespace suitegen
