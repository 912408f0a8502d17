// The layouts block: the 36-byte records it writes, pinned at the offsets of the layout format, sorted by
// their keys with equal keys in the order written, the computed record and slot counts, and bad lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/layoutfile.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;

constexpr std::size_t kLength = suitegen::kLayoutRecordLength;

std::string onlyFile(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "d");
  EXPECT_TRUE(suite.ok()) << (suite.ok() ? "" : suite.errors().front().text());
  return suite.files().empty() ? std::string() : suite.files().front().bytes;
}

std::string record(const std::string& file, std::size_t number) {
  return toHex(file.substr(number * kLength, kLength));
}

TEST(LayoutsBlock, RecordsSortedByKeyWithTheirBytes) {
  const std::string file = onlyFile(
      "layouts AUSER/JXEW01PL.DAT\n"
      "  layout 6 1 type R page 66 width 80 foot 3\n"
      "    section 1 type R lines 2 width 20\n"
      "      field 2 5 V 300 8 D decimals 2 round N style D separator 1 currency 1 negative 4\n"
      "      text 1 3 \"Name\"\n"
      "      columns 1 21\n"
      "      fill 1 1 20 \"=\"\n"
      "      field 1 9 D 7 6 T prefix \"JXPR\" file 2 set 2\n"
      "      free\n"
      "    picture \"LOGO\" 250 500 pages S\n"
      "  catalogue 6 1 \"ABCDEFGHIJKLMNOPQRSTUVWXY\" 11\n");
  ASSERT_EQ(file.size(), 11 * kLength);
  // header: next free 9 (the free record), 9 in use, capacity 10, high water 10
  EXPECT_EQ(toHex(file.substr(0, 16)), toHex(fromHex("00 00 00 09 00 00 00 09 00 00 00 0a 00 00 00 0a")));
  const std::vector<std::string> expected = {
      // catalogue entry: layout 1, the 25-character name without terminator, id 11
      "06 00 00 00 ff 00 00 00 01 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 51 52 53 54 55 56 57 58 59 0b 00",
      // layout header: 9 records (the free one among them), 1 slot, type R, 66 lines, 80 wide, 3 foot lines
      "06 01 00 00 00 00 00 00 00 09 00 01 52 42 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00 00",
      // picture: name, left 250, top 500, every page but the first
      "06 01 00 00 04 00 00 00 4c 4f 47 4f 00 00 00 00 00 fa 01 f4 00 53 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "06 01 01 00 00 00 00 00 00 00 00 00 52 02 14 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "06 01 01 00 05 00 00 00 02 01 15 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "06 01 01 01 01 03 00 00 00 00 4e 61 6d 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "06 01 01 01 02 01 00 00 00 00 00 14 3d 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "06 01 01 01 03 09 00 00 00 07 4a 58 50 52 00 02 02 44 06 54 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "",  // the free record, kept after the field before it
      "06 01 01 02 03 05 00 00 01 2c 00 00 00 00 00 00 00 56 08 44 02 4e 44 00 00 00 00 00 01 01 00 04 00 00 00 00",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i + 1);
    if (i == 8) {
      EXPECT_EQ(file.substr((i + 1) * kLength, kLength), std::string(kLength, '\xff'));
    } else {
      EXPECT_EQ(record(file, i + 1), toHex(fromHex(expected[i])));
    }
  }
}

TEST(LayoutsBlock, CountsGivenAndSharedSlots) {
  const std::string file = onlyFile(
      "layouts L.DAT\n"
      "  layout 6 1 type N page 66 width 80 slots 7 records 40\n"
      "  layout 6 2 type N page 66 width 80\n"
      "    section 1 type N lines 1 width 80\n"
      "      field 1 1 V 255 4 I\n"
      "      field 1 5 V 300 4 I\n"
      "      field 1 9 V 1 4 I\n"
      "    section 2 type N lines 1 width 80\n"
      "      field 1 1 V 1 4 I\n");
  EXPECT_EQ(file.substr(kLength + 8, 4), fromHex("00 28 00 07"));
  EXPECT_EQ(file.substr(2 * kLength + 8, 4), fromHex("00 07 00 03"));
}

TEST(LayoutsBlock, BadLines) {
  const struct {
    const char* lines;
    const char* error;
  } cases[] = {
      {"  text 1 1 \"A\"\n", "d:2: this directive belongs to a layout (layout PROGRAM LAYOUT ... before it)"},
      {"  layout 6 1 type N page 66 width 80\n  text 1 1 \"A\"\n",
       "d:3: this directive belongs to a section (section N ... before it)"},
      {"  layout 6 1 type X page 66 width 80\n", "d:2: type 'X' is not one of NR"},
      {"  layout 6 0 type N page 66 width 80\n", "d:2: layout 0 is the catalogue's"},
      {"  layout 6 1 type N page 66 width 80\n  section 1 type N lines 1 width 9\n"
       "  text 1 1 \"twenty-five characters!!!\"\n",
       "d:4: the text \"twenty-five characters!!!\" is longer than 24 characters"},
      {"  catalogue 6 1 \"twenty-six characters here\" 1\n",
       "d:2: the name \"twenty-six characters here\" is longer than 25 characters"},
      {"  free\n", "d:2: a free record follows a record of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    suitegen::Suite suite;
    suite.addDescription(std::string("layouts L.DAT\n") + c.lines, "d");
    ASSERT_FALSE(suite.errors().empty());
    EXPECT_EQ(suite.errors().front().text(), c.error);
  }
}

}  // namespace
