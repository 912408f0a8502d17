/*
 * Turns each employee's amounts into filled W-2 positions or W-3 totals, held in members whose
 * addresses the layout has been given. A run calls bindVariables() first, then emitStatements()
 * while each employee's record is in the buffer, and finish() after the last. emitStatements()
 * builds the box-12 list and hands it in groups of four to emitW2(), which fills texts_ and boxes_
 * at w2Slot_. A value must be in its member before printPage() runs.
 */
#include "EW06/w2forms.h"

#include <cstring>
#include <initializer_list>
#include <span>
#include <string>

#include "EW06/moduledata.h"
#include "brimla/data/amounts.h"
#include "brimla/data/fields.h"
#include "brimla/data/systemtables.h"
#include "brimla/data/texthelpers.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/printsection.h"
#include "brimla/report/reportlines.h"

namespace {

constexpr char w2Section = static_cast<char>(w2PageSection);
constexpr char w3Section = static_cast<char>(w3PageSection);
constexpr std::int16_t positionStep = 50;
constexpr std::int16_t voidMarkVariable = 199;
// Pages print the amounts' own sign with a trailing '-'.
constexpr std::int16_t signAsItIs = 0;

// Employee fields of the statement texts.
constexpr std::int16_t ssnField = 34;
constexpr std::int16_t controlNumberField = 16;
constexpr std::int16_t firstNameField = 632;
constexpr std::int16_t middleNameField = 633;
constexpr std::int16_t lastNameField = 634;
constexpr std::int16_t suffixField = 635;
constexpr std::int16_t firstAddressField = 29;
constexpr std::int16_t stateEmployeeNumberField = 32;

// The kind of employer of the W-3 marks 156 to 160.
constexpr std::int16_t firstEmployerKindVariable = 156;
// Entry i is the kind that marks variable 156 + i: kind 1 stands at index 2 and so marks 158. A
// kind outside 0 to 4 leaves all five marks blank.
constexpr std::uint8_t employerKindOfMark[5] = {4, 3, 1, 2, 0};

// The box-12 codes of deferred compensation, which the W-3 totals in box 12a.
bool isDeferredCompensation(const char* code) {
  for (const char* deferred : {"D", "E", "F", "S", "AA", "BB"}) {
    if (std::strcmp(code, deferred) == 0) return true;
  }
  return false;
}

struct Binding {
  std::int16_t variable;
  void* data;
};

// Only the pointers are handed on, so each target must stay at its address until the last page is
// printed; the list itself may end with the call.
void bindAll(char section, std::int16_t offset, std::initializer_list<Binding> bindings) {
  for (const Binding& binding : bindings) {
    bindLayoutVariable(section, static_cast<std::int16_t>(offset + binding.variable), binding.data);
  }
}

template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
  setSettingText(field, text);
}

// A text field of record set 2 of the slot's buffer, cut to the destination; empty when the field is missing.
void readTextField(std::int16_t slot, std::int16_t field, std::span<char> destination) {
  char text[256] = {};  // a field is at most 255 characters
  if (getField(2, field, text, slot) != FS_OK) text[0] = '\0';
  setSettingText(destination, text);
}

// The statement's boxes and the amounts they print; the first 13 are those the W-3 totals.
struct BoxSource {
  double StatementBoxes::*box;
  double W2Amounts::*amount;
};
constexpr BoxSource boxSources[] = {
    {&StatementBoxes::federalWages, &W2Amounts::federalWages},
    {&StatementBoxes::federalTax, &W2Amounts::federalTax},
    {&StatementBoxes::ssWages, &W2Amounts::ssWages},
    {&StatementBoxes::ssTax, &W2Amounts::ssTax},
    {&StatementBoxes::medicareWages, &W2Amounts::medicareWages},
    {&StatementBoxes::medicareTax, &W2Amounts::medicareTax},
    {&StatementBoxes::ssTips, &W2Amounts::ssTips},
    {&StatementBoxes::allocatedTips, &W2Amounts::allocatedTips},
    {&StatementBoxes::dependentCare, &W2Amounts::dependentCare},
    {&StatementBoxes::stateWages, &W2Amounts::stateWages},
    {&StatementBoxes::stateTax, &W2Amounts::stateTax},
    {&StatementBoxes::localWages, &W2Amounts::localWages},
    {&StatementBoxes::localTax, &W2Amounts::localTax},
    {&StatementBoxes::suiTax, &W2Amounts::suiTax},
    {&StatementBoxes::sdiTax, &W2Amounts::sdiTax},
};
// Cuts the table before suiTax and sdiTax, for which the W-3 section binds no variable. A new
// summed box goes ahead of those two and raises this count.
constexpr std::size_t summedBoxCount = 13;

void boxesOf(const W2Amounts& amounts, StatementBoxes& boxes) {
  for (const BoxSource& source : boxSources) boxes.*source.box = amounts.*source.amount;
}

}  // namespace

// Keeps only a reference to the settings, which must outlive this object: later calls still read
// the print mode, the SUI/SDI choice and the state and local names from it.
W2FormOutput::W2FormOutput(const RunSettings& settings, std::int16_t employeeSlot)
    : settings_(settings), employeeSlot_(employeeSlot) {
  copyText(company_.identification4, companyInfo.identification36[1]);
  copyText(company_.name, companyInfo.name);
  upperCase(company_.name);
  for (std::size_t line = 0; line < 3; ++line) {
    copyText(company_.address[line], companyInfo.address[line]);
    upperCase(company_.address[line]);
  }
  copyText(company_.identification1, companyInfo.identification12[0]);
  upperCase(company_.identification1);
  copyText(summary_.contactName, settings.w3ContactName);
  copyText(summary_.contactEmail, settings.w3ContactEmail);
  copyText(summary_.contactPhone, settings.w3ContactPhone);
  copyText(summary_.contactFax, settings.w3ContactFax);
  for (std::size_t mark = 0; mark < std::size(employerKindOfMark); ++mark) {
    copyText(summary_.employerKindMarks[mark], settings.kindOfEmployer == employerKindOfMark[mark] ? "XX" : "  ");
  }
}

// Resets the sums as well as binding, so calling it after statements were emitted loses the W-3
// totals counted so far.
void W2FormOutput::bindVariables() {
  summary_.totals = {};
  summary_.deferredCompensation = 0;
  summary_.formCount = 0;
  bindSection1();
  bindSection2();
}

void W2FormOutput::bindSection1() {
  bindAll(w2Section, 0,
          {{1, company_.identification4},
           {3, company_.name},
           {4, company_.address[0]},
           {5, company_.address[1]},
           {6, company_.address[2]},
           {7, company_.identification1},
           {voidMarkVariable, voidMark_}});
  for (std::int16_t position = 0; position < 2; ++position) {
    StatementTexts& t = texts_[position];
    StatementBoxes& b = boxes_[position];
    // The lower position adds 50 to every number: its federal wages are variable 66 and its last
    // box-12 amount is 94, below the void mark.
    bindAll(w2Section, static_cast<std::int16_t>(positionStep * position),
            {{2, t.ssn},
             {8, t.controlNumber},
             {9, t.firstNames},
             {10, t.lastName},
             {11, t.address[0]},
             {12, t.address[1]},
             {13, t.address[2]},
             {14, t.suffix},
             {15, t.stateEmployeeNumber},
             {16, &b.federalWages},
             {17, &b.federalTax},
             {18, &b.ssWages},
             {19, &b.ssTax},
             {20, &b.medicareWages},
             {21, &b.medicareTax},
             {22, &b.ssTips},
             {23, &b.allocatedTips},
             {24, &b.dependentCare},
             {25, t.box13Mark},
             {26, t.box14Label1},
             {27, t.box14Label2},
             {28, &b.suiTax},
             {29, &b.sdiTax},
             {30, t.stateName},
             {31, t.stateId},
             {32, &b.stateWages},
             {33, &b.stateTax},
             {34, &b.localWages},
             {35, &b.localTax},
             {36, t.localName},
             {37, t.box12Codes[0]},
             {38, t.box12Codes[1]},
             {39, t.box12Codes[2]},
             {40, t.box12Codes[3]},
             {41, &b.box12Amounts[0]},
             {42, &b.box12Amounts[1]},
             {43, &b.box12Amounts[2]},
             {44, &b.box12Amounts[3]}});
  }
}

void W2FormOutput::bindSection2() {
  StatementBoxes& totals = summary_.totals;
  bindAll(w3Section, 0, {{1, company_.identification4}, {3, company_.name},
                         {4, company_.address[0]},      {5, company_.address[1]},
                         {6, company_.address[2]},      {7, company_.identification1},
                         {16, &totals.federalWages},    {17, &totals.federalTax},
                         {18, &totals.ssWages},         {19, &totals.ssTax},
                         {20, &totals.medicareWages},   {21, &totals.medicareTax},
                         {22, &totals.ssTips},          {23, &totals.allocatedTips},
                         {24, &totals.dependentCare},   {30, summary_.stateName},
                         {31, summary_.stateId},        {32, &totals.stateWages},
                         {33, &totals.stateTax},        {34, &totals.localWages},
                         {35, &totals.localTax},        {41, &summary_.deferredCompensation},
                         {151, summary_.contactName},   {152, summary_.contactEmail},
                         {153, summary_.contactPhone},  {154, summary_.contactFax},
                         {155, &summary_.formCount}});
  for (std::int16_t mark = 0; mark < 5; ++mark) {
    bindLayoutVariable(w3Section, static_cast<std::int16_t>(firstEmployerKindVariable + mark),
                       summary_.employerKindMarks[mark]);
  }
}

void W2FormOutput::addBox12(double amount, const char* code) {
  if (!amountPositive(amount) || box12Count_ >= box12ListSize) return;
  Box12Entry& entry = box12List_[box12Count_++];
  copyText(entry.code, code);
  entry.amount = amount;
}

void W2FormOutput::clearBox12() {
  for (Box12Entry& entry : box12List_) entry = {};
  box12Count_ = 0;
}

// Works on a copy of the amounts, since the SUI/SDI merge and the clearing for further statements
// change them; the caller's amounts stay as they were.
void W2FormOutput::emitStatements(const W2Amounts& amounts) {
  statement_ = amounts;
  clearBox12();
  for (std::size_t code = 0; code < box12CodeCount; ++code) addBox12(statement_.box12[code], box12CodeNames[code]);
  box14Label1_[0] = '\0';
  box14Label2_[0] = '\0';
  // Without separate SUI and SDI both go into the SUI box: SUI 30 and SDI 12 print as 42 under
  // STATE, and the SDI box is 0. In separate mode each positive amount gets its own label.
  if (settings_.separateSuiSdi == 0) {
    statement_.suiTax += statement_.sdiTax;
    statement_.sdiTax = 0;
    if (amountPositive(statement_.suiTax)) copyText(box14Label1_, "STATE");
  } else {
    if (amountPositive(statement_.sdiTax)) copyText(box14Label2_, "SDI");
    if (amountPositive(statement_.suiTax)) copyText(box14Label1_, "SUI");
  }
  emitW2(0);
  // Six listed codes give two statements: start 4 is below 6 and emits entries 4 and 5, start 8
  // ends the loop. All ten codes need three.
  for (std::size_t start = box12PerStatement; start < 4 * box12PerStatement; start += box12PerStatement) {
    if (box12Count_ <= start) break;
    // Also empties the box-13 mark, so the wages and the mark stand on the employee's first
    // statement only.
    statement_ = {};  // the list keeps the codes
    box14Label1_[0] = '\0';
    box14Label2_[0] = '\0';
    emitW2(start);
  }
}

void W2FormOutput::readEmployeeTexts(StatementTexts& texts) const {
  readTextField(employeeSlot_, ssnField, texts.ssn);
  readTextField(employeeSlot_, controlNumberField, texts.controlNumber);
  char first[256] = {};
  char middle[256] = {};
  if (getField(2, firstNameField, first, employeeSlot_) != FS_OK) first[0] = '\0';
  if (getField(2, middleNameField, middle, employeeSlot_) != FS_OK) middle[0] = '\0';
  std::string joined = trimBoth(first);
  // The blank is added even when a name is missing: ANN without a middle name becomes ANN and one
  // trailing blank.
  joined.append(" ").append(trimBoth(middle));
  copyText(texts.firstNames, joined.c_str());
  readTextField(employeeSlot_, lastNameField, texts.lastName);
  for (std::size_t line = 0; line < 3; ++line) {
    readTextField(employeeSlot_, static_cast<std::int16_t>(firstAddressField + line), texts.address[line]);
    upperCase(texts.address[line]);
  }
  readTextField(employeeSlot_, suffixField, texts.suffix);
  readTextField(employeeSlot_, stateEmployeeNumberField, texts.stateEmployeeNumber);
}

// Copies everything the position prints, because an upper statement waits in texts_[0] and
// boxes_[0] while the next employee's record replaces the one in the buffer.
void W2FormOutput::emitW2(std::size_t start) {
  const std::int16_t position = w2Slot_;
  StatementTexts& texts = texts_[position];
  StatementBoxes& boxes = boxes_[position];
  readEmployeeTexts(texts);
  boxesOf(statement_, boxes);
  copyText(texts.box13Mark, statement_.box13Mark);
  copyText(texts.box14Label1, box14Label1_);
  copyText(texts.box14Label2, box14Label2_);
  // State name and id need positive state wages and the local name positive local wages, so
  // further statements and the voided form show none.
  const bool stateShown = amountPositive(boxes.stateWages);
  copyText(texts.stateName, stateShown ? settings_.stateName : "");
  copyText(texts.stateId, stateShown ? settings_.stateId : "");
  copyText(texts.localName, amountPositive(boxes.localWages) ? settings_.localName : "");
  for (std::size_t index = 0; index < box12PerStatement; ++index) {
    const std::size_t entry = start + index;
    // Unused lines are written too, since the position may still hold the codes and amounts of an
    // earlier statement.
    const bool listed = entry < box12Count_ && entry < box12ListSize;
    copyText(texts.box12Codes[index], listed ? box12List_[entry].code : "");
    boxes.box12Amounts[index] = listed ? box12List_[entry].amount : 0.0;
  }
  // In W-2 mode w2Slot_ alternates between 0 and 1: the lower statement completes the page and
  // frees the upper position, and the totals stay untouched. In W-3 mode w2Slot_ stays 0, each
  // statement overwrites the one before, and further statements raise formCount too.
  if (settings_.printW2Forms != 0) {
    if (position == 1) {
      printPage(w2Section);
      w2Slot_ = 0;
    } else {
      w2Slot_ = 1;
    }
    return;
  }
  summary_.formCount += 1;
  addToSummary(boxes, start);
}

// Boxes are added for the first statement, box-12 entries for each group of four, so no entry is
// summed twice. With C 100, D 500 and K 50 listed, only the 500 reaches deferredCompensation.
void W2FormOutput::addToSummary(const StatementBoxes& boxes, std::size_t start) {
  StatementBoxes& totals = summary_.totals;
  if (start == 0) {
    for (std::size_t box = 0; box < summedBoxCount; ++box) {
      totals.*boxSources[box].box += boxes.*boxSources[box].box;
    }
  }
  for (std::size_t entry = start; entry < start + box12PerStatement && entry < box12Count_; ++entry) {
    if (isDeferredCompensation(box12List_[entry].code)) summary_.deferredCompensation += box12List_[entry].amount;
  }
}

void W2FormOutput::printPage(std::int16_t section) {
  reportPageCount += 1;
  printSection(section, 0, signAsItIs);
  finishPage();
}

void W2FormOutput::finish() {
  if (settings_.printW2Forms != 0) {
    if (w2Slot_ != 1) return;
    // emitW2() reads the employee's texts from this buffer again; without the clearing, the void
    // form would carry the last employee's name and number. That record is gone from the buffer
    // afterwards.
    clearRecord(2, employeeSlot_);
    statement_ = {};
    box14Label1_[0] = '\0';
    box14Label2_[0] = '\0';
    clearBox12();
    copyText(voidMark_, "XX");
    // Lands in position 1, so this call prints the page, which is why the mark is set before it.
    // It also puts w2Slot_ back to 0, and a second finish() then prints nothing.
    emitW2(0);
    return;
  }
  if (summary_.formCount <= 0) return;
  // Judged on the run's total, not on one employee: a single statement with state wages of 100
  // among others with 0 is enough.
  const bool stateShown = amountPositive(summary_.totals.stateWages);
  copyText(summary_.stateName, stateShown ? settings_.stateName : "");
  copyText(summary_.stateId, stateShown ? settings_.stateId : "");
  printPage(w3Section);
}
