#include "brimla/data/recordop.h"

#include "brimla/data/errorhooks.h"

namespace {
constexpr std::int16_t routineRecordOp = 58;
}  // namespace

std::int16_t showFileError(FileStatus status, std::int16_t slot) {
  return showError(routineRecordOp, status, getFileName(slot).GetString(), 0, 0);
}
