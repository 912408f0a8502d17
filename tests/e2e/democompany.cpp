/*
 * Turns the description text into a DemoCompany in one pass over its lines. readDemoCompany keeps
 * a Place, the register and file that the lines are filling, and passes each row to addRow and
 * each pay or deduction line to addHistoryLine. Field values stay as text in DescribedRecord and
 * become numbers or cents when asked for; history lines are converted at once. Lines outside the
 * company's two registers are skipped, and a line that cannot be read ends the pass with an
 * exception.
 */
#include "tests/e2e/democompany.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tools/suitegen/descriptionline.h"

namespace e2e {

namespace {

// Where the lines of the description are going: which register, which of its files.
struct Place {
  std::string registerName;  // "" outside a register block
  int file = 0;
};

[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("demo description line " + std::to_string(line) + ": " + what);
}

// The word must be a number to its last character: "12" gives 12, while "12a" and an empty word
// fail with the line's number.
int wholeWord(const std::vector<suitegen::Word>& words, std::size_t index, int line) {
  if (index >= words.size()) fail(line, "a number is missing");
  char* end = nullptr;
  long value = std::strtol(words[index].text.c_str(), &end, 10);
  if (end == words[index].text.c_str() || *end != '\0') fail(line, "\"" + words[index].text + "\" is no number");
  return static_cast<int>(value);
}

// The FIELD VALUE pairs from `first` on.
DescribedRecord fieldPairs(const std::vector<suitegen::Word>& words, std::size_t first, int line) {
  DescribedRecord record;
  if ((words.size() - first) % 2 != 0) fail(line, "a field without a value");
  for (std::size_t i = first; i < words.size(); i += 2) {
    const suitegen::Word& value = words[i + 1];
    record.fields[wholeWord(words, i, line)] = value.quoted ? suitegen::quotedText(value) : value.text;
  }
  return record;
}

// The pointer is into the employees vector, so it holds only until another employee is added.
DescribedEmployee* employeeOf(DemoCompany& company, int record) {
  for (auto& employee : company.employees)
    if (employee.record == record) return &employee;
  return nullptr;
}

// A history line: "line OWNER [times N] [step FIELD DAYS] FIELD VALUE...".
void addHistoryLine(DemoCompany& company, int file, const std::vector<suitegen::Word>& words, int line) {
  int owner = wholeWord(words, 1, line);
  std::size_t next = 2;
  int times = 1;
  if (next < words.size() && words[next].text == "times") {
    times = wholeWord(words, next + 1, line);
    next += 2;
  }
  if (next < words.size() && words[next].text == "step") next += 3;
  DescribedRecord values = fieldPairs(words, next, line);
  DescribedEmployee* employee = employeeOf(company, owner);
  // The employee's row has to come before its history lines, since only employees read so far are
  // found.
  if (employee == nullptr) fail(line, "a history line of an employee not described");
  for (int i = 0; i < times; ++i) {
    // The caller lets only files 16 and 17 through, so the other branch is file 16, the
    // deductions.
    if (file == 17)
      employee->pay.push_back({static_cast<int>(values.number(309)), values.cents(323)});
    else
      employee->deductions.push_back({static_cast<int>(values.number(294)), values.cents(299), values.cents(300)});
  }
}

void addRow(DemoCompany& company, const Place& place, const std::string& payroll,
            const std::vector<suitegen::Word>& words, int line) {
  int record = wholeWord(words, 1, line);
  // Read before the register and file are looked at, so a malformed row fails even where its
  // values would be dropped.
  DescribedRecord values = fieldPairs(words, 2, line);
  if (place.registerName != payroll) {
    if (place.file == 9) company.salespeople[record] = values;
    return;
  }
  switch (place.file) {
    case 1:
      if (record == 0)
        company.companyRecord = values;
      else
        company.employees.push_back({record, values, {}, {}});
      break;
    case 5:
      company.payTypes[record] = values;
      break;
    case 6:
      company.deductions[record] = values;
      break;
    default:
      break;
  }
}

}  // namespace

std::string DescribedRecord::text(int field) const {
  auto found = fields.find(field);
  return found == fields.end() ? std::string() : found->second;
}

// More lenient than wholeWord: reading stops at the first character that does not fit, so "12.50"
// gives 12 and a text without leading digits gives 0.
long DescribedRecord::number(int field) const {
  auto found = fields.find(field);
  return found == fields.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

Cents DescribedRecord::cents(int field) const {
  auto found = fields.find(field);
  // Only a missing field counts as 0; one present with an empty text makes parseCents throw.
  return found == fields.end() ? 0 : parseCents(found->second);
}

// Works in integers throughout, so no amount is rounded. "-0.5" leaves whole 0 and fraction 5,
// which becomes 50, and the result is -50. The sign is applied last because a whole part of 0
// could not carry it.
Cents parseCents(const std::string& text) {
  std::size_t at = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) at = 1;
  Cents whole = 0;
  Cents fraction = 0;
  int decimals = 0;
  bool point = false;
  bool digits = false;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!point) {
        whole = whole * 10 + (c - '0');
      } else if (++decimals <= 2) {
        fraction = fraction * 10 + (c - '0');
      } else if (c != '0') {
        // Further decimals pass only when they are zeros: "5.500" is 550 cents, "5.505" is
        // refused.
        throw std::runtime_error("\"" + text + "\" has more than two decimals");
      }
    } else {
      throw std::runtime_error("\"" + text + "\" is no amount");
    }
  }
  // Catches texts that pass the loop without a digit, such as "", "-" or ".".
  if (!digits) throw std::runtime_error("\"" + text + "\" is no amount");
  if (decimals == 1) fraction *= 10;
  Cents value = whole * 100 + fraction;
  return negative ? -value : value;
}

DemoCompany readDemoCompany(const std::string& description, const std::string& code) {
  const std::string payroll = "AUSER/JXPR" + code + "FR.DAT";
  const std::string sales = "AUSER/JXAR" + code + "FR.DAT";
  DemoCompany company;
  Place place;
  std::istringstream lines(description);
  std::string text;
  int number = 0;
  while (std::getline(lines, text)) {
    // Blank lines count too, so that the number in an error matches the line in the text.
    ++number;
    std::vector<suitegen::Word> words = suitegen::splitLine(text);
    if (words.empty()) continue;
    const std::string& keyword = words.front().text;
    if (keyword == "register") {
      place = {words.size() > 1 ? words[1].text : std::string(), 0};
      // Clearing the name of any other register makes the lines of its block fall to the skip
      // below.
      if (place.registerName != payroll && place.registerName != sales) place.registerName.clear();
    } else if (keyword == "file" || keyword == "keyfile" || keyword == "config" || keyword == "users" ||
               keyword == "dictionary" || keyword == "lookups" || keyword == "layouts" || keyword == "paths" ||
               keyword == "applications" || keyword == "messages" || keyword == "user-messages") {
      // These directives end the register block, so rows that follow them are not taken for the
      // register's own.
      place = {};
    } else if (place.registerName.empty()) {
      continue;
    } else if (keyword == "data-for" || keyword == "define") {
      // Holds for the row and line directives that follow, until the next such directive or block.
      place.file = wholeWord(words, 1, number);
    } else if (keyword == "row") {
      addRow(company, place, payroll, words, number);
    } else if (keyword == "line" && place.registerName == payroll && (place.file == 16 || place.file == 17)) {
      addHistoryLine(company, place.file, words, number);
    }
  }
  if (company.employees.empty()) throw std::runtime_error("the description has no employees of company " + code);
  return company;
}

}  // namespace e2e
