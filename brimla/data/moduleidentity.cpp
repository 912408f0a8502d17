/*
 * Holds the identity globals and overwrites them together without a lock, so the call must finish
 * before other threads read them.
 */
#include "brimla/data/moduleidentity.h"

#include <cstring>

char programName[programNameSize] = {};
char modulePrefix[modulePrefixSize] = {};
char programVersion[programVersionSize] = {};
std::uint8_t programNumber = 0;

namespace {

template <std::size_t N>
void copyTerminated(char (&destination)[N], const char* source) {
  // Zeroing all N bytes and copying at most N - 1 guarantees the terminator, which strncpy alone
  // does not.
  std::memset(destination, 0, N);
  if (source != nullptr) std::strncpy(destination, source, N - 1);
}

}  // namespace

void setModuleIdentity(const char* name, const char* prefix, const char* version, std::uint8_t number) {
  copyTerminated(programName, name);
  copyTerminated(modulePrefix, prefix);
  copyTerminated(programVersion, version);
  programNumber = number;
}
