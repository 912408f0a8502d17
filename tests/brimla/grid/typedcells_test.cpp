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
#include "platform/win/edit.h"
#include "tests/brimla/grid/gridfixture.h"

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

namespace {

using gridtest::GridTest;

// The open editor of a cell of the grid, or null.
CEdit* editorOf(CGridCtrl& grid, int row, int col) { return static_cast<CEdit*>(grid.GetCell(row, col)->GetEditWnd()); }

TEST_F(GridTest, EachTypedCellOpensItsEditorAlignedAndLimitedByItsType) {
  CGridCtrl grid;
  buildRangeGrid(grid);
  grid.SetCellType(2, gridtest::kCountColumn, RUNTIME_CLASS(GridCellDecimal));
  grid.SetCellType(3, gridtest::kCountColumn, RUNTIME_CLASS(GridCellLong));
  grid.SetCellType(3, gridtest::kFromColumn, RUNTIME_CLASS(GridCellDate));
  place(grid);
  struct Case {
    const char* what;
    int row, col;
    DWORD alignment;
    UINT limit;
  };
  // An edit control's own limit.
  const UINT unlimited = 32767;
  const Case cases[] = {
      {"text, left-justified, its length", 1, gridtest::kFromColumn, ES_LEFT, 10},
      {"date, by the cell format, eight", 3, gridtest::kFromColumn, ES_LEFT, 8},
      {"int, right-justified, its length", 1, gridtest::kCountColumn, ES_RIGHT, 6},
      {"pattern, by the cell format, eight", 1, gridtest::kPatternColumn, ES_LEFT, 8},
      {"decimal, always right, its length", 2, gridtest::kCountColumn, ES_RIGHT, 13},
      {"long, no limit", 3, gridtest::kCountColumn, ES_RIGHT, unlimited},
  };
  for (const Case& c : cases) {
    clickCell(grid, c.row, c.col);
    CEdit* editor = editorOf(grid, c.row, c.col);
    ASSERT_NE(editor, nullptr) << c.what;
    EXPECT_EQ(editor->GetStyle() & (ES_RIGHT | ES_CENTER), c.alignment) << c.what;
    EXPECT_EQ(editor->GetLimitText(), c.limit) << c.what;
    EXPECT_EQ(grid.GetCell(c.row, c.col)->readOnly, 0) << c.what;
    EXPECT_EQ(gridtest::toolbarLog().setups.back(), static_cast<OmniCtrl*>(grid.GetCell(c.row, c.col))) << c.what;
  }
}

TEST_F(GridTest, WhatTheUserTypesEndsNormalisedByTheCellsType) {
  struct Case {
    const char* what;
    int col;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"an int with leading zeros", gridtest::kCountColumn, "0012", "12"},
      {"an int", gridtest::kCountColumn, "-12", "-12"},
      {"a pattern", gridtest::kPatternColumn, "12/?\?/99", "12/?\?/99"},
      {"a text, stopped at its length", gridtest::kFromColumn, "abcdefghijklm", "abcdefghij"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid;
    buildRangeGrid(grid);
    place(grid);
    clickCell(grid, 1, c.col);
    type(c.typed);
    press(VK_RETURN);
    EXPECT_EQ(std::string(grid.GetItemText(1, c.col)), c.stored) << c.what;
  }
}

TEST_F(GridTest, AFieldReturningTheFocusPutsTheGridsFocusBackInItsCell) {
  CGridCtrl grid;
  buildRangeGrid(grid);
  place(grid);
  clickCell(grid, 3, gridtest::kCountColumn);
  auto* cell = static_cast<CGridCell*>(grid.GetCell(3, gridtest::kCountColumn));
  clickCell(grid, 1, gridtest::kFromColumn);
  ASSERT_EQ(grid.GetFocusCell(), CCellID(1, gridtest::kFromColumn));
  gridtest::toolbarLog().setups.clear();
  cell->SetFocus();
  pump();
  EXPECT_EQ(grid.GetFocusCell(), CCellID(3, gridtest::kCountColumn));
  ASSERT_FALSE(gridtest::toolbarLog().setups.empty());
  EXPECT_EQ(gridtest::toolbarLog().setups.front(), static_cast<OmniCtrl*>(cell));
  CWnd* focus = CWnd::GetFocus();
  EXPECT_TRUE(focus == &grid || (focus != nullptr && focus->GetParent() == &grid));
}

}  // namespace
