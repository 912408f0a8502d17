#include "brimla/dialog/wrapline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWholeText = ~0u;  // end: the text's length

struct WrapCase {
  const char* text;
  unsigned end;
  short maxLength;
  unsigned start;
  const char* line;
  unsigned next;
  unsigned position;
};

TEST(NextWrapLineTest, BuildsOneLineAndAnswersWhereTheNextStarts) {
  const WrapCase cases[] = {
      {"aaa bbb ccc", kWholeText, 5, 0, "aaa", 4, 0},  // cut back to the last blank
      {"aaa bbb ccc", kWholeText, 5, 4, "bbb", 8, 4},
      {"aaa bbb ccc", kWholeText, 5, 8, "ccc", 0, 8},  // used up
      {"aaaaa bbb", kWholeText, 5, 0, "aaaaa", 5, 0},  // the line ends at a word's end
      {"aaaaa bbb", kWholeText, 5, 5, "bbb", 0, 6},    // a lone leading blank is skipped
      {"abcdefgh", kWholeText, 5, 0, "abcde", 5, 0},   // a word longer than the line
      {"abcdefgh", kWholeText, 5, 5, "fgh", 0, 5},
      {"ab  cd", kWholeText, 3, 0, "ab ", 3, 0},
      {"ab  cd", kWholeText, 3, 3, " cd", 0, 3},       // a blank after a blank is kept
      {"  ab", kWholeText, 5, 0, "  ab", 0, 0},
      {" ab", kWholeText, 5, 0, "ab", 0, 1},
      {" ", kWholeText, 5, 0, " ", 0, 0},              // a blank that ends the text is kept
      {"a  b", kWholeText, 5, 1, "  b", 0, 1},
      {"ab cd", kWholeText, 4, 0, "ab", 3, 0},
      {"ab c.", kWholeText, 4, 0, "ab", 3, 0},         // '.' is printable: the word goes on
      {"ab c\x01", kWholeText, 4, 0, "ab c", 4, 0},    // a control character is no part of a word
      {"ab\ncd", kWholeText, 5, 0, "ab", 3, 0},        // a line feed ends the line and is not copied
      {"ab\ncd", kWholeText, 5, 3, "cd", 0, 3},
      {"\n\nx", kWholeText, 5, 0, " ", 1, 0},          // an empty line is a blank
      {"ab\n", kWholeText, 5, 0, "ab", 0, 0},
      {"ab cd", 4, 5, 0, "ab c", 0, 0},                // nothing at or beyond end is read
      {"ab cd", 2, 5, 2, "", 0, 2},
      {"abc", kWholeText, 5, 3, "", 0, 3},
      {"ab", kWholeText, 0, 0, "a", 1, 0},             // a length below 1 is 1
  };
  for (const WrapCase& c : cases) {
    const unsigned end = c.end == kWholeText ? static_cast<unsigned>(std::strlen(c.text)) : c.end;
    char line[32];
    std::memset(line, '#', sizeof line);
    unsigned position = c.start;
    const unsigned next = nextWrapLine(line, c.maxLength, c.text, &position, end);
    const std::string what = std::string("\"") + c.text + "\" from " + std::to_string(c.start);
    EXPECT_STREQ(line, c.line) << what;
    EXPECT_EQ(next, c.next) << what;
    EXPECT_EQ(position, c.position) << what;

    unsigned measured = c.start;
    EXPECT_EQ(nextWrapLine(nullptr, c.maxLength, c.text, &measured, end), c.next) << what << " measured";
    EXPECT_EQ(measured, c.position) << what << " measured";
  }
}

TEST(NextWrapLineTest, ANullTextIsUsedUp) {
  char line[4] = "###";
  unsigned position = 0;
  EXPECT_EQ(nextWrapLine(line, 5, nullptr, &position, 10), 0u);
  EXPECT_STREQ(line, "");
}

// Words of 1 to 12 letters between single blanks, wrapped at 10: every line holds at most 10 characters, no
// word of 10 or fewer letters is split, and the lines give back the words in order.
TEST(NextWrapLineTest, WrappedLinesGiveBackTheWords) {
  std::mt19937 random(20270103);
  std::uniform_int_distribution<int> wordLength(1, 12);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> words;
    std::string text;
    for (int i = 0; i < 12; ++i) {
      words.push_back(std::string(static_cast<std::size_t>(wordLength(random)), static_cast<char>('a' + i)));
      text += (i > 0 ? " " : "") + words.back();
    }
    std::vector<std::string> pieces;
    unsigned position = 0;
    for (int lines = 0; lines < 100; ++lines) {
      char line[11];
      const unsigned next = nextWrapLine(line, 10, text.c_str(), &position, static_cast<unsigned>(text.size()));
      ASSERT_LE(std::strlen(line), 10u) << text;
      std::istringstream split(line);
      for (std::string piece; split >> piece;) pieces.push_back(piece);
      if (next == 0) break;
      ASSERT_GT(next, position) << text;
      position = next;
    }
    std::vector<std::string> joined;  // pieces of an over-long word joined again
    for (const std::string& piece : pieces) {
      if (!joined.empty() && joined.back().size() >= 10 && joined.back().back() == piece.front()) {
        joined.back() += piece;
      } else {
        joined.push_back(piece);
      }
    }
    EXPECT_EQ(joined, words) << text;
  }
}

}  // namespace
