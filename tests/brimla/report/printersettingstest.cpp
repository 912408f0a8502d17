/*
 * Rebuilds the printer settings key from nothing, so a test reads only the values it listed.
 */
#include "tests/brimla/report/printersettingstest.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"

namespace printtest {

void writePrinterSettings(const std::vector<RegistryValue>& values, bool keyExists) {
  constexpr const char* kKey = "Software\\Halvertone\\Pressfold";
  // The answer is ignored because the key may not exist yet.
  RegDeleteKey(HKEY_LOCAL_MACHINE, kKey);
  if (!keyExists) return;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
  for (const RegistryValue& entry : values) {
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
      RegSetValueEx(key, entry.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(number), sizeof *number);
    } else {
      const std::string& text = std::get<std::string>(entry.value);
      // The size includes the terminating null, as REG_SZ data requires: "750" is stored as four
      // bytes.
      RegSetValueEx(key, entry.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                    static_cast<DWORD>(text.size() + 1));
    }
  }
  RegCloseKey(key);
}

}  // namespace printtest
