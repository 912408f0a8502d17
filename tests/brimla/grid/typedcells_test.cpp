#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brimla/data/datetext.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcelldatewildcard.h"
#include "brimla/grid/gridcelldecimal.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridcelllong.h"
#include "brimla/grid/gridcelltext.h"
#include "brimla/grid/gridcelluchar.h"
#include "brimla/grid/gridctrl.h"

namespace {

// A grid of one typed cell at (1, 1), below a heading row and beside a heading column.
class TypedCell {
 public:
  explicit TypedCell(CRuntimeClass* cellClass) { EXPECT_TRUE(grid.SetCellType(1, 1, cellClass)); }
  CGridCell& operator*() { return *static_cast<CGridCell*>(grid.GetCell(1, 1)); }
  CGridCell* operator->() { return &**this; }

 private:
  CGridCtrl grid{2, 2, 1, 1};
};

TEST(TypedCells, EachTypeDescribesItsFieldAsTheRangeGridExpects) {
  struct Case {
    const char* name;
    CRuntimeClass* cellClass;
    std::int16_t type;
    double min, max;
    std::int16_t length;
    char justification;
    BYTE allowNegative;
    std::int32_t decimals;
    bool rightFormat;
  };
  const Case cases[] = {
      {"long", RUNTIME_CLASS(GridCellLong), CT_CELL_LONG, -2147483648.0, 2147483647.0, 11, 'R', 0, 0, true},
      {"byte", RUNTIME_CLASS(GridCellUChar), CT_CELL_UCHAR, 0, 255, 3, 'R', 1, 0, true},
      {"int", RUNTIME_CLASS(GridCellInt), CT_CELL_INT, -32767, 32767, 6, 'R', 1, 0, true},
      {"decimal", RUNTIME_CLASS(GridCellDecimal), CT_CELL_DECIMAL, -999999999.99, 999999999.99, 13, 'R', 1, 2, true},
      {"text", RUNTIME_CLASS(GridCellText), CT_CELL_TEXT, 0, 0, 1, 'L', 1, 0, false},
  };
  for (const Case& c : cases) {
    // As made, before a grid puts it in the place of another cell and gives it that cell's format.
    std::unique_ptr<CGridCell> cell(static_cast<CGridCell*>(c.cellClass->CreateObject()));
    ASSERT_NE(cell, nullptr) << c.name;
    EXPECT_STREQ(cell->GetRuntimeClass()->m_lpszClassName, c.cellClass->m_lpszClassName);
    EXPECT_EQ(cell->GetType(), c.type) << c.name;
    EXPECT_DOUBLE_EQ(cell->minValue, c.min) << c.name;
    EXPECT_DOUBLE_EQ(cell->maxValue, c.max) << c.name;
    EXPECT_EQ(cell->length, c.length) << c.name;
    EXPECT_EQ(cell->justification, c.justification) << c.name;
    EXPECT_EQ(cell->showZero, 1) << c.name;
    EXPECT_EQ(cell->allowNegative, c.allowNegative) << c.name;
    EXPECT_EQ(cell->decimals, c.decimals) << c.name;
    EXPECT_EQ((cell->GetFormat() & DT_RIGHT) != 0, c.rightFormat) << c.name;
  }
}

TEST(TypedCells, TheCommitNormalisesTheTextForTheTypeWithOrWithoutAnEditor) {
  struct Case {
    const char* what;
    CRuntimeClass* cellClass;
    const char* committed;
    const char* stored;
  };
  const Case cases[] = {
      {"int within its limits", RUNTIME_CLASS(GridCellInt), " 123", "123"},
      {"int, negative", RUNTIME_CLASS(GridCellInt), "-5", "-5"},
      {"int beyond its limits becomes 0", RUNTIME_CLASS(GridCellInt), "40000", "0"},
      {"int, empty", RUNTIME_CLASS(GridCellInt), "", "0"},
      {"byte, negative becomes 0", RUNTIME_CLASS(GridCellUChar), "-5", "0"},
      {"byte at its maximum", RUNTIME_CLASS(GridCellUChar), "255", "255"},
      {"byte beyond", RUNTIME_CLASS(GridCellUChar), "256", "0"},
      {"long, twelve digits typed", RUNTIME_CLASS(GridCellLong), "123456789012", "0"},
      {"long", RUNTIME_CLASS(GridCellLong), "2147483647", "2147483647"},
      {"decimal rounds half up", RUNTIME_CLASS(GridCellDecimal), "1.005", "1.01"},
      {"decimal gains its places", RUNTIME_CLASS(GridCellDecimal), "12", "12.00"},
      {"decimal, trailing minus", RUNTIME_CLASS(GridCellDecimal), "3.5-", "-3.50"},
      {"pattern as typed", RUNTIME_CLASS(GridCellDateWildcard), "12/?\?/99", "12/?\?/99"},
      {"pattern: only its first eight characters", RUNTIME_CLASS(GridCellDateWildcard), "12/?\?/9912", "12/?\?/99"},
      {"pattern that is none", RUNTIME_CLASS(GridCellDateWildcard), "1x/?\?/99", "????????"},
      {"pattern too short", RUNTIME_CLASS(GridCellDateWildcard), "12/01", "????????"},
      {"text kept as it is", RUNTIME_CLASS(GridCellText), "  ab ", "  ab "},
  };
  for (const Case& c : cases) {
    TypedCell cell(c.cellClass);
    cell->SetText(c.committed);
    EXPECT_TRUE(cell->ValidateEdit(c.committed)) << c.what;
    EXPECT_STREQ(cell->GetText(), c.stored) << c.what;
  }
}

TEST(TypedCells, TheNumbersNormaliseWhatTheCommitPassesNotWhatTheCellHeld) {
  TypedCell cell(RUNTIME_CLASS(GridCellInt));
  cell->SetText("7");
  ASSERT_TRUE(cell->ValidateEdit("12"));
  EXPECT_STREQ(cell->GetText(), "12");
}

// The user's date settings at rest: month first, '.' marking 2000-2099 and '/' 1900-1999.
class DateCell : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = sessionDateText();
    setSessionDateText("06.15.26");
  }
  void TearDown() override { setSessionDateText(saved.c_str()); }

  std::string saved;
};

TEST_F(DateCell, TheCommitCompletesTheCellsTextWithTheSessionYear) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"1231", "12.31.26"},
      {"13/45/99", "00/00/00"},
      {"12.31.0512", "12.31.05"},
  };
  for (const Case& c : cases) {
    TypedCell cell(RUNTIME_CLASS(GridCellDate));
    cell->SetText(c.typed);
    EXPECT_TRUE(cell->ValidateEdit("ignored")) << c.typed;
    EXPECT_STREQ(cell->GetText(), c.stored) << c.typed;
  }
}

}  // namespace
