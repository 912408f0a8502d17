/*
 * Holds the values that the window thread and a statement run share. The window thread fills the
 * tables and settings, and setJobSettings snapshots them into a copy that the run reads through
 * jobSettings. The request lists point at the slot variables, so a slot written through a list is
 * what payrollSlot and salesSlot report.
 */
#include "EW06/moduledata.h"

#include "brimla/data/jobstate.h"

namespace {

// One -1 for each payroll file; with a longer number list the added slots would start at 0 instead
// of the not-open value.
std::int16_t payrollSlots[payrollFileCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
std::int16_t salesFileSlot = -1;
RunSettings jobCopy;

}  // namespace

std::uint8_t companyOpen = 0;

FileRequest payrollFiles[payrollFileCount + 1] = {
    {payrollFileNumbers[0], 0, &payrollSlots[0]}, {payrollFileNumbers[1], 0, &payrollSlots[1]},
    {payrollFileNumbers[2], 0, &payrollSlots[2]}, {payrollFileNumbers[3], 0, &payrollSlots[3]},
    {payrollFileNumbers[4], 0, &payrollSlots[4]}, {payrollFileNumbers[5], 0, &payrollSlots[5]},
    {payrollFileNumbers[6], 0, &payrollSlots[6]}, {payrollFileNumbers[7], 0, &payrollSlots[7]},
    {payrollFileNumbers[8], 0, &payrollSlots[8]}, {0, 0, nullptr}};

FileRequest salesFiles[2] = {{salesFileNumber, 0, &salesFileSlot}, {0, 0, nullptr}};

DeductionTable deductionTable;
PayTypeTable payTypeTable;
RunSettings runSettings;

char reportSpoolFile[spoolFileNameSize] = {};
double reportPageCount = 0;

std::int16_t payrollSlot(std::int16_t fileNumber) {
  for (const FileRequest& request : payrollFiles) {
    // The null test skips the closing entry, so number 0 answers -1, while 16 reads
    // payrollSlots[6].
    if (request.fileNumber == fileNumber && request.slot != nullptr) return *request.slot;
  }
  return -1;
}

std::int16_t salesSlot() { return salesFileSlot; }

bool setJobSettings(const RunSettings& settings, const DeductionTable& deductions, const PayTypeTable& payTypes) {
  if (busyCount.load() != 0) return false;
  jobCopy = settings;
  // The tables passed in replace those that came with settings, so they must be assigned after it.
  jobCopy.deductions = deductions;
  jobCopy.payTypes = payTypes;
  return true;
}

const RunSettings& jobSettings() { return jobCopy; }
