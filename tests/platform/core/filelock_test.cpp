// Byte-range locks: exclusive per open file, refusing other opens' locks, reads and writes.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/cfile.h"
#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

using testsupport::recordOpenFlags;
using testsupport::TempDir;
using testsupport::WorkstationClient;

namespace {
// The Windows code a CFile operation throws, or 0 when it succeeds.
template <class Operation>
LONG errorOf(Operation operation) {
  try {
    operation();
    return 0;
  } catch (CFileException* failure) {
    // The exception arrives by pointer and is released with Delete, so the code is copied out
    // first. Exceptions of other types pass through and fail the test.
    LONG error = failure->m_lOsError;
    failure->Delete();
    return error;
  }
}

// Gives each test its own 256-byte file of 'a'. Tests open it through CFile or a raw handle and
// set those opens against a second process, or against another open in this one.
class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::writeFile(path, std::string(256, 'a')); }

  // Returns the number of bytes read, which can be less than `count` at the end of the file. A
  // locked range makes Read throw, which callers catch through errorOf.
  UINT readAt(CFile& file, ULONGLONG offset, UINT count) {
    std::string buffer(count, '\0');
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return file.Read(buffer.data(), count);
  }
  void writeAt(CFile& file, ULONGLONG offset, const std::string& bytes) {
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }

  // Declared before `path`, whose initialiser uses it; swapping the two would read a folder not
  // yet constructed.
  TempDir dir;
  const std::string path = dir.file("LOCKS.DAT");
};
}  // namespace

TEST_F(FileLockTest, RangeHeldByAnotherProcessRefusesLocksReadsAndWritesOverIt) {
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 1"), "ok 1");
  // The arguments are the open's number, the offset and the length, so bytes 100 to 149 are held.
  ASSERT_EQ(other.send("lock 1 100 50"), "ok");
  CFile file(path.c_str(), recordOpenFlags(1));

  EXPECT_EQ(errorOf([&] { file.LockRange(120, 10); }), ERROR_LOCK_VIOLATION);
  // Bytes 90 to 100: a single shared byte is enough for a refusal.
  EXPECT_EQ(errorOf([&] { file.LockRange(90, 11); }), ERROR_LOCK_VIOLATION);
  EXPECT_EQ(errorOf([&] { readAt(file, 140, 20); }), ERROR_LOCK_VIOLATION);
  // 149 is the last held byte. The read from 150 and the write at 99 just below touch the range
  // from either side and succeed.
  EXPECT_EQ(errorOf([&] { writeAt(file, 149, "b"); }), ERROR_LOCK_VIOLATION);
  EXPECT_EQ(readAt(file, 150, 20), 20u);
  writeAt(file, 99, "b");
  EXPECT_EQ(errorOf([&] { file.LockRange(150, 10); }), 0);
  // The lock just granted covers 150 to 159 and now works the other way; 33 is
  // ERROR_LOCK_VIOLATION.
  EXPECT_EQ(other.send("read 1 155 2"), "error 33");
  EXPECT_EQ(other.send("read 1 98 2"), "ok 6162");  // "ab": the write at 99 landed

  try {
    file.LockRange(100, 1);
    FAIL() << "the lock was granted";
  } catch (CFileException* failure) {
    EXPECT_EQ(failure->m_cause, CFileException::lockViolation);
    failure->Delete();
  }
}

TEST_F(FileLockTest, LocksGoWhenTheHolderUnlocksClosesOrDies) {
  CFile file(path.c_str(), recordOpenFlags(1));
  {
    WorkstationClient other;
    ASSERT_EQ(other.send("open " + path + " 1"), "ok 1");
    ASSERT_EQ(other.send("lock 1 0 10"), "ok");
    ASSERT_EQ(other.send("lock 1 20 10"), "ok");
    ASSERT_EQ(other.send("lock 1 40 10"), "ok");
    ASSERT_EQ(other.send("unlock 1 0 10"), "ok");
    // Only the first of three ranges was unlocked, so this one is free while the range at 20 is
    // still refused.
    EXPECT_EQ(errorOf([&] { file.LockRange(0, 10); }), 0);
    EXPECT_EQ(errorOf([&] { file.LockRange(20, 10); }), ERROR_LOCK_VIOLATION);
    // Closing releases ranges that were never unlocked one by one.
    ASSERT_EQ(other.send("close 1"), "ok");
    EXPECT_EQ(errorOf([&] { file.LockRange(20, 10); }), 0);

    // The number 1 is not used again after its close, so later commands name open 2.
    ASSERT_EQ(other.send("open " + path + " 1"), "ok 2");
    ASSERT_EQ(other.send("lock 2 60 10"), "ok");
    EXPECT_EQ(errorOf([&] { file.LockRange(60, 10); }), ERROR_LOCK_VIOLATION);
    // The process ends with its lock still held, without unlocking or closing, and the range must
    // become free all the same.
    other.kill();
  }
  EXPECT_EQ(errorOf([&] { file.LockRange(60, 10); }), 0);
}

// Ownership belongs to the open file and not to the process. Classic POSIX record locks are owned
// by the process and would let the second open through.
TEST_F(FileLockTest, OwnLockLeavesReadAndWriteFreeButAnotherOpenOfThisProcessIsRefused) {
  CFile holder(path.c_str(), recordOpenFlags(1));
  CFile second(path.c_str(), recordOpenFlags(1));
  holder.LockRange(10, 10);
  writeAt(holder, 10, "0123456789");
  EXPECT_EQ(readAt(holder, 10, 10), 10u);
  EXPECT_EQ(errorOf([&] { readAt(second, 15, 1); }), ERROR_LOCK_VIOLATION);
  // Bytes 19 and 20, of which 19 is the last one held.
  EXPECT_EQ(errorOf([&] { second.LockRange(19, 2); }), ERROR_LOCK_VIOLATION);
  holder.UnlockRange(10, 10);
  EXPECT_EQ(readAt(second, 15, 1), 1u);
}

TEST_F(FileLockTest, UnlockNeedsTheExactRangeThisHandleLocked) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(LockFile(file, 0, 0, 20, 0));
  EXPECT_FALSE(LockFile(file, 10, 0, 20, 0));  // overlaps its own lock
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  // A lock is not split: releasing the first half of 0 to 19 is refused and the whole stays held.
  EXPECT_FALSE(UnlockFile(file, 0, 0, 10, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
  EXPECT_FALSE(UnlockFile(file, 100, 0, 20, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
  EXPECT_FALSE(LockFile(file, 0, 0, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The refused calls above changed nothing, so the exact range can still be released, but only
  // once.
  EXPECT_TRUE(UnlockFile(file, 0, 0, 20, 0));
  EXPECT_FALSE(UnlockFile(file, 0, 0, 20, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
  CloseHandle(file);
}

TEST_F(FileLockTest, OffsetsAndLengthsUseBothDwords) {
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 1"), "ok 1");
  ASSERT_EQ(other.send("lock 1 4294967296 16"), "ok");  // 0x1'0000'0000
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // LockFile takes offset low, offset high, length low, length high. This is byte 4294967304,
  // inside the other process's 16 bytes; the next call has the same low half with high 0 and is
  // free. Both lie outside or inside the 256-byte file without it mattering, as locks may reach
  // past the end.
  EXPECT_FALSE(LockFile(file, 8, 1, 1, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_TRUE(LockFile(file, 8, 0, 1, 0));
  EXPECT_FALSE(LockFile(file, 100, 0, 0, 1));  // 4 GiB from 100 reaches the other lock
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  CloseHandle(file);
}

TEST_F(FileLockTest, WholeFileLockKeepsTheShareModes) {
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 1"), "ok 1");
  CFile file(path.c_str(), recordOpenFlags(1));
  // Starts at 0 with the largest 64-bit length, so it also covers byte 1000000, far past the end
  // of the file.
  ASSERT_TRUE(LockFile(file.m_hFile, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF));
  EXPECT_EQ(other.send("read 1 0 1"), "error 33");
  EXPECT_EQ(other.send("lock 1 1000000 1"), "error 33");
  // Releasing this range must free the data bytes without dropping the record of who has the file
  // open; 32 is ERROR_SHARING_VIOLATION.
  ASSERT_TRUE(UnlockFile(file.m_hFile, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF));
  EXPECT_EQ(other.send("read 1 0 1"), "ok 61");
  EXPECT_EQ(other.send("open " + path + " 3"), "error 32");  // this process's markers are still there
  CFile exclusive;
  // The same open is refused within this process too, while the other opens last.
  EXPECT_FALSE(exclusive.Open(path.c_str(), recordOpenFlags(3)));
}

TEST_F(FileLockTest, ReadOnlyOpenLocksToo) {
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 0"), "ok 1");
  ASSERT_EQ(other.send("lock 1 0 10"), "ok");
  CFile file(path.c_str(), recordOpenFlags(0));
  EXPECT_EQ(errorOf([&] { file.LockRange(5, 1); }), ERROR_LOCK_VIOLATION);
  // Bytes 10 to 19 begin right after the other process's range, so they are granted although the
  // file is open for reading only.
  file.LockRange(10, 10);
  EXPECT_EQ(other.send("read 1 10 1"), "error 33");
}
