/*
 * Checks the helpers that trim, upper-case, justify and pad C strings in fixed-width fields. Most
 * tests run a table of cases, copying each text into a writable buffer because the helpers may
 * change it. The justify tests use a GuardedBuffer, so that a write past the permitted bytes is
 * found even when the resulting string is right.
 */
#include "brimla/data/texthelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A destination with guard bytes after the width + 1 bytes it may use.
class GuardedBuffer {
 public:
  // For a field of width 5 the usable size is 6, which gives 22 bytes: 0 to 5 for the text and its
  // NUL, 6 to 21 as the guard.
  explicit GuardedBuffer(std::size_t usable) : usable_(usable), bytes_(usable + kGuard, '#') {}
  char* data() { return bytes_.data(); }
  // Compares by length and not as a C string, so a stray NUL in the guard is noticed as well.
  bool guardIntact() const { return std::string(bytes_.data() + usable_, kGuard) == std::string(kGuard, '#'); }

 private:
  static constexpr std::size_t kGuard = 16;
  std::size_t usable_;
  std::vector<char> bytes_;
};

// Codes from 0x80 up are negative as signed characters, for example 0xE9 is -23, and so fall under
// the limit of 32. 0x7F is 127 and stays a visible character.
TEST(BlankRuleTest, SignedCodeAtMost32IsBlank) {
  struct Case {
    const char* name;
    unsigned char code;
    bool blank;
  } cases[] = {
      {"control", 0x01, true},
      {"tab", '\t', true},
      {"space", ' ', true},
      {"first printable", '!', false},
      {"letter", 'a', false},
      {"delete", 0x7F, false},
      {"high bit", 0x80, true},
      {"no-break space", 0xA0, true},
      {"accented letter", 0xE9, true},
      {"last code", 0xFF, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBlankChar(static_cast<char>(c.code)), c.blank) << c.name << ": " << int(c.code);
  }
}

TEST(TrimTest, TrimsBlanksInPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* left;
    const char* right;
    const char* both;
  } cases[] = {
      {"spaces on both sides", "  ab c  ", "ab c  ", "  ab c", "ab c"},
      {"control characters", "\t\x01x\r\n", "x\r\n", "\t\x01x", "x"},
      {"a no-break space", "ab\xA0", "ab\xA0", "ab", "ab"},
      {"accented letters count as blanks", "\xE9t\xE9", "t\xE9", "\xE9t", "t"},
      {"only blanks", "   ", "", "", ""},
      {"empty", "", "", "", ""},
      {"nothing to trim", "abc", "abc", "abc", "abc"},
  };
  for (const auto& c : cases) {
    char text[32];
    // Copied afresh before each call, as the previous one may have changed the buffer.
    std::strcpy(text, c.text);
    EXPECT_STREQ(trimLeft(text), c.left) << c.name;
    std::strcpy(text, c.text);
    EXPECT_STREQ(trimRight(text), c.right) << c.name;
    std::strcpy(text, c.text);
    EXPECT_STREQ(trimBoth(text), c.both) << c.name;
  }
}

// Unlike trimRight, this stops at anything but a space: "ab\t " becomes "ab\t", where trimRight
// would take the tab as well.
TEST(TrimTest, StripTrailingBlanksRemovesSpacesOnly) {
  struct Case {
    const char* name;
    const char* text;
    const char* stripped;
  } cases[] = {{"only spaces", "   ", ""},
               {"empty", "", ""},
               {"trailing spaces", "ab  ", "ab"},
               {"a tab stays", "ab\t ", "ab\t"},
               {"a no-break space stays", "ab\xA0 ", "ab\xA0"},
               {"leading spaces stay", "  ab", "  ab"}};
  for (const auto& c : cases) {
    char text[16];
    std::strcpy(text, c.text);
    EXPECT_STREQ(stripTrailingBlanks(text), c.stripped) << c.name;
  }
}

TEST(UpperCaseTest, AsciiLettersOnly) {
  // The three bytes above 0x7F must come through unchanged, and the q behind them shows that the
  // conversion does not stop there.
  char text[] = "abz AZ09-\xE9\xFF\xB5q";
  EXPECT_STREQ(upperCase(text), "ABZ AZ09-\xE9\xFF\xB5Q");
}

// When centring leaves an odd number of spaces, the extra one goes to the right: "ab" in width 5
// has 3 to spare, 1 before and 2 after. The modes also trim the source itself: R removes its
// trailing blanks, L its leading ones, as sourceAfter records. Text that is too long keeps its
// beginning.
TEST(JustifyTextTest, ModesTrimAndFitTheWidth) {
  struct Case {
    const char* name;
    const char* source;
    std::int16_t width;
    char mode;
    const char* justified;
    const char* sourceAfter;
  } cases[] = {
      {"centre", "ab", 5, 'C', " ab  ", "ab"},
      {"centre trims", "  ab ", 5, 'C', " ab  ", "ab"},
      {"centre odd space", "abc", 6, 'C', " abc  ", "abc"},
      {"centre cuts", "abcdefg", 5, 'C', "abcde", "abcdefg"},
      {"right", "ab", 5, 'R', "   ab", "ab"},
      {"right trims", " ab  ", 5, 'R', "   ab", " ab"},
      {"left cuts", "abcdefg", 5, 'L', "abcde", "abcdefg"},
      {"left trims", "  ab", 5, 'L', "ab   ", "ab"},
      {"blank mode keeps", "  ab", 5, ' ', "  ab ", "  ab"},
      {"unknown mode cuts", "abcdefg", 3, 'P', "abc", "abcdefg"},
      {"zero width", "ab", 0, 'L', "", "ab"},
      {"negative width", "ab", -4, 'R', "", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char source[32];
    std::strcpy(source, c.source);
    // Zero and negative widths still need one byte, for the NUL of the empty result.
    GuardedBuffer destination(c.width > 0 ? static_cast<std::size_t>(c.width) + 1 : 1);
    EXPECT_STREQ(justifyText(destination.data(), source, c.width, c.mode), c.justified)
        << "'" << c.source << "' width " << c.width << " mode '" << c.mode << "'";
    EXPECT_STREQ(source, c.sourceAfter);
    EXPECT_TRUE(destination.guardIntact()) << "'" << c.source << "' width " << c.width << " mode '" << c.mode << "'";
  }
}

TEST(JustifyTextTest, InPlaceHelpersWorkWithinTheTemporary) {
  struct Case {
    const char* name;
    char* (*justify)(char*, std::int16_t);
    const char* text;
    std::int16_t width;
    const char* result;
  } cases[] = {
      {"left in place", leftJustify, "  ab", 4, "ab  "},
      {"right in place", rightJustify, "ab  ", 4, "  ab"},
      {"pad", padText, " ab", 5, " ab  "},
      {"pad cuts", padText, "abcdef", 2, "ab"},
      {"left zero width", leftJustify, "x", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sized for the longer of input and result: "abcdef" padded to width 2 needs 7 bytes before
    // the call, though only 3 after it.
    GuardedBuffer text(std::max<std::size_t>(static_cast<std::size_t>(c.width), std::strlen(c.text)) + 1);
    std::strcpy(text.data(), c.text);
    EXPECT_STREQ(c.justify(text.data(), c.width), c.result) << "'" << c.text << "'";
    EXPECT_TRUE(text.guardIntact()) << "'" << c.text << "'";
  }
}

TEST(JustifyTextTest, InPlaceWidthIsClampedTo254) {
  for (auto justify : {leftJustify, rightJustify, padText}) {
    // 255 bytes hold 254 characters and the NUL, so a width of 400 that was not clamped would run
    // into the guard. The 'a' in front shows that the start of the text stays in place.
    GuardedBuffer text(255);
    std::memset(text.data(), 'x', 254);
    text.data()[254] = '\0';
    text.data()[0] = 'a';
    EXPECT_EQ(std::strlen(justify(text.data(), 400)), 254u);
    EXPECT_EQ(text.data()[0], 'a');
    EXPECT_TRUE(text.guardIntact());
  }
  GuardedBuffer shortText(255);
  std::strcpy(shortText.data(), "ab");
  EXPECT_EQ(std::strlen(rightJustify(shortText.data(), 1000)), 254u);
  // Right-justified in 254 characters, the two letters land at 252 and 253, with the NUL at 254.
  EXPECT_STREQ(shortText.data() + 252, "ab");
  EXPECT_TRUE(shortText.guardIntact());
}

}  // namespace
