// SuperRanges: the per-application set-up, one built-in table for the whole suite.
//
// Rows are keyed by the two-letter module code (modulecatalogue.h) and the report letter. Modules the catalogue
// does not list have codes of their own here: "IC" inventory, "OE" order entry (whose forms reach inventory,
// receivables and its own files), "PO" purchasing and "SH" shipping (whose file sets some lookups name).
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "brimla/data/fields.h"
#include "brimla/data/session.h"
#include "brimla/ranges/superranges.h"

namespace {

// Each action stands for one SuperRanges call, made in SetupRun::applyTo. A new action needs a
// case there, because the switch has no default and would pass over it.
enum class Action { Hide, Caption, Limits, Top, From, To, Lookup };

// Which company a lookup link takes.
enum class LinkCompany {
  Given,           // the resolved company, also when there is none
  WhenKnown,       // the resolved company; skipped when there is none
  // The session's company is taken even when Customize was given another one; the given one only
  // decides whether the link is made.
  SessionIfKnown,  // the session's companyCode; skipped when the resolved company is none
};

// One operation of a row; Hide, Limits and Lookup apply to every field from first to last in ascending order.
struct SetupStep {
  // A step has room for the data of every action, and members its action does not read keep their
  // defaults: text serves Caption, From and To; low and high serve Limits; the members after them
  // serve Lookup.
  Action action = Action::Hide;
  std::int16_t first = 0;
  std::int16_t last = 0;
  // Points at a literal in the tables. The setters copy it into the item, so nothing here is
  // owned.
  const char* text = nullptr;
  double low = 0.0;
  double high = 0.0;
  std::int16_t lookupFile = 0;
  std::int16_t lookupKey = 0;
  std::int16_t notesFile = 0;
  LinkCompany company = LinkCompany::Given;
  const char* module = nullptr;  // the lookup's module code when it is not the row's
};

// These helpers fill SetupStep by position and so depend on the order of its members; members left
// out keep their defaults.
constexpr SetupStep hide(std::int16_t first, std::int16_t last) { return {Action::Hide, first, last}; }
constexpr SetupStep hide(std::int16_t field) { return hide(field, field); }
constexpr SetupStep caption(std::int16_t field, const char* text) { return {Action::Caption, field, field, text}; }
constexpr SetupStep limits(std::int16_t first, std::int16_t last, double low, double high) {
  // The null stands for text, which comes before low and high.
  return {Action::Limits, first, last, nullptr, low, high};
}
constexpr SetupStep limits(std::int16_t field, double low, double high) { return limits(field, field, low, high); }
// When a row has several top steps, the last one run ends in row 1 and pushes the earlier ones
// down.
constexpr SetupStep top(std::int16_t field) { return {Action::Top, field, field}; }
constexpr SetupStep from(std::int16_t field, const char* text) { return {Action::From, field, field, text}; }
constexpr SetupStep to(std::int16_t field, const char* text) { return {Action::To, field, field, text}; }
constexpr SetupStep lookups(std::int16_t first, std::int16_t last, std::int16_t file, std::int16_t key,
                            std::int16_t notes, LinkCompany company = LinkCompany::Given,
                            const char* module = nullptr) {
  return {Action::Lookup, first, last, nullptr, 0.0, 0.0, file, key, notes, company, module};
}
constexpr SetupStep lookup(std::int16_t field, std::int16_t file, std::int16_t key, std::int16_t notes,
                           LinkCompany company = LinkCompany::Given, const char* module = nullptr) {
  return lookups(field, field, file, key, notes, company, module);
}
// A lookup set only when a company is known.
constexpr SetupStep known(std::int16_t field, std::int16_t file, std::int16_t key, std::int16_t notes,
                          const char* module = nullptr) {
  // Without a company the step is skipped whole, so the item keeps the lookup it had instead of
  // getting one with an empty company.
  return lookup(field, file, key, notes, LinkCompany::WhenKnown, module);
}
constexpr SetupStep session(std::int16_t field, std::int16_t file, std::int16_t key, std::int16_t notes) {
  return lookup(field, file, key, notes, LinkCompany::SessionIfKnown);
}

// These links are set even when no company is resolved, and then carry an empty company text.
// Fields 72, 77, 80, 83 and 85 share file 5 and key 0.
constexpr auto payrollEmployees = std::to_array<SetupStep>({
    hide(0),
    lookup(16, 1, 2, 19),
    lookup(17, 1, 3, 19),
    lookup(48, 11, 12, 19),
    lookup(49, 9, 10, 19),
    lookup(72, 5, 0, 19),
    lookup(77, 5, 0, 19),
    lookup(80, 5, 0, 19),
    lookup(83, 5, 0, 19),
    lookup(85, 5, 0, 19),
    lookup(290, 9, 10, 19),
});

// Both fields look in file 7 under the prefix JXGL, field 55 by key 11 and field 68 by key 17.
constexpr auto ledgerE = std::to_array<SetupStep>({hide(0), lookup(55, 7, 11, 12), lookup(68, 7, 17, 12)});

constexpr auto payablesA = std::to_array<SetupStep>({hide(0), lookup(5, 1, 2, 13), lookup(6, 1, 10, 13)});

// Every lookup of this form depends on a known company. A range such as 401 to 414 may include
// numbers the dictionary does not hold, because steps for missing fields have no effect. The
// carrier fields 58 and 67 look in file 5 of JXSH, not JXAR.
constexpr auto receivablesA = std::to_array<SetupStep>({
    hide(0),
    hide(27, 37),
    hide(401, 414),
    hide(250, 274),
    hide(417, 421),
    hide(169),
    hide(170),
    limits(46, 0, 9),
    limits(48, 0, 2),
    limits(57, 0, 99),
    limits(40, 43, 0, 999),
    limits(59, 0, 999),
    limits(61, 0, 999),
    limits(63, -999.9999, 999.9999),
    known(18, 1, 2, 24),
    known(19, 1, 3, 24),
    known(25, 1, 4, 24),
    known(39, 9, 0, 24),
    lookups(40, 43, 12, 0, 24, LinkCompany::WhenKnown),
    known(58, 5, 17, 10, "SH"),
    known(67, 5, 17, 10, "SH"),
    known(68, 9, 0, 24),
    caption(58, "Primary Carrier Number"),
    caption(67, "Secondary Carrier Number"),
    caption(25, "Telephone 1"),
    caption(423, "Telephone 2"),
    caption(39, "Salesperson 1"),
    caption(63, "Payment Discount Percent"),
});

// For a numeric field 76 without decimals, the limits turn a from text of -32767 into 0 and a to
// text of 32767 into 7. On a field of another type SetLimits refuses and the texts stay.
constexpr auto receivablesB = std::to_array<SetupStep>({
    hide(0),
    hide(422),
    hide(427),
    caption(76, "Transaction Type"),
    caption(300, "Work Order Number"),
    limits(76, 0, 7),
});

// Field 76 is limited to 0 to 1 here but to 0 to 7 in form B. The two do not interfere, since one
// Customize call runs one row.
constexpr auto receivablesD = std::to_array<SetupStep>({
    hide(0),
    hide(72),
    hide(90),
    caption(76, "Type-0=Regular 1=Payment (old)"),
    caption(83, "Comm Code OR Tax Code"),
    caption(221, "Number of Invoices Created"),
    caption(222, "Total Amount Invoiced"),
    caption(223, "Last Invoicing Date"),
    caption(87, "Sale Type"),
    known(81, 11, 0, 24),
    known(82, 9, 0, 24),
    known(83, 12, 0, 24),
    limits(76, 0, 1),
    limits(83, 0, 999),
    limits(87, 0, 8),
    limits(59, 0, 999),
    limits(61, 0, 999),
});

constexpr auto receivablesG = std::to_array<SetupStep>({
    limits(0, 0, 32767),
    lookup(0, 11, 0, 24),
    caption(179, "COA Set 1 Update Type (C/S/P)"),
    caption(180, "COA Set 2 Update Type (C/S/P)"),
    lookup(124, 9, 0, 24),
});

// Field 91 is preset to the range R to S. SetFrom and SetTo store their text as given, without
// comparing it with the item's limits.
constexpr auto receivablesE = std::to_array<SetupStep>({
    limits(0, 0, 32767),
    lookup(0, 9, 0, 24),
    lookup(103, 9, 0, 24),
    from(91, "R"),
    to(91, "S"),
    limits(99, 0, 2),
    limits(100, 0, 3),
    limits(229, 0, 1),
    caption(99, "Break 0=Curr 1=Accum 2=Detail"),
    caption(100, "Basis 0-3:Pft%/Sls/Cst/Pft"),
    caption(229, "Comm Calc 0=Sale 1=Payment"),
});

// Fields 169 and 170 are hidden in form A but stay visible here under captions of their own.
constexpr auto receivablesF = std::to_array<SetupStep>({
    hide(0),
    limits(106, 0, 254),
    caption(107, "Regular Commission %"),
    caption(169, "Primary Commission %"),
    caption(170, "Secondary Commission %"),
});

// The range of field 225 is written twice, in its caption and in its limits, so a change to one
// needs the same change to the other.
constexpr auto receivablesH = std::to_array<SetupStep>({
    lookup(0, 12, 0, 24),
    lookup(133, 11, 0, 24),
    lookup(137, 12, 0, 24),
    caption(301, "Freight Taxable Y/N"),
    caption(225, "Tax Basis (0-2)"),
    limits(225, 0, 2),
    caption(135, "Round Code N/U/T"),
    caption(132, "Limit or Base (L/B)"),
    caption(130, "Tax Percent"),
    caption(136, "Tax Group Code"),
    caption(133, "Department Number"),
    caption(29, "Current Tax Charged"),
    caption(34, "Accumulated Tax Charged"),
    caption(123, "YTD Tax Charged"),
    caption(131, "Base/Limit Amount"),
});

// Lookup, caption and limits steps change different members of an item, so their order among
// themselves does not matter.
constexpr auto receivablesI = std::to_array<SetupStep>({
    lookup(0, 13, 0, 24),
    lookup(18, 1, 2, 24),
    caption(18, "Customer Number"),
    caption(219, "Address 1"),
    caption(220, "Address 2"),
    caption(221, "Address 3"),
    caption(222, "Zip Code"),
    limits(0, 0, 32767),
});

// Four fields, 154 to 157, get the same link. Unlike the similar link for 40 to 43 in form A, it
// is set without a company too.
constexpr auto receivablesJ = std::to_array<SetupStep>({
    hide(0),
    lookups(154, 157, 12, 0, 24),
    caption(58, "Primary Carrier"),
    caption(59, "Secondary Carrier"),
    caption(153, "Ship-To Number"),
});

// Hiding field 0 last gives the same rows as hiding it first, because the remaining fields close
// up either way.
constexpr auto receivablesK = std::to_array<SetupStep>({
    lookup(82, 9, 0, 24),
    lookup(171, 9, 0, 24),
    lookup(81, 11, 0, 24),
    lookup(86, 13, 0, 24),
    caption(221, "Source Module (Y=processed)"),
    caption(158, "Reference"),
    hide(69),
    hide(0),
});

// Fields 81, 82, 86 and 171 have the same links as in form K.
constexpr auto receivablesL = std::to_array<SetupStep>({
    hide(0),
    caption(164, "Source B/J/P/Q/T"),
    caption(82, "Salesperson 1"),
    caption(171, "Salesperson 2"),
    caption(86, "Buyer's Department"),
    limits(86, 0, 32767),
    lookup(18, 1, 2, 24),
    lookup(82, 9, 0, 24),
    lookup(171, 9, 0, 24),
    lookup(81, 11, 0, 24),
    lookup(86, 13, 0, 24),
});

// MoveToTop refuses a hidden field, so a field with a top step must not be hidden before it.
constexpr auto receivablesM = std::to_array<SetupStep>({
    hide(0),
    hide(39),
    top(73),
    lookup(171, 9, 0, 24),
    lookup(18, 1, 2, 24),
    caption(171, "Other Salesperson"),
    caption(172, "Primary/Second/(blank)=Only"),
    caption(18, "Customer Number"),
    caption(72, "Invoice Number"),
    caption(106, "Commission Number"),
});

// The limit of 254 is one below what a type Y field gets at load, so for such a field a to text of
// 255 becomes 254.
constexpr auto receivablesP = std::to_array<SetupStep>({
    hide(0),
    hide(8),
    caption(9, "Discount Number"),
    caption(10, "Contract Price"),
    limits(9, 0, 254),
});

// SetLimits only pulls texts inward and never widens them out to a new limit. Field 172 therefore
// needs its own from step to start at -32767.
constexpr auto inventoryA = std::to_array<SetupStep>({
    known(5, 1, 3, 15),
    known(6, 1, 4, 0),
    known(7, 1, 20, 0),
    known(9, 11, 0, 15),
    known(14, 13, 0, 0),
    known(283, 1, 3, 15),
    limits(169, 171, 0, 32767),
    limits(172, -32767, 32767),
    from(172, "-32767"),
    limits(174, 0, 32767),
    hide(0),
    hide(101),
    hide(121),
    hide(102),
    hide(122),
    hide(232),
    hide(233),
    hide(173),
    hide(178, 184),
    hide(150, 161),
    hide(235, 282),
    hide(350, 409),
    hide(450, 509),
    hide(550, 609),
    caption(12, "Build at Sale Y/N"),
    caption(32, "Taxable Y/N/I/P"),
    caption(11, "Assembly Level"),
    caption(10, "Item Location"),
});

// Field 96 opens the list and its range starts at 1.
constexpr auto inventoryB = std::to_array<SetupStep>({
    hide(0),
    top(96),
    from(96, "1"),
    caption(95, "Cost Plus 1=Yes"),
    limits(95, 0, 1),
});

// Fields 94 and 97 look into the files of JXPO, while field 96 keeps the row's own JXIC.
constexpr auto inventoryC = std::to_array<SetupStep>({
    hide(0),
    limits(94, 0, 32767),
    limits(98, 0, 999),
    top(97),
    known(94, 6, 0, 15, "PO"),
    known(97, 1, 8, 15, "PO"),
    known(96, 13, 0, 0),
});

constexpr auto inventoryE = std::to_array<SetupStep>({top(95), hide(0)});

// Field 37 is preset to the range 1 to 8. These are texts only; no limits step holds later input
// to them.
constexpr auto inventoryG = std::to_array<SetupStep>({
    hide(0),
    caption(36, "Reference Text"),
    from(37, "1"),
    to(37, "8"),
    hide(237),
    known(36, 1, 3, 15),
});

// Both links lead to file 1 of JXAR and take its notes file number 24, not the 15 used by links
// within this module.
constexpr auto inventoryH = std::to_array<SetupStep>({hide(0), known(41, 1, 3, 24, "AR"), known(48, 1, 2, 24, "AR")});

constexpr auto inventoryJ = std::to_array<SetupStep>({hide(0), hide(231), hide(51), known(48, 1, 2, 24, "AR")});

// The four links all name file 11, but field 63 means the one of JXAR with notes file 24, the
// others that of JXIC with notes file 15.
constexpr auto inventoryK = std::to_array<SetupStep>({
    hide(67),
    hide(68),
    hide(69),
    limits(0, 0, 255),
    known(66, 11, 0, 15),
    known(0, 11, 0, 15),
    known(63, 11, 0, 24, "AR"),
    known(70, 11, 0, 15),
});

constexpr auto inventoryL = std::to_array<SetupStep>({
    known(5, 1, 3, 15),
    hide(0),
    hide(67),
    hide(71),
    caption(70, "Warehouse Number"),
    caption(68, "Audit Date"),
});

constexpr auto inventoryM = std::to_array<SetupStep>({hide(208), known(0, 13, 0, 0)});

// Order entry's forms 'A' and 'I': their shared beginning, the lookups of each, their shared end.
constexpr auto orderFormsHead = std::to_array<SetupStep>({
    hide(101),
    hide(17),
    hide(19),
    hide(145),
    hide(214),
    hide(222),
    hide(228),
    hide(229),
    hide(230),
    hide(98),
    hide(99),
    hide(0),
    hide(64),
    hide(97),
    limits(55, 58, 0, 999),
    limits(227, 0, 999),
});
// Field 5 leads to file 16 here and to file 1 in form A, so this step cannot stand in the shared
// parts.
constexpr auto orderFormI = std::to_array<SetupStep>({session(5, 16, 20, 13)});
constexpr auto orderFormA = std::to_array<SetupStep>({session(5, 1, 10, 13), session(9, 1, 3, 13)});
// Runs last in both forms. When no company is resolved, these steps are skipped like the other
// session steps.
constexpr auto orderFormsTail = std::to_array<SetupStep>({session(216, 14, 15, 13), session(224, 14, 15, 13)});

constexpr auto orderF = std::to_array<SetupStep>({hide(0), limits(53, 0, 99)});

constexpr auto orderD = std::to_array<SetupStep>({top(49), hide(0), limits(191, 0, 999), known(49, 4, 5, 13)});

// The order of the two top steps matters: field 123 goes to row 1 first, then field 0 takes row 1
// and pushes 123 to row 2.
constexpr auto orderE = std::to_array<SetupStep>({
    known(0, 6, 0, 0),
    hide(127),
    hide(128),
    limits(129, 0, 1),
    top(123),
    top(0),
});

// The gaps between the hidden ranges are deliberate limits of each range: 27 to 51 and 53 to 70
// leave field 52 visible, and 301 to 331, 333 to 338 and 340 to 342 leave 332 and 339. Merging
// neighbouring ranges would hide them.
constexpr auto orderH = std::to_array<SetupStep>({
    caption(7, "Default Salesperson"),
    hide(0),
    hide(9, 11),
    hide(27, 51),
    hide(53, 70),
    hide(100, 107),
    hide(117, 143),
    hide(201, 214),
    hide(301, 331),
    hide(333, 338),
    hide(340, 342),
    hide(361, 365),
    known(8, 6, 0, 0),
    known(5, 14, 15, 0),
    known(0, 9, 0, 24, "AR"),
});

// A row views its step tables through spans and owns none, so the tables must outlive it. Parts
// not given are empty spans and run no steps.
struct SetupRow {
  const char* module;
  char letter;
  std::array<std::span<const SetupStep>, 3> parts;
};

// Letters recur between modules, so a row is found by module and letter together. The search takes
// the first match; a second row with the same pair would never be reached.
const SetupRow setupRows[] = {
    {"PR", 'A', {payrollEmployees}},
    {"GL", 'E', {ledgerE}},
    {"AP", 'A', {payablesA}},
    {"AR", 'A', {receivablesA}},
    {"AR", 'B', {receivablesB}},
    {"AR", 'D', {receivablesD}},
    {"AR", 'G', {receivablesG}},
    {"AR", 'E', {receivablesE}},
    {"AR", 'F', {receivablesF}},
    {"AR", 'H', {receivablesH}},
    {"AR", 'I', {receivablesI}},
    {"AR", 'J', {receivablesJ}},
    {"AR", 'K', {receivablesK}},
    {"AR", 'L', {receivablesL}},
    {"AR", 'M', {receivablesM}},
    {"AR", 'P', {receivablesP}},
    {"IC", 'A', {inventoryA}},
    {"IC", 'B', {inventoryB}},
    {"IC", 'C', {inventoryC}},
    {"IC", 'E', {inventoryE}},
    {"IC", 'G', {inventoryG}},
    {"IC", 'H', {inventoryH}},
    {"IC", 'J', {inventoryJ}},
    {"IC", 'K', {inventoryK}},
    {"IC", 'L', {inventoryL}},
    {"IC", 'M', {inventoryM}},
    {"OE", 'A', {orderFormsHead, orderFormA, orderFormsTail}},
    {"OE", 'I', {orderFormsHead, orderFormI, orderFormsTail}},
    {"OE", 'F', {orderF}},
    {"OE", 'D', {orderD}},
    {"OE", 'E', {orderE}},
    {"OE", 'H', {orderH}},
};

// Answers null for a null module code or an unknown pair. The comparison is exact, so "ar" does
// not find "AR".
const SetupRow* findSetupRow(const char* moduleCode, char letter) {
  if (moduleCode == nullptr) return nullptr;
  for (const SetupRow& row : setupRows) {
    if (row.letter == letter && std::strcmp(row.module, moduleCode) == 0) return &row;
  }
  return nullptr;
}

// Null: the session's company; blank or beginning with "!": none; else the text given.
std::string resolveCompany(const char* company) {
  // The text is copied, so the run keeps this company even if the session's changes.
  if (company == nullptr) return companyCode;
  if (isBlank(company) != 0 || company[0] == '!') return "";
  return company;
}

// Carries what the steps of one Customize call share. It refers to the SuperRanges object and must
// not outlive it.
class SetupRun {
 public:
  SetupRun(SuperRanges& ranges, const char* module, std::string company)
      : ranges_(ranges), module_(module), company_(std::move(company)) {}

  void apply(const SetupStep& step) {
    // The counter is an int so that it can pass a last of 32767 and end the loop. A step whose
    // last is below its first does nothing.
    for (int field = step.first; field <= step.last; ++field) applyTo(step, static_cast<std::int16_t>(field));
  }

 private:
  // The answers of the setters are dropped on purpose of the tables: a field missing from the
  // dictionary, or limits on a text field, loses that step alone and the run goes on.
  void applyTo(const SetupStep& step, std::int16_t field) {
    switch (step.action) {
      case Action::Hide:
        ranges_.HideField(field);
        break;
      case Action::Caption:
        ranges_.SetDescription(field, step.text);
        break;
      case Action::Limits:
        ranges_.SetLimits(field, step.low, step.high);
        break;
      case Action::Top:
        ranges_.MoveToTop(field);
        break;
      case Action::From:
        ranges_.SetFrom(field, step.text);
        break;
      case Action::To:
        ranges_.SetTo(field, step.text);
        break;
      case Action::Lookup:
        link(step, field);
        break;
    }
  }

  // Builds the file prefix and picks the company for one link. An AR row gives JXAR, or JXSH when
  // the step names "SH".
  void link(const SetupStep& step, std::int16_t field) {
    // The resolved company is tested for SessionIfKnown as well, although the session's company is
    // then the one passed.
    if (step.company != LinkCompany::Given && company_.empty()) return;
    std::string prefix = "JX";
    prefix += step.module != nullptr ? step.module : module_;
    const char* company = step.company == LinkCompany::SessionIfKnown ? companyCode : company_.c_str();
    // SetLookup copies both texts into the item, so the local prefix may go when this method
    // returns.
    ranges_.SetLookup(field, step.lookupFile, step.lookupKey, step.notesFile, 0, prefix.c_str(), company);
  }

  SuperRanges& ranges_;
  const char* module_;
  std::string company_;
};

}  // namespace

// Needs a loaded dictionary, because the steps change existing items, and must be called again
// after each LoadDictionary, which discards them. TRUE means that a row was found, not that each
// of its steps took effect.
BOOL SuperRanges::Customize(const char* moduleCode, char reportLetter, const char* company) {
  const SetupRow* row = findSetupRow(moduleCode, reportLetter);
  if (row == nullptr) return FALSE;
  SetupRun run(*this, row->module, resolveCompany(company));
  for (std::span<const SetupStep> part : row->parts) {
    for (const SetupStep& step : part) run.apply(step);
  }
  return TRUE;
}
