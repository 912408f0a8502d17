/*
 * Exercises the array, list and map templates and their typed forms through sizes, order,
 * positions and contents. The helpers copy a collection into a vector of strings, so that a whole
 * state is compared at once, and lists are read in both directions to check both chains of links.
 * Much of the work concerns awkward moments: elements passed in from the collection's own storage,
 * removal during a walk, and indexes past the end.
 */
#include "platform/core/collections.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Texts longer than any small-string buffer, so that every element owns heap memory and a misplaced
// construction or destruction shows under the address sanitizer.
CString longText(const char* tag) { return CString(tag) + " - a text long enough to live on the heap"; }

std::vector<std::string> contents(const CStringArray& array) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(array[i].str());
  return out;
}

std::vector<std::string> forwards(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the element at pos and then moves pos on, to null after the last one, so the
  // loop needs no step of its own.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos).str());
  return out;
}

std::vector<std::string> backwards(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out.push_back(list.GetPrev(pos).str());
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(CArrayTest, InsertRemoveAndGrowWithStrings) {
  CStringArray array;
  EXPECT_EQ(array.Add("b"), 0);
  EXPECT_EQ(array.Add("d"), 1);
  array.InsertAt(1, "c");
  array.InsertAt(0, "a");
  EXPECT_EQ(contents(array), (Strings{"a", "b", "c", "d"}));

  array.InsertAt(2, "x", 3);
  EXPECT_EQ(contents(array), (Strings{"a", "b", "x", "x", "x", "c", "d"}));
  array.RemoveAt(2, 3);
  array.RemoveAt(0);
  EXPECT_EQ(contents(array), (Strings{"b", "c", "d"}));
  EXPECT_EQ(array.GetUpperBound(), 2);

  // Size 3 and index 5 leave a gap at 3 and 4; the two copies land at 5 and 6, making 7 elements.
  array.InsertAt(5, "far", 2);  // past the end: the gap is filled with empty strings
  EXPECT_EQ(contents(array), (Strings{"b", "c", "d", "", "", "far", "far"}));
  // Grows from 7 to 10, with empty strings at 7 and 8.
  array.SetAtGrow(9, "last");
  EXPECT_EQ(array.GetSize(), 10);
  EXPECT_EQ(array[8], "");
  EXPECT_EQ(array[9], "last");
  array.SetSize(2);
  EXPECT_EQ(contents(array), (Strings{"b", "c"}));
  array.SetAt(1, "C");
  array.ElementAt(0) += "!";
  EXPECT_EQ(contents(array), (Strings{"b!", "C"}));
  array.RemoveAll();
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(array.GetUpperBound(), -1);
}

TEST(CArrayTest, ElementsSurviveReallocationEvenWhenAddedFromTheArrayItself) {
  CStringArray array;
  array.SetSize(0, 1);  // reallocate on nearly every growth
  array.Add(longText("seed"));
  for (int i = 0; i < 200; ++i) {
    // The argument refers to an element inside the storage that this call may replace, so the
    // array must secure the value before it lets the old block go. The next two lines do the same
    // through SetAtGrow and InsertAt, where elements also shift.
    array.Add(array[0]);
    array.SetAtGrow(array.GetSize(), array[array.GetUpperBound()]);
    array.InsertAt(0, array[array.GetUpperBound()]);
  }
  // One seed and three additions in each of 200 rounds.
  ASSERT_EQ(array.GetSize(), 601);
  for (INT_PTR i = 0; i < array.GetSize(); ++i) ASSERT_EQ(array[i], longText("seed")) << i;
  array.FreeExtra();
  EXPECT_EQ(array[600], longText("seed"));
}

TEST(CArrayTest, ArraysInsertAppendAndCopyEachOther) {
  CStringArray first;
  first.Add(longText("1"));
  first.Add(longText("2"));
  CStringArray second;
  second.Add(longText("a"));
  // Append answers the index of the first element added, which is the old size.
  EXPECT_EQ(second.Append(first), 1);
  EXPECT_EQ(contents(second), (Strings{longText("a").str(), longText("1").str(), longText("2").str()}));

  second.InsertAt(1, &second);  // an array may insert itself
  // The array a, 1, 2 inserted into itself at 1 gives a, a, 1, 2, 1, 2: the source is taken as it
  // was before the gap opened.
  EXPECT_EQ(second.GetSize(), 6);
  EXPECT_EQ(second[1], longText("a"));
  EXPECT_EQ(second[3], longText("2"));
  EXPECT_EQ(second[4], longText("1"));

  // With two elements in first, indexes 2 and 3 become empty strings and the six from second
  // follow, 10 in all.
  first.InsertAt(4, &second);  // past the end
  EXPECT_EQ(first.GetSize(), 10);
  EXPECT_EQ(first[2], "");
  EXPECT_EQ(first[4], longText("a"));

  CStringArray copy;
  copy.Add("old");
  copy.Copy(first);
  EXPECT_EQ(contents(copy), contents(first));
  // A write to the copy must not reach the source.
  copy[0] = "changed";
  EXPECT_EQ(first[0], longText("1"));
}

TEST(CArrayTest, NumbersStartAtZeroAndStayContiguous) {
  CUIntArray widths;
  widths.SetSize(5, 10);
  for (INT_PTR i = 0; i < widths.GetSize(); ++i) EXPECT_EQ(widths[i], 0u);
  widths[2] = 7;
  // Growing must keep the 7 and set the three new elements to zero.
  widths.SetSize(8);
  const UINT* data = widths.GetData();
  EXPECT_EQ(data[2], 7u);
  EXPECT_EQ(data[7], 0u);

  CObArray rows;
  rows.SetAtGrow(3, nullptr);
  EXPECT_EQ(rows.GetCount(), 4);
  EXPECT_EQ(rows.GetAt(0), nullptr);
}

#ifndef NDEBUG
TEST(CArrayDeathTest, OutOfRangeAccessAsserts) {
  // The threadsafe style runs the test program anew for each death check instead of only forking.
  // The checks exist only in builds without NDEBUG, where the assertions are active.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CDWordArray array;
  array.Add(1);
  const CDWordArray& constant = array;
  EXPECT_DEATH(static_cast<void>(constant.GetAt(1)), "");
  EXPECT_DEATH(array[-1] = 0, "");
  // The start is valid, but a count of 2 runs past the single element.
  EXPECT_DEATH(array.RemoveAt(0, 2), "");
}
#endif

TEST(CListTest, WalksBothWaysAndRemovesWhileWalking) {
  CStringList list;
  for (int i = 1; i <= 8; ++i) list.AddTail(longText(std::to_string(i).c_str()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const POSITION current = pos;
    // Moves pos on before the removal, so dropping current leaves the walk on a live element. The
    // reference text dies with its element and may be read only before RemoveAt.
    const CString& text = list.GetNext(pos);
    if ((text[0] - '0') % 2 == 0) list.RemoveAt(current);
  }
  EXPECT_EQ(list.GetCount(), 4);
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
    const POSITION current = pos;
    // The same order backwards: GetPrev has already left the element that is removed. Of 1, 3, 5,
    // 7 this drops the 5.
    if (list.GetPrev(pos)[0] == '5') list.RemoveAt(current);
  }
  const Strings expected{longText("1").str(), longText("3").str(), longText("7").str()};
  EXPECT_EQ(forwards(list), expected);
  EXPECT_EQ(backwards(list), (Strings{expected[2], expected[1], expected[0]}));
  EXPECT_EQ(list.GetHead(), longText("1"));
  EXPECT_EQ(list.GetTail(), longText("7"));
}

TEST(CListTest, InsertFindAndRemoveAtTheEnds) {
  CStringList list;
  const POSITION b = list.AddTail("b");
  list.InsertBefore(b, "a");
  const POSITION d = list.InsertAfter(b, "d");
  list.InsertBefore(d, "c");
  // A null position stands for the end of the list: InsertBefore then adds at the head, and
  // InsertAfter at the tail.
  list.InsertBefore(nullptr, "head");
  list.InsertAfter(nullptr, "tail");
  EXPECT_EQ(forwards(list), (Strings{"head", "a", "b", "c", "d", "tail"}));
  EXPECT_EQ(backwards(list), (Strings{"tail", "d", "c", "b", "a", "head"}));

  list.SetAt(list.Find("c"), "b");
  EXPECT_EQ(list.Find("b"), b);
  // The search begins after the given position, so passing the last match finds the next one and
  // repeated calls go through the duplicates.
  const POSITION secondB = list.Find("b", b);
  ASSERT_NE(secondB, nullptr);
  EXPECT_NE(secondB, b);
  EXPECT_EQ(list.Find("b", secondB), nullptr);
  EXPECT_EQ(list.Find("missing"), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), "b");
  // Six elements have indexes 0 to 5; an index outside them gives a null position.
  EXPECT_EQ(list.FindIndex(6), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  EXPECT_EQ(list.RemoveHead(), "head");
  EXPECT_EQ(list.RemoveTail(), "tail");
  EXPECT_EQ(forwards(list), (Strings{"a", "b", "b", "d"}));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  list.AddHead("again");
  EXPECT_EQ(forwards(list), (Strings{"again"}));
}

TEST(CListTest, AddsWholeListsKeepingTheirOrder) {
  CStringList list;
  list.AddTail("1");
  list.AddTail("2");
  // Adding a list to itself must stop at the elements it had at the start, or it would go on
  // copying its own additions. The two calls take it from 2 to 4 and then to 8.
  list.AddTail(&list);
  list.AddHead(&list);
  EXPECT_EQ(forwards(list), (Strings{"1", "2", "1", "2", "1", "2", "1", "2"}));
  CStringList other;
  other.AddTail("x");
  other.AddTail("y");
  other.AddHead(&list);
  EXPECT_EQ(other.GetCount(), 10);
  // The eight added elements hold indexes 0 to 7, so the old head x moves to 8.
  EXPECT_EQ(other.GetAt(other.FindIndex(8)), "x");
}

TEST(CListTest, ListsOfPointers) {
  int values[3] = {};
  CPtrList list;
  for (int& value : values) list.AddHead(&value);
  // AddHead reverses the order, so the first value added is at the tail.
  EXPECT_EQ(list.RemoveTail(), &values[0]);
  EXPECT_EQ(list.Find(&values[1]), list.GetTailPosition());
  EXPECT_EQ(list.Find(&values[0]), nullptr);
}

TEST(CMapTest, IntegerKeysIterateEveryPairOnce) {
  CMap<int, int, CString, const CString&> map;
  for (int key = -300; key < 700; ++key) map.SetAt(key, longText(std::to_string(key).c_str()));
  // Removes the 234 multiples of 3 from 0 to 699, leaving 766 of the 1000 pairs.
  for (int key = 0; key < 700; key += 3) EXPECT_TRUE(map.RemoveKey(key));
  EXPECT_FALSE(map.RemoveKey(3));
  EXPECT_FALSE(map.RemoveKey(5000));

  std::map<int, std::string> expected;
  for (int key = -300; key < 700; ++key) {
    if (key < 0 || key % 3 != 0) expected[key] = longText(std::to_string(key).c_str()).str();
  }
  EXPECT_EQ(map.GetCount(), static_cast<INT_PTR>(expected.size()));

  // The map promises no order, so the visited pairs are gathered in a sorted map before the
  // comparison; emplace reports a key that turns up twice.
  std::map<int, std::string> seen;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    int key = 0;
    CString value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.emplace(key, value.str()).second) << "visited twice: " << key;
  }
  EXPECT_EQ(seen, expected);

  CString value;
  EXPECT_TRUE(map.Lookup(-300, value));
  EXPECT_EQ(value, longText("-300"));
  value = "untouched";
  // Key 300 was removed above. A failed Lookup must leave the caller's value as it was.
  EXPECT_FALSE(map.Lookup(300, value));
  EXPECT_EQ(value, "untouched");
}

TEST(CMapTest, RemovingTheVisitedPairDuringIterationIsSafe) {
  CMap<DWORD, DWORD, int, int> map;
  // Seven slots for 100 keys force long chains, so the walk and the removals work within chains as
  // well as from slot to slot.
  map.InitHashTable(7);
  for (DWORD key = 0; key < 100; ++key) map[key] = static_cast<int>(key) * 2;
  std::set<DWORD> visited;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    DWORD key = 0;
    int value = 0;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(value, static_cast<int>(key) * 2);
    visited.insert(key);
    // pos already stands at the next pair, so removing the one just read does not break the walk.
    // The 50 even keys remain.
    if (key % 2 == 1) map.RemoveKey(key);
  }
  EXPECT_EQ(visited.size(), 100u);
  EXPECT_EQ(map.GetCount(), 50);
  int value = 0;
  EXPECT_FALSE(map.Lookup(51, value));
  EXPECT_TRUE(map.Lookup(50, value));
  EXPECT_EQ(value, 100);
}

TEST(CMapTest, HashTableSizeAndDefaults) {
  CMap<int, int, void*, void*> map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_FALSE(map.RemoveKey(1));
  map.InitHashTable(1, FALSE);  // every key in one chain
  EXPECT_EQ(map.GetHashTableSize(), 1u);
  EXPECT_EQ(map[5], nullptr);  // operator[] adds a zero value
  EXPECT_EQ(map.GetSize(), 1);
  map[6] = &map;
  map[7] = nullptr;
  // Key 6 was added between 5 and 7 in the single chain, so its neighbours have to be joined
  // again.
  EXPECT_TRUE(map.RemoveKey(6));
  void* found = nullptr;
  EXPECT_FALSE(map.Lookup(6, found));
  // A stored null still counts as found: the result tells presence, not the value.
  EXPECT_TRUE(map.Lookup(7, found));
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  // RemoveAll drops the pairs but keeps the chosen table size for later additions.
  EXPECT_EQ(map.GetHashTableSize(), 1u);
  map[1] = &map;
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(CMapTest, StringKeysCompareAsExactText) {
  CMapStringToString names;
  names.SetAt("abc", "lower");
  names.SetAt("ABC", "upper");
  // operator[] finds the existing pair and replaces its value, so the count stays at 2.
  names[CString("abc")] = longText("replaced");
  EXPECT_EQ(names.GetCount(), 2);
  CString value;
  EXPECT_TRUE(names.Lookup("abc", value));
  EXPECT_EQ(value, longText("replaced"));
  EXPECT_TRUE(names.Lookup(CString("AB") + "C", value));
  EXPECT_EQ(value, "upper");
  EXPECT_FALSE(names.Lookup("Abc", value));
  EXPECT_TRUE(names.RemoveKey("ABC"));
  POSITION pos = names.GetStartPosition();
  CString key;
  names.GetNextAssoc(pos, key, value);
  EXPECT_EQ(key, "abc");
  EXPECT_EQ(pos, nullptr);

  CMap<CString, const CString&, int, int> counts;
  // A new key starts at 0 before the increment; 50 rounds over 10 keys leave 5 in each.
  for (int i = 0; i < 50; ++i) ++counts[longText(std::to_string(i % 10).c_str())];
  EXPECT_EQ(counts.GetCount(), 10);
  int count = 0;
  EXPECT_TRUE(counts.Lookup(longText("7"), count));
  EXPECT_EQ(count, 5);
}

TEST(CMapTest, TextPointerKeysMatchByContent) {
  CMap<const char*, const char*, int, int> map;
  const char first[] = "name";
  // A separate array with the same text, so a match cannot come from equal addresses.
  const char second[] = "name";
  map[first] = 1;
  int value = 0;
  EXPECT_TRUE(map.Lookup(second, value));
  EXPECT_EQ(value, 1);
  map.SetAt(second, 2);
  EXPECT_EQ(map.GetCount(), 1);

  const char other[] = "nam";
  EXPECT_FALSE(map.Lookup(other, value));
  // A null key is simply not found; it must not be read as text.
  EXPECT_FALSE(map.Lookup(nullptr, value));
}

TEST(CollectionsTest, TypedCollectionsCarryTheirClassNames) {
  const CObArray array;
  const CStringList list;
  const CMapWordToPtr map;
  EXPECT_STREQ(array.GetRuntimeClass()->m_lpszClassName, "CObArray");
  EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "CStringList");
  EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(map.IsKindOf(RUNTIME_CLASS(CMapPtrToPtr)));
  EXPECT_EQ(CRuntimeClass::FromName("CUIntArray"), RUNTIME_CLASS(CUIntArray));
}
