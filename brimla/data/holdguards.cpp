/*
 * Ties each record lock or open slot to an object whose destructor gives it back. A marker says
 * whether there is anything to give back: held_ for a lock, a slot_ of 0 or more for a file.
 * Giving back clears the marker before the unlock or close call, so a later release or destruction
 * does nothing. Moving clears the source's marker, which leaves one owner.
 */
#include "brimla/data/holdguards.h"

#include <utility>

#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"

namespace {
bool waits(LockWaiting waiting) { return waiting == LockWaiting::wait; }
}  // namespace

RecordLockHold::RecordLockHold(std::int16_t slot, std::int32_t recordNumber, LockWaiting waiting)
    : slot_(slot), recordNumber_(recordNumber), status_(lockFileRecord(recordNumber, slot, waits(waiting))) {
  held_ = status_ == FS_OK;
}

RecordLockHold::RecordLockHold(std::int16_t slot, std::int32_t recordNumber, std::uint16_t recordLength,
                               LockWaiting waiting)
    : slot_(slot), recordNumber_(recordNumber), recordLength_(recordLength),
      status_(lockRecordWait(recordNumber, recordLength, slot, waits(waiting))) {
  held_ = status_ == FS_OK;
}

RecordLockHold::~RecordLockHold() { release(); }

RecordLockHold RecordLockHold::adopt(std::int16_t slot, std::int32_t recordNumber) {
  RecordLockHold hold;
  hold.slot_ = slot;
  hold.recordNumber_ = recordNumber;
  hold.held_ = true;
  return hold;
}

RecordLockHold::RecordLockHold(RecordLockHold&& other) noexcept
    : slot_(other.slot_),
      recordNumber_(other.recordNumber_),
      recordLength_(other.recordLength_),
      status_(other.status_),
      held_(std::exchange(other.held_, false)) {}

RecordLockHold& RecordLockHold::operator=(RecordLockHold&& other) noexcept {
  if (this != &other) {
    // Must come before the copies below, because the unlock reads this hold's own slot, record
    // number and length. Its status is dropped.
    release();
    slot_ = other.slot_;
    recordNumber_ = other.recordNumber_;
    recordLength_ = other.recordLength_;
    status_ = other.status_;
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

FileStatus RecordLockHold::release() {
  if (!std::exchange(held_, false)) return FS_OK;
  // Length 0 stands for a lock counted under the slot's own record length, as the first
  // constructor and adopt leave it; otherwise the unlock repeats the length used to lock.
  return recordLength_ == 0 ? unlockFileRecord(recordNumber_, slot_)
                            : unlockRecord(recordNumber_, recordLength_, slot_);
}

OpenFileHold::OpenFileHold(const char* path, std::int16_t openMode) { open(path, openMode); }

FileStatus OpenFileHold::open(const std::string& path, std::int16_t openMode) {
  close();
  status_ = openFile(path.c_str(), openMode, slot_);
  if (status_ != FS_OK) slot_ = -1;
  return status_;
}

std::int16_t OpenFileHold::release() { return std::exchange(slot_, std::int16_t{-1}); }

OpenFileHold::~OpenFileHold() { close(); }

OpenFileHold::OpenFileHold(OpenFileHold&& other) noexcept
    : slot_(std::exchange(other.slot_, std::int16_t{-1})), status_(other.status_) {}

OpenFileHold& OpenFileHold::operator=(OpenFileHold&& other) noexcept {
  if (this != &other) {
    close();
    slot_ = std::exchange(other.slot_, std::int16_t{-1});
    status_ = other.status_;
  }
  return *this;
}

FileStatus OpenFileHold::close() {
  // Forgotten even if closeFile fails: the entry is freed anyway, and a second close could hit
  // another file opened into the same slot.
  std::int16_t slot = std::exchange(slot_, std::int16_t{-1});
  return slot < 0 ? FS_OK : closeFile(slot);
}
