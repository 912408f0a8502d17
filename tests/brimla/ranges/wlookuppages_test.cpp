// The lookup's pages over generated files, for each paging kind: walks of moves whose pages are slices of an
// order the test computes itself (the key order of the rows it wrote, the records in use, the chain), with
// the wraps across the ends of the file, leaves of the key file and links of the chain; the search row and
// its right-justified key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "brimla/ranges/runlookup.h"
#include "brimla/ranges/wlookup.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/ranges/lookupfixture.h"
#include "tests/support/workstationclient.h"

namespace {

using lookuptest::LookupTest;

struct Step {
  short mode;
  const char* text;
  int from;  // the page is order[from, to)
  int to;
  short answer;
};

constexpr short first = WLookup::firstPage;
constexpr short search = WLookup::searchPage;
constexpr short next = WLookup::nextPage;
constexpr short previous = WLookup::previousPage;
constexpr short last = WLookup::lastPage;
constexpr short down = WLookup::rowDown;
constexpr short up = WLookup::rowUp;
constexpr short kept = WLookup::pageKept;
constexpr short wrapped = WLookup::pageWrapped;

std::vector<std::int32_t> pageOf(const WLookup& lookup) {
  std::vector<std::int32_t> rows;
  for (int i = 0; i < WLookup::pageSize; ++i) {
    if (lookup.pageRecord(i) != 0) rows.push_back(lookup.pageRecord(i));
  }
  return rows;
}

void walk(WLookup& lookup, const std::vector<std::int32_t>& order, const std::vector<Step>& steps) {
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(++n) + " mode " + std::to_string(step.mode) + " '" + step.text + "'");
    EXPECT_EQ(lookup.LoadPage(step.mode, step.text), step.answer);
    const std::vector<std::int32_t> expected(order.begin() + step.from, order.begin() + step.to);
    EXPECT_EQ(pageOf(lookup), expected);
  }
}

class LookupPages : public LookupTest {
 protected:
  void prepare(const lookuptest::Company& company) {
    writeCompany(company);
    describe(lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
    openCompany();
  }
};

TEST_F(LookupPages, AKeyedLookupPagesInKeyOrderAndWrapsAtBothEnds) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(25);
  prepare(company);
  WLookup lookup("JXPR", "01", 1, 2, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, lookuptest::byNumber(company.staff),
       {
           {first, "", 0, 10, kept},
           {next, "", 10, 20, kept},
           {next, "", 20, 25, kept},
           {next, "", 0, 10, wrapped},       // a page that is not full: the first page
           {previous, "", 15, 25, wrapped},  // none precede the first page: the last page
           {previous, "", 5, 15, kept},
           {previous, "", 0, 10, kept},  // fewer than ten precede: the first page
           {down, "", 1, 11, kept},
           {up, "", 0, 10, kept},
           {up, "", 15, 25, wrapped},
           {down, "", 0, 10, wrapped},  // fewer than ten after the first row
           {last, "", 15, 25, kept},
           {next, "", 0, 10, wrapped},     // the last full page: the first page
           {search, "150", 14, 24, kept},  // right-justified to "   150"
           {search, "15", 1, 11, kept},    // "    15": the first key after it is "    20"
           {search, "999", 0, 10, kept},   // nothing at or after it: the first page
       });
}

TEST_F(LookupPages, TheNextPageAfterTheLastFullPageOfAKeyedLookupIsTheFirst) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(20);
  prepare(company);
  WLookup lookup("JXPR", "01", 1, 2, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, lookuptest::byNumber(company.staff),
       {{first, "", 0, 10, kept},
        {next, "", 10, 20, kept},
        {next, "", 0, 10, wrapped},
        {down, "", 1, 11, kept},
        {previous, "", 0, 10, kept},  // one key precedes: the first page
        {previous, "", 10, 20, wrapped}});
}

TEST_F(LookupPages, TheSecondKeyWalksItsOwnIndexFile) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(23);
  prepare(company);
  WLookup lookup("JXPR", "01", 1, 3, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  ASSERT_EQ(lookup.getCurrentKey(), 1);
  walk(lookup, lookuptest::byName(company.staff),
       {{first, "", 0, 10, kept},
        {last, "", 13, 23, kept},
        {search, "Name 012", 12, 22, kept},  // names run "Name 000" to "Name 022"
        {search, "Name 0125", 13, 23, kept}});
}

TEST_F(LookupPages, ByRecordNumberPagesTheRecordsInUse) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  for (std::int32_t r = 1; r <= 30; ++r) {
    if (r % 5 != 3) company.payTypes.push_back(r);  // 24 records in use, 3, 8, ... free
  }
  prepare(company);
  WLookup lookup("JXPR", "01", 5, 0, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.payTypes,
       {
           {first, "", 0, 10, kept},
           {next, "", 10, 20, kept},
           {next, "", 20, 24, kept},
           {next, "", 0, 10, wrapped},
           {previous, "", 14, 24, wrapped},  // from record 1: counted back from the highest
           {previous, "", 4, 14, kept},
           {previous, "", 0, 10, kept},  // only four before it: counting stops at record 1
           {down, "", 1, 11, kept},
           {up, "", 0, 10, kept},
           {up, "", 14, 24, wrapped},
           {down, "", 0, 10, wrapped},
           {search, "8", 6, 16, kept},  // record 8 is free: the first in use after it, 9
           {search, "0", 0, 10, kept},
           {search, "31", 0, 10, kept},
           {last, "", 14, 24, kept},
       });
}

TEST_F(LookupPages, ThreeRecordsInUseShowOnEveryPage) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  company.payTypes = {2, 5, 9};
  prepare(company);
  WLookup lookup("JXPR", "01", 5, 0, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.payTypes,
       {{first, "", 0, 3, kept},
        {next, "", 0, 3, kept},  // the first page again: the page stays
        {last, "", 0, 3, kept},
        {down, "", 0, 3, wrapped},
        {previous, "", 0, 3, wrapped},
        {up, "", 0, 3, wrapped}});
}

TEST_F(LookupPages, AHeaderNamingRecordsBeyondTheFileIsNotWalked) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  company.payTypes = {1, 2, 4};
  prepare(company);
  closeCompany();
  // The header's high-water mark far beyond the four records the file holds.
  describe(
      "file user/JXPR0105.DAT length 32 capacity 4\nheader high-water 2000000000 capacity 2000000000\n"
      "record 1\n  text 0 20 \"Pay 1\"\nrecord 2\n  text 0 20 \"Pay 2\"\nrecord 4\n  text 0 20 \"Pay 4\"\n");
  openCompany();
  WLookup lookup("JXPR", "01", 5, 0, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.payTypes, {{first, "", 0, 3, kept}, {last, "", 0, 3, kept}, {search, "3", 2, 3, kept}});
}

TEST_F(LookupPages, ALinkedLookupFollowsTheChainOfTheOwnersRecord) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  for (int i = 0; i < 23; ++i) company.chain.push_back((i * 9) % 23 + 2);  // records 2 to 24, scrambled
  prepare(company);
  WLookup lookup("JXPR", "01", 8, 7, 30, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.chain,
       {
           {first, "", 0, 10, kept},
           {next, "", 10, 20, kept},
           {next, "", 20, 23, kept},
           {next, "", 0, 10, wrapped},
           {previous, "", 13, 23, wrapped},  // back from the first member: the end of the chain
           {previous, "", 3, 13, kept},
           {previous, "", 0, 10, kept},  // a start before the first member: the first
           {down, "", 1, 11, kept},
           {up, "", 0, 10, kept},
           {up, "", 13, 23, wrapped},
           {down, "", 0, 10, wrapped},
           {search, "C15", 14, 23, kept},
           {search, "", 14, 23, kept},  // a blank text searches nothing
           {search, "C99", 0, 10, kept},
           {last, "", 13, 23, kept},
       });
}

TEST_F(LookupPages, ABrokenChainEndsWhereItsLinksLeaveTheFile) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  company.chain = {3, 4, 5};
  prepare(company);
  // Member 4 links on to itself and back to a record beyond the file.
  describe(
      "file user/JXPR0108.DAT length 32 capacity 200\n"
      "record 3\n  text 0 6 \"C01\"\n  i32 6 4\n  i32 10 0\n"
      "record 4\n  text 0 6 \"C02\"\n  i32 6 4\n  i32 10 999999\n"
      "record 5\n  text 0 6 \"C03\"\n  i32 6 0\n  i32 10 4\n");
  closeCompany();
  openCompany();
  WLookup lookup("JXPR", "01", 8, 7, 30, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.chain, {{first, "", 0, 2, kept}, {last, "", 1, 2, kept}, {previous, "", 1, 2, wrapped}});
}

TEST_F(LookupPages, AMemberAnotherWorkstationHoldsKeepsTheChainGoing) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  for (int i = 0; i < 23; ++i) company.chain.push_back((i * 9) % 23 + 2);
  prepare(company);
  testsupport::WorkstationClient other;
  const std::string id = other.send("open " + userFolder() + "JXPR0108.DAT 1").substr(3);
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(static_cast<std::uint32_t>(company.chain[4]), 32)),
            "ok");
  WLookup lookup("JXPR", "01", 8, 7, 30, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.chain,
       {
           {first, "", 0, 10, kept},  // the held member keeps its place
           {next, "", 10, 20, kept},
           {last, "", 13, 23, kept},
           {previous, "", 3, 13, kept},  // back over the held member
           {previous, "", 0, 10, kept},
           {search, "C08", 7, 17, kept},  // past the held "C05"
       });
}

TEST_F(LookupPages, ALinkedLookupSearchesANumericKeyByValue) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  for (int i = 0; i < 23; ++i) company.chain.push_back((i * 9) % 23 + 2);
  writeCompany(company);
  // The members' next link as the key: the chain's records in order from the second member on.
  describe(
      "lookups system/JXLOOKUP.DAT version \"4.01\"\n"
      "  definition \"JXPR\" 8 L owner 7 next-link 40 first-link 30\n"
      "    key 40 L R 6 4 \"Next\"\n");
  openCompany();
  WLookup lookup("JXPR", "01", 8, 7, 30, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  // The first member whose next link is at least the number (compared as numbers, not as texts).
  auto firstAtLeast = [&](std::int32_t number) {
    for (std::size_t i = 0; i + 1 < company.chain.size(); ++i) {
      if (company.chain[i + 1] >= number) return static_cast<int>(i);
    }
    return 0;
  };
  struct SearchCase {
    const char* text;
    int from;
  };
  const SearchCase cases[] = {{"9", firstAtLeast(9)}, {"20", firstAtLeast(20)}, {"100", 0}};
  for (const SearchCase& c : cases) {
    const int to = std::min(c.from + WLookup::pageSize, static_cast<int>(company.chain.size()));
    walk(lookup, company.chain, {{search, c.text, c.from, to, kept}});
  }
}

// Link and key fields of a definition that name fields of another size than the reads take.
TEST_F(LookupPages, LinkFieldsThatAreNotLongFieldsRefuseTheDefinition) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  company.chain = {3, 4, 5};
  writeCompany(company);
  struct LinkCase {
    const char* name;
    const char* definition;
    std::int16_t link;
  };
  const LinkCase cases[] = {
      {"members' next link a text", "definition \"JXPR\" 8 L owner 7 next-link 42 first-link 30", 30},
      {"owner's first link a text", "definition \"JXPR\" 8 L owner 7 next-link 40 first-link 1", 1},
      {"owner's last link beyond its fields", "definition \"JXPR\" 8 L owner 7 next-link 40 first-link 31", 31},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    closeCompany();
    describe(std::string("lookups system/JXLOOKUP.DAT version \"4.01\"\n  ") + c.definition +
             "\n    key 42 T L 6 6 \"Code\"\n");
    openCompany();
    WLookup lookup("JXPR", "01", 8, 7, c.link, nullptr, 0, nullptr);
    EXPECT_FALSE(lookup.LoadDefinition());
    EXPECT_EQ(lookup.GetStatus(), lookupNoDefinition);
    EXPECT_EQ(lookup.LoadPage(first, ""), kept);
    EXPECT_EQ(lookup.pageCount(), 0);
    char result[8] = "";
    EXPECT_EQ(runLookup("JXPR", "01", 8, 7, c.link, result, sizeof result, FALSE, nullptr), 0);
  }
}

TEST_F(LookupPages, ALinkedKeyTypedSmallerThanItsFieldIsReadWhole) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(1);
  company.chain = {3, 4, 5};
  writeCompany(company);
  // Field 42 is a text of six characters; the definition calls it a 16-bit integer.
  describe(
      "lookups system/JXLOOKUP.DAT version \"4.01\"\n"
      "  definition \"JXPR\" 8 L owner 7 next-link 40 first-link 30\n"
      "    key 42 I R 5 2 \"Code\"\n");
  openCompany();
  WLookup lookup("JXPR", "01", 8, 7, 30, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  walk(lookup, company.chain, {{search, "7", 0, 3, kept}});
}

TEST_F(LookupPages, AKeyedLookupCountsItsNamedIndexFiles) {
  lookuptest::Company company;
  company.staff = lookuptest::employees(12);
  writeCompany(company);
  // Index files 2, none, 3: two keys, the second at key 2.
  describe(
      "lookups system/JXLOOKUP.DAT version \"4.01\"\n"
      "  definition \"JXPR\" 1 K\n"
      "    key 16 T R 6 6 \"Number\" index 2\n"
      "    key 45 D R 8 8 \"Rate\"\n"
      "    key 17 T L 20 20 \"Name\" index 3\n");
  openCompany();
  WLookup lookup("JXPR", "01", 1, 3, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(lookup.LoadDefinition());
  EXPECT_EQ(lookup.getKeyCount(), 2);
  EXPECT_EQ(lookup.getCurrentKey(), 2);
  walk(lookup, lookuptest::byName(company.staff), {{first, "", 0, 10, kept}, {last, "", 2, 12, kept}});
}

TEST_F(LookupPages, AKeyedSearchOnAShortKeyTakesTheNumberBigEndian) {
  // Company 02: codes (field 16, I 2, primary) with their key file 2.
  const std::int16_t codes[] = {300, 5, 1000, 260, 40, 7, 2000, 256, 90, 1200, 31, 700, -1};
  std::string d = "register user/JXPR02FR.DAT\n  record 1\n    text 0 2 \"02\"\n    text 2 30 \"Codes\"\n";
  d += "  define 1 kind M length 32 capacity 50\n    keys 2 P\n    set 2\n      field 16 I 2 P\n    data\n";
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    d += "    row " + std::to_string(i + 1) + " 16 " + std::to_string(codes[i]) + "\n";
  }
  d += "  define 2 kind K length 64 capacity 50\n    set 1\n      field 16 I 2\n    index keys-per-node 3\n";
  d += "lookups system/JXLOOKUP.DAT version \"4.01\"\n  definition \"JXPR\" 1 K\n";
  d += "    key 16 I R 5 2 \"Code\" index 2\n";
  describe(d);
  std::int16_t dataSlot = -1;
  std::int16_t keySlot = -1;
  FileRequest requests[] = {{1, 0, &dataSlot}, {2, 0, &keySlot}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXPR", "02", requests, 1, 0, 0, 0), 0);
  // The records in key order: the codes' big-endian bytes, so -1 (0xFFFF) comes last.
  std::vector<std::int32_t> order;
  for (std::size_t i = 0; i < std::size(codes); ++i) order.push_back(static_cast<std::int32_t>(i + 1));
  auto stored = [&](std::int32_t record) { return static_cast<std::uint16_t>(codes[record - 1]); };
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return stored(a) < stored(b); });
  {
    WLookup lookup("JXPR", "02", 1, 2, 0, nullptr, 0, nullptr);
    ASSERT_TRUE(lookup.LoadDefinition());
    walk(lookup, order,
         {
             {search, "256", 5, 13, kept},   // 256 itself: 0x01 0x00, below 260 and 300
             {search, "257", 6, 13, kept},   // the next code, 260
             {search, "8", 2, 12, kept},     // 31 follows 7, though "31" < "8" as texts
             {search, "2001", 12, 13, kept},  // only -1 lies beyond it
             {search, "-2", 12, 13, kept},    // 0xFFFE
             // The highest key is built from a record of 0xFF bytes with record number 0: the key of -1, all
             // 0xFF bytes and a record number above 0, lies beyond it.
             {last, "", 2, 12, kept},
         });
  }
  closeFileList(requests);
}

}  // namespace
