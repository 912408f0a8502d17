// The field interface driven as its controls drive it: a test double that carries a real edit window (so texts
// go through the window as they do in a dialog) and records the calls made on the control, the key filter as
// tables of typed keys, the conversions both ways, and the file operations against a generated file set.
#include "brimla/dialog/omnictrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/dialog/fieldhooks.h"
#include "platform/win/cwnd.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/description.h"

namespace {

using enginetest::EngineTest;

// A control: an edit window as the field's window, recording what the field asks of the control.
class RecordingField : public OmniCtrl {
 public:
  // The edit window is borrowed: the Form that made it destroys it, so a field has to go out of
  // use before its form does.
  explicit RecordingField(CWnd* edit = nullptr) : edit_(edit) {}

  CWnd* GetWnd() override { return edit_; }
  // Records the call first, then passes it on. Without the base call the field's own length would
  // stay behind and formatting would work with the old one.
  void SetLength(std::int16_t newLength) override {
    lengthsSet.push_back(newLength);
    OmniCtrl::SetLength(newLength);
  }
  // Asks the window itself and not the field, so a test can tell what is on the screen from what
  // the field holds in its text buffers. It needs a field that was given an edit.
  std::string windowText() const {
    char buffer[600] = "";
    edit_->GetWindowText(buffer, sizeof buffer);
    return buffer;
  }
  // Changes the window behind the field's back: no formatting, no key filter and no selection
  // update. A test that wants the text to count as an edit calls MarkChanged afterwards.
  void typeIntoWindow(const char* newText) { edit_->SetWindowText(newText); }

  // One entry per call in call order, repeats included, so tests can check how often the length
  // was set as well as its value.
  std::vector<std::int16_t> lengthsSet;

 private:
  CWnd* edit_;
};

// A top-level window with edit children.
class Form : public CWnd {
 public:
  // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and cannot be
  // used in a constructor.
  Form() { EXPECT_TRUE(CreateEx(0, nullptr, "form", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr)); }
  // Destroying the parent also destroys its child windows, so the edits need no cleanup of their
  // own.
  ~Form() override { DestroyWindow(); }

  // Adds the next edit below the earlier ones. Id and position come from the number of edits so
  // far: the third one gets id 102 and top 10 + 25 * 2 = 60.
  CWnd* addEdit(DWORD style = 0) {
    const int id = 100 + static_cast<int>(edits_.size());
    HWND edit = CreateWindowEx(0, WC_EDIT, "", style | ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE, 10,
                               10 + 25 * static_cast<int>(edits_.size()), 200, 20, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    // Has to follow the creation, since the count before the push gives the new edit its id and
    // row.
    edits_.push_back(edit);
    return CWnd::FromHandle(edit);
  }

 private:
  // Serves as the counter for ids and rows; the handles are not used to destroy the edits.
  std::vector<HWND> edits_;
};

// Describes a field as its control class and Setup would.
struct FieldShape {
  // The order of the members matters: the case tables fill this struct by position. {CT_TEXT, 6,
  // 0, 0, 0, 1, 'L', 'N', '0'} is a text of length 6 whose last entry is the fill character.
  std::int16_t type;
  std::int16_t length;
  // Wider than what Setup takes; shape narrows it to 16 bits.
  std::int32_t decimals;
  // Setup reads a limit of exactly -1 as "keep the present one", so a shape cannot ask for -1 as a
  // minimum or maximum.
  double min;
  double max;
  // With 0 a value of zero is shown as an empty text.
  char showZero = 1;
  char justification = 'L';
  char roundMode = 'N';
  // 0 means no filling; another character pads a text up to the field's length.
  char fillChar = 0;
};

// Setup comes last because it already shows its starting value 0.0 in the window, and that text
// depends on the type: a decimal field reads "0.00" straight after this call.
void shape(OmniCtrl& field, const FieldShape& s) {
  field.SetType(s.type);
  field.justification = s.justification;
  field.SetFillChar(s.fillChar);
  field.Setup(0.0, s.min, s.max, s.showZero, static_cast<std::int16_t>(s.decimals), s.length, s.roundMode);
}

// Length 13 is just enough for the longest amount: a minus, nine digits, the point and two
// decimals, as in "-999999999.99".
const FieldShape kDecimal{CT_DECIMAL, 13, 2, -999999999.99, 999999999.99};
// The minimum of 0 is what makes Setup forbid negatives, so the key filter refuses a minus here.
const FieldShape kPositiveDecimal{CT_DECIMAL, 13, 2, 0, 999999999.99};
// Six places hold "-32768", the widest value of the range.
const FieldShape kInt{CT_INT, 6, 0, -32768, 32767};
const FieldShape kByte{CT_CHAR, 3, 0, 0, 255};
const FieldShape kLong{CT_LONG, 12, 0, -2147483647, 2147483647};
// The zero limits do not bind a date: 12/31/99 is day number 36525 and is still shown and read
// back.
const FieldShape kDate{CT_DATE, 8, 0, 0, 0};
const FieldShape kText{CT_TEXT, 10, 0, 0, 0};

class FieldTest : public EngineTest {
 protected:
  // The hooks are installed through a free function and outlive the field and the fixture, so they
  // are cleared here. Otherwise a later test would run with this test's callbacks.
  void TearDown() override {
    setFieldHooks({});
    EngineTest::TearDown();
  }
  // A new form for each test. As a fixture member it outlives the fields, which are locals of the
  // test body, so their edit pointers stay valid until they are gone.
  Form form;
};

TEST(FieldTextBuffer, ReadsEmptyUntilWrittenThenHoldsAWholeFieldText) {
  OmniCtrl field;
  // Reading goes through a const reference because access through the non-const field can allocate
  // the buffer, which would spoil the IsAllocated check below.
  const OmniCtrl& reading = field;
  EXPECT_STREQ(reading.text, "");
  EXPECT_FALSE(field.text.IsAllocated());
  // The longest text that fits: one place of textSize is left for the terminating null.
  const std::string longest(OmniCtrl::textSize - 1, 'x');
  std::strcpy(field.text, longest.c_str());
  EXPECT_TRUE(field.text.IsAllocated());
  EXPECT_EQ(std::string(reading.text), longest);
  // Each text has its own buffer, so writing one must not allocate the other.
  EXPECT_FALSE(field.shownText.IsAllocated());
}

TEST_F(FieldTest, SetTypeSetsTheFlagOfEachCodeAndNeverClearsOne) {
  // Walks the codes by number, and the ranges below rely on the same numeric order. A code
  // inserted in the middle of the enumeration changes what this test expects.
  for (std::int16_t code = CT_NONE; code <= CT_BUTTON; ++code) {
    OmniCtrl field;
    field.SetType(code);
    // The wildcard date type is left out here: its text may hold question marks, and it does not
    // count as a date.
    const bool date = code == CT_DATE || code == CT_CELL_DATE;
    const bool number = (code >= CT_CHAR && code <= CT_FLOAT) || (code >= CT_CELL_UCHAR && code <= CT_CELL_DECIMAL);
    EXPECT_EQ(field.GetType(), code);
    EXPECT_EQ(field.isDate, date ? 1 : 0) << code;
    EXPECT_EQ(field.isNumeric, number ? 1 : 0) << code;
  }
  // One field given three types in turn keeps the date flag and the numeric flag, even as a text.
  // This is why the table tests build a new field for each case.
  OmniCtrl field;
  field.SetType(CT_DATE);
  field.SetType(CT_DECIMAL);
  field.SetType(CT_TEXT);
  EXPECT_EQ(field.isDate, 1);
  EXPECT_EQ(field.isNumeric, 1);
}

TEST_F(FieldTest, FormatTextNormalisesByType) {
  // A value over the maximum ends at the minimum and not at the maximum: 101 is shown as "5", just
  // as "0" is.
  const FieldShape minimumFive{CT_INT, 5, 0, 5, 100};
  // Zero is hidden here, so an amount refused for its range comes out empty: "1000.01" gives ""
  // while "1000.0000001" is near enough to the maximum to stay "1000.00".
  const FieldShape blankZero{CT_DECIMAL, 13, 2, -1000, 1000, 0};
  // The limits allow five digits but the length allows three characters, so "1234" can only fail
  // by its length; it becomes "0" and is not cut to "123".
  const FieldShape shortLong{CT_LONG, 3, 0, -99999, 99999};
  const FieldShape rightText{CT_TEXT, 10, 0, 0, 0, 1, 'R'};
  const FieldShape centredText{CT_CELL_TEXT, 10, 0, 0, 0, 1, 'C'};
  const FieldShape filledText{CT_TEXT, 6, 0, 0, 0, 1, 'L', 'N', '0'};
  // Cutting comes before trimming: "ab   x" is cut to its first four characters, "ab" and two
  // blanks, and then loses the blanks.
  const FieldShape staticText{CT_STATIC, 4, 0, 0, 0};
  // A text that is not an acceptable pattern is replaced by eight question marks, unlike an
  // ordinary date field, which leaves such a text as typed.
  const FieldShape wildcard{CT_CELL_DATE_WILDCARD, 8, 0, 0, 0};
  const FieldShape blankDate{CT_DATE, 8, 0, 0, 0, 0};
  const FieldShape cutDecimal{CT_DECIMAL, 13, 2, -1e6, 1e6, 1, 'L', 'T'};
  const struct Case {
    const char* what;
    FieldShape shape;
    const char* input;
    const char* shown;
  } cases[] = {
      {"decimals rounded to nearest", kDecimal, "1234.567", "1234.57"},
      {"decimals cut", cutDecimal, "1234.567", "1234.56"},
      {"trailing minus", kDecimal, "12-", "-12.00"},
      {"leading minus", kDecimal, "-12", "-12.00"},
      {"minus zero", kDecimal, "-0", "0.00"},
      {"minus amount that rounds to zero", kDecimal, "-0.001", "0.00"},
      {"blank shows zero", kDecimal, "", "0.00"},
      {"blank zero hidden", blankZero, "0", ""},
      {"above the maximum becomes 0", blankZero, "1000.01", ""},
      {"below the minimum becomes 0", kPositiveDecimal, "-5", "0.00"},
      {"within the tolerance of the maximum", blankZero, "1000.0000001", "1000.00"},
      {"zero becomes a positive minimum", minimumFive, "0", "5"},
      {"above the maximum becomes the minimum", minimumFive, "101", "5"},
      {"integer cut, not rounded", kInt, "12.9", "12"},
      {"negative integer cut", kInt, "-12.9", "-12"},
      {"too long for the length", shortLong, "1234", "0"},
      {"byte", kByte, "255", "255"},
      {"text cut, trailing blanks removed", kText, "abc    defgh", "abc    def"},
      {"left text keeps leading blanks", kText, "  abc  ", "  abc"},
      {"right text loses leading blanks and controls", rightText, " \t abc ", "abc "},
      {"centred text as given", centredText, " ab ", " ab "},
      {"accented letters are not blanks", kText, "caf\xE9", "caf\xE9"},
      {"fill up to the length", filledText, "ab", "ab0000"},
      {"fill cuts at the length", filledText, "abcdefgh", "abcdef"},
      {"static cut, trailing blanks removed", staticText, "ab   x", "ab"},
      {"wildcard with ?", wildcard, "12.??.98", "12.??.98"},
      {"wildcard all unknown", wildcard, "????????", "????????"},
      {"wildcard without zeros", wildcard, "12/3/98", "????????"},
      {"wildcard with a bad separator", wildcard, "12-31-98", "????????"},
      {"wildcard too long", wildcard, "12.31.988", "????????"},
      {"date completed", kDate, "123199", "12/31/99"},
      {"date of the 2000s", kDate, "01.01.00", "01.01.00"},
      {"no date stays as typed", kDate, "garbage", "garbage"},
      {"zero date hidden", blankDate, "00/00/00", ""},
      {"combo unchanged", {CT_COMBO, 3, 0, 0, 0}, " any text ", " any text "},
      {"unformatted unchanged", {CT_UNFORMATTED, 3, 0, 0, 0}, "12.999", "12.999"},
      {"button unchanged", {CT_BUTTON, 3, 0, 0, 0}, " x ", " x "},
      {"none unchanged", {CT_NONE, 3, 0, 0, 0}, "abcdef", "abcdef"},
  };
  for (const Case& c : cases) {
    OmniCtrl field;
    shape(field, c.shape);
    // A full textSize and not just the input's length, because formatting can make the text
    // longer: an empty input becomes "0.00".
    char buffer[OmniCtrl::textSize];
    std::strcpy(buffer, c.input);
    EXPECT_STREQ(field.FormatText(buffer), c.shown) << c.what;
  }
  OmniCtrl field;
  // A null pointer comes back as null and is not formatted.
  EXPECT_EQ(field.FormatText(nullptr), nullptr);
}

TEST_F(FieldTest, AnIntegerTypeFormatsWithNoDecimalsFromThenOn) {
  OmniCtrl field;
  // The three decimals contradict the integer type on purpose; after formatting, the field's own
  // setting must be 0, not merely ignored.
  shape(field, {CT_LONG, 8, 3, -100, 100});
  char buffer[OmniCtrl::textSize] = "7.5";
  EXPECT_STREQ(field.FormatText(buffer), "7");
  EXPECT_EQ(field.decimals, 0);
}

TEST_F(FieldTest, NumberToTextShowsTheValueAsTheTypeShowsIt) {
  // An amount outside the limits is replaced before its width matters. That is why 500 shows
  // "0.00", and why 1e12 in the 13-place field shows "0.00" and not a row of nines.
  const FieldShape underHundred{CT_DECIMAL, 13, 2, 0, 100};
  // With a minimum above zero, the replacement for an out-of-range amount is the minimum: -1e15
  // and 0 are both shown as "1.00".
  const FieldShape minimumOne{CT_CELL_DECIMAL, 13, 2, 1, 100};
  // The result carries no leading blanks although the field is right-justified; padding to the
  // length is left to GetJustifiedText.
  const FieldShape rightAmount{CT_DECIMAL, 10, 2, -1000, 1000, 1, 'R'};
  const struct Case {
    const char* what;
    FieldShape shape;
    // Numbers go through the rounding mode, so 12.9 in an integer field shows "13", whereas
    // FormatText cuts the typed text "12.9" to "12". A day number loses its fraction instead:
    // 36526.7 is still 01.01.00.
    double number;
    const char* shown;
  } cases[] = {
      {"amount", kDecimal, 1234.5, "1234.50"},
      {"negative amount", kDecimal, -0.5, "-0.50"},
      {"amount rounded", kDecimal, 2.345, "2.35"},
      {"above the maximum shows 0", underHundred, 500, "0.00"},
      {"far above the maximum shows 0, not nines", kDecimal, 1e12, "0.00"},
      {"far below the minimum shows 0, not nines", kDecimal, -1e12, "0.00"},
      {"far below a positive minimum shows the minimum", minimumOne, -1e15, "1.00"},
      {"zero shows the minimum", minimumOne, 0, "1.00"},
      {"right-justified amount keeps its place", rightAmount, 12.5, "12.50"},
      {"wider than the field shows nines", {CT_LONG, 3, 0, -1e6, 1e6}, 12345, "99"},
      {"integer rounded by its mode", kInt, 12.9, "13"},
      {"byte", kByte, 200, "200"},
      {"long", kLong, -2147483647, "-2147483647"},
      {"date", kDate, 36525, "12/31/99"},
      {"date of the 2000s", kDate, 36526.7, "01.01.00"},
      {"text of a number", kText, 42, "42"},
      {"static of a number", {CT_STATIC, 5, 0, 0, 0}, 7, "7"},
  };
  // These fields have no window; the text comes from the field's own buffer. The nines of the
  // length-3 case number two because one place belongs to the sign.
  for (const Case& c : cases) {
    OmniCtrl field;
    shape(field, c.shape);
    EXPECT_STREQ(field.NumberToText(c.number), c.shown) << c.what;
  }
}

TEST_F(FieldTest, NumberToTextLeavesTheTextOfTypesWithoutANumberForm) {
  for (std::int16_t code : {CT_NONE, CT_COMBO, CT_UNFORMATTED, CT_CELL_DATE_WILDCARD, CT_BUTTON}) {
    OmniCtrl field;
    field.SetType(code);
    // Puts a text straight into the buffer so that a type which cannot show a number is seen to
    // return it untouched and not empty.
    std::strcpy(field.text, "12.??.98");
    field.length = 8;
    EXPECT_STREQ(field.NumberToText(5.0), "12.??.98") << code;
  }
}

TEST_F(FieldTest, HugeLengthsAndDecimalsStayInsideTheBuffers) {
  const struct Case {
    std::int16_t length;
    std::int32_t decimals;
  } cases[] = {{32767, 2}, {-5, 2}, {499, 200}, {255, 127}, {600, 7}};
  // Lengths and decimals no real field would have: negative, zero room left for digits, or far
  // more than a text can hold.
  for (const Case& c : cases) {
    OmniCtrl field;
    // The limits are wide enough to let -1e299 through. With narrower ones the amount would become
    // 0 and the 300-digit number would never reach the width handling.
    shape(field, {CT_DECIMAL, c.length, c.decimals, -1e300, 1e300});
    field.NumberToText(-1e299);
    EXPECT_LT(std::strlen(field.text), OmniCtrl::textSize) << c.length;
    // Just textSize bytes, so a justified text padded to the raw length of 32767 would run over
    // it.
    char justified[OmniCtrl::textSize];
    field.GetJustifiedText(justified);
    EXPECT_LT(std::strlen(justified), OmniCtrl::textSize);
  }
}

TEST_F(FieldTest, GetValueReadsTheNumberOfTheText) {
  const FieldShape up{CT_DECIMAL, 13, 2, -1e6, 1e6, 1, 'L', 'U'};
  const FieldShape cut{CT_DECIMAL, 13, 2, -1e6, 1e6, 1, 'L', 'T'};
  const struct Case {
    const char* what;
    // The rounding mode belongs to the field, so reading applies it too: 1234.561 reads as 1234.57
    // with 'U', and 1234.569 as 1234.56 with 'T'.
    FieldShape shape;
    const char* typed;
    double value;
  } cases[] = {
      {"nearest", kDecimal, "1234.565", 1234.57},
      {"up", up, "1234.561", 1234.57},
      {"cut", cut, "1234.569", 1234.56},
      {"trailing minus", kDecimal, "12-", -12},
      {"blank", kDecimal, "", 0},
      {"not a number", kDecimal, "abc", 0},
      {"an integer by its rounding mode", kInt, "12.5", 13},
      {"date", kDate, "12/31/99", 36525},
      {"no date", kDate, "13/45/99", 0},
  };
  for (const Case& c : cases) {
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    field.typeIntoWindow(c.typed);
    // GetValue also keeps its result in the value member, so the check after this one depends on
    // this call having run.
    EXPECT_DOUBLE_EQ(field.GetValue(), c.value) << c.what;
    EXPECT_DOUBLE_EQ(field.value, c.value) << c.what;
  }
}

TEST_F(FieldTest, TheWindowShowsTheFormattedTextAndGivesItBack) {
  RecordingField field(form.addEdit());
  shape(field, kDecimal);
  // Exactly one SetLength call is expected from shape; a second one would add another entry and
  // fail the comparison.
  EXPECT_EQ(field.lengthsSet, std::vector<std::int16_t>{13}) << "Setup gives the control its text limit";
  EXPECT_EQ(field.windowText(), "0.00");
  field.SetText("1234.567");
  EXPECT_EQ(field.windowText(), "1234.57");
  // The field remembers the text it last put in the window, in formatted form.
  EXPECT_STREQ(field.shownText, "1234.57");
  field.typeIntoWindow("12-");
  // GetText hands back the window's text as typed. Only the Reformat that follows turns "12-" into
  // "-12.00".
  EXPECT_STREQ(field.GetText(), "12-");
  field.Reformat();
  EXPECT_EQ(field.windowText(), "-12.00");
  char copy[OmniCtrl::textSize];
  // The overload with a buffer fills the caller's memory and returns that same pointer.
  EXPECT_EQ(field.GetText(copy), copy);
  EXPECT_STREQ(copy, "-12.00");
}

TEST_F(FieldTest, JustificationSetsTheWindowsRightAlignment) {
  RecordingField field(form.addEdit());
  field.SetType(CT_TEXT);
  field.SetTextAndFormat(10, "abc", 'R');
  EXPECT_NE(field.GetWnd()->GetExStyle() & WS_EX_RIGHT, 0u);
  // The cast matters: the "keep" value for the justification is -1 as a char, while for the length
  // it is -1 as a number.
  field.SetTextAndFormat(-1, "abc", static_cast<char>(-1));
  EXPECT_NE(field.GetWnd()->GetExStyle() & WS_EX_RIGHT, 0u) << "-1 keeps the justification";
  EXPECT_EQ(field.length, 10) << "-1 keeps the length";
  field.SetTextAndFormat(-1, "abc", 'L');
  EXPECT_EQ(field.GetWnd()->GetExStyle() & WS_EX_RIGHT, 0u);
  // Every one of the three calls sets the control's length again, including the two that pass -1
  // and so repeat the kept 10.
  EXPECT_EQ(field.lengthsSet, (std::vector<std::int16_t>{10, 10, 10}));
}

TEST_F(FieldTest, JustifiedAndTrimmedTexts) {
  RecordingField field(form.addEdit());
  shape(field, {CT_CELL_TEXT, 8, 0, 0, 0, 1, 'C'});
  field.typeIntoWindow("ab");
  // Six spare places around "ab" in a length of 8 are split three and three.
  EXPECT_STREQ(field.GetJustifiedText(), "   ab   ");
  // Changing the member is enough: justification is looked up when the text is asked for, so the
  // next call puts all six blanks in front.
  field.justification = 'R';
  char justified[OmniCtrl::textSize];
  EXPECT_STREQ(field.GetJustifiedText(justified), "      ab");
  // Tabs and the carriage return are trimmed at the ends like blanks; the blank inside "ab c"
  // stays.
  field.typeIntoWindow(" \t ab c \r");
  char trimmed[OmniCtrl::textSize];
  field.GetTrimmedText(trimmed);
  EXPECT_STREQ(trimmed, "ab c");
  // A writable array and not a literal, because SetTrimmedText trims the caller's buffer in place
  // as well as setting the window.
  char caller[] = "  xy  ";
  field.justification = 'C';
  field.SetTrimmedText(caller);
  EXPECT_STREQ(caller, "xy");
  EXPECT_EQ(field.windowText(), "xy");
  field.SetJustifiedText("ab   ");
  // The text is centred in its own five characters and not in the field's eight: three spare
  // places give one blank in front and two behind, so the odd one goes to the right.
  EXPECT_EQ(field.windowText(), " ab  ") << "centred within its own length";
}

TEST_F(FieldTest, SetupKeepsLimitsGivenAsMinusOne) {
  OmniCtrl field;
  field.SetType(CT_DECIMAL);
  field.Setup(5, -10, 20, 1, 2, 9, 'U');
  // Here -1 stands for "keep" in the minimum, the decimals and the length, while the maximum, zero
  // display and rounding mode are replaced. Negatives stay allowed because the kept minimum is
  // -10.
  field.Setup(5, -1.0, 30, 0, -1, -1, 'T');
  EXPECT_EQ(field.minValue, -10);
  EXPECT_EQ(field.maxValue, 30);
  EXPECT_EQ(field.allowNegative, 1);
  EXPECT_EQ(field.decimals, 2);
  EXPECT_EQ(field.length, 9);
  EXPECT_EQ(field.showZero, 0);
  EXPECT_EQ(field.roundMode, 'T');
  // A minimum of 0 is a real value and turns negatives off; the maximum of -1 keeps 30.
  field.Setup(0, 0, -1.0, 1, 0, 5, 'N');
  EXPECT_EQ(field.allowNegative, 0);
  EXPECT_EQ(field.maxValue, 30);
}

// The key filter: the text in the window and the selection as the control records them, then one key.
struct KeyCase {
  const char* what;
  FieldShape shape;
  const char* before;
  // Character positions, with the end just past the last selected character. -1 means that no
  // selection was recorded, and the key is then judged as typed at the start.
  std::int32_t selStart;
  std::int32_t selEnd;
  UINT key;
  bool accepted;
};

TEST_F(FieldTest, TheKeyFilterRefusesWhatWouldMakeABadNumber) {
  // The type allows a point but zero decimals do not, so this separates the check on decimals from
  // the check on the type.
  const FieldShape noDecimals{CT_DECIMAL, 13, 0, -1000, 1000};
  const FieldShape wildcard{CT_CELL_DATE_WILDCARD, 8, 0, 0, 0};
  // The maximum would allow 123456, so the sixth digit can only be refused by the length: one of
  // the six places is kept for a sign.
  const FieldShape six{CT_LONG, 6, 0, -999999, 999999};
  // The filter judges the text as it would be after the key. In the byte field "25" and '6' would
  // make 256, over 255, while '5' makes 255. A value under the minimum passes, since 50 cannot be
  // typed without first typing 5.
  const KeyCase cases[] = {
      {"digit", kDecimal, "12", 2, 2, '3', true},
      {"point", kDecimal, "12", 2, 2, '.', true},
      {"backspace always", kPositiveDecimal, "--..", 4, 4, 8, true},
      {"letter", kDecimal, "12", 2, 2, 'a', false},
      {"blank", kDecimal, "12", 2, 2, ' ', false},
      {"point in an integer", kInt, "12", 2, 2, '.', false},
      {"point without decimals", noDecimals, "12", 2, 2, '.', false},
      {"second point", kDecimal, "1.2", 3, 3, '.', false},
      {"point replacing the point", kDecimal, "1.2", 1, 2, '.', true},
      {"minus without negatives", kPositiveDecimal, "12", 0, 0, '-', false},
      {"leading minus", kDecimal, "12", 0, 0, '-', true},
      {"trailing minus", kDecimal, "12", 2, 2, '-', true},
      {"minus in the middle", kDecimal, "12", 1, 1, '-', false},
      {"second minus", kDecimal, "-12", 3, 3, '-', false},
      {"after a trailing minus", kDecimal, "12-", 3, 3, '5', false},
      {"before a trailing minus", kDecimal, "12-", 2, 2, '5', true},
      {"before a leading minus", kDecimal, "-12", 0, 0, '5', false},
      {"after a leading minus", kDecimal, "-12", 1, 1, '5', true},
      {"a lone minus is no obstacle", kDecimal, "-", 0, 0, '5', true},
      {"second leading zero", kDecimal, "0", 1, 1, '0', false},
      {"zero point", kDecimal, "0", 1, 1, '.', true},
      {"zero point five", kDecimal, "0.", 2, 2, '5', true},
      {"zero before a zero", kDecimal, "0", 0, 0, '0', false},
      {"third decimal", kDecimal, "1234.56", 7, 7, '7', true},
      {"above the maximum", kByte, "25", 2, 2, '6', false},
      {"at the maximum", kByte, "25", 2, 2, '5', true},
      {"the selection is replaced", kByte, "99", 0, 2, '7', true},
      {"the minimum is not checked", {CT_INT, 6, 0, 50, 100}, "", 0, 0, '1', true},
      {"five digits and the sign's place", six, "12345", 5, 5, '6', false},
      {"four digits", six, "1234", 4, 4, '5', true},
      {"a sign and five digits", six, "-1234", 5, 5, '5', true},
      {"a trailing sign after five digits", six, "12345", 5, 5, '-', true},
      {"a selection unknown is taken at the start", kDecimal, "-5", -1, -1, '1', false},
      {"a selection beyond the text is cut to it", kDecimal, "12", 7, 9, '3', true},
      {"wildcard digit", wildcard, "12", 2, 2, '3', true},
      {"wildcard star", wildcard, "", 0, 0, '*', true},
      {"wildcard question mark", wildcard, "", 0, 0, '?', true},
      {"wildcard slash", wildcard, "", 0, 0, '/', true},
      {"wildcard letter", wildcard, "", 0, 0, 'a', false},
      {"wildcard minus", wildcard, "", 0, 0, '-', false},
      {"wildcard backspace", wildcard, "", 0, 0, 8, true},
      {"text letter", kText, "", 0, 0, 'x', true},
      {"date letter", kDate, "", 0, 0, 'x', true},
      {"combo letter", {CT_COMBO, 3, 0, 0, 0}, "", 0, 0, 'x', true},
  };
  for (const KeyCase& c : cases) {
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    field.typeIntoWindow(c.before);
    // The filter goes by these members and not by the window's own selection, so they are set for
    // each case after the text is in place.
    field.selStart = c.selStart;
    field.selEnd = c.selEnd;
    // A yes or no only: the character is not inserted, and the window keeps the text it had.
    EXPECT_EQ(field.IsValidKey(c.key, 0), c.accepted) << c.what;
  }
}

TEST_F(FieldTest, AnAmountTypedKeyByKeyIsShownRoundedWhenLeft) {
  RecordingField field(form.addEdit());
  shape(field, kDecimal);
  // Clears the "0.00" that the setup left; typing after it would be a different amount.
  field.typeIntoWindow("");
  for (const char* key = "1234.567"; *key != '\0'; ++key) {
    // Copied into a string, since the text is replaced in the window before the next round.
    std::string typed = field.GetText();
    field.selStart = field.selEnd = static_cast<std::int32_t>(typed.size());
    // Fatal, so the loop stops at the first refused key. The third decimal, '7', must be accepted:
    // rounding waits until the field is left.
    ASSERT_TRUE(field.IsValidKey(static_cast<UINT>(*key), 0)) << "refused " << *key << " after " << typed;
    // The test adds the character itself because the filter does not.
    field.typeIntoWindow((typed + *key).c_str());
  }
  field.Reformat();
  EXPECT_EQ(field.windowText(), "1234.57");
}

TEST_F(FieldTest, WhileCtrlIsDownEveryKeyIsAccepted) {
  RecordingField field(form.addEdit());
  shape(field, kByte);
  field.typeIntoWindow("25");
  // The caret behind "25" makes '9' a real refusal without Ctrl: 259 is over the maximum of 255.
  field.selStart = field.selEnd = 2;
  // Simulated keys go to the window with the focus, so the edit needs it before Ctrl is pressed.
  field.GetWnd()->SetFocus();
  namespace input = platform::testinput;
  input::keyDown(VK_CONTROL);
  // The key press has to be taken in before the filter is asked, or Ctrl would still look
  // released.
  input::waitUntilIdle();
  EXPECT_TRUE(field.IsValidKey('x', 0));
  EXPECT_TRUE(field.IsValidKey('9', 0)) << "over the maximum";
  // Releasing also keeps Ctrl from staying down for the tests that follow.
  input::keyUp(VK_CONTROL);
  input::waitUntilIdle();
  EXPECT_FALSE(field.IsValidKey('x', 0));
  EXPECT_FALSE(field.IsValidKey('9', 0));
}

int focusedLookups = 0;
void countFocusedLookup() { ++focusedLookups; }

// VK_F6 and the letter 'u' share the number 0x75, so the key code alone cannot tell them apart.
// The scan code in the flags decides: 0x40 is F6 and 0x16 is the U key. The cases 0x3A and 0x59
// lie just outside the function keys' 0x3B to 0x58.
TEST_F(FieldTest, F6RunsTheLookupOnlyWhenTheFieldHasOne) {
  const struct Case {
    const char* what;
    FieldShape shape;
    BYTE hasLookup;
    UINT key;
    UINT flags;
    bool accepted;
    int lookups;
  } cases[] = {
      {"F6 with a lookup", kDecimal, 1, VK_F6, 0x40, true, 1},
      {"F6 with a lookup in a text", kText, 1, VK_F6, 0x40, true, 1},
      {"F6 without a lookup", kDecimal, 0, VK_F6, 0x40, false, 0},
      {"a typed u", kText, 1, 'u', 0x16, true, 0},
      {"a typed u in a number", kDecimal, 1, 'u', 0x16, false, 0},
      {"scan code below the function keys", kText, 1, VK_F6, 0x3A, true, 0},
      {"scan code above the function keys", kText, 1, VK_F6, 0x59, true, 0},
  };
  FieldHooks hooks;
  hooks.runFocusedLookup = countFocusedLookup;
  setFieldHooks(hooks);
  for (const Case& c : cases) {
    focusedLookups = 0;
    // Starts from a value other than 0, so the check below shows that each key resets it, even a
    // refused key or one that runs no lookup.
    lastLookupRecord = 17;
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    field.hasLookup = c.hasLookup;
    EXPECT_EQ(field.IsValidKey(c.key, c.flags), c.accepted) << c.what;
    EXPECT_EQ(focusedLookups, c.lookups) << c.what;
    EXPECT_EQ(lastLookupRecord, 0) << c.what;
  }
}

struct LookupRequest {
  // Strings and not pointers, so a request can be examined after the call that made it has
  // returned.
  std::string prefix, company;
  std::int16_t file, key, link;
};
std::vector<LookupRequest> lookupRequests;
// Stands in for the lookup question and says yes for file 7 alone, which lets a test pick the
// answer by the file number it links.
std::int16_t lookupFound(const char* prefix, const char* company, std::int16_t file, std::int16_t key,
                         std::int16_t link, char* scratch) {
  // Writes to the scratch argument, so a caller that passes no usable buffer fails here.
  scratch[0] = 'x';
  lookupRequests.push_back({prefix, company, file, key, link});
  return file == 7 ? 1 : 0;
}

TEST_F(FieldTest, SetFileLinkAsksForALookupAndBoundsTheNames) {
  lookupRequests.clear();
  FieldHooks hooks;
  hooks.lookupExists = lookupFound;
  setFieldHooks(hooks);
  OmniCtrl field;
  // The arguments are data file, key file, notes file, link field, prefix and company. The prefix
  // is cut to four characters and the company to two, and the lookup is asked with the cut names.
  field.SetFileLink(7, 8, -1, 3, "JXPRLONGER", "0123");
  EXPECT_STREQ(field.filePrefix, "JXPR");
  EXPECT_STREQ(field.fileCompany, "01");
  EXPECT_EQ(field.hasLookup, 1);
  EXPECT_EQ(field.hasNotes, 0);
  // Fatal because the lines below index the first entry.
  ASSERT_EQ(lookupRequests.size(), 1u);
  EXPECT_EQ(lookupRequests[0].prefix, "JXPR");
  EXPECT_EQ(lookupRequests[0].company, "01");
  EXPECT_EQ(lookupRequests[0].key, 8);
  EXPECT_EQ(lookupRequests[0].link, 3);
  // The answer no for file 6 has to clear the flag that file 7 set on the same field.
  field.SetFileLink(6, 8, 90, 3, "JXPR", "01");
  EXPECT_EQ(field.hasLookup, 0);
  // File 0 means no link: the hook is not called and null names become empty ones, yet the key
  // file, notes file and link field are still stored as given.
  field.SetFileLink(0, 8, 90, 3, nullptr, nullptr);
  EXPECT_EQ(lookupRequests.size(), 2u) << "no file, no question";
  EXPECT_STREQ(field.filePrefix, "");
  EXPECT_EQ(field.fileNumber, 0);
  EXPECT_EQ(field.keyFileNumber, 8);
  EXPECT_EQ(field.notesFileNumber, 90);
  EXPECT_EQ(field.linkField, 3);
}

TEST_F(FieldTest, WithoutALookupInstalledNoFieldHasOne) {
  OmniCtrl field;
  // Uses file 7, which lookupFound would accept, so a hook left over from another test would show
  // up here.
  field.SetFileLink(7, 8, -1, 3, "JXPR", "01");
  EXPECT_EQ(field.hasLookup, 0);
}

CWnd* toolbarParent = nullptr;
OmniCtrl* toolbarField = nullptr;
void recordToolbar(CWnd* parent, OmniCtrl* control) {
  toolbarParent = parent;
  toolbarField = control;
}

// A window counts as read-only either by its edit style or by being disabled, and the field takes
// this over when it gains the focus.
TEST_F(FieldTest, GainingTheFocusReadsTheReadOnlyStateAndSetsUpTheToolbar) {
  FieldHooks hooks;
  hooks.setupToolbar = recordToolbar;
  setFieldHooks(hooks);
  const struct Case {
    const char* what;
    DWORD style;
    bool enabled;
    BYTE readOnly;
  } cases[] = {
      {"editable", 0, true, 0},
      {"read-only style", ES_READONLY, true, 1},
      {"disabled", 0, false, 1},
  };
  for (const Case& c : cases) {
    toolbarParent = nullptr;
    toolbarField = nullptr;
    RecordingField field(form.addEdit(c.style));
    field.GetWnd()->EnableWindow(c.enabled);
    // Sets the opposite of the expected state first, so the flag can only be right if OnGainFocus
    // has written it.
    field.SetReadOnly(c.readOnly == 0 ? 1 : 0);
    field.OnGainFocus();
    EXPECT_EQ(field.readOnly, c.readOnly) << c.what;
    EXPECT_EQ(toolbarParent, &form) << c.what;
    EXPECT_EQ(toolbarField, &field) << c.what;
  }
  toolbarField = nullptr;
  OmniCtrl windowless;
  // A field without a window has no parent to pass on, so the toolbar hook is not called.
  windowless.OnGainFocus();
  EXPECT_EQ(toolbarField, nullptr);
}

TEST_F(FieldTest, CopyFromTakesTheDescriptionButNotTheFillSelectionOrClickState) {
  RecordingField source(form.addEdit());
  // Nearly every setting differs from a new field's default, so a member that CopyFrom leaves out
  // shows up as a mismatch.
  shape(source, {CT_CELL_DECIMAL, 11, 3, -5, 50, 0, 'R', 'U', '*'});
  source.SetFileLink(4, 5, 6, 7, "JXPR", "02");
  // Set by hand, because no lookup hook is installed here and SetFileLink would leave the flag at
  // 0.
  source.hasLookup = 1;
  source.hasNotes = 1;
  source.SetReadOnly(1);
  source.SetSelectAll(0);
  source.value = 3.5;
  // Goes into the window only; the copy's text must then be this "12.5", raw and without the third
  // decimal.
  source.typeIntoWindow("12.5");
  source.selStart = 2;
  // Puts the source into the state of just having received the focus, so the zero expected of the
  // copy's focusPending means something.
  source.HandleSetFocus();
  OmniCtrl copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.showZero, 0);
  EXPECT_EQ(copy.roundMode, 'U');
  EXPECT_EQ(copy.allowNegative, 1);
  EXPECT_EQ(copy.decimals, 3);
  EXPECT_EQ(copy.fileNumber, 4);
  EXPECT_EQ(copy.keyFileNumber, 5);
  EXPECT_EQ(copy.notesFileNumber, 6);
  EXPECT_EQ(copy.linkField, 7);
  EXPECT_STREQ(copy.filePrefix, "JXPR");
  EXPECT_STREQ(copy.fileCompany, "02");
  EXPECT_STREQ(copy.text, "12.5");
  EXPECT_EQ(copy.isNumeric, 1);
  EXPECT_EQ(copy.hasLookup, 1);
  EXPECT_EQ(copy.hasNotes, 1);
  EXPECT_EQ(copy.GetType(), CT_CELL_DECIMAL);
  EXPECT_EQ(copy.justification, 'R');
  EXPECT_EQ(copy.minValue, -5);
  EXPECT_EQ(copy.maxValue, 50);
  EXPECT_EQ(copy.value, 3.5);
  EXPECT_EQ(copy.length, 11);
  EXPECT_EQ(copy.readOnly, 1);
  EXPECT_EQ(copy.selectAll, 0);
  // From here the copy must still have its own starting values: no fill, selection unknown at -1
  // and no click in progress.
  EXPECT_EQ(copy.fillChar, 0);
  EXPECT_EQ(copy.selStart, -1);
  EXPECT_EQ(copy.focusPending, 0);
  EXPECT_EQ(copy.clickState, 0);
}

// The messages posted to a window, taken from the queue.
std::vector<UINT> takePosted(HWND window) {
  std::vector<UINT> posted;
  MSG message;
  // The range runs from EM_SETSEL up to the mouse button messages and also covers others, such as
  // keys and timers. Those are taken off the queue too and dropped by the test inside the loop;
  // the wanted ones keep the order in which they were posted.
  while (PeekMessage(&message, window, EM_SETSEL, WM_LBUTTONUP, PM_REMOVE)) {
    if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP || message.message == EM_SETSEL) {
      posted.push_back(message.message);
    }
  }
  return posted;
}

// The focus arms the field and the next button release uses that up, whether or not the text gets
// selected. Selecting is done by a posted message, so the test reads the queue and not the
// window's selection.
TEST_F(FieldTest, AClickRightAfterTheFocusSelectsTheWholeText) {
  const struct Case {
    const char* what;
    BYTE selectAll;
    bool focus;
    bool doubleClick;
    bool selected;  // something selected when the button comes up
    std::vector<UINT> posted;
    std::int16_t clickState;
  } cases[] = {
      {"first click", 1, true, false, false, {EM_SETSEL}, 1},
      {"select-all off", 0, true, false, false, {}, 0},
      {"a click without the focus", 1, false, false, false, {}, 0},
      {"the user selected a part", 1, true, false, true, {}, 0},
      {"double click replayed as a click", 1, true, true, false, {WM_LBUTTONDOWN, WM_LBUTTONUP, EM_SETSEL}, 1},
  };
  for (const Case& c : cases) {
    RecordingField field(form.addEdit());
    field.SetType(CT_TEXT);
    field.typeIntoWindow("some text");
    CWnd* edit = field.GetWnd();
    // From 2 to 3 selects one character, as a user dragging would; from 3 to 3 only places the
    // caret.
    edit->SendMessage(EM_SETSEL, c.selected ? 2 : 3, 3);
    // Throws away messages left from building the window, so that the later call sees just what
    // the click handlers posted.
    takePosted(edit->m_hWnd);
    field.SetSelectAll(c.selectAll);
    if (c.focus) field.HandleSetFocus();
    // A double click is posted again as a press and a release, and the order matters: the
    // selection must come last or the replayed click would undo it.
    if (c.doubleClick) field.HandleLButtonDblClk();
    field.HandleLButtonUp(edit, 0, 5, 5);
    EXPECT_EQ(takePosted(edit->m_hWnd), c.posted) << c.what;
    EXPECT_EQ(field.clickState, c.clickState) << c.what;
    EXPECT_EQ(field.focusPending, 0) << c.what;
  }
}

// The generated file set: file 1 of JXPR company 01 with a field of every kind, record 1 holding values, and
// an amount above any field's maximum in record 2.
std::string fieldSuite() {
  // The field widths add up to 288, within the record length of 300. The name has two leading
  // blanks and so fills its ten places as two blanks, "Smith" and three blanks, and the byte C8 is
  // 200.
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 300 capacity 5\n"
         "    set 2\n"
         "      field 1 T 10\n"
         "      field 2 D 8\n"
         "      field 3 F 4\n"
         "      field 4 I 2\n"
         "      field 5 L 4\n"
         "      field 6 J 4\n"
         "      field 7 C 1\n"
         "      field 8 T 255\n"
         "    row 1 1 \"  Smith\" 2 1234.5 3 -12.25 4 -300 5 70000 6 1999-12-31 7 C8 8 \"long\"\n"
         "    row 2 1 \"Jones\" 2 5000000000 3 1 4 1 5 1 6 none 7 01 8 \"x\"\n";
}

class FileFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The variable points at the test's own folder and is set before the file set is opened.
    setenv("AUSER", folder().c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(fieldSuite(), "fields");
    // The error text is only fetched when the assertion fails, so calling front() on an empty list
    // cannot happen.
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    // The first entry asks for file 1 and receives its slot number; the entry of zeros closes the
    // list.
    FileRequest requests[] = {{1, 0, &slot}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    read(1);
  }
  // Makes the given record current in record set 2 again, replacing what an earlier case put into
  // its fields. A failed assertion here returns from this helper only; the calling test goes on.
  void read(std::int32_t record) {
    std::int32_t number = record;
    ASSERT_EQ(recordOp(2, number, slot, 'G'), FS_OK);
  }
  // The D or F field of record set 2 as getField gives it.
  double storedAmount(std::int16_t fieldNumber) {
    // Begins at -1, so a failed read cannot pass for one of the expected amounts.
    double stored = -1;
    EXPECT_EQ(getField(2, fieldNumber, &stored, slot), FS_OK);
    return stored;
  }
  // Filled in when the file set is opened; -1 until then.
  std::int16_t slot = -1;
};

TEST_F(FileFieldTest, EachTypeShowsItsFieldAndStoresItBack) {
  const FieldShape leftText{CT_CELL_TEXT, 10, 0, 0, 0};
  const FieldShape rightText{CT_TEXT, 10, 0, 0, 0, 1, 'R'};
  const FieldShape amount{CT_CELL_DECIMAL, 13, 2, -1e6, 1e6};
  const FieldShape whole{CT_CELL_INT, 6, 0, -32768, 32767};
  const FieldShape cellLong{CT_CELL_LONG, 11, 0, -1e9, 1e9};
  const FieldShape cellByte{CT_CELL_UCHAR, 3, 0, 0, 255};
  const FieldShape staticText{CT_STATIC, 10, 0, 0, 0};
  const struct Case {
    const char* what;
    FieldShape shape;
    std::int16_t fieldNumber;
    const char* shown;
    const char* typed;
    // Shows the rounding and the layout on the way to the file: "99.999" with two decimals is
    // stored as 100, and a right-justified "Brown" gets its five blanks in front.
    const char* stored;  // the field as getField gives it, as text
  } cases[] = {
      {"text", leftText, 1, "Smith", "Brown", "Brown     "},
      {"right-justified text", rightText, 1, "Smith", "Brown", "     Brown"},
      {"double", kDecimal, 2, "1234.50", "99.999", "100"},
      {"fixed point", amount, 3, "-12.25", "7.5-", "-7.5"},
      {"int16", whole, 4, "-300", "-12", "-12"},
      {"int32", cellLong, 5, "70000", "-5", "-5"},
      {"day number", kDate, 6, "12/31/99", "01.01.00", "36526"},
      {"byte", cellByte, 7, "200", "17", "17"},
      {"static", staticText, 1, "Smith", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The cases share one record and two of them store into field 1, so each starts from the
    // values of the suite.
    read(1);
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    ASSERT_TRUE(field.SetFromFile(2, c.fieldNumber, slot)) << c.what;
    EXPECT_EQ(field.windowText(), c.shown) << c.what;
    // Loading puts a text in the window but must not count as an edit.
    EXPECT_FALSE(field.IsChanged()) << c.what;
    // A null typed text marks the type that can be shown from a file but not saved to one.
    if (c.typed == nullptr) {
      EXPECT_FALSE(field.SaveToFile(2, c.fieldNumber, slot)) << c.what;
      continue;
    }
    field.typeIntoWindow(c.typed);
    // Without this the field would count as untouched, and saving it to the field it came from
    // would write back the amount read and not the typed text.
    field.MarkChanged();
    ASSERT_TRUE(field.SaveToFile(2, c.fieldNumber, slot)) << c.what;
    // Aligned and large enough for every kind of field, the 255-character text included.
    alignas(double) unsigned char stored[300] = {};
    ASSERT_EQ(getField(2, c.fieldNumber, stored, slot), FS_OK);
    std::string storedText;
    const char letter = findField(2, c.fieldNumber, slot)->type;
    if (letter == 'T') {
      storedText = reinterpret_cast<char*>(stored);
    } else if (letter == 'D' || letter == 'F') {
      double number;
      std::memcpy(&number, stored, sizeof number);
      char printed[40];
      std::snprintf(printed, sizeof printed, "%g", number);
      storedText = printed;
    } else if (letter == 'I') {
      std::int16_t number;
      std::memcpy(&number, stored, sizeof number);
      storedText = std::to_string(number);
    } else if (letter == 'C') {
      storedText = std::to_string(stored[0]);
    } else {
      std::int32_t number;
      std::memcpy(&number, stored, sizeof number);
      storedText = std::to_string(number);
    }
    EXPECT_EQ(storedText, c.stored) << c.what;
  }
}

TEST_F(FileFieldTest, AnOutOfRangeAmountIsShownAsZeroAndWrittenBackUnchangedWhileUntouched) {
  read(2);
  const struct Case {
    const char* what;
    FieldShape shape;
    const char* shown;
    bool touched;
    double stored;
  } cases[] = {
      {"untouched", kDecimal, "0.00", false, 5000000000.0},
      {"untouched, shown as the minimum", {CT_DECIMAL, 13, 2, 1, 1000}, "1.00", false, 5000000000.0},
      {"typed into", kDecimal, "0.00", true, 0.0},
  };
  for (const Case& c : cases) {
    read(2);
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    field.shownText[0] = '\0';
    ASSERT_TRUE(field.SetFromFile(2, 2, slot)) << c.what;
    EXPECT_EQ(field.windowText(), c.shown) << c.what;
    // Overwrites the amount in the record with 0, so that 5000000000 can only come back from what
    // the field remembered when it was read.
    double blank = 0.0;
    ASSERT_EQ(putField(2, 2, &blank, slot), FS_OK);
    if (c.touched) {
      field.selStart = field.selEnd = 0;
      // The accepted key marks the field changed but does not alter the window, which still says
      // "0.00". Saving therefore stores 0 and gives up the remembered amount.
      ASSERT_TRUE(field.IsValidKey('5', 0));
      EXPECT_TRUE(field.IsChanged());
    }
    ASSERT_TRUE(field.SaveToFile(2, 2, slot)) << c.what;
    EXPECT_EQ(storedAmount(2), c.stored) << c.what;
  }
}

TEST_F(FileFieldTest, WhatMarksAFieldChanged) {
  const struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*act)(RecordingField&);
    bool changed;
  } cases[] = {
      {"nothing", [](RecordingField&) {}, false},
      {"Reformat", [](RecordingField& f) { f.Reformat(); }, false},
      {"a refused key", [](RecordingField& f) { f.IsValidKey('x', 0); }, false},
      {"an accepted key", [](RecordingField& f) { f.IsValidKey('1', 0); }, true},
      {"a paste", [](RecordingField& f) { f.MarkChanged(); }, true},
      {"SetText", [](RecordingField& f) { f.SetText("1"); }, true},
      {"SetValue", [](RecordingField& f) { f.SetValue(1); }, true},
  };
  for (const Case& c : cases) {
    RecordingField field(form.addEdit());
    shape(field, kDecimal);
    // Each case starts from a freshly loaded field, which counts as unchanged.
    ASSERT_TRUE(field.SetFromFile(2, 2, slot));
    field.selStart = field.selEnd = 0;
    c.act(field);
    EXPECT_EQ(field.IsChanged(), c.changed) << c.what;
  }
}

TEST_F(FileFieldTest, AnUntouchedFieldSavedToAnotherFieldStoresItsText) {
  read(2);
  RecordingField field(form.addEdit());
  // Limits wide enough for 5000000000, so the amount is in range and differs clearly from the 77
  // typed below.
  shape(field, {CT_DECIMAL, 13, 2, -1e12, 1e12});
  ASSERT_TRUE(field.SetFromFile(2, 2, slot));
  // Not followed by MarkChanged: the field still counts as untouched, and only the different
  // target field makes the text's value count.
  field.typeIntoWindow("77");
  ASSERT_TRUE(field.SaveToFile(2, 3, slot)) << "another field: the text's value";
  EXPECT_EQ(storedAmount(3), 77);
}

TEST_F(FileFieldTest, AFailedReadLeavesTheFieldAsItWas) {
  RecordingField field(form.addEdit());
  shape(field, kDecimal);
  ASSERT_TRUE(field.SetFromFile(2, 2, slot));
  field.typeIntoWindow("42");
  // The failed reads below must leave this mark standing as well as the text.
  field.MarkChanged();
  const struct Case {
    const char* what;
    std::int16_t recordSet, fieldNumber, slot;
  } cases[] = {
      {"no such field", 2, 99, slot},
      {"no such slot", 2, 2, static_cast<std::int16_t>(slot + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(field.SetFromFile(c.recordSet, c.fieldNumber, c.slot)) << c.what;
    EXPECT_EQ(field.windowText(), "42") << c.what;
    EXPECT_TRUE(field.IsChanged()) << c.what;
  }
  field.typeIntoWindow("43");
  ASSERT_TRUE(field.SaveToFile(2, 2, slot)) << "the earlier read is what counts";
  EXPECT_EQ(storedAmount(2), 43);
}

TEST_F(FileFieldTest, AFailedWriteAnswersFailure) {
  const struct Case {
    const char* what;
    FieldShape shape;
    std::int16_t fieldNumber;
    const char* typed;
  } cases[] = {
      {"no such field", kDecimal, 99, "1"},
      {"beyond the fixed-point range", {CT_DECIMAL, 15, 2, -1e12, 1e12}, 3, "300000000"},
  };
  for (const Case& c : cases) {
    RecordingField field(form.addEdit());
    shape(field, c.shape);
    field.typeIntoWindow(c.typed);
    field.MarkChanged();
    EXPECT_FALSE(field.SaveToFile(2, c.fieldNumber, slot)) << c.what;
  }
}

std::vector<std::string> traces;
void recordTrace(const char* text) { traces.emplace_back(text); }

TEST_F(FileFieldTest, TypesWithoutAFileFormAreRefusedAndChangeNothing) {
  FieldHooks hooks;
  hooks.developerTrace = recordTrace;
  setFieldHooks(hooks);
  const struct Case {
    // A static is the one listed type that can be read; saving is refused for each of them.
    std::int16_t type;
    bool reads;
  } cases[] = {
      {CT_NONE, false},  {CT_COMBO, false}, {CT_STATIC, true}, {CT_UNFORMATTED, false}, {CT_CELL_DATE_WILDCARD, false},
      {CT_BUTTON, false}};
  for (const Case& c : cases) {
    traces.clear();
    RecordingField field(form.addEdit());
    field.SetType(c.type);
    // Set directly and without Setup, since these cases need a length for the static but no limits
    // or decimals.
    field.length = 10;
    field.typeIntoWindow("as it was");
    EXPECT_EQ(field.SetFromFile(2, 1, slot), c.reads) << c.type;
    if (!c.reads) {
      EXPECT_EQ(field.windowText(), "as it was") << c.type;
      EXPECT_EQ(traces, std::vector<std::string>{"SetFromFile encountered unknown control type"}) << c.type;
    }
    // Emptied between the two operations, so that the save has to produce its own single message.
    traces.clear();
    EXPECT_FALSE(field.SaveToFile(2, 1, slot)) << c.type;
    EXPECT_EQ(traces, std::vector<std::string>{"SaveToFile encountered unknown control type"}) << c.type;
  }
  // Checked after all the refused saves: the record still has the name with its original blanks,
  // although the static showed it trimmed.
  char stored[16];
  ASSERT_EQ(getField(2, 1, stored, slot), FS_OK);
  EXPECT_STREQ(stored, "  Smith   ");
}

// Of 300 typed characters 254 are kept, one fewer than the file field's width, and the last place
// is padded with a blank. Reading back drops that blank again.
TEST_F(FileFieldTest, ALongTextFieldKeeps254Characters) {
  RecordingField field(form.addEdit());
  shape(field, {CT_TEXT, 255, 0, 0, 0});
  const std::string typed(300, 'w');
  field.typeIntoWindow(typed.c_str());
  field.MarkChanged();
  ASSERT_TRUE(field.SaveToFile(2, 8, slot));
  // The width of 255 and the terminating null.
  char stored[256];
  ASSERT_EQ(getField(2, 8, stored, slot), FS_OK);
  EXPECT_EQ(std::string(stored), std::string(254, 'w') + " ");
  ASSERT_TRUE(field.SetFromFile(2, 8, slot));
  EXPECT_EQ(field.windowText(), std::string(254, 'w'));
}

TEST_F(FileFieldTest, NotesNeedTheDataFileOpen) {
  OmniCtrl field;
  // The notes file 90 is not among the opened files; what counts is that data file 1 is open and
  // that a notes file is given.
  field.SetFileLink(1, 0, 90, 1, "JXPR", "01");
  EXPECT_EQ(field.hasNotes, 1);
  field.SetFileLink(2, 0, 90, 1, "JXPR", "01");
  EXPECT_EQ(field.hasNotes, 0) << "file 2 is not open";
  field.SetFileLink(1, 0, -1, 1, "JXPR", "01");
  EXPECT_EQ(field.hasNotes, 0) << "no notes file";
}

}  // namespace
