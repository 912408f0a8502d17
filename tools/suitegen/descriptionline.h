// One line of a description split into words, and the readers of its arguments. A word is a run of
// non-blank characters or a quoted text; '#' outside a quoted text starts a comment. Quoted texts are
// held in Windows-1252: their UTF-8 characters converted, \xNN giving the byte NN, \" and \\ themselves.
// Every reader throws suitegen::Error with a message naming what was wrong; pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/suitegen/encoding.h"

namespace suitegen {

struct Word {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Word> words;  // never empty for a line handed to a block

  const std::string& keyword() const { return words.front().text; }
  // Throws unless the line has exactly the keyword and count argument words; usage is shown then.
  void expectArguments(std::size_t count, std::string_view usage) const;
  const Word& argument(std::size_t index) const { return words.at(index + 1); }
};

// The words of one line; none for a blank or comment line.
std::vector<Word> splitLine(std::string_view text);

// A whole number, decimal or 0x hexadecimal, in lowest..highest; what names it in a message.
long long wholeNumber(const Word& word, long long lowest, long long highest, std::string_view what);
double decimalNumber(const Word& word, std::string_view what);
// A fixed-point value with at most four decimals, as its exact count of ten-thousandths.
std::int32_t fixedPointValue(const Word& word);
// A date YYYY-MM-DD as its day number, or "none" for 0.
std::int32_t dateValue(const Word& word);
// A quoted text's Windows-1252 bytes.
std::string quotedText(const Word& word);
// Bytes written as hexadecimal digit pairs (blanks and case free: "1A FF", "1aff").
std::string hexBytes(const Word& word);
// A record number N or a range N-M, within lowest..highest.
std::pair<std::uint32_t, std::uint32_t> recordRange(const Word& word, std::uint32_t lowest, std::uint32_t highest);

}  // namespace suitegen
