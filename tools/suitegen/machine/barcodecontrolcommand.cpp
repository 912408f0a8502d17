#include "tools/suitegen/machine/barcodecontrolcommand.h"

#include "platform/core/registry.h"

namespace suitegen {

namespace {

constexpr const char* kUsage =
    "usage: suitegen barcode-control\n"
    "       suitegen barcode-control --remove\n";

constexpr const char* kClassKey = "TALBarCd.TALBarCd";
constexpr char kClassName[] = "TALBarCd Control";

LSTATUS registerControl() {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyEx(HKEY_CLASSES_ROOT, kClassKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kClassName), sizeof kClassName);
  RegCloseKey(key);
  return status;
}

LSTATUS removeControl() {
  const LSTATUS status = RegDeleteKey(HKEY_CLASSES_ROOT, kClassKey);
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace

int barcodeControlCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors) {
  const bool remove = arguments.size() == 1 && arguments[0] == "--remove";
  if (!arguments.empty() && !remove) {
    errors << "suitegen barcode-control: unexpected " << arguments[0] << '\n' << kUsage;
    return 2;
  }
  const std::string hive = platform::registryHivePath(HKEY_CLASSES_ROOT);
  const LSTATUS status = remove ? removeControl() : registerControl();
  if (status != ERROR_SUCCESS) {
    errors << "suitegen: " << hive << ": cannot " << (remove ? "remove" : "register") << " the barcode control (error "
           << status << ")\n";
    return 1;
  }
  out << hive << ": barcode control " << (remove ? "removed" : "registered") << '\n';
  return 0;
}

}  // namespace suitegen
