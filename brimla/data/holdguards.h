// Guards for what a piece of work takes from the record layer, so that every way out gives it back: the
// normal end, an early return and an exception (a fatal message ends a background job by throwing JobAbort,
// jobstate.h, and unwinds its stack up to the job's thread entry).
//
// RecordLockHold takes one counted lock on a record of an open slot (recordio.h) and gives that one count
// back when it goes, so a record locked twice stays locked until both holds
// are gone. OpenFileHold opens a file into the open-file table (filetable.h: openFile) and closes the slot
// when it goes. A hold whose taking failed holds nothing and gives nothing back; status() says why.
//
// Holds are owned by the code that made them, moved but never copied, and used by one thread; the record
// layer they call is safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "brimla/data/filestatus.h"

// Whether a lock that another open file holds is waited for (the lock wait, lockwait.h) or refused at once.
enum class LockWaiting { refuse, wait };

class RecordLockHold {
 public:
  // Holds nothing.
  RecordLockHold() = default;
  // Locks the record with the slot's record length; with the wait flag a refusal waits (lockFileRecord).
  RecordLockHold(std::int16_t slot, std::int32_t recordNumber, LockWaiting waiting = LockWaiting::refuse);
  // The same with a record length of the caller's, for a file opened without the register (lockRecordWait).
  RecordLockHold(std::int16_t slot, std::int32_t recordNumber, std::uint16_t recordLength,
                 LockWaiting waiting = LockWaiting::refuse);
  ~RecordLockHold();
  RecordLockHold(RecordLockHold&& other) noexcept;
  RecordLockHold& operator=(RecordLockHold&& other) noexcept;
  RecordLockHold(const RecordLockHold&) = delete;
  RecordLockHold& operator=(const RecordLockHold&) = delete;

  bool isHeld() const { return held_; }
  std::int32_t recordNumber() const { return recordNumber_; }
  // FS_OK while held (or after release); otherwise the lock's failure.
  FileStatus status() const { return status_; }
  // Gives the count back now; answers the unlock's status (FS_OK when nothing was held).
  FileStatus release();

  // A hold over one count of a lock that this process took already (findFreeRecord answers its record
  // locked): the hold gives that count back when it goes.
  static RecordLockHold adopt(std::int16_t slot, std::int32_t recordNumber);
  // The count stays taken and passes to the caller, who gives it back; the hold forgets it.
  void handOver() { held_ = false; }

 private:
  std::int16_t slot_ = -1;
  std::int32_t recordNumber_ = 0;
  std::uint16_t recordLength_ = 0;  // 0: the slot's
  FileStatus status_ = FS_OK;
  bool held_ = false;
};

class OpenFileHold {
 public:
  OpenFileHold() = default;
  // Opens the file with the open mode (filetable.h).
  OpenFileHold(const char* path, std::int16_t openMode);
  ~OpenFileHold();
  OpenFileHold(OpenFileHold&& other) noexcept;
  OpenFileHold& operator=(OpenFileHold&& other) noexcept;
  OpenFileHold(const OpenFileHold&) = delete;
  OpenFileHold& operator=(const OpenFileHold&) = delete;

  bool isOpen() const { return slot_ >= 0; }
  // The slot while open, else -1.
  std::int16_t slot() const { return slot_; }
  // FS_OK while open (or after close); otherwise the open's failure.
  FileStatus status() const { return status_; }
  // Closes what this hold has open, then opens the file; answers the open's status.
  FileStatus open(const std::string& path, std::int16_t openMode);
  // Closes the slot now; answers the close's status (FS_OK when nothing was open).
  FileStatus close();
  // Hands the open slot to the caller, who closes it; the hold forgets it. -1 when nothing is open.
  std::int16_t release();

 private:
  std::int16_t slot_ = -1;
  FileStatus status_ = FS_OK;
};
