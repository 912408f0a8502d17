/*
 * Works out, from the described demo company and the choices of a run, which W-2 statements and
 * W-3 totals the forms should show. expectedForms takes the employees in order of field 16; for
 * each one kept, pay lines and then deduction lines gather raw sums in a Boxes, allocated tips are
 * set, and applyRules turns the sums into final boxes. addStatements then splits the result into
 * statements and adds it to the W-3. The order matters, because later steps read sums that earlier
 * ones leave. Amounts are whole cents, except in the tip allocation, which works in doubles and
 * rounds at its end.
 */
#include "tests/e2e/w2oracle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace e2e {

namespace {

// Tax types of a deduction.
constexpr long kFederalTax = 1, kOasdiTax = 2, kSuiTax = 4, kSdiTax = 5, kStateTax = 6, kLocalTax = 7;
bool isMedicare(long taxType) { return taxType == 9 || taxType == 10; }

// The box-12 codes in the order the statement lists them.
const char* const kBox12Order[] = {"C", "W", "D", "E", "F", "K", "S", "AA", "BB", "DD"};

// These codes are summed into the W-3's single deferred compensation amount; C, W, K and DD stay
// out of it.
bool isDeferredCompensation(const std::string& code) {
  return code == "D" || code == "E" || code == "F" || code == "S" || code == "AA" || code == "BB";
}

// One slot of the plan table: the type picks a box-12 code, and the flag bits say which wages the
// withheld amount lowers.
struct Plan {
  int deduction = 0;
  int flags = 0;
  char type = ' ';
};

// The company's plan table: pairs (371 + 2i, 372 + 2i) for i < 10, then (500 + 2(i - 10), ...), types from 630.
std::vector<Plan> planTable(const DescribedRecord& company) {
  std::vector<Plan> plans(70);
  std::string types = company.text(630);
  for (int i = 0; i < 70; ++i) {
    // Slot 9 reads fields 389 and 390, slot 10 reads 500 and 501, and the last, slot 69, reads 618
    // and 619.
    int numberField = i < 10 ? 371 + 2 * i : 500 + 2 * (i - 10);
    plans[static_cast<std::size_t>(i)].deduction = static_cast<int>(company.number(numberField));
    // The flags are hexadecimal text, so "80" means 0x80; empty text gives 0.
    plans[static_cast<std::size_t>(i)].flags =
        static_cast<int>(std::strtol(company.text(numberField + 1).c_str(), nullptr, 16));
    if (static_cast<std::size_t>(i) < types.size()) plans[static_cast<std::size_t>(i)].type = types[i];
  }
  return plans;
}

// Null means that the plan adds nothing to box 12; its flags still act on the wages in addPlan.
const char* planCode(char type) {
  switch (type) {
    case '1':
      return "D";
    case '2':
      return "E";
    case '3':
      return "F";
    case '4':
      return "S";
    case '5':
      return "K";
    case '6':
      return "AA";
    case '7':
      return "BB";
    default:
      return nullptr;
  }
}

// An unknown number yields a shared empty record, so a pay or deduction line without a description
// is still processed. The reference stays valid as long as the map does.
const DescribedRecord& recordOr(const std::map<int, DescribedRecord>& records, int number) {
  static const DescribedRecord cleared;
  auto found = records.find(number);
  return found == records.end() ? cleared : found->second;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The sales totals of allocated tips, over every employee with an active sales record.
struct TipTotals {
  // Dollars, not cents. The shortfall sums only the gaps of employees who reported less than their
  // quota; surpluses of others do not reduce it.
  double allowed = 0, sales = 0, reported = 0, shortfall = 0;
};

// The percentage is held in hundredths: 800 means 8.00 %, so sales of 1000.00 give a quota of
// 80.00.
double quotaOf(double sales, const RunChoices& choices) {
  return static_cast<double>(choices.tipsPercentCents) / 100.0 / 100.0 * sales;
}

TipTotals tipTotals(const DemoCompany& company, const RunChoices& choices) {
  TipTotals totals;
  for (const auto& employee : company.employees) {
    long salesperson = employee.fields.number(42);
    auto sales = company.salespeople.find(static_cast<int>(salesperson));
    if (salesperson <= 0 || sales == company.salespeople.end()) continue;
    double amount = static_cast<double>(sales->second.cents(33)) / 100.0;
    double tips = static_cast<double>(employee.fields.cents(106)) / 100.0;
    totals.sales += amount;
    totals.reported += tips;
    double quota = quotaOf(amount, choices);
    // The small threshold keeps floating-point residue from counting as a gap. allocatedTips
    // applies the same one, so the shares it hands out rest on the gaps summed here.
    if (quota - tips >= 1e-6) totals.shortfall += quota - tips;
  }
  totals.allowed = quotaOf(totals.sales, choices);
  return totals;
}

Cents allocatedTips(const DemoCompany& company, const DescribedEmployee& employee, const RunChoices& choices,
                    const TipTotals& totals, bool salesFileOpen) {
  // Without the sales file nothing is computed, and the amount already in the employee's field 110
  // stands.
  if (!salesFileOpen) return employee.fields.cents(110);
  if (choices.tipsPercentCents == 0 || totals.allowed < totals.reported || totals.sales == 0) return 0;
  auto sales = company.salespeople.find(static_cast<int>(employee.fields.number(42)));
  if (employee.fields.number(42) <= 0 || sales == company.salespeople.end()) return 0;
  double quota = quotaOf(static_cast<double>(sales->second.cents(33)) / 100.0, choices);
  double tips = static_cast<double>(employee.fields.cents(106)) / 100.0;
  if (quota - tips < 1e-6 || totals.shortfall == 0) return 0;
  // The amount to allocate is split by gap. At 8 %, sales of 1000 and 2000 allow 240; with tips of
  // 100 and 60 reported, 80 is left to allocate. Only the second employee has a gap (160 - 60 =
  // 100), so that one gets all 80.
  double share = (quota - tips) / totals.shortfall * (totals.allowed - totals.reported);
  return static_cast<Cents>(std::llround(share * 100.0));
}

// One employee's boxes before the statement is made.
struct Boxes : WageBoxes {
  // Working sums beyond the printed wage boxes. The exempt amounts pile up over the pay lines and
  // are taken off only in applyRules.
  Cents suiTax = 0, sdiTax = 0;
  Cents tipPay = 0, federalExemptPay = 0, oasdiExemptPay = 0, medicareExemptPay = 0;
  std::map<std::string, Cents> box12;
};

void addPay(Boxes& boxes, const DemoCompany& company, const PayLine& line, const RunChoices& choices) {
  const DescribedRecord& payType = recordOr(company.payTypes, line.payType);
  Cents a = line.amount;
  long state = payType.number(331), local = payType.number(332);
  bool tips = payType.text(116) == "Y";
  if (choices.stateReference != 0 && state == choices.stateReference) boxes.stateWages += a;
  if (choices.localReference != 0 && local == choices.localReference) boxes.localWages += a;
  // Dependent care pay stays out of federal wages, and so out of social security wages, which
  // start as a copy of them.
  if (choices.dependentCarePay.count(line.payType) != 0)
    boxes.dependentCare += a;
  else
    boxes.federalWages += a;
  if (tips) boxes.tipPay += a;
  // Several of the ten deduction fields may name the same kind of tax; the flags let an exemption
  // count once for a pay line. With types 9 and 10 both listed, a line of 500.00 is still exempted
  // from Medicare by 500.00, not 1000.00.
  bool tipsExempt = false, oasdiExempt = false, medicareExempt = false, federalExempt = false;
  bool stateExempt = false, localExempt = false;
  for (int field = 121; field <= 130; ++field) {
    int number = static_cast<int>(payType.number(field));
    auto deduction = company.deductions.find(number);
    if (number == 0 || deduction == company.deductions.end()) continue;
    long taxType = deduction->second.number(333);
    // Exempt tips leave the tip sum because they also enter oasdiExemptPay below; applyRules
    // subtracts both sums, and would otherwise take them off twice.
    if (tips && taxType == kOasdiTax && !tipsExempt) {
      boxes.tipPay -= a;
      tipsExempt = true;
    }
    if (taxType == kOasdiTax && !oasdiExempt) {
      boxes.oasdiExemptPay += a;
      oasdiExempt = true;
    }
    if (isMedicare(taxType) && !medicareExempt) {
      boxes.medicareExemptPay += a;
      medicareExempt = true;
    }
    if (taxType == kFederalTax && !federalExempt) {
      boxes.federalExemptPay += a;
      federalExempt = true;
    }
    // The pay type's own state must match too, so this only takes back what was added to the state
    // wages above. The local case works the same way.
    if (taxType == kStateTax && choices.stateReference != 0 && state == choices.stateReference &&
        deduction->second.number(331) == choices.stateReference && !stateExempt) {
      boxes.stateWages -= a;
      stateExempt = true;
    }
    if (taxType == kLocalTax && choices.localReference != 0 && local == choices.localReference &&
        deduction->second.number(332) == choices.localReference && !localExempt) {
      boxes.localWages -= a;
      localExempt = true;
    }
  }
}

// A reference of 0 means none was chosen, so it does not match even a value of 0.
bool matches(int reference, long value) { return reference != 0 && value == reference; }

void addPlan(Boxes& boxes, const Plan& plan, Cents d, long taxType, long state, long local, const RunChoices& choices) {
  if (const char* code = planCode(plan.type)) boxes.box12[code] += d;
  if ((plan.flags & 0x02) != 0) boxes.federalWages -= d;
  if ((plan.flags & 0x04) != 0) boxes.ssWages -= d;
  // State and local wages are lowered only by a deduction that is no tax itself and that names
  // either no state or locality or the chosen one.
  if ((plan.flags & 0x20) != 0 && taxType == 0 && (state == 0 || matches(choices.stateReference, state)))
    boxes.stateWages -= d;
  if ((plan.flags & 0x40) != 0 && taxType == 0 && (local == 0 || matches(choices.localReference, local)))
    boxes.localWages -= d;
  // Bit 0 is ignored, so 0x80 and 0x81 qualify but 0x82 does not. As no other bit may be set, the
  // subtractions above cannot have happened as well.
  if ((plan.flags & 0xFE) == 0x80) {
    boxes.federalWages -= d;
    boxes.ssWages -= d;
    boxes.stateWages -= d;
    boxes.localWages -= d;
  }
}

void addDeduction(Boxes& boxes, const DemoCompany& company, const std::vector<Plan>& plans, bool plansOn,
                  const DeductionLine& line, const RunChoices& choices) {
  const DescribedRecord& deduction = recordOr(company.deductions, line.deduction);
  long taxType = deduction.number(333), state = deduction.number(331), local = deduction.number(332);
  Cents d = line.withheld, c = line.employerPart;
  int k = line.deduction;
  if (choices.dependentCare.count(k) != 0) boxes.dependentCare += c;
  if (choices.insuranceOver50k.count(k) != 0) {
    // The employer's part of this insurance counts as wages. It goes to both sums because ssWages
    // was split off from federalWages before the deductions.
    boxes.federalWages += c;
    boxes.ssWages += c;
    boxes.box12["C"] += c;
    if (choices.insuranceToStateLocal) {
      if (matches(choices.stateReference, state)) boxes.stateWages += c;
      if (matches(choices.localReference, local)) boxes.localWages += c;
    }
  }
  if (choices.healthSavings.count(k) != 0) boxes.box12["W"] += c + (choices.hsaIncludeEmployee ? d : 0);
  if (choices.healthCoverage.count(k) != 0) boxes.box12["DD"] += c + d;
  if (plansOn) {
    for (const Plan& plan : plans) {
      // The first slot without a deduction ends the table, so slots after a gap are not looked at;
      // of several slots for one deduction, the first wins.
      if (plan.deduction < 1) break;
      if (plan.deduction == k) {
        addPlan(boxes, plan, d, taxType, state, local, choices);
        break;
      }
    }
  }
  if (taxType == kFederalTax) boxes.federalTax += d;
  // OASDI and Medicare tax count only for deductions the run lists, state and local taxes only for
  // the chosen reference; federal tax needs no choice.
  if (taxType == kOasdiTax && choices.ficaOasdi.count(k) != 0) boxes.ssTax += d;
  if (taxType == kSuiTax && matches(choices.stateReference, state)) boxes.suiTax += d;
  if (taxType == kSdiTax && matches(choices.stateReference, state)) boxes.sdiTax += d;
  if (isMedicare(taxType) && choices.ficaHospital.count(k) != 0) boxes.medicareTax += d;
  if (taxType == kStateTax && matches(choices.stateReference, state)) boxes.stateTax += d;
  if (taxType == kLocalTax && matches(choices.localReference, local)) boxes.localTax += d;
}

void applyRules(Boxes& b, const RunChoices& choices) {
  // The limit is 5000.00 in cents. Care of 6000.00 adds 1000.00 to both wages, while the dependent
  // care box keeps the full 6000.00.
  const Cents dependentCareLimit = 500'000;
  if (b.dependentCare > dependentCareLimit) {
    b.federalWages += b.dependentCare - dependentCareLimit;
    b.ssWages += b.dependentCare - dependentCareLimit;
  }
  // The tip box is capped, but social security wages must lose all the tip pay, so the full sum is
  // kept.
  Cents uncappedTips = b.tipPay;
  b.ssTips = std::min(b.tipPay, choices.oasdiLimit);
  b.federalWages = std::max<Cents>(b.federalWages - b.federalExemptPay, 0);
  // Taken before the next lines change ssWages: Medicare wages still include the tips and have a
  // limit of their own.
  b.medicareWages = b.ssWages - b.medicareExemptPay;
  b.ssWages = std::max<Cents>(b.ssWages - (uncappedTips + b.oasdiExemptPay), 0);
  b.ssWages = std::min(b.ssWages, choices.oasdiLimit);
  // Wages and tips share one limit. With a limit of 100000.00, tips of 10000.00 and wages of
  // 95000.00, the wages drop to 90000.00.
  if (b.ssWages + b.ssTips > choices.oasdiLimit) b.ssWages = choices.oasdiLimit - b.ssTips;
  b.medicareWages = std::min(std::max<Cents>(b.medicareWages, 0), choices.hospitalizationLimit);
  b.stateTax = std::max<Cents>(b.stateTax, 0);
  b.stateWages = std::max<Cents>(b.stateWages, 0);
  b.localTax = std::max<Cents>(b.localTax, 0);
  b.localWages = std::max<Cents>(b.localWages, 0);
}

ExpectedStatement identity(const DescribedEmployee& employee) {
  ExpectedStatement s;
  s.employeeNumber = employee.fields.text(16);
  s.ssn = employee.fields.text(34);
  s.firstName = trimmed(employee.fields.text(632));
  s.middleInitial = trimmed(employee.fields.text(633));
  s.lastName = trimmed(employee.fields.text(634));
  s.suffix = trimmed(employee.fields.text(635));
  s.addressLine1 = upper(trimmed(employee.fields.text(29)));
  return s;
}

// The statements of one employee: the first with every box, further ones with four box-12 codes each.
void addStatements(ExpectedForms& forms, const DescribedEmployee& employee, const Boxes& b, const RunChoices& choices) {
  std::vector<std::pair<std::string, Cents>> codes;
  // Walking the fixed list gives the printed order, which the map's sorting would not: it puts AA
  // before C. Codes with a zero or negative sum are dropped.
  for (const char* code : kBox12Order) {
    auto found = b.box12.find(code);
    if (found != b.box12.end() && found->second > 0) codes.emplace_back(code, found->second);
  }
  ExpectedStatement first = identity(employee);
  // Copies only the WageBoxes part; the working sums stay behind.
  first.boxes = b;
  first.retirementPlan = employee.fields.text(39) == "Y";
  if (choices.separateSuiSdi) {
    first.box14Amount1 = b.suiTax;
    first.box14Amount2 = b.sdiTax;
    if (b.suiTax > 0) first.box14Label1 = "SUI";
    if (b.sdiTax > 0) first.box14Label2 = "SDI";
  } else {
    first.box14Amount1 = b.suiTax + b.sdiTax;
    if (first.box14Amount1 > 0) first.box14Label1 = "STATE";
  }
  ExpectedW3& w3 = forms.w3;
  // Added once per employee, outside the loop, so further statements do not count the wages again.
  w3.totals.add(first.boxes);
  // The test for 0 gives an employee without codes a statement too. Six codes make two statements,
  // with four and two codes, and the W-3 counts both.
  for (std::size_t start = 0; start == 0 || start < codes.size(); start += 4) {
    ExpectedStatement statement = start == 0 ? first : identity(employee);
    for (std::size_t i = start; i < codes.size() && i < start + 4; ++i) {
      statement.box12.push_back(codes[i]);
      if (isDeferredCompensation(codes[i].first)) w3.deferredCompensation += codes[i].second;
    }
    forms.statements.push_back(statement);
    ++w3.statements;
  }
}

}  // namespace

// A box added to WageBoxes has to be entered here and in nonzero, or the W-3 totals and the
// expected amounts miss it.
void WageBoxes::add(const WageBoxes& other) {
  federalWages += other.federalWages;
  federalTax += other.federalTax;
  ssWages += other.ssWages;
  ssTax += other.ssTax;
  medicareWages += other.medicareWages;
  medicareTax += other.medicareTax;
  ssTips += other.ssTips;
  allocatedTips += other.allocatedTips;
  dependentCare += other.dependentCare;
  stateWages += other.stateWages;
  stateTax += other.stateTax;
  localWages += other.localWages;
  localTax += other.localTax;
}

std::vector<Cents> WageBoxes::nonzero() const {
  std::vector<Cents> all;
  for (Cents amount : {federalWages, federalTax, ssWages, ssTax, medicareWages, medicareTax, ssTips, allocatedTips,
                       dependentCare, stateWages, stateTax, localWages, localTax})
    if (amount != 0) all.push_back(amount);
  return all;
}

std::vector<Cents> ExpectedStatement::printedAmounts() const {
  std::vector<Cents> all = boxes.nonzero();
  for (Cents amount : {box14Amount1, box14Amount2})
    if (amount != 0) all.push_back(amount);
  for (const auto& code : box12) all.push_back(code.second);
  return all;
}

std::vector<Cents> ExpectedW3::printedAmounts() const {
  std::vector<Cents> all = totals.nonzero();
  if (deferredCompensation != 0) all.push_back(deferredCompensation);
  return all;
}

std::string amountText(Cents amount) {
  char text[32];
  // The sign is split off first, since -50 / 100 is 0 and would lose it: -50 becomes "-0.50" and
  // -1205 becomes "-12.05".
  Cents magnitude = amount < 0 ? -amount : amount;
  std::snprintf(text, sizeof text, "%s%lld.%02lld", amount < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100));
  return text;
}

ExpectedForms expectedForms(const DemoCompany& company, const RunChoices& choices, bool salesFileOpen) {
  std::vector<const DescribedEmployee*> walk;
  for (const auto& employee : company.employees) walk.push_back(&employee);
  std::sort(walk.begin(), walk.end(), [](const DescribedEmployee* a, const DescribedEmployee* b) {
    // Numbers compare as text, so "10" comes before "9".
    return a->fields.text(16) < b->fields.text(16);
  });
  const std::vector<Plan> plans = planTable(company.companyRecord);
  const bool plansOn = company.companyRecord.text(370) == "Y";
  // Needed before the first employee, as one share depends on everyone's sales and tips. Employees
  // skipped below still count in these totals.
  const TipTotals tips = tipTotals(company, choices);
  ExpectedForms forms;
  for (const DescribedEmployee* employee : walk) {
    // True when field 43 begins with C; such an employee gets no statement and adds nothing to the
    // W-3.
    if (employee->fields.text(43).rfind('C', 0) == 0) continue;
    Boxes boxes;
    for (const PayLine& line : employee->pay) addPay(boxes, company, line, choices);
    // Must stand between the two loops: pay fills only federalWages, while deductions change the
    // two wages separately.
    boxes.ssWages = boxes.federalWages;
    for (const DeductionLine& line : employee->deductions) addDeduction(boxes, company, plans, plansOn, line, choices);
    boxes.allocatedTips = allocatedTips(company, *employee, choices, tips, salesFileOpen);
    applyRules(boxes, choices);
    addStatements(forms, *employee, boxes, choices);
  }
  return forms;
}

}  // namespace e2e
