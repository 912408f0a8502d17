// The message-file blocks: the bytes of JXMESSAG.DAT and JXUSMESS.DAT as the format lays them out, the
// framework's message source, and the errors of bad lines.
#include "tools/suitegen/messagefile.h"

#include <gtest/gtest.h>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;
using namespace std::string_literals;

std::string record(const std::string& file, std::size_t length, std::size_t number) {
  return file.substr(number * length, length);
}

// A stored text: the characters, then NUL bytes to 61.
std::string stored(const std::string& text) { return text + std::string(61 - text.size(), '\0'); }

const suitegen::SuiteFile& onlyFile(suitegen::Suite& suite, const std::string& text) {
  suite.addDescription(text, "m.sgd");
  EXPECT_TRUE(suite.ok()) << (suite.ok() ? "" : suite.errors().front().text());
  EXPECT_EQ(suite.files().size(), 1u);
  return suite.files().front();
}

TEST(MessageFile, MessagesTakeTheirRecordsAndTheirBodyLinesFollowTheHighest) {
  suitegen::Suite suite;
  const suitegen::SuiteFile& file = onlyFile(suite, R"(messages AFILES/JXMESSAG.DAT
  message 3 W "Three"
    line "first"
    line "second"
  message 1 F "One"
)");
  EXPECT_EQ(file.name, "AFILES/JXMESSAG.DAT");
  ASSERT_EQ(file.bytes.size(), 6u * 68u) << "records 0-3, then two body lines";
  // next-free 6 (none free), active 5, capacity 5, high-water = the count 3
  EXPECT_EQ(toHex(file.bytes.substr(0, 16)), "00 00 00 06 00 00 00 05 00 00 00 05 00 00 00 03");
  EXPECT_EQ(record(file.bytes, 68, 1), "F\0\x01"s + stored("One") + fromHex("00 00 00 00"));
  EXPECT_EQ(record(file.bytes, 68, 2),
            "E\0\x01"s + stored("No description is available for this message") + fromHex("00 00 00 00"));
  EXPECT_EQ(record(file.bytes, 68, 3), "W\0\x03"s + stored("Three") + fromHex("00 00 00 04"));
  EXPECT_EQ(record(file.bytes, 68, 4), std::string(3, '\0') + stored("first") + std::string(4, '\0'));
  EXPECT_EQ(record(file.bytes, 68, 5), std::string(3, '\0') + stored("second") + std::string(4, '\0'));
}

TEST(MessageFile, AnExplicitCountIsWrittenAsGiven) {
  suitegen::Suite suite;
  const suitegen::SuiteFile& file = onlyFile(suite, "messages JXMESSAG.DAT count 1\n message 2 E \"Two\"\n");
  EXPECT_EQ(toHex(file.bytes.substr(12, 4)), "00 00 00 01");
  EXPECT_EQ(file.bytes.size(), 3u * 68u);
}

TEST(MessageFile, OverrideLinesKeepTheirOrderWithTheGroupStartOnEachGroupsFirstLine) {
  suitegen::Suite suite;
  const suitegen::SuiteFile& file = onlyFile(suite, R"(user-messages JXUSMESS.DAT
  group 300 P
    line "one"
    line "two" mode A
  group 7 R
    line "three" start 0
    line "four" start 1
)");
  ASSERT_EQ(file.bytes.size(), 5u * 70u);
  EXPECT_EQ(toHex(file.bytes.substr(0, 16)), "00 00 00 05 00 00 00 04 00 00 00 04 00 00 00 04");
  EXPECT_EQ(record(file.bytes, 70, 1), fromHex("00 00 00 00 01 2c 01 00") + stored("one") + "P");
  EXPECT_EQ(record(file.bytes, 70, 2), fromHex("00 00 00 00 01 2c 00 00") + stored("two") + "A");
  EXPECT_EQ(record(file.bytes, 70, 3), fromHex("00 00 00 00 00 07 00 00") + stored("three") + "R");
  EXPECT_EQ(record(file.bytes, 70, 4), fromHex("00 00 00 00 00 07 01 00") + stored("four") + "R");
}

TEST(MessageFile, BadLinesAreReportedWithTheirLine) {
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"messages M.DAT\n line \"x\"\n", "m.sgd:2: a body line comes before any message"},
      {"messages M.DAT\n message 0 E \"x\"\n", "m.sgd:2: message number 0 is outside 1..32767"},
      {"messages M.DAT\n message 4 E \"x\"\n message 4 E \"y\"\n", "m.sgd:3: message 4 is already given"},
      {"messages M.DAT\n message 4 EE \"x\"\n", "m.sgd:2: the type letter 'EE' is not one character"},
      {"messages M.DAT\n message 4 E \"1234567890123456789012345678901234567890123456789012345678901\"\n",
       "m.sgd:2: the title of message 4 has 61 characters; at most 60 fit"},
      {"messages M.DAT\n message 4 E \"x\"\n text 1 2 \"x\"\n",
       "m.sgd:3: unknown directive 'text' in a messages block"},
      {"user-messages U.DAT\n line \"x\"\n", "m.sgd:2: an override line comes before any group"},
      {"user-messages U.DAT\n group 4 R\n line \"x\" start 2\n", "m.sgd:3: start 2 is outside 0..1"},
  };
  for (const Case& c : cases) {
    suitegen::Suite suite;
    suite.addDescription(c.name, "m.sgd");
    ASSERT_FALSE(suite.ok()) << c.name;
    EXPECT_EQ(suite.errors().front().text(), c.error);
  }
}

TEST(MessageFile, TheFrameworkSourceDescribesEveryMessageTheFrameworkShows) {
  suitegen::Suite suite;
  suite.addDescriptionFile(suitegen::frameworkMessagesSource());
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  ASSERT_EQ(suite.files().size(), 1u);
  const std::string& bytes = suite.files().front().bytes;
  const std::uint16_t shown[] = {1,   2,   4,   5,   6,   7,   11,  12,  13,  14,  15,  17,  21,  24,  25,  26,
                                 31,  32,  33,  34,  35,  36,  37,  39,  40,  42,  46,  49,  52,  55,  68,  69,
                                 102, 106, 107, 115, 119, 120, 121, 122, 131, 139, 179, 202, 217, 224, 225, 244,
                                 245, 246, 276, 277, 278, 283, 285, 286, 291, 292, 304, 363, 580, 583, 585, 588,
                                 590, 591, 592, 660, 682, 683, 708, 713, 732, 788, 789, 790, 798, 805, 813, 853};
  const std::string placeholder = stored("No description is available for this message");
  for (std::uint16_t number : shown) {
    const std::string message = record(bytes, 68, number);
    EXPECT_NE(message.substr(3, 61), placeholder) << "message " << number;
    EXPECT_NE(message[0], 'F') << "no framework message stops the module: " << number;
  }
}

}  // namespace
