/*
 * Builds a payroll company of employeeCount employees in two folders, and the run settings that go
 * with it, as input for benchmarks. writeLargeCompany picks the definitions it needs from the
 * payroll file set, enlarges them for the staff, fills the pay type and deduction tables, writes
 * the employees with their history lines, then asks for the key files and writes everything out.
 * The history lines are linked lists: an employee row holds the record number of its first line
 * and each line that of the next. largeCompanySettings repeats reference, pay type and deduction
 * numbers used in the tables, so the two have to change together.
 */
#include "bench/support/largecompany.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "EW06/payrollrecords.h"
#include "brimla/data/keyfile.h"
#include "tools/suitegen/dictionaryfile.h"
#include "tools/suitegen/payrollfileset.h"
#include "tools/suitegen/registerfiles.h"

namespace benchsupport {

namespace {

// Used both for the node's record length in sized and for the index call in writeLargeCompany; the
// two must agree or the nodes would not match their records.
constexpr std::size_t keysPerNode = 11;

// The employee file's key files: the file, and the length of its keys (the field and the record number).
struct KeyFileSize {
  int file;
  int keyLength;
};
// A file added here also needs an entry in the used list of writeLargeCompany, which otherwise
// asks for an index on a file it never defined.
constexpr KeyFileSize keyFileSizes[] = {{employeeNumberKeyFile, 10}, {3, 24}, {4, 14}, {25, 23}};

// The payroll definitions, sized for the staff.
suitegen::FileDefinition sized(suitegen::FileDefinition definition) {
  for (const KeyFileSize& key : keyFileSizes) {
    if (definition.file != key.file) continue;
    // One node for every four employees: enough while nodes hold clearly more than four keys on
    // average, and the index call asks for a fill of 8.
    definition.capacity = employeeCount / 4;
    definition.recordLength = indexNodeLength(key.keyLength, static_cast<int>(keysPerNode));
  }
  switch (definition.file) {
    case employeeFile:
      definition.capacity = employeeCount;
      break;
    case payHistoryFile:
      // Exactly the records writeStaff numbers: the last employee's block ends at employeeCount *
      // payLinesEach.
      definition.capacity = employeeCount * payLinesEach;
      break;
    case deductionHistoryFile:
      definition.capacity = employeeCount * deductionLinesEach;
      break;
    default:
      break;
  }
  return definition;
}

// Pay types 1 regular, 2 tips, 3 exempt from OASDI and Medicare, 4 of state 2, 5 dependent care; deductions
// 1 federal, 2 OASDI, 3 Medicare, 4 state tax, 5 SUI, 6 local tax, 7 and 8 without tax.
void writeTables(suitegen::RegisterFiles& files) {
  files.data(employeeFile).row(0).text(plansSwitchField, "N");
  suitegen::DataFile& payTypes = files.data(payTypeFile);
  payTypes.row(1).text(108, "REGULAR").text(tipsFlagField, "N").integer(stateReferenceField, 2);
  payTypes.row(2).text(108, "TIPS").text(tipsFlagField, "Y").integer(stateReferenceField, 2);
  payTypes.row(3).text(108, "EXEMPT").text(tipsFlagField, "N").integer(121, 2).integer(122, 3);
  payTypes.row(4).text(108, "STATE").text(tipsFlagField, "N").integer(stateReferenceField, 2);
  payTypes.row(5).text(108, "DEP CARE").text(tipsFlagField, "N");
  suitegen::DataFile& deductions = files.data(deductionFile);
  const int taxTypes[] = {1, 2, 9, 6, 4, 7, 0, 0};
  // The state and local references 2 and 3 given to every deduction are the ones
  // largeCompanySettings selects.
  for (int number = 1; number <= 8; ++number) {
    deductions.row(static_cast<std::uint32_t>(number))
        .text(147, std::string("DED ").append(std::to_string(number)))
        .integer(stateReferenceField, 2)
        .integer(localReferenceField, 3)
        .integer(taxTypeField, taxTypes[number - 1]);
  }
}

// The employee's row with its identity: number, name, custom key, social security number and address.
suitegen::Row employeeRow(suitegen::DataFile& employees, std::uint32_t employee, const std::string& number) {
  std::string ssn = "1";
  ssn.append(number.substr(0, 2)).append("-").append(number.substr(2, 2)).append("-").append(number);
  suitegen::Row row = employees.row(employee);
  row.text(16, number)
      .text(17, std::string("EMPLOYEE ").append(number))
      .text(18, std::string("K").append(number))
      .text(34, ssn)
      .text(632, "Employee")
      .text(634, number)
      .text(29, std::string(number).append(" Harbour Street"))
      .text(31, "Erie, PA 16507")
      .text(statusField, "A");
  return row;
}

// Holds three data files by reference at once, so all of them must have been made before the call.
void writeStaff(suitegen::RegisterFiles& files) {
  suitegen::DataFile& employees = files.data(employeeFile);
  suitegen::DataFile& pay = files.data(payHistoryFile);
  suitegen::DataFile& deductions = files.data(deductionHistoryFile);
  for (std::uint32_t employee = 1; employee <= employeeCount; ++employee) {
    // Employee numbers scattered over the records.
    const std::uint32_t number = (employee * 7919) % employeeCount + 1;
    std::string text = std::to_string(number);
    // Pads to six digits, 7920 becoming "007920", so that text order is number order. A number of
    // more than six digits would wrap the unsigned count and make insert throw, which limits the
    // staff to 999,999.
    text.insert(0, 6 - text.size(), '0');
    // Each employee owns a consecutive block of records, counted from 1 because 0 ends a chain.
    // With 10 lines each, employee 3 would start at record 21.
    const std::uint32_t firstPay = (employee - 1) * payLinesEach + 1;
    const std::uint32_t firstDeduction = (employee - 1) * deductionLinesEach + 1;
    employeeRow(employees, employee, text)
        .integer(firstPayLineField, firstPay)
        .integer(firstDeductionLineField, firstDeduction);
    for (std::uint32_t line = 0; line < payLinesEach; ++line) {
      const std::uint32_t record = firstPay + line;
      pay.row(record)
          .integer(linePayTypeField, line % 5 + 1)
          .number(payAmountField, 100.0 + line)
          .integer(nextLineField, line + 1 < payLinesEach ? record + 1 : 0);
    }
    for (std::uint32_t line = 0; line < deductionLinesEach; ++line) {
      const std::uint32_t record = firstDeduction + line;
      // Deduction numbers cycle through 1 to 8. Only deduction 7, where line % 8 is 6, carries an
      // employer contribution; it is the DEP CARE entry of the settings.
      deductions.row(record)
          .integer(lineDeductionField, line % 8 + 1)
          .number(amountWithheldField, 10.0 + line)
          .number(employerContributionField, line % 8 == 6 ? 50.0 : 0.0)
          .integer(nextLineField, line + 1 < deductionLinesEach ? record + 1 : 0);
    }
  }
}

}  // namespace

void writeLargeCompany(const std::string& userFolder, const std::string& filesFolder) {
  suitegen::RegisterFiles files("JXPR01FR.DAT");
  files.fileRegister().file().record(1).putTextBytes(0, 2, "01").putTextBytes(2, 30, "Bench Company");
  const int used[] = {employeeFile,         employeeNumberKeyFile, 3, 4, 25, payTypeFile, deductionFile,
                      deductionHistoryFile, payHistoryFile};
  for (const suitegen::FileDefinition& definition : suitegen::payrollFileSet()) {
    for (const int file : used) {
      if (definition.file == file) files.define(sized(definition));
    }
  }
  // Every data file made before any is held by reference: making one may move the others.
  for (int file : {employeeFile, payTypeFile, deductionFile, deductionHistoryFile, payHistoryFile}) files.data(file);
  writeTables(files);
  writeStaff(files);
  for (const KeyFileSize& key : keyFileSizes) files.index(key.file, {.keysPerNode = keysPerNode, .fill = 8});
  files.write(userFolder);
  std::ofstream dictionary(std::string(filesFolder).append("JXPRDICT.DAT"), std::ios::binary);
  dictionary << suitegen::payrollDictionary().bytes();
  // A failed open also ends up here, since the stream stays in its failed state through the output
  // above.
  if (!dictionary) throw std::runtime_error("cannot write the dictionary");
}

RunSettings largeCompanySettings() {
  RunSettings settings;
  settings.oasdiLimit = 113700.00;
  settings.hospitalizationLimit = 999999999.99;
  settings.stateReference = 2;
  settings.localReference = 3;
  setSettingText(settings.stateName, "PA");
  setSettingText(settings.stateId, "PA 0123456");
  setSettingText(settings.localName, "ERIE");
  // The size given must cover the entries assigned by index below. Their first values, 2, 3 and 7,
  // are record numbers in the deduction table.
  settings.deductions = DeductionTable(3);
  settings.deductions.entries()[0] = {2, "OASDI", {1, 0, 0, 0, 0, 0}};
  settings.deductions.entries()[1] = {3, "MEDICARE", {0, 1, 0, 0, 0, 0}};
  settings.deductions.entries()[2] = {7, "DEP CARE", {0, 0, 0, 1, 0, 0}};
  settings.payTypes = PayTypeTable(1);
  settings.payTypes.entries()[0] = {5, "DEP CARE", 1};
  return settings;
}

std::string temporaryFolder(const char* stem) {
  std::string pattern = "/tmp/";
  pattern.append(stem).append(".XXXXXX");
  // mkdtemp replaces the X's in place, hence the writable data(). The closing slash is added
  // afterwards because callers append file names directly; removing the folder is left to the
  // caller.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return pattern.append("/");
}

}  // namespace benchsupport
