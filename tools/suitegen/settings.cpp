/*
 * Turns the tail of a description line into two maps, one of numbers and one of words, after
 * checking each pair against the caller's table. All checks happen in the constructor, so a
 * Settings that exists holds only known keywords and numbers already read against their range. The
 * lookups then only tell given from absent.
 */
#include "tools/suitegen/settings.h"

#include <algorithm>

namespace suitegen {

Settings::Settings(const Line& line, std::size_t first, std::span<const SettingKind> kinds, std::string_view usage)
    : usage_(usage) {
  // The size is compared first because the unsigned subtraction would wrap on a line shorter than
  // first.
  if (line.words.size() < first || (line.words.size() - first) % 2 != 0) throw Error("usage: " + usage_);
  for (std::size_t i = first; i < line.words.size(); i += 2) {
    const std::string& key = line.words[i].text;
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const SettingKind& candidate) { return candidate.keyword == key; });
    // A quoted keyword is refused even when its text is in the table.
    if (line.words[i].quoted || kind == kinds.end()) {
      throw Error("unknown setting '" + key + "' (usage: " + usage_ + ")");
    }
    if (numbers_.count(key) != 0 || words_.count(key) != 0) throw Error("the setting '" + key + "' is given twice");
    const Word& value = line.words[i + 1];
    if (kind->isWord) {
      words_[key] = value;
    } else {
      numbers_[key] = wholeNumber(value, kind->lowest, kind->highest, key);
    }
  }
}

std::optional<long long> Settings::number(std::string_view keyword) const {
  const auto found = numbers_.find(keyword);
  return found == numbers_.end() ? std::nullopt : std::optional<long long>(found->second);
}

// Only numbers are searched, so a word setting would be reported as missing here.
long long Settings::required(std::string_view keyword) const {
  const std::optional<long long> value = number(keyword);
  if (!value) throw Error("the setting '" + std::string(keyword) + "' is missing (usage: " + usage_ + ")");
  return *value;
}

std::optional<Word> Settings::word(std::string_view keyword) const {
  const auto found = words_.find(keyword);
  return found == words_.end() ? std::nullopt : std::optional<Word>(found->second);
}

void checkRange(long long value, long long lowest, long long highest, const std::string& what) {
  if (value < lowest || value > highest) {
    throw Error(what + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
                std::to_string(highest));
  }
}

// The length is counted in bytes, and an empty text is refused too.
char oneCharacter(const Word& word, std::string_view what) {
  if (word.text.size() != 1) throw Error(std::string(what) + " '" + word.text + "' is not one character");
  return word.text[0];
}

}  // namespace suitegen
