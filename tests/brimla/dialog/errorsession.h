// A session of module JXEW (program 6, version 5.05) for the master login, on a generated suite whose message
// file holds four messages (below), with the dialog room's hooks installed: the error dialog is the error
// display and FileExpand the file-expansion dialog.
//   31 E "Data File Is Full"        line "The data file %s has no free record left."
//   41 W "Employee %s Not Found"    lines "No employee %s is on file for this company.",
//                                         "Check the number and try again."
//   42 I "The Year Is Closed"       no body
//   43 F "Payroll Files Are Damaged" line "Run the file check before going on." (fatal)
#pragma once

#include "tests/brimla/data/suitefixture.h"

namespace errorsession {

class ErrorSessionTest : public suitetest::SuiteTest {
 protected:
  void SetUp() override;
};

}  // namespace errorsession
