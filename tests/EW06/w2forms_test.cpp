// The W-2 and W-3 form output over generated companies, printed through the module's default layout into the
// spool file and read back by position: the box-12 list and the further statements, the box-14 labels, the
// state and local names, the pages with the voided lower form, the W-3 totals and counts, the sign of the
// amounts, and the company and employee texts as printed.
#include "EW06/w2forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EW06/moduledata.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "brimla/data/recordop.h"
#include "brimla/report/reportpending.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerdc.h"
#include "tests/EW06/formsfixture.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

using ew06test::at;
using ew06test::expectGolden;
using ew06test::formsLayout;
using ew06test::FormsTest;
using ew06test::fullStatement;
using ew06test::oneEmployee;
using ew06test::Page;
using ew06test::Place;
using ew06test::printedAmount;
using ew06test::StatementRunTest;

// Places of the upper statement (the lower one is 33 lines further down) in the default layout.
constexpr Place kSsn{3, 19, 37};
// A Place is a line with its first and last column, counted from 1 and both inclusive, so box 1 is
// 14 columns wide.
constexpr Place kBox1{6, 42, 55};
constexpr Place kBox2{6, 62, 75};
constexpr Place kBox3{8, 42, 55};
constexpr Place kBox5{10, 42, 55};
constexpr Place kFirstNames{17, 3, 21};
constexpr Place kLastName{17, 23, 41};
// One place per box-12 row; a statement has four rows, which is why a fifth code needs a further
// statement.
constexpr Place kBox12Code[4] = {{16, 62, 63}, {17, 62, 63}, {18, 62, 63}, {19, 62, 63}};
constexpr Place kBox12Amount[4] = {{16, 65, 76}, {17, 65, 76}, {18, 65, 76}, {19, 65, 76}};
constexpr Place kBox13{21, 62, 63};
constexpr Place kLabel1{24, 42, 46};
constexpr Place kAmount28{24, 48, 59};
constexpr Place kLabel2{25, 42, 46};
constexpr Place kAmount29{25, 48, 59};
constexpr Place kStateName{28, 1, 3};
constexpr Place kStateId{28, 5, 19};
constexpr Place kBox16{28, 21, 34};
constexpr Place kBox18{28, 50, 63};
constexpr Place kLocalName{30, 65, 74};
// Already a line of the lower half (3 + 33), so it is used as it stands and must not go through
// lower().
constexpr Place kVoidMark{36, 45, 46};
// The W-3 page.
constexpr Place kFormCount{4, 42, 49};
// Places on the W-3 fill the whole page and have no lower counterpart.
constexpr Place kW3Box1{7, 42, 55};
constexpr Place kW3Box12a{15, 62, 75};
constexpr Place kW3StateName{21, 1, 3};
constexpr Place kW3Box16{21, 21, 34};

constexpr Place lower(Place place) { return {place.line + 33, place.first, place.last}; }

// --- the statement data ---------------------------------------------------------------------------------------

TEST_F(FormsTest, TheBox12ListHoldsThePositiveAmountsInCodeOrder) {
  writeCompany({oneEmployee(1)});
  W2FormOutput& output = start();
  W2Amounts amounts;
  amounts.box12[codeDD] = 5.25;
  amounts.box12[codeC] = 1;
  amounts.box12[codeAA] = 0.0000001;  // not positive
  amounts.box12[codeE] = 3;
  amounts.box12[codeK] = -4;
  // The employee record has to be read before emitStatements, which takes the names and other
  // texts of the statement from the current record.
  readEmployee(1);
  output.emitStatements(amounts);
  ASSERT_EQ(output.box12Count(), 3u);
  const char* codes[] = {"C", "E", "DD"};
  const double expected[] = {1, 3, 5.25};
  for (std::size_t entry = 0; entry < 3; ++entry) {
    EXPECT_STREQ(output.box12Entry(entry).code, codes[entry]);
    EXPECT_EQ(output.box12Entry(entry).amount, expected[entry]);
  }
  const std::vector<Page> pages = end();
  ASSERT_EQ(pages.size(), 1u);
  // The fourth row is checked too: with three codes it must stay blank in both columns.
  for (std::size_t entry = 0; entry < 4; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(at(pages[0], kBox12Code[entry]), entry < 3 ? codes[entry] : "");
    EXPECT_EQ(at(pages[0], kBox12Amount[entry]), entry < 3 ? printedAmount(expected[entry]) : "");
  }
}

// Amounts run from 1 to 105. Entry 99 must hold 100, so the last five calls are dropped and
// neither overwrite the end of the list nor wrap round to its start. Clearing resets the stored
// entries as well as the count, which entry 0 shows.
TEST_F(FormsTest, AddBox12KeepsAtMostTheListsHundredEntries) {
  writeCompany({oneEmployee(1)});
  W2FormOutput& output = start();
  for (int entry = 0; entry < 105; ++entry) output.addBox12(entry + 1.0, "C");
  EXPECT_EQ(output.box12Count(), box12ListSize);
  EXPECT_EQ(output.box12Entry(99).amount, 100.0);
  output.clearBox12();
  EXPECT_EQ(output.box12Count(), 0u);
  EXPECT_STREQ(output.box12Entry(0).code, "");
  EXPECT_EQ(output.box12Entry(0).amount, 0.0);
}

// Four codes fit a statement, so six give a full one and a second with the remaining two. The
// second repeats the social security number and the names but no wages, tax, state or local boxes,
// so nothing is reported twice.
TEST_F(FormsTest, SixCodesGiveTwoStatementsTheSecondWithCodesFiveAndSixAndTheIdentityOnly) {
  writeCompany({oneEmployee(1)});
  W2FormOutput& output = start();
  W2Amounts amounts = fullStatement();
  const Box12Code six[] = {codeC, codeW, codeD, codeE, codeF, codeK};
  // The amounts 10 to 60 follow the position in the list, so a code printed beside the wrong
  // amount is noticed.
  for (std::size_t index = 0; index < 6; ++index) amounts.box12[six[index]] = 10.0 * static_cast<double>(index + 1);
  readEmployee(1);
  output.emitStatements(amounts);
  const std::vector<Page> pages = end();
  ASSERT_EQ(pages.size(), 1u) << "the two statements share the page";
  const Page& page = pages[0];
  const char* codes[] = {"C", "W", "D", "E", "F", "K"};
  for (std::size_t entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(at(page, kBox12Code[entry]), codes[entry]);
    EXPECT_EQ(at(page, kBox12Amount[entry]), printedAmount(10.0 * static_cast<double>(entry + 1)));
    // Row 0 of the lower half carries the fifth code, K's neighbour F with 50, and row 1 the
    // sixth, K with 60; rows 2 and 3 stay blank.
    EXPECT_EQ(at(page, lower(kBox12Code[entry])), entry < 2 ? codes[entry + 4] : "");
    EXPECT_EQ(at(page, lower(kBox12Amount[entry])),
              entry < 2 ? printedAmount(10.0 * static_cast<double>(entry + 5)) : "");
  }
  // The upper place must also be non-empty, otherwise two blank fields would count as a repeated
  // identity.
  for (const Place place : {kSsn, kFirstNames, kLastName}) {
    EXPECT_EQ(at(page, lower(place)), at(page, place)) << "line " << place.line;
    EXPECT_NE(at(page, place), "");
  }
  EXPECT_EQ(at(page, kBox1), "52000.00");
  EXPECT_EQ(at(page, kBox13), "XX");
  EXPECT_EQ(at(page, kLabel1), "STATE");
  EXPECT_EQ(at(page, kStateName), "NJ");
  EXPECT_EQ(at(page, kLocalName), "CAMDEN");
  for (const Place place :
       {kBox1, kBox2, kBox3, kBox5, kBox13, kLabel1, kAmount28, kStateName, kStateId, kBox16, kBox18, kLocalName}) {
    EXPECT_EQ(at(page, lower(place)), "") << "line " << place.line + 33 << " column " << place.first;
  }
  // The further statement fills the lower half, so there is no unused form to void.
  EXPECT_EQ(at(page, kVoidMark), "");
}

// Each code gets its index plus 1 as amount, so every printed amount tells which code it belongs
// to. The ten codes split 4 + 4 + 2 over one and a half pages, and the unused lower half of the
// second page is voided.
TEST_F(FormsTest, TenCodesGiveThreeStatementsOfFourFourAndTwoCodes) {
  W2Amounts amounts;
  amounts.federalWages = 100;
  for (std::size_t code = 0; code < box12CodeCount; ++code) amounts.box12[code] = static_cast<double>(code + 1);
  const std::vector<Page> pages = printStatements({amounts});
  ASSERT_EQ(pages.size(), 2u);
  const struct {
    std::size_t page;
    bool lowerHalf;
    std::size_t firstCode;
  } statements[] = {{0, false, 0}, {0, true, 4}, {1, false, 8}};
  // For the third statement firstCode is 8: rows 0 and 1 show codes 8 and 9 with 9.00 and 10.00,
  // while rows 2 and 3 reach indexes 10 and 11, past the end of the codes, and must be blank.
  for (const auto& statement : statements) {
    for (std::size_t entry = 0; entry < 4; ++entry) {
      const std::size_t code = statement.firstCode + entry;
      const Place codePlace = statement.lowerHalf ? lower(kBox12Code[entry]) : kBox12Code[entry];
      const Place amountPlace = statement.lowerHalf ? lower(kBox12Amount[entry]) : kBox12Amount[entry];
      const Page& page = pages[statement.page];
      EXPECT_EQ(at(page, codePlace), code < box12CodeCount ? box12CodeNames[code] : "") << code;
      EXPECT_EQ(at(page, amountPlace), code < box12CodeCount ? printedAmount(static_cast<double>(code + 1)) : "");
    }
  }
  // Box 1 belongs to the first of the three statements; the two further ones leave it blank,
  // whether they stand in the lower half or on a new page.
  EXPECT_EQ(at(pages[0], kBox1), "100.00");
  EXPECT_EQ(at(pages[0], lower(kBox1)), "");
  EXPECT_EQ(at(pages[1], kBox1), "");
  EXPECT_EQ(at(pages[1], kVoidMark), "XX");
}

// With the option off both taxes are added under STATE, 10 + 5 giving 15.00, and the second row
// stays blank. With it on, each tax has its own row: SDI alone remains on the second row and does
// not move up. A zero tax drops its label along with its amount.
TEST_F(FormsTest, TheBox14LabelsFollowTheSeparateSuiSdiOption) {
  const struct {
    std::uint8_t separate;
    double sui, sdi;
    const char *label1, *amount28, *label2, *amount29;
  } cases[] = {
      {0, 10, 5, "STATE", "15.00", "", ""}, {1, 10, 5, "SUI", "10.00", "SDI", "5.00"},
      {0, 0, 5, "STATE", "5.00", "", ""},   {1, 0, 5, "", "", "SDI", "5.00"},
      {1, 10, 0, "SUI", "10.00", "", ""},   {0, 0, 0, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "separate " << int{c.separate} << " SUI " << c.sui << " SDI " << c.sdi);
    // The option has to be set before the statements are printed, and again in each round, since
    // the fixture is restarted at the end of the loop.
    settings.separateSuiSdi = c.separate;
    W2Amounts amounts;
    amounts.federalWages = 100;
    amounts.suiTax = c.sui;
    amounts.sdiTax = c.sdi;
    const std::vector<Page> pages = printStatements({amounts});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(at(pages[0], kLabel1), c.label1);
    EXPECT_EQ(at(pages[0], kAmount28), c.amount28);
    EXPECT_EQ(at(pages[0], kLabel2), c.label2);
    EXPECT_EQ(at(pages[0], kAmount29), c.amount29);
    TearDown();
    SetUp();
  }
}

// State and local texts are decided separately, each by its own wages. The amount must be really
// positive: 0.01 is enough, but 0.0000001 is treated as zero and a negative amount hides the name.
// The state's id number appears and disappears with its name.
TEST_F(FormsTest, StateAndLocalNamesPrintOnlyWithPositiveBoxes16And18) {
  const struct {
    double stateWages, localWages;
    bool stateShown, localShown;
  } cases[] = {{100, 100, true, true},
               {0, 100, false, true},
               {100, 0, true, false},
               {0.0000001, -5, false, false},
               {-5, 0.01, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stateWages << " " << c.localWages);
    W2Amounts amounts;
    amounts.federalWages = 100;
    amounts.stateWages = c.stateWages;
    amounts.localWages = c.localWages;
    const std::vector<Page> pages = printStatements({amounts});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(at(pages[0], kStateName), c.stateShown ? "NJ" : "");
    EXPECT_EQ(at(pages[0], kStateId), c.stateShown ? "NJ-1234567" : "");
    EXPECT_EQ(at(pages[0], kLocalName), c.localShown ? "CAMDEN" : "");
    TearDown();
    SetUp();
  }
}

// The form needs capitals, but the company record is shared with the rest of the session. The
// bytes are therefore compared twice, once after the output is started and once after printing, to
// prove that the conversion works on a private copy.
TEST_F(FormsTest, CompanyTextsAreUpperCasedInTheOutputsCopyOnly) {
  writeCompany({oneEmployee(1)});
  const CompanyInfo before = companyInfo;
  W2FormOutput& output = start();
  EXPECT_EQ(std::memcmp(&before, &companyInfo, sizeof companyInfo), 0) << "the session's company is untouched";
  W2Amounts amounts;
  amounts.federalWages = 1;
  readEmployee(1);
  output.emitStatements(amounts);
  const std::vector<Page> pages = end();
  ASSERT_EQ(pages.size(), 1u);
  const struct {
    Place place;
    const char* text;
  } placed[] = {{{5, 21, 40}, "22-7654321"},        {{8, 3, 32}, "PINE STREET DINER"},
                {{9, 3, 32}, "12 PINE STREET"},     {{10, 3, 32}, ""},
                {{11, 3, 32}, "CAMDEN, NJ 08102"},  {{12, 3, 32}, "PINE STREET DINER LLC"},
                {{41, 3, 32}, "PINE STREET DINER"}, {{45, 3, 32}, "PINE STREET DINER LLC"}};
  for (const auto& p : placed) EXPECT_EQ(at(pages[0], p.place), p.text) << "line " << p.place.line;
  EXPECT_EQ(std::memcmp(&before, &companyInfo, sizeof companyInfo), 0) << "the session's company is untouched";
  // The name is read with an explicit length of 17, the length of the expected text, so the check
  // does not depend on a terminator.
  EXPECT_EQ(std::string(companyInfo.name, 17), "Pine Street Diner");
}

// Covers the three treatments of employee texts: first and middle name are stripped of outer
// blanks, joined by one blank and cut to the field, and they keep their case; the address lines
// are upper cased. The joined name has 21 characters and its field, columns 3 to 21, has room for
// 19.
TEST_F(FormsTest, EmployeeTextsAreReadWhenEmittedJoinedUpperCasedAndCut) {
  ew06test::Employee long1 = oneEmployee(1);
  long1.first = "  Christopher ";
  long1.middle = "Alexander";
  // With 25 characters this line exactly fills columns 3 to 27, so it must print uncut.
  long1.address[0] = "1400 Haddon avenue, apt 1";
  long1.address[2] = "camden, nj 08103";
  ew06test::Employee noMiddle = oneEmployee(2);
  noMiddle.first = "Ann";
  noMiddle.middle = "";
  writeCompany({long1, noMiddle});
  W2FormOutput& output = start();
  W2Amounts amounts;
  amounts.federalWages = 1;
  readEmployee(1);
  output.emitStatements(amounts);
  // The second record is read while the first statement's page is still open. Both employees must
  // appear with their own texts, so the first statement may not depend on the record after it has
  // been emitted.
  readEmployee(2);
  output.emitStatements(amounts);
  const std::vector<Page> pages = end();
  ASSERT_EQ(pages.size(), 1u);
  const Page& page = pages[0];
  EXPECT_EQ(at(page, kFirstNames), "Christopher Alexand") << "19 characters of the joined names";
  EXPECT_EQ(at(page, {20, 3, 27}), "1400 HADDON AVENUE, APT 1");
  EXPECT_EQ(at(page, {22, 3, 27}), "CAMDEN, NJ 08103");
  // An empty middle name adds nothing to the first name.
  EXPECT_EQ(at(page, lower(kFirstNames)), "Ann");
  EXPECT_EQ(at(page, lower(kSsn)), "142-20-0002");
  EXPECT_EQ(at(page, {14, 18, 23}), "000001");
  EXPECT_EQ(at(page, {17, 43, 47}), "JR");
  EXPECT_EQ(at(page, {23, 3, 16}), "NJ-EMP-1");
}

// --- pages -----------------------------------------------------------------------------------------------------

TEST_F(FormsTest, TwoEmployeesFillOnePageWithoutAVoidMark) {
  writeCompany({oneEmployee(1), oneEmployee(2)});
  W2FormOutput& output = start();
  for (std::int32_t employee = 1; employee <= 2; ++employee) {
    W2Amounts amounts;
    amounts.federalWages = 1000.0 * employee;
    readEmployee(employee);
    output.emitStatements(amounts);
    EXPECT_EQ(output.w2Slot(), employee == 1 ? 1 : 0);
  }
  // The page counts as soon as its lower half is filled. Ending the run must not add another one,
  // so the count is checked again afterwards.
  EXPECT_EQ(reportPageCount, 1);
  const std::vector<Page> pages = end();
  EXPECT_EQ(reportPageCount, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(at(pages[0], kSsn), "142-10-0001");
  EXPECT_EQ(at(pages[0], kBox1), "1000.00");
  EXPECT_EQ(at(pages[0], lower(kSsn)), "142-20-0002");
  EXPECT_EQ(at(pages[0], lower(kBox1)), "2000.00");
  EXPECT_EQ(at(pages[0], kVoidMark), "");
}

// An odd number of statements leaves the last lower half without an employee. That half must be
// marked void and otherwise look like a form that was never filled in.
TEST_F(FormsTest, ThreeEmployeesGiveTwoPagesTheSecondWithAVoidedEmptyLowerHalf) {
  writeCompany({oneEmployee(1), oneEmployee(2), oneEmployee(3)});
  W2FormOutput& output = start();
  for (std::int32_t employee = 1; employee <= 3; ++employee) {
    W2Amounts amounts = fullStatement();
    // One code gives the first page a box-12 entry in its lower half, so the comparison below has
    // something to blank there; a single code uses just the first row.
    amounts.box12[codeD] = 100;
    readEmployee(employee);
    output.emitStatements(amounts);
  }
  const std::vector<Page> pages = end();
  EXPECT_EQ(reportPageCount, 2);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(at(pages[0], kVoidMark), "");
  EXPECT_EQ(at(pages[1], kVoidMark), "XX");
  EXPECT_EQ(at(pages[1], kSsn), "142-30-0003");
  EXPECT_EQ(at(pages[1], kBox1), "52000.00");
  // The lower half carries the page's company and the captions, nothing of a statement.
  const Page& voided = pages[1];
  for (int line = 34; line <= 66; ++line) {
    std::string expected = pages[0][static_cast<std::size_t>(line)];
    std::string actual = voided[static_cast<std::size_t>(line)];
    // The mark is the one text the voided half has in addition. Its columns 45 and 46 are offsets
    // 44 and 45 in the string.
    if (line == kVoidMark.line) actual.replace(44, 2, "  ");
    // Every statement field of the first page's lower half, blanked.
    for (const Place place : {kSsn,
                              kBox1,
                              kBox2,
                              kBox3,
                              kBox5,
                              kFirstNames,
                              kLastName,
                              kBox13,
                              kLabel1,
                              kAmount28,
                              kStateName,
                              kStateId,
                              kBox16,
                              kBox18,
                              kLocalName,
                              kBox12Code[0],
                              kBox12Amount[0],
                              Place{12, 42, 55},
                              Place{12, 62, 75},
                              Place{14, 18, 23},
                              Place{14, 62, 75},
                              Place{10, 62, 75},
                              Place{8, 62, 75},
                              Place{17, 43, 47},
                              Place{20, 3, 27},
                              Place{21, 3, 27},
                              Place{22, 3, 27},
                              Place{23, 3, 16},
                              Place{28, 36, 47},
                              Place{28, 65, 76}}) {
      const Place low = lower(place);
      if (low.line == line) {
        // Overwrites the field with as many blanks as it is wide, so the columns behind it do not
        // move. For the social security number, columns 19 to 37, that is 19 blanks from offset
        // 18.
        expected.replace(static_cast<std::size_t>(low.first - 1), static_cast<std::size_t>(low.last - low.first + 1),
                         static_cast<std::size_t>(low.last - low.first + 1), ' ');
      }
    }
    EXPECT_EQ(actual, expected) << "line " << line;
  }
}

// Both styles print a negative amount with the minus behind it, -12.5 as 12.50-. They differ at
// zero: style D prints 0.00, while style F leaves the field blank.
TEST_F(FormsTest, AmountsOfStylesDAndFPrintWithTheirOwnSign) {
  // Box 1 of style D, box 2 of style F; the other boxes as the default layout has them (F).
  std::string layout = formsLayout();
  const std::string box1 = "field 6 42 V 16 14 D decimals 2 style F";
  // If the default layout no longer holds this exact field text, find returns npos and replace
  // throws, so the test cannot go on with an unchanged layout.
  layout.replace(layout.find(box1), box1.size(), "field 6 42 V 16 14 D decimals 2 style D");
  const struct {
    double wages, tax;
    const char *box1, *box2;
  } cases[] = {{52000, 7188.5, "52000.00", "7188.50"}, {-12.5, -3, "12.50-", "3.00-"}, {0, 0, "0.00", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wages);
    W2Amounts amounts;
    amounts.federalWages = c.wages;
    amounts.federalTax = c.tax;
    const std::vector<Page> pages = printStatements({amounts}, layout);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(at(pages[0], kBox1), c.box1);
    EXPECT_EQ(at(pages[0], kBox2), c.box2);
    TearDown();
    SetUp();
  }
}

// --- the W-3 ---------------------------------------------------------------------------------------------------

TEST_F(FormsTest, TheW3WithoutStatementsPrintsNoPage) {
  settings.printW2Forms = 0;
  writeCompany({oneEmployee(1)});
  start();
  const std::vector<Page> pages = end();
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(reportPageCount, 0);
}

// Two employees give three statements, because the first one has six codes. The form count
// includes the further statement, but the wages are added once per employee: box 1 is 52000 +
// 1000.
TEST_F(FormsTest, TheW3CountsEveryStatementAndTotalsTheFirstStatementsAmounts) {
  settings.printW2Forms = 0;
  settings.kindOfEmployer = 3;
  writeCompany({oneEmployee(1), oneEmployee(2)});
  W2FormOutput& output = start();
  W2Amounts six = fullStatement();
  const Box12Code codes[] = {codeC, codeW, codeD, codeE, codeK, codeAA};
  // The amounts run from 100 to 600 in list order. K with 500 and AA with 600 fall on the further
  // statement, so the box 12a total below shows that codes beyond the fourth are not lost.
  for (std::size_t index = 0; index < 6; ++index) six.box12[codes[index]] = 100.0 * static_cast<double>(index + 1);
  readEmployee(1);
  output.emitStatements(six);
  W2Amounts plain;
  plain.federalWages = 1000;
  plain.box12[codeDD] = 70;
  plain.box12[codeS] = 30;
  readEmployee(2);
  output.emitStatements(plain);
  // Statements for the W-3 are totalled and not placed on a form, so the slot stays at the upper
  // half even after an odd number of them.
  EXPECT_EQ(output.w2Slot(), 0);
  EXPECT_EQ(reportPageCount, 0) << "nothing printed before the end";
  const std::vector<Page> pages = end();
  EXPECT_EQ(reportPageCount, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(output.summary().formCount, 3) << "the further statement counts";
  char count[16];
  // The count is printed with leading zeros in seven digits, 3 as 0000003.
  std::snprintf(count, sizeof count, "%07d", 3);
  EXPECT_EQ(at(pages[0], kFormCount), count);
  EXPECT_EQ(at(pages[0], kW3Box1), "53000.00");
  // Box 12a: D 300, E 400 of the first statement, AA 600 of the further one, S 30; never C, W, K or DD.
  EXPECT_DOUBLE_EQ(output.summary().deferredCompensation, 1330);
  EXPECT_EQ(at(pages[0], kW3Box12a), "1330.00");
  EXPECT_EQ(at(pages[0], kW3StateName), "NJ");
  EXPECT_EQ(at(pages[0], kW3Box16), "50100.00");
  const char* marks[] = {"", "XX", "", "", ""};  // 156 to 160 on lines 4 to 8; kind 3 is variable 157
  for (int mark = 0; mark < 5; ++mark) EXPECT_EQ(at(pages[0], {4 + mark, 3, 4}), marks[mark]) << 156 + mark;
}

// The total decides, not the single statements: 40 and -40 add up to 0, so state name and id stay
// blank although one statement had positive state wages. The federal wages are positive in both,
// which gives the W-3 something to print.
TEST_F(FormsTest, TheW3StateNamePrintsOnlyWithAPositiveBox16Total) {
  settings.printW2Forms = 0;
  W2Amounts amounts;
  amounts.federalWages = 10;
  amounts.stateWages = 40;
  W2Amounts negative = amounts;
  negative.stateWages = -40;
  const std::vector<Page> pages = printStatements({amounts, negative});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(at(pages[0], kW3StateName), "");
  EXPECT_EQ(at(pages[0], {21, 5, 19}), "");
}

// --- a small company, golden -------------------------------------------------------------------------------

// Ann's and Ben's statements from the amounts computed by hand (Carl is closed), printed as a run prints them.
void printByHand(const RunSettings& settings) {
  selectedLayout = 1;
  ASSERT_EQ(openLayout(), 0);
  ASSERT_EQ(createSpoolFiles(reportSpoolFile), 0);
  W2FormOutput output(settings, payrollSlot(1));
  output.bindVariables();
  const std::pair<std::int32_t, W2Amounts> statements[] = {{1, ew06test::goldenAnn()}, {2, ew06test::goldenBen()}};
  for (auto [record, amounts] : statements) {
    // Reads the employee into the same payroll slot the output was constructed with; that is how
    // the statement finds the matching names and texts.
    ASSERT_EQ(recordOp(2, record, payrollSlot(1), 'G'), FS_OK);
    output.emitStatements(amounts);
  }
  output.finish();
  closeLayout();
  closeReport();
}

// One expected text on a page; the page is counted from 0, and the failure message adds 1.
struct Printed {
  std::size_t page;
  Place place;
  std::string text;
};

// Checks a list of places and goes on after a wrong text, so one run reports every difference. A
// missing page ends the whole list, since the page could not be indexed.
void expectPrinted(const std::vector<Page>& pages, std::initializer_list<Printed> printed) {
  for (const Printed& p : printed) {
    ASSERT_LT(p.page, pages.size());
    EXPECT_EQ(at(pages[p.page], p.place), p.text)
        << "page " << p.page + 1 << " line " << p.place.line << " column " << p.place.first;
  }
}

// The text of each non-blank spool line, its runs of blanks made one, is in the page's text read back from the
// PDF (blanks likewise).
std::string oneBlankRuns(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const char c = ch == '\n' || ch == '\r' || ch == '\f' ? '\n' : ch;
    // A blank is skipped at the start of the text, after another blank and after a line end, so at
    // most one blank ever stands at the end of the result. That is why removing a single one is
    // enough below.
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out.push_back(c);
  }
  // The last line may have no line end behind it, so its trailing blank is removed here.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Checks the same pages three ways: the spool against the golden file, the golden file against the
// amounts computed by hand, and the PDF against the golden file. The second step keeps a golden
// file with wrong amounts from being accepted.
TEST_F(StatementRunTest, TheW2PagesOfASmallCompanyAreItsGoldenPagesAndPrintAsAPdf) {
  using namespace ew06test::golden;
  writeCompany(ew06test::goldenCompanyLines());
  const RunSettings settings = ew06test::goldenSettings();
  printByHand(settings);
  expectGolden("w2pages.txt");
  // The places are read from the golden file and not from the spool, after the two have been
  // compared; the pages are 80 columns by 66 lines.
  const std::vector<Page> pages = ew06test::pagesOf(ew06test::goldenFile("w2pages.txt"), 80, 66);
  ASSERT_EQ(pages.size(), 2u);
  const W2Amounts ann = ew06test::goldenAnn();
  const W2Amounts ben = ew06test::goldenBen();
  // Ann fills the upper half. Ben has five codes, C, W, D, BB and DD, so his first statement takes
  // the lower half and DD moves to a second page that carries his identity but no wages or state.
  // Its lower half is voided. Ann's two state taxes appear as one sum under STATE, and Ben's
  // suffix keeps its small letter.
  expectPrinted(pages, {
                           {0, kSsn, "142-10-5550"},
                           {0, kFirstNames, "Ann"},
                           {0, kLastName, "Ruiz"},
                           {0, kBox1, printedAmount(ann.federalWages)},
                           {0, kBox2, printedAmount(annFederalTax)},
                           {0, kBox3, printedAmount(ann.ssWages)},
                           {0, {8, 62, 75}, printedAmount(annOasdiTax)},
                           {0, kBox5, printedAmount(ann.medicareWages)},
                           {0, {10, 62, 75}, printedAmount(annMedicareTax)},
                           {0, {12, 42, 55}, printedAmount(annTips)},
                           {0, {12, 62, 75}, printedAmount(annAllocatedTips)},
                           {0, kBox12Code[0], "D"},
                           {0, kBox12Amount[0], printedAmount(ann401k)},
                           {0, kBox12Code[1], ""},
                           {0, kBox13, "XX"},
                           {0, kLabel1, "STATE"},
                           {0, kAmount28, printedAmount(annSui + annSdi)},
                           {0, kLabel2, ""},
                           {0, kStateName, "NJ"},
                           {0, kStateId, "NJ-1234567"},
                           {0, kBox16, printedAmount(ann.stateWages)},
                           {0, {28, 36, 47}, printedAmount(annStateTax)},
                           {0, kLocalName, ""},
                           {0, lower(kSsn), "142-20-6661"},
                           {0, lower(kFirstNames), "Ben T"},
                           {0, lower({17, 43, 47}), "Jr"},
                           {0, lower({21, 3, 27}), "APT 2"},
                           {0, lower(kBox1), printedAmount(ben.federalWages)},
                           {0, lower(kBox3), printedAmount(ben.ssWages)},
                           {0, lower(kBox5), printedAmount(ben.medicareWages)},
                           {0, lower({14, 62, 75}), printedAmount(benDependentCarePay)},
                           {0, lower(kBox12Code[0]), "C"},
                           {0, lower(kBox12Code[1]), "W"},
                           {0, lower(kBox12Amount[1]), printedAmount(benHsaEmployer)},
                           {0, lower(kBox12Code[2]), "D"},
                           {0, lower(kBox12Code[3]), "BB"},
                           {0, lower(kBox12Amount[3]), printedAmount(benRoth)},
                           {0, lower(kBox13), ""},
                           {0, lower(kBox16), printedAmount(ben.stateWages)},
                           {0, kVoidMark, ""},
                           {1, kSsn, "142-20-6661"},
                           {1, kBox12Code[0], "DD"},
                           {1, kBox12Amount[0], printedAmount(benCoverageEmployee + benCoverageEmployer)},
                           {1, kBox1, ""},
                           {1, kStateName, ""},
                           {1, kVoidMark, "XX"},
                           {1, lower(kSsn), ""},
                           {1, lower(kLastName), ""},
                       });

  // The same pages through the report room onto the PDF printer, read back as text.
  const int pageCount = static_cast<int>(reportPageCount);
  EXPECT_EQ(pageCount, 2);
  platform::print::setPrinterDCMaker(nullptr);  // real printer pages, not the fixture's recording
  // The report room prints to the destination named in the dialog, so the PDF printer is chosen by
  // writing its name there before printReport.
  std::snprintf(dialog->destination, sizeof dialog->destination, "%s", platform::print::kPdfPrinterName);
  reportPending = 1;
  dialog->printReport(reportSpoolFile, reportPageLength, reportLineWidth, pageCount);
  // The expected file takes its name from the program and lies in the AUSER folder of the test's
  // directory.
  const std::string pdf = path("AUSER/") + programName + ".pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  testsupport::TempDir tools;
  for (int page = 1; page <= pageCount; ++page) {
    SCOPED_TRACE(page);
    // Extracts one page at a time, so a line that landed on the wrong page is not found. The
    // -layout option keeps texts that stand side by side on one line, as they are in the spool.
    const std::string text = oneBlankRuns(testsupport::programOutput(
        {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}, tools));
    for (const std::string& line : pages[static_cast<std::size_t>(page - 1)]) {
      const std::string wanted = oneBlankRuns(line);
      // A blank line is skipped because an empty string is found in any text and would prove
      // nothing.
      if (!wanted.empty()) {
        // Looks for the line anywhere in the page's text, so margins and the width of gaps do not
        // matter; the exact columns were already checked on the golden page.
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
      }
    }
  }
}

// Uses the same company and amounts as the W-2 test with just the form switch changed, so the
// totals can be checked against the sums of both employees.
TEST_F(StatementRunTest, TheW3PageOfASmallCompanyIsItsGoldenPage) {
  using namespace ew06test::golden;
  writeCompany(ew06test::goldenCompanyLines());
  RunSettings settings = ew06test::goldenSettings();
  settings.printW2Forms = 0;
  printByHand(settings);
  // The three statements collapse into a single summary page.
  EXPECT_EQ(reportPageCount, 1);
  expectGolden("w3page.txt");
  const std::vector<Page> pages = ew06test::pagesOf(ew06test::goldenFile("w3page.txt"), 80, 66);
  ASSERT_EQ(pages.size(), 1u);
  const W2Amounts ann = ew06test::goldenAnn();
  const W2Amounts ben = ew06test::goldenBen();
  // The form count is 3, one statement for Ann and two for Ben. Box 12a adds both 401(k) amounts
  // and Ben's Roth amount, but leaves out his codes C, W and DD. The local wages total is blank,
  // as no local wages were reported, and of the employer marks checked here the first is set.
  expectPrinted(pages, {
                           {0, kFormCount, "0000003"},
                           {0, kW3Box1, printedAmount(ann.federalWages + ben.federalWages)},
                           {0, {7, 62, 75}, printedAmount(annFederalTax + benFederalTax)},
                           {0, {9, 42, 55}, printedAmount(ann.ssWages + ben.ssWages)},
                           {0, {9, 62, 75}, printedAmount(annOasdiTax + benOasdiTax)},
                           {0, {11, 42, 55}, printedAmount(ann.medicareWages + ben.medicareWages)},
                           {0, {11, 62, 75}, printedAmount(annMedicareTax + benMedicareTax)},
                           {0, {13, 42, 55}, printedAmount(annTips)},
                           {0, {13, 62, 75}, printedAmount(annAllocatedTips)},
                           {0, {15, 42, 55}, printedAmount(benDependentCarePay)},
                           {0, kW3Box12a, printedAmount(ann401k + ben401k + benRoth)},
                           {0, kW3StateName, "NJ"},
                           {0, {21, 5, 19}, "NJ-1234567"},
                           {0, kW3Box16, printedAmount(ann.stateWages + ben.stateWages)},
                           {0, {21, 36, 47}, printedAmount(annStateTax + benStateTax)},
                           {0, {21, 50, 63}, ""},
                           {0, {4, 3, 4}, "XX"},
                           {0, {5, 3, 4}, ""},
                           {0, {8, 3, 4}, ""},
                           {0, {10, 21, 40}, "22-7654321"},
                           {0, {13, 3, 32}, "PINE STREET DINER"},
                           {0, {24, 17, 46}, "Dana Wu"},
                           {0, {25, 17, 61}, "dana@pinestreet.example"},
                           {0, {26, 17, 41}, "856-555-0100"},
                           {0, {27, 17, 41}, "856-555-0101"},
                       });
}

}  // namespace
