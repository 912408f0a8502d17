/*
 * Reads the two message blocks of a description and hands back one file for each. A messages block
 * passes its message and line directives straight to a MessageFile. A user-messages block keeps
 * the current group as a template, from which each line makes its own entry, so a group has to
 * come before its lines. Both give their bytes only in finish.
 */
#include "tools/suitegen/messageblock.h"

#include <array>
#include <optional>

#include "tools/suitegen/messagefile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kMessagesUsage = "messages NAME [count N]";
constexpr std::string_view kUserMessagesUsage = "user-messages NAME";
constexpr std::string_view kLineUsage = "line \"TEXT\" [mode M] [start 0|1]";

constexpr std::array<SettingKind, 1> kMessagesSettings = {{{"count", 0, 2147483647}}};
// The mode is read below as a word and start as a number.
constexpr std::array<SettingKind, 2> kLineSettings = {{{"mode", 0, 0, true}, {"start", 0, 1}}};


// The upper limit keeps the cast to 16 bits from losing anything.
std::uint16_t messageNumber(const Word& word) {
  return static_cast<std::uint16_t>(wholeNumber(word, 1, 32767, "message number"));
}

class MessagesBlock final : public Block {
 public:
  explicit MessagesBlock(const Line& opening) : name_(openingFileName(opening, kMessagesUsage)) {
    const Settings settings(opening, 2, kMessagesSettings, kMessagesUsage);
    // Without a count the file keeps its own default.
    if (std::optional<long long> count = settings.number("count")) file_.setCount(*count);
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "message") {
      line.expectArguments(3, "message NUMBER TYPE \"TITLE\"");
      // The message starts with an empty list of lines; the line directives after it supply them.
      file_.add(messageNumber(line.argument(0)),
                {oneCharacter(line.argument(1), "the type letter"), quotedText(line.argument(2)), {}});
    } else if (keyword == "line") {
      line.expectArguments(1, "line \"TEXT\"");
      file_.addLine(quotedText(line.argument(0)));
    } else {
      throw Error("unknown directive '" + keyword + "' in a messages block");
    }
  }

  std::vector<SuiteFile> finish() override { return {{name_, file_.bytes(), ""}}; }

 private:
  std::string name_;
  MessageFile file_;
};

class UserMessagesBlock final : public Block {
 public:
  explicit UserMessagesBlock(const Line& opening) : name_(openingFileName(opening, kUserMessagesUsage)) {
    opening.expectArguments(1, kUserMessagesUsage);
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "group") {
      line.expectArguments(2, "group NUMBER MODE");
      // Replaces the template and writes nothing yet, so a group without lines leaves no entry in
      // the file.
      group_ = OverrideLine{messageNumber(line.argument(0)), true, {}, oneCharacter(line.argument(1), "the mode")};
    } else if (keyword == "line") {
      addLine(line);
    } else {
      throw Error("unknown directive '" + keyword + "' in a user-messages block");
    }
  }

  std::vector<SuiteFile> finish() override { return {{name_, file_.bytes(), ""}}; }

 private:
  void addLine(const Line& line) {
    if (!group_) throw Error("an override line comes before any group");
    if (line.words.size() < 2) throw Error("usage: " + std::string(kLineUsage));
    const Settings settings(line, 2, kLineSettings, kLineUsage);
    // Works on a copy, so a mode or start given on this line does not carry over to the next.
    OverrideLine entry = *group_;
    entry.text = quotedText(line.argument(0));
    if (std::optional<Word> mode = settings.word("mode")) entry.mode = oneCharacter(*mode, "the mode");
    if (std::optional<long long> start = settings.number("start")) entry.groupStart = *start == 1;
    file_.add(entry);
    // Only the first line of a group starts it by default: three plain lines get start 1, 0, 0.
    // This holds even if the first line says start 0, so a later line must then ask for start 1
    // itself.
    group_->groupStart = false;
  }

  std::string name_;
  UserMessageFile file_;
  std::optional<OverrideLine> group_;
};

}  // namespace

std::unique_ptr<Block> openMessagesBlock(const Line& opening) { return std::make_unique<MessagesBlock>(opening); }

std::unique_ptr<Block> openUserMessagesBlock(const Line& opening) {
  return std::make_unique<UserMessagesBlock>(opening);
}

}  // namespace suitegen
