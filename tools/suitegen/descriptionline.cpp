/*
 * Splits a line of a description into words and converts words into numbers, dates, texts, bytes
 * and record ranges. splitLine() notes for each Word whether it was quoted, and the converters
 * rely on that: the number readers refuse a quoted word, quotedText() demands one and hexBytes()
 * takes both. Bad input throws Error with the offending text but no position;
 * Suite::addDescription() catches it and adds source and line.
 */
#include "tools/suitegen/descriptionline.h"

#include <charconv>
#include <cmath>

namespace suitegen {

namespace {

// The carriage return counts as a blank, so lines that end in CR LF leave no stray character on
// the last word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads a quoted text starting at the opening quote; pos ends after the closing one.
Word readQuoted(std::string_view text, std::size_t& pos) {
  Word word{"", true};
  // Plain characters are gathered and converted in one piece, since a UTF-8 character may span
  // several bytes and must not be converted byte by byte.
  std::string plain;  // UTF-8 not yet converted
  auto flush = [&] {
    word.text += windows1252(plain);
    plain.clear();
  };
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      flush();
      ++pos;
      // Rejects "a"b, which would otherwise split into two words without notice. The end of the
      // line, a blank or a # may follow.
      if (pos < text.size() && !isBlank(text[pos]) && text[pos] != '#') {
        throw Error("a quoted text must be followed by a blank");
      }
      return word;
    }
    if (c != '\\') {
      plain += c;
      continue;
    }
    // A backslash as the last character leaves the loop and ends in the missing-quote error below.
    if (++pos >= text.size()) break;
    const char escaped = text[pos];
    if (escaped == '"' || escaped == '\\') {
      plain += escaped;
    } else if (escaped == 'x' && pos + 2 < text.size() && hexDigit(text[pos + 1]) >= 0 &&
               hexDigit(text[pos + 2]) >= 0) {
      // The text so far is converted first to keep the order. The escaped byte then goes straight
      // into the word, already in its stored form: \xE9 adds the single byte E9.
      flush();
      word.text += static_cast<char>(hexDigit(text[pos + 1]) * 16 + hexDigit(text[pos + 2]));
      pos += 2;
    } else {
      throw Error("unknown escape \\" + std::string(1, escaped) + " (use \\\", \\\\ or \\xNN)");
    }
  }
  throw Error("the quoted text has no closing quote");
}

}  // namespace

void Line::expectArguments(std::size_t count, std::string_view usage) const {
  // The keyword is the first word, hence one more than the arguments.
  if (words.size() != count + 1) throw Error("usage: " + std::string(usage));
}

std::vector<Word> splitLine(std::string_view text) {
  std::vector<Word> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (isBlank(text[pos])) {
      ++pos;
    } else if (text[pos] == '#') {
      break;
    } else if (text[pos] == '"') {
      words.push_back(readQuoted(text, pos));
    } else {
      // A # ends an unquoted word even without a blank before it: abc#def gives abc and the rest
      // is a comment. A quote inside such a word is an ordinary character, and its bytes are kept
      // without conversion.
      const std::size_t start = pos;
      while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '#') ++pos;
      words.push_back({std::string(text.substr(start, pos - start)), false});
    }
  }
  return words;
}

// Takes an optional sign, then decimal digits or 0x and hex digits: "-0x10" gives -16. Both limits
// are included.
long long wholeNumber(const Word& word, long long lowest, long long highest, std::string_view what) {
  std::string_view digits = word.text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  int base = 10;
  // The sign is already gone here. A bare "0x" stays decimal, stops at the x and is refused as not
  // a whole number.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  unsigned long long magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // A number too large for 64 bits is not caught here, because from_chars still moves end past all
  // its digits; it gets the range message below.
  if (word.quoted || digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size()) {
    throw Error(std::string(what) + " " + quoted(word.text) + " is not a whole number");
  }
  // The limit of 2^62 keeps the conversion to a signed value and its negation from overflowing.
  // When it is exceeded, value is a mere 0 and fits alone decides.
  const bool fits = error == std::errc{} && magnitude <= (1ull << 62);
  const long long value =
      fits ? (negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude)) : 0;
  if (!fits || value < lowest || value > highest) {
    throw Error(std::string(what) + " " + word.text + " is outside " + std::to_string(lowest) + ".." +
                std::to_string(highest));
  }
  return value;
}

double decimalNumber(const Word& word, std::string_view what) {
  std::string_view digits = word.text;
  // from_chars accepts a minus sign but no plus, so the plus is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars also reads "inf" and "nan", which the finite test turns away.
  if (word.quoted || error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) {
    throw Error(std::string(what) + " " + quoted(word.text) + " is not a finite decimal number");
  }
  return value;
}

// Works in whole ten-thousandths without floating point, so no rounding occurs: "12.5" gathers 125
// with one decimal, then three factors of 10 give 125000. "5." is accepted, a lone "." is not.
std::int32_t fixedPointValue(const Word& word) {
  const std::string& text = word.text;
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++pos;
  long long units = 0;
  int decimals = -1;  // -1 until the point
  bool anyDigit = false;
  for (; pos < text.size(); ++pos) {
    // Only the first point is taken here; a second one falls through to the digit test and throws.
    if (text[pos] == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!isDigit(text[pos])) throw Error("fixed value " + quoted(text) + " is not a decimal number");
    if (decimals >= 4) throw Error("fixed value " + text + " has more than four decimals");
    if (decimals >= 0) ++decimals;
    anyDigit = true;
    units = units * 10 + (text[pos] - '0');
    // Stops long before long long could overflow: even after four more factors of 10 the value
    // fits, and it is far enough outside the 32-bit range to be refused below.
    if (units > (1ll << 40)) break;
  }
  if (word.quoted || !anyDigit) throw Error("fixed value " + quoted(text) + " is not a decimal number");
  for (int scale = std::max(decimals, 0); scale < 4; ++scale) units *= 10;
  if (negative) units = -units;
  if (units < -2147483648LL || units > 2147483647LL) {
    throw Error("fixed value " + text + " is outside -214748.3648..214748.3647");
  }
  return static_cast<std::int32_t>(units);
}

std::int32_t dateValue(const Word& word) {
  const std::string& text = word.text;
  if (text == "none") return 0;
  bool shaped = !word.quoted && text.size() == 10 && text[4] == '-' && text[7] == '-';
  // The shape is proved character by character before std::stoi runs, which would otherwise accept
  // signs and leading blanks.
  for (std::size_t i = 0; shaped && i < text.size(); ++i) {
    shaped = i == 4 || i == 7 || isDigit(text[i]);
  }
  if (!shaped) throw Error("date " + quoted(text) + " is not YYYY-MM-DD or none");
  return dayNumber(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

std::string quotedText(const Word& word) {
  if (!word.quoted) throw Error("the text " + word.text + " must be in double quotes");
  return word.text;
}

// Blanks may stand anywhere, even within a pair, so a quoted "0A ff" gives two bytes. high holds
// the first digit of a pair, or -1 between pairs; an odd digit count or no digits at all throws.
std::string hexBytes(const Word& word) {
  std::string bytes;
  int high = -1;
  for (const char c : word.text) {
    if (isBlank(c)) continue;
    const int digit = hexDigit(c);
    if (digit < 0) throw Error("hex bytes " + quoted(word.text) + " hold a character that is not a hex digit");
    if (high < 0) {
      high = digit;
    } else {
      bytes += static_cast<char>(high * 16 + digit);
      high = -1;
    }
  }
  if (high >= 0 || bytes.empty()) throw Error("hex bytes " + quoted(word.text) + " are not whole digit pairs");
  return bytes;
}

std::pair<std::uint32_t, std::uint32_t> recordRange(const Word& word, std::uint32_t lowest, std::uint32_t highest) {
  // The search starts at the second character, so a leading minus belongs to the first number and
  // does not split the range.
  const std::size_t dash = word.text.find('-', 1);
  const Word first{word.text.substr(0, dash), word.quoted};
  const auto from = static_cast<std::uint32_t>(wholeNumber(first, lowest, highest, "record"));
  if (dash == std::string::npos) return {from, from};
  const Word last{word.text.substr(dash + 1), word.quoted};
  // The first record is the lower limit for the last: "3-7" gives 3 and 7, "5-5" is allowed and
  // "7-3" throws.
  const auto to = static_cast<std::uint32_t>(wholeNumber(last, from, highest, "the range's last record"));
  return {from, to};
}

}  // namespace suitegen
