// suitegen barcode-control
// suitegen barcode-control --remove
// Registers the barcode control in the classes hive (HKEY_CLASSES_ROOT, the file PLATFORM_REGISTRY_HKCR names,
// else /etc/brimla/classes.reg): the key "TALBarCd.TALBarCd" with its default value "TALBarCd Control", which
// the module manager looks for before it starts a module. --remove deletes the key (also when there is none).
// Prints "HIVE: barcode control registered" (or "HIVE: barcode control removed") and answers 0; a hive that
// cannot be written is "suitegen: HIVE: text" on `errors` and 1; a wrong command line 2.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace suitegen {

int barcodeControlCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors);

}  // namespace suitegen
