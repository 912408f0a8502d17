/*
 * Reads payroll records into the buffers of open slots and takes typed values out of them. The
 * field functions see whatever the slot's buffer holds at that moment, so a caller must take the
 * values it needs before it reads another record into the same slot. Failures come back as plain
 * values: false, 0 or a blank.
 */
#include "EW06/payrollrecords.h"

#include "EW06/moduledata.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"

PayrollSlots modulePayrollSlots() {
  return {.employees = payrollSlot(employeeFile),
          .employeeNumberKey = payrollSlot(employeeNumberKeyFile),
          .payTypes = payrollSlot(payTypeFile),
          .deductions = payrollSlot(deductionFile),
          .deductionHistory = payrollSlot(deductionHistoryFile),
          .payHistory = payrollSlot(payHistoryFile),
          .sales = salesSlot()};
}

bool readTableRecord(std::int32_t number, std::int16_t slot) {
  // A file that is not open has slot -1, which must not index fileTable.
  if (!isValidSlot(slot)) return false;
  FileTableEntry& entry = fileTable[slot];
  unsigned char* record = entry.recordBuffer();
  // One read without waiting, under the read's own short lock, tests and reads the record at once.
  if (number >= 1 && record != nullptr && readRecord(record, number, entry.recordLength, slot, false) == FS_OK &&
      !isFreeRecord(record)) {
    entry.currentRecord = number;
    return true;
  }
  // The buffer may hold a free or an earlier record here. Clearing it makes the field functions
  // give 0 or blank, which lets chainMatches ignore this function's answer.
  clearRecord(2, slot);
  return false;
}

bool readChainedRecord(std::int32_t number, std::int16_t slot) { return recordOp(2, number, slot, 'G') == FS_OK; }

std::int32_t chainLimit(std::int16_t historySlot) {
  FileHeader header{};
  // A limit of 0 makes a walk bounded by it read no line at all; with a capacity of 500 it stops
  // after 500 lines, even if the chain loops.
  if (peekFileHeader(header, historySlot) != FS_OK) return 0;
  return header.capacity;
}

std::int16_t shortField(std::int16_t slot, std::int16_t field, std::int16_t recordSet) {
  std::int16_t value = 0;
  if (getField(recordSet, field, &value, slot) != FS_OK) return 0;
  return value;
}

std::int32_t longField(std::int16_t slot, std::int16_t field, std::int16_t recordSet) {
  std::int32_t value = 0;
  if (getField(recordSet, field, &value, slot) != FS_OK) return 0;
  return value;
}

double doubleField(std::int16_t slot, std::int16_t field, std::int16_t recordSet) {
  double value = 0;
  if (getField(recordSet, field, &value, slot) != FS_OK) return 0;
  return value;
}

char firstCharacter(std::int16_t slot, std::int16_t field, std::int16_t recordSet) {
  char text[256] = {};  // a field is at most 255 characters
  // An empty text starts with its NUL, which becomes a blank here, so callers compare with ' ' and
  // not with '\0'.
  if (getField(recordSet, field, text, slot) != FS_OK || text[0] == '\0') return ' ';
  return text[0];
}
