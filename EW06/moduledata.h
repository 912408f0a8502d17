// The module-level values the main dialog and its pages prepare and the statement run reads: the open
// company's file sets, the statement tables, the run settings, and the spool file and page count the run hands
// back. One set per loaded library.
//
// Threads: the window thread writes everything here while no job runs. A run reads only jobSettings (its own
// copy, which the window thread cannot replace while the job runs) and the open files through their slots; it
// writes reportSpoolFile and reportPageCount, which the dialog reads after the worker has ended.
#pragma once

#include <cstdint>

#include "EW06/runsettings.h"
#include "EW06/statementtables.h"
#include "brimla/data/fileregister.h"
#include "brimla/report/spoolfiles.h"

// 1 while the payroll file set of a chosen company is open.
extern std::uint8_t companyOpen;

// The payroll company set, in this order, each opened in mode 0 into a slot of its own.
inline constexpr std::int16_t payrollFileNumbers[] = {1, 2, 3, 4, 5, 6, 16, 17, 25};
inline constexpr std::size_t payrollFileCount = std::size(payrollFileNumbers);
// The request list (ending with file number 0) for openFileSet and closeFileList.
extern FileRequest payrollFiles[payrollFileCount + 1];
// The slot of a payroll file of the set; -1 when the set is not open or the number is not in it.
std::int16_t payrollSlot(std::int16_t fileNumber);

// The sales file of the company's sales company (file 9 of the receivables module), for allocated tips.
inline constexpr const char* salesModulePrefix = "JXAR";
inline constexpr std::int16_t salesFileNumber = 9;
extern FileRequest salesFiles[2];
// Its slot; -1 while it is not open.
std::int16_t salesSlot();

// The tables of the open company; without a block while none is open.
extern DeductionTable deductionTable;
extern PayTypeTable payTypeTable;

// The settings the dialog copies from its pages (runSettings), and the job's copy of them with the tables.
extern RunSettings runSettings;
// Makes the job's copy: the settings with the tables as they stand now. Refused (false, nothing changed)
// while a job runs (busyCount not 0). Window thread, before the job starts.
bool setJobSettings(const RunSettings& settings, const DeductionTable& deductions, const PayTypeTable& payTypes);
// The job's copy, for the run.
const RunSettings& jobSettings();

// Written by the run: the spool file's name (createSpoolFiles) and the pages it wrote.
extern char reportSpoolFile[spoolFileNameSize];
extern double reportPageCount;
