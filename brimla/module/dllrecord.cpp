/*
 * Compares module identity, testing the program number before the four code bytes.
 */
#include "brimla/module/dllrecord.h"

#include <cstring>

bool DllRecord::sameModule(const DllRecord& other) const {
  return programNumber == other.programNumber && std::memcmp(moduleCode, other.moduleCode, moduleCodeLength) == 0;
}
