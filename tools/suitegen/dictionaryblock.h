// The `dictionary` block of a description: a module's data dictionary (tools/suitegen/dictionaryfile.h).
//   dictionary NAME [payroll]                 payroll: starts from the payroll module's dictionary
//     field LETTER NUMBER TYPE LENGTH "DESCRIPTION" [decimals N] [class C] [from "TEXT"] [to "TEXT"]
//           [justify J] [in-use N]
//     first LETTER RECORD                     the header's first record of a letter, as given
//     last RECORD                             the header's last record, as given
// See tools/suitegen/README.md, "The dictionary block".
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

std::unique_ptr<Block> openDictionaryBlock(const Line& opening);

}  // namespace suitegen
