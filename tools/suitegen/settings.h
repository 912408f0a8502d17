// Keyword-value settings on a description line, as in "define 1 kind M length 64 capacity 20": each
// keyword from a table, at most once per line, with a whole number in the keyword's range or a word.
// Readers throw suitegen::Error naming the bad setting and showing the usage; pure, any thread.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/suitegen/descriptionline.h"

namespace suitegen {

struct SettingKind {
  std::string_view keyword;
  long long lowest = 0;  // the range of a number setting
  long long highest = 0;
  bool isWord = false;  // a word (a name, a letter, a quoted text) instead of a number
};

class Settings {
 public:
  // Reads the words of the line from index first on as keyword-value pairs.
  Settings(const Line& line, std::size_t first, std::span<const SettingKind> kinds, std::string_view usage);

  std::optional<long long> number(std::string_view keyword) const;
  // A number setting that the usage requires; throws with the usage when it is missing.
  long long required(std::string_view keyword) const;
  std::optional<Word> word(std::string_view keyword) const;

 private:
  std::string usage_;
  std::map<std::string, long long, std::less<>> numbers_;
  std::map<std::string, Word, std::less<>> words_;
};

// Throws "WHAT VALUE is outside LOWEST..HIGHEST" unless the value lies in the range.
void checkRange(long long value, long long lowest, long long highest, const std::string& what);

// A one-character word, quoted or not ("Y", M, "\x00"): its byte.
char oneCharacter(const Word& word, std::string_view what);

}  // namespace suitegen
