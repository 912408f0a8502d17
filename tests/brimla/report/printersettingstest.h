// The printer settings key of the machine's registry, written by the tests: a value is a number (a 32-bit
// value) or a text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace printtest {

struct RegistryValue {
  const char* name;
  std::variant<std::int32_t, std::string> value;
};

// Replaces the key "Software\Halvertone\Pressfold" of HKEY_LOCAL_MACHINE with one holding these values; with
// `keyExists` false the key is removed.
void writePrinterSettings(const std::vector<RegistryValue>& values, bool keyExists = true);

}  // namespace printtest
