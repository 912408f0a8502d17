// The `register` block of a description: a module's file register FR.DAT, and with it the data files of
// its definitions from rows and their key files loaded from those rows (a RegisterFiles, registerfiles.h).
//   register FOLDER/PPPPCCFR.DAT [capacity N] [payroll]      payroll: begins with the payroll file set
//   validity-mark "!"|none     order sorted|as-written     header FIELD VALUE...     record 1|2 + field directives
//   company "CC" "NAME" ["ADDRESS"...]     identification "ID"...     the company records (systemtablefiles.h)
//   define FILE kind M|K length L capacity C [grown N] [growth-done N] [growth-open N] [path N] [fields N]
//          [hold N] [stored-length N] [folder F]
//     keys FILE P|S...   set 1|2   field NUMBER TYPE LENGTH [P|S]   used SET SEQUENCE COUNT   unchecked
//     data [records N]   row N FIELD VALUE...   deleted N[-M] [six]   never-used N[-M] [six]      (kind M)
//     note RECORDS OWNER-FILE OWNER-RECORD "TEXT"                                                   (kind M)
//     chain OWNER-FILE HEAD-FIELD NEXT-FIELD   line OWNER [times N] [step FIELD DAYS] FIELD VALUE...  (kind M)
//   data-for FILE     the data lines that follow write FILE's data file (a data file defined before)
//     index keys-per-node N [max-levels M] [fill F] [damage-flag BYTE]                             (kind K)
// See tools/suitegen/README.md.
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openRegisterBlock(const Line& opening);

}  // namespace suitegen
