// The dictionary loader and the item operations, over generated dictionaries.
#include "brimla/ranges/superranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filestatus.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/ranges/rangesfixture.h"

namespace {

using rangestest::dictionaryOf;
using rangestest::writeDictionary;
using suitegen::DictionaryField;
using suitegen::DictionaryFile;

// "field:row" of every item, by field number; hidden items show row 0.
std::string rowsOf(const SuperRanges& ranges) {
  // Entries end in a blank, so an expected text ends in one too, and no items give the empty text.
  std::string rows;
  for (const auto& [number, item] : ranges.GetItems()) {
    rows +=
        rangestest::joined({std::to_string(number), ":", std::to_string(item.row), item.active != 0 ? "" : "h", " "});
  }
  return rows;
}

class DictionaryTest : public enginetest::EngineTest {
 protected:
  void write(const DictionaryFile& dictionary) { writeDictionary(folder(), dictionary); }
  // The constructor loads at once and hands back no status, so a test that needs the answer or a
  // second load calls LoadDictionary itself.
  SuperRanges load(const DictionaryFile& dictionary, char fileId = 'A', const DecimalPlaces* places = nullptr) {
    write(dictionary);
    return SuperRanges("JXPR", fileId, "Employees", places);
  }
};

// Puts the records under test between an 'A' and a 'C' record and loads only 'B'. A refused record
// takes no row: 30, 35, 36, 37 and 12 get rows 1 to 5 in file order, although refused ones lie
// between them.
TEST_F(DictionaryTest, TakesTheOfferedFieldsOfTheLetterInFileOrderAndSkipsTheRest) {
  struct Case {
    const char* what;
    DictionaryField field;
    bool offered;
  };
  // The length is checked in two ways. 0x0100 is not 0 as a whole and its low byte is not over 50,
  // so field 36 is offered with length 0, while a plain 0 is refused. 0x0105 is 261, but its low
  // byte 5 is what the limit of 50 sees.
  const Case cases[] = {
      {"text", {.number = 30, .description = "Name", .type = 'T', .length = 10}, true},
      {"type letter not offered", {.number = 31, .description = "Blob", .type = 'B', .length = 10}, false},
      {"not in use", {.inUse = 0, .number = 32, .description = "Link", .type = 'L', .length = 8}, false},
      {"length 0", {.number = 33, .description = "Empty", .type = 'T', .length = 0}, false},
      {"notes link 620", {.number = 620, .description = "Notes", .type = 'L', .length = 8}, false},
      {"length over 50", {.number = 34, .description = "Long", .type = 'T', .length = 51}, false},
      {"length 50", {.number = 35, .description = "Widest", .type = 'T', .length = 50}, true},
      {"only the high length byte", {.number = 36, .description = "High", .type = 'T', .length = 0x0100}, true},
      {"low byte counts", {.number = 37, .description = "Low", .type = 'T', .length = 0x0105}, true},
      {"date before a number", {.number = 12, .description = "Hired", .type = 'J', .length = 8}, true},
  };
  DictionaryFile dictionary;
  dictionary.add({.fileId = 'A', .number = 1, .description = "Other type", .type = 'T', .length = 4});
  for (const Case& c : cases) {
    DictionaryField field = c.field;
    field.fileId = 'B';
    dictionary.add(field);
  }
  dictionary.add({.fileId = 'C', .number = 2, .description = "Later type", .type = 'T', .length = 4});

  const SuperRanges ranges = load(dictionary, 'B');
  for (const Case& c : cases) EXPECT_EQ(ranges.GetItem(c.field.number) != nullptr, c.offered) << c.what;
  EXPECT_EQ(ranges.GetItem(1), nullptr);
  EXPECT_EQ(ranges.GetItem(2), nullptr);
  EXPECT_EQ(rowsOf(ranges), "12:5 30:1 35:2 36:3 37:4 ");
  EXPECT_EQ(ranges.GetFieldLength(36), 0);
  EXPECT_EQ(ranges.GetFieldLength(37), 5);
  EXPECT_EQ(ranges.GetTitle(), "Employees");
}

// For D with 1 to 6 decimals the low limit fills 13 characters with sign and point: 2 decimals
// leave nine digits before the point, as in -999999999.99, and 6 leave five, as in -99999.999999.
// With 0 decimals there are ten digits.
TEST_F(DictionaryTest, DefaultsAndLimitsPerTypeLetter) {
  struct Case {
    const char* what;
    DictionaryField field;
    int length, decimals;
    double low, high;
    const char *from, *to, *wildcard;
  };
  const Case cases[] = {
      {"D by class P",
       {.number = 1, .decimals = 4, .type = 'D', .decimalsClass = 'P', .length = 14},
       13,
       2,
       -999999999.99,
       999999999.99,
       "-999999999.99",
       "999999999.99",
       ""},
      {"D by class T",
       {.number = 2, .decimals = 2, .type = 'D', .decimalsClass = 'T', .length = 10},
       10,
       5,
       -999999.99999,
       999999.99999,
       "-999999.99999",
       "999999.99999",
       ""},
      {"D own decimals, other class",
       {.number = 3, .decimals = 4, .type = 'D', .decimalsClass = 'X', .length = 14},
       13,
       4,
       -9999999.9999,
       9999999.9999,
       "-9999999.9999",
       "9999999.9999",
       ""},
      {"D -1, read and printed as 2",
       {.number = 4, .decimals = -1, .type = 'D', .length = 12},
       12,
       -1,
       -999999999.99,
       999999999.99,
       "-999999999.99",
       "999999999.99",
       ""},
      {"D 0",
       {.number = 5, .decimals = 0, .type = 'D', .length = 12},
       12,
       0,
       -9999999999.0,
       9999999999.0,
       "-9999999999",
       "9999999999",
       ""},
      {"D 1",
       {.number = 6, .decimals = 1, .type = 'D', .length = 12},
       12,
       1,
       -9999999999.9,
       9999999999.9,
       "-9999999999.9",
       "9999999999.9",
       ""},
      {"D 3",
       {.number = 7, .decimals = 3, .type = 'D', .length = 12},
       12,
       3,
       -99999999.999,
       99999999.999,
       "-99999999.999",
       "99999999.999",
       ""},
      {"D 6",
       {.number = 8, .decimals = 6, .type = 'D', .length = 12},
       12,
       6,
       -99999.999999,
       99999.999999,
       "-99999.999999",
       "99999.999999",
       ""},
      {"D 7 has no limits",
       {.number = 9, .decimals = 7, .type = 'D', .length = 12, .from = "-5", .to = "5"},
       12,
       7,
       0.0,
       0.0,
       "-5",
       "5",
       ""},
      {"F",
       {.number = 10, .decimals = 4, .type = 'F', .length = 9},
       9,
       4,
       -9999.9999,
       9999.9999,
       "-9999.9999",
       "9999.9999",
       ""},
      {"I of length 5", {.number = 11, .type = 'I', .length = 5}, 6, 0, -32767, 32767, "-32767", "32767", ""},
      {"I of length 4", {.number = 12, .type = 'I', .length = 4}, 4, 0, -32767, 32767, "-32767", "32767", ""},
      {"L",
       {.number = 13, .type = 'L', .length = 10},
       10,
       0,
       -2147483647.0,
       2147483647.0,
       "-2147483647",
       "2147483647",
       ""},
      {"Y", {.number = 14, .type = 'Y', .length = 3, .from = "-4", .to = "300"}, 3, 0, 0, 255, "0", "255", ""},
      {"J",
       {.number = 15, .type = 'J', .length = 8, .from = "x", .to = "y"},
       8,
       0,
       0,
       0,
       "00/00/00",
       "12.31.99",
       "????????"},
      {"T of length 3",
       {.number = 16, .type = 'T', .length = 3, .from = "abc", .to = "q"},
       3,
       0,
       0,
       0,
       "",
       "zzz",
       "???"},
  };
  // Numeric defaults far beyond any limit, so that each limit shows in the clamped texts.
  DictionaryFile dictionary;
  for (const Case& c : cases) {
    DictionaryField field = c.field;
    // The D with 7 decimals, Y, J and T bring a From and To of their own, so the huge defaults go
    // only to the fields whose limit is to appear as text.
    if (field.from.empty() && std::string("DFIL").find(field.type) != std::string::npos) {
      field.from = "-99999999999999";
      field.to = "99999999999999";
    }
    dictionary.add(field);
  }
  // The values differ so that a class read from the wrong member shows. Class P turns the 4
  // decimals of field 1 into 2, and class T the 2 of field 2 into 5; X is not in the table, so
  // field 3 keeps its 4.
  DecimalPlaces places{.C = 0, .P = 2, .Q = 3, .W = 4, .T = 5};
  const SuperRanges ranges = load(dictionary, 'A', &places);
  for (const Case& c : cases) {
    const RangeItem* item = ranges.GetItem(static_cast<std::int16_t>(c.field.number));
    ASSERT_NE(item, nullptr) << c.what;
    EXPECT_EQ(item->length, c.length) << c.what;
    EXPECT_EQ(item->decimals, c.decimals) << c.what;
    EXPECT_DOUBLE_EQ(item->lowLimit, c.low) << c.what;
    EXPECT_DOUBLE_EQ(item->highLimit, c.high) << c.what;
    EXPECT_STREQ(item->from, c.from) << c.what;
    EXPECT_STREQ(item->to, c.to) << c.what;
    EXPECT_STREQ(item->wildcard, c.wildcard) << c.what;
    EXPECT_EQ(item->active, 1) << c.what;
    // The four -1 values stand for no lookup, the state ClearLookup brings back. A 0 could not, as
    // SetLookup accepts it as a link value.
    EXPECT_EQ(item->lookupFile, -1) << c.what;
    EXPECT_EQ(item->lookupKey, -1) << c.what;
    EXPECT_EQ(item->notesFile, -1) << c.what;
    EXPECT_EQ(item->linkValue, -1) << c.what;
  }
}

// Class P has no table to be looked up in, so the record's own 4 decimals count. With the table of
// the test above, the same record gets 2 decimals and the limit 999999999.99.
TEST_F(DictionaryTest, WithoutADecimalsTableADecimalsClassKeepsTheDictionaryDecimals) {
  const SuperRanges ranges =
      load(dictionaryOf({{.number = 1, .decimals = 4, .type = 'D', .decimalsClass = 'P', .length = 14}}));
  ASSERT_NE(ranges.GetItem(1), nullptr);
  EXPECT_EQ(ranges.GetItem(1)->decimals, 4);
  EXPECT_DOUBLE_EQ(ranges.GetItem(1)->highLimit, 9999999.9999);
}

// Only a default outside its limit is rewritten, as the limit's own text: 99999999999 is above
// 999999999.99, and -40000 is below -32767. The 5 keeps its spelling and does not become 5.00,
// although the field has 2 decimals.
TEST_F(DictionaryTest, DefaultsBeyondTheLimitsAreClampedAndThoseWithinKept) {
  const SuperRanges ranges = load(dictionaryOf({
      {.number = 1, .decimals = 2, .type = 'D', .length = 13, .from = "5", .to = "99999999999"},
      {.number = 2, .type = 'I', .length = 6, .from = "-40000", .to = "12"},
  }));
  EXPECT_STREQ(ranges.GetItem(1)->from, "5");
  EXPECT_STREQ(ranges.GetItem(1)->to, "999999999.99");
  EXPECT_STREQ(ranges.GetItem(2)->from, "-32767");
  EXPECT_STREQ(ranges.GetItem(2)->to, "12");
}

// The description of 62 characters keeps 30 in the caption, while From and To keep their whole 31.
// A read past the end of an unterminated text would pull the neighbouring field into the item.
TEST_F(DictionaryTest, TextsWithoutTerminatorAreCutToTheirFieldsAndTheItem) {
  const std::string description(62, 'D');
  const std::string from = rangestest::joined({std::string(30, 'f'), "F"});
  const std::string to = std::string(31, 't');
  const SuperRanges ranges = load(dictionaryOf({
      {.number = 1, .description = description, .type = 'L', .length = 8, .from = from, .to = to},
      {.number = 2, .description = "Next", .type = 'L', .length = 8},
  }));
  EXPECT_EQ(std::string(ranges.GetItem(1)->caption), std::string(30, 'D'));
  EXPECT_EQ(std::string(ranges.GetItem(1)->from), from);
  EXPECT_EQ(std::string(ranges.GetItem(1)->to), to);
  EXPECT_STREQ(ranges.GetItem(2)->caption, "Next");
}

// The header's first and last record are only claims: the loader reads from first to last, but no
// further than the file goes. Records count from 1, as 0 is the header itself.
TEST_F(DictionaryTest, HeadersThatLieYieldOnlyTheRecordsTheFileHas) {
  struct Case {
    const char* what;
    std::int32_t first, last;
    const char* rows;
  };
  // A first of 0 or below gives nothing and is not raised to 1. With first and last both 2, field
  // 2 gets row 1, since rows count the items taken and not the records.
  const Case cases[] = {
      {"as written", 1, 3, "1:1 2:2 3:3 "},
      {"last beyond the file", 1, 900, "1:1 2:2 3:3 "},
      {"first beyond the last: an empty group", 4, 3, ""},
      {"first 0, the header", 0, 3, ""},
      {"first negative", -7, 3, ""},
      {"last short of the group", 2, 2, "2:1 "},
      {"first far beyond the file", 2000000000, 2000000001, ""},
  };
  for (const Case& c : cases) {
    DictionaryFile dictionary = dictionaryOf({
        {.number = 1, .type = 'L', .length = 8},
        {.number = 2, .type = 'L', .length = 8},
        {.number = 3, .type = 'L', .length = 8},
    });
    dictionary.setFirstRecord('A', c.first);
    dictionary.setLastRecord(c.last);
    const SuperRanges ranges = load(dictionary);
    EXPECT_EQ(rowsOf(ranges), c.rows) << c.what;
  }
}

TEST_F(DictionaryTest, TheLoaderPassesOverEarlierLettersAndStopsAtTheFirstLaterOne) {
  // Letters out of order, the first 'B' record at 1: an 'A' within the group is passed over, the 'B' after the
  // 'C' never reached.
  const DictionaryFile dictionary = dictionaryOf({
      {.fileId = 'B', .number = 1, .type = 'L', .length = 8},
      {.fileId = 'A', .number = 2, .type = 'L', .length = 8},
      {.fileId = 'B', .number = 3, .type = 'L', .length = 8},
      {.fileId = 'C', .number = 4, .type = 'L', .length = 8},
      {.fileId = 'B', .number = 5, .type = 'L', .length = 8},
  });
  // Field 1 gets row 1, the 'A' takes none, and field 3 gets row 2. The 'C' is greater than 'B'
  // and ends the loading, so field 5 is missing although its letter matches: a complete group
  // needs letters that ascend in the file.
  EXPECT_EQ(rowsOf(load(dictionary, 'B')), "1:1 3:2 ");
}

// A letter without records is no error when the dictionary exists, so a caller that needs fields
// has to look at GetItems as well as the answer. The empty title is replaced by "Field".
TEST_F(DictionaryTest, AGroupOfNoFieldsLoadsEmptyAndAnswers1) {
  write(dictionaryOf({{.fileId = 'A', .number = 1, .type = 'L', .length = 8}}));
  SuperRanges ranges;
  EXPECT_EQ(ranges.LoadDictionary("JXPR", 'C', "", nullptr), 1);
  EXPECT_TRUE(ranges.GetItems().empty());
  EXPECT_EQ(ranges.GetTitle(), "Field");
}

// The later record replaces caption and type, but the row stays 1 and no third row is used up. A
// new row here would leave a gap at 1 and break the dense numbering that the row operations keep.
TEST_F(DictionaryTest, AFieldNumberMetAgainReplacesItsItemInItsRow) {
  const SuperRanges ranges = load(dictionaryOf({
      {.number = 5, .description = "First", .type = 'L', .length = 8},
      {.number = 6, .description = "Between", .type = 'L', .length = 8},
      {.number = 5, .description = "Again", .type = 'T', .length = 4},
  }));
  EXPECT_EQ(rowsOf(ranges), "5:1 6:2 ");
  EXPECT_STREQ(ranges.GetItem(5)->caption, "Again");
  EXPECT_EQ(ranges.GetItem(5)->type, 'T');
}

// '@' and '[' are the neighbours of 'A' and 'Z' in ASCII and so test both ends of the range. The
// last letter is negative where char is signed.
TEST_F(DictionaryTest, ALetterOutsideAToZIsRefusedWithoutOpeningAnything) {
  write(dictionaryOf({{.number = 1, .type = 'L', .length = 8}}));
  for (const char letter : {'@', '[', 'a', '\0', '\x90'}) {
    SuperRanges ranges;
    clearShownErrors();
    EXPECT_EQ(ranges.LoadDictionary("JXPR", letter, "Employees", nullptr), FS_FILE_ERROR) << int{letter};
    EXPECT_TRUE(ranges.GetItems().empty());
    EXPECT_EQ(ranges.GetTitle(), "");
    EXPECT_TRUE(enginetest::shownMessages().empty());
  }
}

// No dictionary is written here, so the open fails. The name shown is the prefix followed by
// DICT.DAT. The given title is not taken over, unlike after a load that finds the file.
TEST_F(DictionaryTest, AMissingDictionaryIsShownWithItsNameAndAnswersTheOpenStatus) {
  SuperRanges ranges;
  clearShownErrors();
  EXPECT_EQ(ranges.LoadDictionary("JXAR", 'A', "Customers", nullptr), FS_NOT_FOUND);
  EXPECT_TRUE(ranges.GetItems().empty());
  EXPECT_EQ(ranges.GetTitle(), "");
  const std::vector<ShownError> shown = recentShownErrors();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, FS_NOT_FOUND);
  EXPECT_EQ(shown[0].text, "JXARDICT.DAT");
}

// The second load has to drop field 1 and start the rows at 1 again; a row count carried over
// would give "2:2 ".
TEST_F(DictionaryTest, ReloadingEmptiesTheMapFirst) {
  write(
      dictionaryOf({{.number = 1, .type = 'L', .length = 8}, {.fileId = 'B', .number = 2, .type = 'L', .length = 8}}));
  SuperRanges ranges("JXPR", 'A', "Employees", nullptr);
  ASSERT_EQ(ranges.LoadDictionary("JXPR", 'B', "Pay types", nullptr), 1);
  EXPECT_EQ(rowsOf(ranges), "2:1 ");
  EXPECT_EQ(ranges.GetTitle(), "Pay types");
}

// Rows after operations on five shown items 1 to 5 (rows 1 to 5).
class RowOrderTest : public DictionaryTest {
 protected:
  // Field numbers equal the rows at the start, so a number beside a different row shows at once
  // which item moved.
  SuperRanges five() {
    return load(dictionaryOf({
        {.number = 1, .type = 'L', .length = 8},
        {.number = 2, .type = 'L', .length = 8},
        {.number = 3, .type = 'L', .length = 8},
        {.number = 4, .type = 'L', .length = 8},
        {.number = 5, .type = 'L', .length = 8},
    }));
  }
};

// Shown items hold the rows 1 to GetMaxRow without gaps or repeats, and a hidden one has row 0.
// Hiding moves the rows behind the item up by one, MoveToTop moves those before it down by one,
// and MoveToBottom closes the gap and puts the item last.
TEST_F(RowOrderTest, HideShowAndMovesKeepTheRowsDense) {
  enum Op { Hide, Show, Top, Bottom };
  struct Step {
    Op op;
    std::int16_t field;
    BOOL answer;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* rows;
    std::int16_t maxRow;
  };
  // Hiding row 3 turns rows 4 and 5 into 3 and 4; hiding it again answers TRUE and moves nothing.
  // Showing does not restore the old place: field 2, hidden from row 2, comes back in row 5. With
  // field 5 hidden the bottom is row 4, so field 1 goes there. Moving a hidden item answers FALSE
  // and leaves the rows alone.
  const Case cases[] = {
      {"hide row 3", {{Hide, 3, TRUE}}, "1:1 2:2 3:0h 4:3 5:4 ", 4},
      {"hide row 3 twice", {{Hide, 3, TRUE}, {Hide, 3, TRUE}}, "1:1 2:2 3:0h 4:3 5:4 ", 4},
      {"hide the last", {{Hide, 5, TRUE}}, "1:1 2:2 3:3 4:4 5:0h ", 4},
      {"top of row 4", {{Top, 4, TRUE}}, "1:2 2:3 3:4 4:1 5:5 ", 5},
      {"top of row 1", {{Top, 1, TRUE}}, "1:1 2:2 3:3 4:4 5:5 ", 5},
      {"show after hide goes last", {{Hide, 2, TRUE}, {Show, 2, TRUE}}, "1:1 2:5 3:2 4:3 5:4 ", 5},
      {"show a shown one", {{Show, 4, TRUE}}, "1:1 2:2 3:3 4:4 5:5 ", 5},
      {"bottom of row 2", {{Bottom, 2, TRUE}}, "1:1 2:5 3:2 4:3 5:4 ", 5},
      {"bottom with one hidden", {{Hide, 5, TRUE}, {Bottom, 1, TRUE}}, "1:4 2:1 3:2 4:3 5:0h ", 4},
      {"top of a hidden one is refused", {{Hide, 3, TRUE}, {Top, 3, FALSE}}, "1:1 2:2 3:0h 4:3 5:4 ", 4},
      {"bottom of a hidden one is refused", {{Hide, 1, TRUE}, {Bottom, 1, FALSE}}, "1:0h 2:1 3:2 4:3 5:4 ", 4},
      {"a field not in the map",
       {{Hide, 9, FALSE}, {Show, 9, FALSE}, {Top, 9, FALSE}, {Bottom, 9, FALSE}},
       "1:1 2:2 3:3 4:4 5:5 ",
       5},
      {"every one hidden",
       {{Hide, 1, TRUE}, {Hide, 2, TRUE}, {Hide, 3, TRUE}, {Hide, 4, TRUE}, {Hide, 5, TRUE}},
       "1:0h 2:0h 3:0h 4:0h 5:0h ",
       0},
  };
  for (const Case& c : cases) {
    SuperRanges ranges = five();
    for (const Step& step : c.steps) {
      BOOL answer = FALSE;
      switch (step.op) {
        case Hide:
          answer = ranges.HideField(step.field);
          break;
        case Show:
          answer = ranges.ShowField(step.field);
          break;
        case Top:
          answer = ranges.MoveToTop(step.field);
          break;
        case Bottom:
          answer = ranges.MoveToBottom(step.field);
          break;
      }
      EXPECT_EQ(answer, step.answer) << c.what << " field " << step.field;
    }
    EXPECT_EQ(rowsOf(ranges), c.rows) << c.what;
    EXPECT_EQ(ranges.GetMaxRow(), c.maxRow) << c.what;
  }
}

// The first argument holds the field to go on from, -1 for the start, and is overwritten with the
// one found. The walk goes by number and not by row: 9 stands before 7 in the file, yet 7 comes
// first.
TEST_F(RowOrderTest, NextActiveFieldWalksTheShownItemsByNumber) {
  SuperRanges ranges = load(dictionaryOf({
      {.number = 9, .type = 'T', .length = 4},
      {.number = 5, .type = 'I', .length = 3},
      {.number = 7, .type = 'L', .length = 8},
  }));
  ranges.HideField(5);
  std::int16_t field = -1;
  std::int16_t length = 0;
  char type = 0;
  EXPECT_EQ(ranges.NextActiveField(&field, &length, &type), 7);
  EXPECT_EQ(field, 7);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(type, 'L');
  EXPECT_EQ(ranges.NextActiveField(&field, &length, &type), 9);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(type, 'T');
  // At the end field is -1 again, the value that starts a walk, so a loop has to stop on the
  // answer or it begins anew.
  EXPECT_EQ(ranges.NextActiveField(&field, &length, &type), -1);
  EXPECT_EQ(field, -1);

  // A walk goes on only from a shown item. Field 5 is hidden and 6 is not in the map, so both end
  // it although 7 and 9 are still shown. Hiding the current field in the middle of a walk
  // therefore ends the walk.
  for (const std::int16_t from : {std::int16_t{5}, std::int16_t{6}}) {
    field = from;
    EXPECT_EQ(ranges.NextActiveField(&field, &length, &type), -1) << from;
    EXPECT_EQ(field, -1);
  }
}

// Long texts are cut to what the item holds, 50 characters for To and 30 for the caption, and not
// to the field's own length of 4.
TEST_F(DictionaryTest, ValueAndLinkSettersChangeOnlyTheirItem) {
  SuperRanges ranges = load(dictionaryOf({
      {.number = 1, .description = "Name", .type = 'T', .length = 4},
      {.number = 2, .description = "Other", .type = 'T', .length = 4},
  }));
  // A copy, because a reference would follow any change and the comparisons below could not fail.
  const RangeItem before = *ranges.GetItem(2);
  const std::string longText(80, 'x');
  EXPECT_TRUE(ranges.SetFrom(1, "ab"));
  EXPECT_TRUE(ranges.SetTo(1, longText.c_str()));
  EXPECT_TRUE(ranges.SetWildcard(1, "a?"));
  EXPECT_TRUE(ranges.SetDescription(1, longText.c_str()));
  // After the field come lookup file, lookup key, notes file, link value, prefix and company. The
  // prefix is cut to four characters and the company to two.
  EXPECT_TRUE(ranges.SetLookup(1, 3, 4, 19, 0, "JXPRXX", "017"));
  const RangeItem& item = *ranges.GetItem(1);
  EXPECT_STREQ(item.from, "ab");
  EXPECT_EQ(std::string(item.to), std::string(50, 'x'));
  EXPECT_STREQ(item.wildcard, "a?");
  EXPECT_EQ(std::string(item.caption), std::string(30, 'x'));
  EXPECT_EQ(item.lookupFile, 3);
  EXPECT_EQ(item.lookupKey, 4);
  EXPECT_EQ(item.notesFile, 19);
  EXPECT_EQ(item.linkValue, 0);
  EXPECT_STREQ(item.filePrefix, "JXPR");
  EXPECT_STREQ(item.company, "01");

  // A null text keeps the old one and still answers TRUE, since the field exists; FALSE means that
  // the field is not in the map.
  EXPECT_TRUE(ranges.SetFrom(1, nullptr));
  EXPECT_TRUE(ranges.SetDescription(1, nullptr));
  EXPECT_STREQ(ranges.GetItem(1)->from, "ab");
  EXPECT_TRUE(ranges.ClearLookup(1));
  EXPECT_EQ(ranges.GetItem(1)->lookupFile, -1);
  EXPECT_EQ(ranges.GetItem(1)->lookupKey, -1);
  EXPECT_EQ(ranges.GetItem(1)->notesFile, -1);
  EXPECT_EQ(ranges.GetItem(1)->linkValue, -1);
  EXPECT_STREQ(ranges.GetItem(1)->filePrefix, "");
  EXPECT_STREQ(ranges.GetItem(1)->company, "");

  const RangeItem& other = *ranges.GetItem(2);
  EXPECT_STREQ(other.from, before.from);
  EXPECT_STREQ(other.caption, before.caption);
  EXPECT_EQ(other.lookupFile, -1);

  // The setters must look field 8 up without creating it, as operator[] of a std::map would; the
  // size of 2 at the end checks that.
  EXPECT_FALSE(ranges.SetFrom(8, "x"));
  EXPECT_FALSE(ranges.SetTo(8, "x"));
  EXPECT_FALSE(ranges.SetWildcard(8, "x"));
  EXPECT_FALSE(ranges.SetDescription(8, "x"));
  EXPECT_FALSE(ranges.SetLookup(8, 1, 1, 1, 0, "JXPR", ""));
  EXPECT_FALSE(ranges.ClearLookup(8));
  EXPECT_FALSE(ranges.SetLimits(8, 0, 1));
  // The -1 tells an unknown field from a known one of length 0, such as field 36 in the first
  // test.
  EXPECT_EQ(ranges.GetFieldLength(8), -1);
  EXPECT_EQ(ranges.GetItems().size(), 2u);
}

// The texts are compared as numbers: a From below the low limit or a To above the high one is
// replaced by that limit, printed with the item's decimals. A text within keeps its spelling, even
// "4x", which reads as 4.
TEST_F(DictionaryTest, SetLimitsClampsWithTheItemsDecimals) {
  struct Case {
    const char* what;
    DictionaryField field;
    double low, high;
    BOOL answer;
    const char *from, *to;
  };
  // An empty From reads as 0 and is raised to the low limit 2, while the empty To stays, being
  // measured only against the high limit 9. Decimals above 7 print as 7. For D, -1 prints two
  // decimals and -3 none, so -7.6 becomes -8.
  const Case cases[] = {
      {"To above",
       {.number = 1, .decimals = 2, .type = 'D', .length = 10, .from = "1", .to = "500"},
       0,
       100,
       TRUE,
       "1",
       "100.00"},
      {"From below",
       {.number = 1, .decimals = 1, .type = 'F', .length = 10, .from = "-3", .to = "2"},
       -1,
       9,
       TRUE,
       "-1.0",
       "2"},
      {"empty To reads 0", {.number = 1, .type = 'I', .length = 6, .from = "", .to = ""}, 2, 9, TRUE, "2", ""},
      {"decimals beyond 7 print 7",
       {.number = 1, .decimals = 9, .type = 'D', .length = 12, .to = "3"},
       0,
       1.5,
       TRUE,
       "",
       "1.5000000"},
      {"D -1 prints two",
       {.number = 1, .decimals = -1, .type = 'D', .length = 12, .from = "-9e12"},
       -7.6,
       0,
       TRUE,
       "-7.60",
       ""},
      {"other negative decimals print none",
       {.number = 1, .decimals = -3, .type = 'D', .length = 12, .from = "-9e12"},
       -7.6,
       0,
       TRUE,
       "-8",
       ""},
      {"an I item's -1 prints none",
       {.number = 1, .decimals = -1, .type = 'I', .length = 6, .from = "-40"},
       -7,
       0,
       TRUE,
       "-7",
       ""},
      {"within stays", {.number = 1, .type = 'L', .length = 8, .from = "4x", .to = " 6"}, 0, 10, TRUE, "4x", " 6"},
      {"high below low", {.number = 1, .type = 'L', .length = 8, .from = "4", .to = "6"}, 5, 3, FALSE, "4", "6"},
      {"text type", {.number = 1, .type = 'T', .length = 3, .from = "-5", .to = "5"}, 0, 1, FALSE, "-5", "5"},
      {"date type", {.number = 1, .type = 'J', .length = 8, .from = "-5", .to = "5"}, 0, 1, FALSE, "-5", "5"},
  };
  for (const Case& c : cases) {
    SuperRanges ranges = load(dictionaryOf({c.field}));
    ASSERT_NE(ranges.GetItem(1), nullptr) << c.what;
    // Undo the type's own limits first, through the texts, so only the case's call counts.
    ranges.SetFrom(1, c.field.from.c_str());
    ranges.SetTo(1, c.field.to.c_str());
    EXPECT_EQ(ranges.SetLimits(1, c.low, c.high), c.answer) << c.what;
    EXPECT_STREQ(ranges.GetItem(1)->from, c.from) << c.what;
    EXPECT_STREQ(ranges.GetItem(1)->to, c.to) << c.what;
    // The limits are stored as passed and not as printed: where the text is -8, lowLimit is still
    // -7.6.
    if (c.answer) {
      EXPECT_DOUBLE_EQ(ranges.GetItem(1)->lowLimit, c.low) << c.what;
      EXPECT_DOUBLE_EQ(ranges.GetItem(1)->highLimit, c.high) << c.what;
    }
  }
}

}  // namespace
