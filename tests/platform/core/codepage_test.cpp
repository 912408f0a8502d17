#include "platform/core/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

struct HighByte {
  unsigned char byte;
  char16_t codePoint;
  const char* utf8;
};

// The bytes 0x80 to 0x9F as Windows maps them, the five undefined ones to the C1 controls of their value.
constexpr HighByte highBytes[] = {
    {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x81, 0x0081, "\xC2\x81"},     {0x82, 0x201A, "\xE2\x80\x9A"},
    {0x83, 0x0192, "\xC6\x92"},     {0x84, 0x201E, "\xE2\x80\x9E"}, {0x85, 0x2026, "\xE2\x80\xA6"},
    {0x86, 0x2020, "\xE2\x80\xA0"}, {0x87, 0x2021, "\xE2\x80\xA1"}, {0x88, 0x02C6, "\xCB\x86"},
    {0x89, 0x2030, "\xE2\x80\xB0"}, {0x8A, 0x0160, "\xC5\xA0"},     {0x8B, 0x2039, "\xE2\x80\xB9"},
    {0x8C, 0x0152, "\xC5\x92"},     {0x8D, 0x008D, "\xC2\x8D"},     {0x8E, 0x017D, "\xC5\xBD"},
    {0x8F, 0x008F, "\xC2\x8F"},     {0x90, 0x0090, "\xC2\x90"},     {0x91, 0x2018, "\xE2\x80\x98"},
    {0x92, 0x2019, "\xE2\x80\x99"}, {0x93, 0x201C, "\xE2\x80\x9C"}, {0x94, 0x201D, "\xE2\x80\x9D"},
    {0x95, 0x2022, "\xE2\x80\xA2"}, {0x96, 0x2013, "\xE2\x80\x93"}, {0x97, 0x2014, "\xE2\x80\x94"},
    {0x98, 0x02DC, "\xCB\x9C"},     {0x99, 0x2122, "\xE2\x84\xA2"}, {0x9A, 0x0161, "\xC5\xA1"},
    {0x9B, 0x203A, "\xE2\x80\xBA"}, {0x9C, 0x0153, "\xC5\x93"},     {0x9D, 0x009D, "\xC2\x9D"},
    {0x9E, 0x017E, "\xC5\xBE"},     {0x9F, 0x0178, "\xC5\xB8"},
};

struct Expected {
  char16_t codePoint;
  std::string utf8;
};

// The expected character of one byte: the table above, else the code point of the byte's value.
Expected expectedFor(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return {highBytes[byte - 0x80].codePoint, highBytes[byte - 0x80].utf8};
  if (byte < 0x80) return {char16_t{byte}, std::string(1, static_cast<char>(byte))};
  return {char16_t{byte}, {static_cast<char>(byte < 0xC0 ? 0xC2 : 0xC3), static_cast<char>(0x80 | (byte & 0x3F))}};
}

std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Pins the code page's table of the bytes 0x80 to 0x9F; every other byte is its own code point.
TEST(CodePageTest, PinsTheHighByteTableAndEveryByteComesBackFromItsCharacter) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    Expected expected = expectedFor(byte);
    std::string one(1, static_cast<char>(byte));
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    EXPECT_EQ(platform::cp1252CodePoint(byte), expected.codePoint);
    EXPECT_EQ(platform::cp1252ByteOf(expected.codePoint), std::optional<char>(static_cast<char>(byte)));
    EXPECT_EQ(platform::cp1252ToUtf8(one), expected.utf8);
    EXPECT_EQ(platform::cp1252ToUtf16(one), std::u16string(1, expected.codePoint));
    EXPECT_EQ(platform::utf8ToCp1252(expected.utf8), one);
    EXPECT_EQ(platform::utf16ToCp1252(std::u16string(1, expected.codePoint)), one);
  }
}

TEST(CodePageTest, AWholeTextOfAllBytesRoundTripsThroughUtf8AndUtf16) {
  std::string bytes = allBytes() + allBytes();
  std::string utf8 = platform::cp1252ToUtf8(bytes);
  std::u16string utf16 = platform::cp1252ToUtf16(bytes);
  EXPECT_EQ(utf16.size(), bytes.size());
  EXPECT_EQ(platform::utf8ToCp1252(utf8), bytes);
  EXPECT_EQ(platform::utf16ToCp1252(utf16), bytes);
  EXPECT_EQ(platform::cp1252ToUtf8("Caf\xE9 \x80" "5"), "Caf\xC3\xA9 \xE2\x82\xAC" "5");
}

TEST(CodePageTest, CharactersTheCodePageLacksBecomeOneReplacementEach) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string cp1252;
  };
  const Case cases[] = {
      {"s with caron is 0x9A; Cyrillic ka is not in the code page", u"A\u0161\u043A", "A\x9A?"},
      {"A with macron: no best-fit reduction to A", u"\u0100\u4E2D\uFFFD", "???"},
      {"C1 controls whose bytes hold other characters", u"\u0080\u0098\u009F", "???"},
      {"a surrogate pair is one character", u"x\U0001F600y", "x?y"},
      {"a lone high surrogate", u"a"s + char16_t{0xD800} + u"b", "a?b"},
      {"a lone low surrogate", u"a"s + char16_t{0xDC00}, "a?"},
      {"the euro and trade mark signs", u"\u20AC\u2122", "\x80\x99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf16ToCp1252(c.utf16), c.cp1252) << c.name;
  }
  EXPECT_EQ(platform::cp1252ByteOf(0x0100), std::nullopt);
  EXPECT_EQ(platform::cp1252ByteOf(0x1F600), std::nullopt);
  EXPECT_EQ(platform::cp1252ByteOf(0x0080), std::nullopt);
  EXPECT_EQ(platform::cp1252Replacement, '?');
}

TEST(CodePageTest, Utf8OutsideTheCodePageOrIllFormedBecomesReplacements) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"s with caron, Cyrillic ka", "A\xC5\xA1\xD0\xBA", "A\x9A?"},
      {"three-byte character", "\xE4\xB8\xAD" "b", "?b"},
      {"four-byte character", "x\xF0\x9F\x98\x80y", "x?y"},
      {"stray continuation bytes", "\x80" "a\xBF", "?a?"},
      {"cut short at the end", "a\xC3", "a?"},
      {"cut short before a plain byte: one replacement for the part", "\xE2\x82" "c", "?c"},
      {"overlong: 0xC0 begins nothing", "\xC0\xA9", "??"},
      {"overlong three-byte form", "\xE0\x80\xAF", "???"},
      {"a surrogate's code point", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"bytes that never occur", "\xF5\xFF", "??"},
      {"NUL is a character", "a\0b"s, "a\0b"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::utf8ToCp1252(c.utf8), c.cp1252) << testing::PrintToString(c.utf8);
  }
}

}  // namespace
