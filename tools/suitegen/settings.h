// Keyword-value settings on a description line, as in "define 1 kind M length 64 capacity 20": each
// keyword from a table, at most once per line, with a whole number in the keyword's range or a word.
// Readers throw suitegen::Error naming the bad setting and showing the usage; pure, any thread.
#pragma once

#include <algorithm>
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

// The pairs of a `header FIELD VALUE...` line: each FIELD the keyword of one of the fields (structs with a
// `keyword`), set once per block (lines keeps the line that set each), each VALUE a whole number in
// -2147483648..4294967295; apply(field, value) takes them in order.
template <typename Field, typename Apply>
void readHeaderLine(const Line& line, std::span<const Field> fields, std::map<std::string, int>& lines,
                    std::string_view usage, Apply apply) {
  if (line.words.size() < 3 || line.words.size() % 2 == 0) throw Error("usage: " + std::string(usage));
  for (std::size_t i = 1; i < line.words.size(); i += 2) {
    const std::string& key = line.words[i].text;
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const Field& candidate) { return candidate.keyword == key; });
    if (field == fields.end()) throw Error("unknown header field '" + key + "' (" + std::string(usage) + ")");
    const auto [found, added] = lines.try_emplace(key, line.number);
    if (!added) throw Error("header " + key + " is already set at line " + std::to_string(found->second));
    apply(*field, wholeNumber(line.words[i + 1], -2147483648LL, 4294967295LL, "header " + key));
  }
}

// Throws "WHAT VALUE is outside LOWEST..HIGHEST" unless the value lies in the range.
void checkRange(long long value, long long lowest, long long highest, const std::string& what);

// A one-character word, quoted or not ("Y", M, "\x00"): its byte.
char oneCharacter(const Word& word, std::string_view what);

}  // namespace suitegen
