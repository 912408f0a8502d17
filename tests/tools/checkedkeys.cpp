/*
 * Flattens the B-tree checker's result into strings, so that a fault appears as a one-element list
 * whose text shows in a failed comparison.
 */
#include "tests/tools/checkedkeys.h"

#include "tools/suitegen/btreecheck.h"

namespace testkeys {

std::vector<std::string> keysOf(std::string_view keyFileBytes) {
  const suitegen::KeyFileCheck check = suitegen::checkKeyFileBytes(keyFileBytes);
  if (!check.ok()) return {check.error};
  std::vector<std::string> keys;
  for (const suitegen::IndexKey& key : check.keys) keys.push_back(key.segments() + "@" + std::to_string(key.record));
  return keys;
}

}  // namespace testkeys
