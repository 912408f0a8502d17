#include "tools/suitegen/messagefile.h"

#include "tools/suitegen/encoding.h"
#include "tools/suitegen/recordfile.h"

namespace suitegen {

namespace {

// bytes() stores this without checkText(), so a changed text must stay within 60 characters.
constexpr char kPlaceholderTitle[] = "No description is available for this message";

void checkText(const std::string& text, const std::string& what) {
  if (text.size() >= kMessageTextWidth) {
    throw Error(what + " has " + std::to_string(text.size()) + " characters; at most " +
                std::to_string(kMessageTextWidth - 1) + " fit");
  }
  if (text.find('\0') != std::string::npos) throw Error(what + " holds a NUL byte");
}

// A checked text has at most 60 bytes, so padding to 61 leaves a closing NUL. In a message record
// it covers bytes 3 to 63, right up to the number at 64.
Record& putStoredText(Record& record, std::size_t offset, const std::string& text) {
  return record.putBytes(offset, padded(text, kMessageTextWidth, '\0'));
}

}  // namespace

void MessageFile::add(std::uint16_t number, Message message) {
  if (number < 1 || number > 32767) throw Error("message number " + std::to_string(number) + " is outside 1..32767");
  if (messages_.count(number) != 0) throw Error("message " + std::to_string(number) + " is already given");
  checkText(message.title, "the title of message " + std::to_string(number));
  if (message.lines.size() > kMaxBodyLines) throw Error("a message has at most 254 body lines");
  for (const std::string& line : message.lines) checkText(line, "a line of message " + std::to_string(number));
  messages_.emplace(number, std::move(message));
  last_ = number;
}

void MessageFile::addLine(std::string line) {
  if (!last_) throw Error("a body line comes before any message");
  Message& message = messages_.at(*last_);
  if (message.lines.size() == kMaxBodyLines) throw Error("a message has at most 254 body lines");
  checkText(line, "a line of message " + std::to_string(*last_));
  message.lines.push_back(std::move(line));
}

void MessageFile::setCount(std::int64_t count) {
  if (count < 0 || count > 2147483647) throw Error("the count " + std::to_string(count) + " is outside 0..2147483647");
  count_ = count;
}

std::string MessageFile::bytes() const {
  const std::uint32_t highest = messages_.empty() ? 0 : messages_.rbegin()->first;
  std::uint32_t lineCount = 0;
  for (const auto& [number, message] : messages_) lineCount += static_cast<std::uint32_t>(message.lines.size());
  RecordFile file(kMessageRecordLength, highest + lineCount);
  std::uint32_t nextLine = highest + 1;
  const Message placeholder{'E', kPlaceholderTitle, {}};
  for (std::uint32_t number = 1; number <= highest; ++number) {
    const auto found = messages_.find(static_cast<std::uint16_t>(number));
    const Message& message = found != messages_.end() ? found->second : placeholder;
    Record& record = file.record(number);
    record.putU8(0, static_cast<unsigned char>(message.type))
        .putU8(2, static_cast<long long>(message.lines.size() + 1));
    putStoredText(record, 3, message.title).putI32(64, message.lines.empty() ? 0 : nextLine);
    for (const std::string& line : message.lines) putStoredText(file.record(nextLine++), 3, line);
  }
  file.setHighWater(count_.value_or(highest));
  return file.bytes();
}

void UserMessageFile::add(OverrideLine line) {
  checkText(line.text, "an override line of message " + std::to_string(line.number));
  lines_.push_back(std::move(line));
}

std::string UserMessageFile::bytes() const {
  RecordFile file(kUserMessageRecordLength, static_cast<std::uint32_t>(lines_.size()));
  std::uint32_t number = 1;
  for (const OverrideLine& line : lines_) {
    Record& record = file.record(number++);
    record.putI16(4, line.number).putU8(6, line.groupStart ? 1 : 0);
    putStoredText(record, 8, line.text).putU8(69, static_cast<unsigned char>(line.mode));
  }
  return file.bytes();
}

// __FILE__ is fixed at compile time, so the path leads somewhere only while that source tree is
// still in place.
std::filesystem::path frameworkMessagesSource() {
  return std::filesystem::path(__FILE__).parent_path() / "messages" / "framework.sgd";
}

}  // namespace suitegen
