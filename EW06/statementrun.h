// The employee walk of the statement run: the employees of the chosen print order that pass the ranges, the
// state/local filter, each employee's W-2 amounts by the fixed sequence of rules, and the decision whether it
// gets a statement.
//
// Everything reads the job's copy of the settings (StatementContext::settings) and the payroll files through
// the context's slots; the employee is the one in the employee buffer. Worker thread of the run (or any one
// thread); the ranges are read through their items only, which the window thread filled before the job.
#pragma once

#include <functional>

#include "EW06/historyaccumulation.h"
#include "EW06/runsettings.h"
#include "EW06/w2amounts.h"

class SuperRanges;

// The length of the walk's key buffer: a key of at most maxKeyLength bytes and one more.
inline constexpr std::size_t walkKeyBufferSize = 81;
// Dependent-care benefits above this amount are wages.
inline constexpr double dependentCareExclusion = 5000.0;

// Whether one of the employee's history lines names a deduction (deduction chain first) or else a pay type
// (pay chain) whose references match the run's: with a state reference, the record's state reference equals
// it and the local reference is 0 or equals the record's; without one, a local reference other than 0 equals
// the record's. A missing, free or locked record reads as cleared. Both references 0 match nothing.
bool matchesStateLocal(const StatementContext& run);

// The employee's W-2 amounts: every amount 0, the pay history, box 3 from box 1, the deduction history, the
// allocated tips, then the W-2 rules in their order (dependent care above the exclusion, tips capped by the
// OASDI limit, exempt pay out of boxes 1, 3 and 5, box 3 and 7 together within the OASDI limit, box 5 within
// the hospitalization limit, no negative box 1, 3, 5 or state and local amount).
void computeEmployeeW2(const StatementContext& run, W2Amounts& amounts);

// False only in state/local mode for an employee whose state and local wages and taxes, SUI and SDI are all 0.
bool getsStatement(const RunSettings& settings, const W2Amounts& amounts);

// Walks the employees in range in the order of the key file settings.printOrderKey (of the employee file's
// set), skipping closed employees (status 'C') and, in state/local mode, those the filter drops; for each one
// that gets a statement, calls statement(amounts) with the employee's record current in the employee buffer.
// A key file that is not open or whose key does not fit the key buffer walks nothing. Checks the job's cancel
// flag before each employee: a stopped walk answers false at once; a finished one true.
bool walkEmployees(const StatementContext& run, SuperRanges& employeeRanges,
                   const std::function<void(W2Amounts&)>& statement);

// The statement run, the body of the background job: loads the selected layout (a failure ends the run, the
// layout code has reported it) and creates the spool file into reportSpoolFile (a failure is shown with an
// empty text), binds the form output, reads the plans from the company record as it stands in the employee
// file's record-set-1 buffer, totals the sales and tips, walks the employees into the W-2 form output and
// finishes its last page or the W-3 page. reportPageCount counts the pages written. Reads only the job's copy
// of the settings (jobSettings) and the module's open files. The layout and the spool file are closed
// however the run ends; a stopped run (the job's cancel flag, or JobAbort from a lock wait) removes its spool
// files and leaves reportPageCount 0. Answers true when the run went to its end.
bool runW2Forms(SuperRanges& employeeRanges);
