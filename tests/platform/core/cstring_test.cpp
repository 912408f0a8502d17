/*
 * Checks CString through slicing, searching, editing, formatting, direct buffer access and
 * comparison. Out-of-range slices are cut to the text rather than refused. Several edits change
 * the string in place, so later expectations in a test build on earlier ones.
 */
#include "platform/core/cstring.h"

#include <gtest/gtest.h>

TEST(CStringTest, SlicesClampToTheText) {
  CString text("abcdef");
  EXPECT_EQ(text.Left(3), "abc");
  EXPECT_EQ(text.Left(99), "abcdef");
  EXPECT_EQ(text.Right(2), "ef");
  EXPECT_EQ(text.Right(-1), "");
  EXPECT_EQ(text.Mid(2), "cdef");
  EXPECT_EQ(text.Mid(2, 2), "cd");
  EXPECT_EQ(text.Mid(5, 10), "f");
  EXPECT_EQ(text.Mid(9), "");
}

TEST(CStringTest, FindReplaceAndEdit) {
  CString text("a.b.c");
  EXPECT_EQ(text.Find('.'), 1);
  // The search starts at index 2, but the result still counts from the start of the text.
  EXPECT_EQ(text.Find('.', 2), 3);
  EXPECT_EQ(text.Find("b.c"), 2);
  EXPECT_EQ(text.Find('x'), -1);
  EXPECT_EQ(text.ReverseFind('.'), 3);
  EXPECT_EQ(text.Replace(".", "--"), 2);
  EXPECT_EQ(text, "a--b--c");
  EXPECT_EQ(text.Remove('-'), 4);
  EXPECT_EQ(text, "abc");
  text.Insert(1, "XY");
  EXPECT_EQ(text, "aXYbc");
  text.Delete(1, 2);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(text.MakeUpper(), "ABC");
}

TEST(CStringTest, TrimFamily) {
  CString text(" \t x y \r\n");
  // Trims a temporary copy, because trimming edits the string itself.
  EXPECT_EQ(CString(text).TrimLeft(), "x y \r\n");
  EXPECT_EQ(CString(text).TrimRight(), " \t x y");
  EXPECT_EQ(CString(text).Trim(), "x y");
  EXPECT_EQ(CString("xxabxx").Trim('x'), "ab");
  EXPECT_EQ(CString("   ").Trim(), "");
}

TEST(CStringTest, FormatIgnoresTheProcessLocale) {
  CString text;
  text.Format("%5.2f|%-4s|%03d", 2.5, "ab", 7);
  EXPECT_EQ(text, " 2.50|ab  |007");
  text.AppendFormat("+%c", 'z');
  EXPECT_EQ(text, " 2.50|ab  |007+z");
}

TEST(CStringTest, BufferAccessTakesTheWrittenText) {
  CString text("ab");
  char* buffer = text.GetBuffer(10);
  buffer[2] = 'c';
  buffer[3] = '\0';
  // Without a length, the text ends at the NUL written above, giving 3.
  text.ReleaseBuffer();
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(text.GetLength(), 3);
  text.GetBufferSetLength(5)[4] = 'e';
  // An explicit length sets the end itself, dropping the rest.
  text.ReleaseBuffer(2);
  EXPECT_EQ(text, "ab");
}

TEST(CStringTest, TokenizeWalksTheFields) {
  CString text("a, b,,c");
  int position = 0;
  EXPECT_EQ(text.Tokenize(", ", position), "a");
  EXPECT_EQ(text.Tokenize(", ", position), "b");
  // A run of delimiters counts as one, so the double comma yields no empty field. The shared
  // position carries the walk and turns to -1 when nothing is left.
  EXPECT_EQ(text.Tokenize(", ", position), "c");
  EXPECT_EQ(text.Tokenize(", ", position), "");
  EXPECT_EQ(position, -1);
}

TEST(CStringTest, ComparisonsAndConcatenation) {
  CString a("abc");
  EXPECT_EQ(a.CompareNoCase("ABC"), 0);
  EXPECT_LT(a.Compare("abd"), 0);
  EXPECT_EQ(a + "d" + 'e', "abcde");
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  // The failed load also empties the string, so the old abc is gone.
  EXPECT_FALSE(a.LoadString(1));
  EXPECT_TRUE(a.IsEmpty());
}
