// Shared and exclusive byte-range locks (LockFileEx): the conflict table between two processes, the rules
// within one handle, waiting locks, and the descriptors that take them.
#include <atomic>
#include <chrono>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

using testsupport::TempDir;
using testsupport::WorkstationClient;

namespace {
constexpr DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
// The fixture's handles share everything, so several can be open on the one file and a refusal
// comes from a lock, not from a share mode.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// There is no flag for a shared lock; it is what LockFileEx takes when LOCKFILE_EXCLUSIVE_LOCK is
// absent. Both constants fail at once, so a test that wants a waiting lock passes 0 or
// LOCKFILE_EXCLUSIVE_LOCK alone.
constexpr DWORD shared = LOCKFILE_FAIL_IMMEDIATELY;
constexpr DWORD exclusive = LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK;

// LockFileEx reads the start in two halves: 0x1'0000'0008 becomes Offset 8 and OffsetHigh 1.
// Without the high half the lock would land on byte 8.
OVERLAPPED at(ULONGLONG offset) {
  OVERLAPPED overlapped{};
  overlapped.Offset = static_cast<DWORD>(offset);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return overlapped;
}

// The last error of a failed call, 0 for one that succeeded.
DWORD errorOf(BOOL succeeded) { return succeeded ? 0 : GetLastError(); }

// Answers 0 or the error code, so one comparison covers both outcomes. The high half of the length
// is fixed at 0, while the offset may lie beyond 4 GiB. Without LOCKFILE_FAIL_IMMEDIATELY in flags
// the call blocks its thread until the lock is granted.
DWORD lockEx(HANDLE file, DWORD flags, ULONGLONG offset, DWORD length) {
  OVERLAPPED where = at(offset);
  return errorOf(LockFileEx(file, flags, 0, length, 0, &where));
}

// Start and length must be those of one earlier lock; a range that is merely covered by another
// lock answers ERROR_NOT_LOCKED.
DWORD unlockEx(HANDLE file, ULONGLONG offset, DWORD length) {
  OVERLAPPED where = at(offset);
  return errorOf(UnlockFileEx(file, 0, length, 0, &where));
}

// Goes through the handle's file position, which it moves. The count read is not reported, so a
// read cut short by the end of the file also answers 0.
DWORD readAt(HANDLE file, LONGLONG offset, DWORD length) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  std::string buffer(length, '\0');
  DWORD done = 0;
  return errorOf(ReadFile(file, buffer.data(), length, &done, nullptr));
}

DWORD writeAt(HANDLE file, LONGLONG offset, const std::string& bytes) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  DWORD done = 0;
  return errorOf(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr));
}

// The workstation child's answer for a result: "ok", or "error <code>".
std::string answerFor(DWORD error) { return error == 0 ? "ok" : "error " + std::to_string(error); }

// Takes CAP_DAC_OVERRIDE out of this thread's effective set while it lives, so that a process running as
// root cannot open a file without write permission for writing either (as any other user cannot).
class WithoutWriteOverride {
 public:
  // Only the effective set is lowered. The capability stays in the permitted set, which is what
  // allows the destructor to raise it again. CAP_DAC_OVERRIDE is 1, so the mask clears bit 1 of
  // the first word.
  WithoutWriteOverride() {
    capabilities(SYS_capget);
    saved_ = data_[0].effective;
    data_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    capabilities(SYS_capset);
  }
  // Puts the saved word back instead of setting the bit, so a process that never had the
  // capability does not ask for it.
  ~WithoutWriteOverride() {
    data_[0].effective = saved_;
    capabilities(SYS_capset);
  }
  WithoutWriteOverride(const WithoutWriteOverride&) = delete;
  WithoutWriteOverride& operator=(const WithoutWriteOverride&) = delete;

 private:
  // Pid 0 in the header names the calling thread. capget fills data_ and capset reads it, so the
  // constructor's first call must come before any change.
  void capabilities(long call) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    EXPECT_EQ(::syscall(call, &header, data_), 0) << "capget/capset";
  }
  // Version 3 of the interface splits each set into two 32-bit words, so the kernel expects two
  // elements here.
  __user_cap_data_struct data_[2] = {};
  __u32 saved_ = 0;
};

// Each test gets a fresh file of 256 'a' bytes, against which a write that got through shows up. A
// test may end with locks still held, because they go when TearDown closes the handles.
class SharedLockTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::writeFile(path, std::string(256, 'a')); }
  void TearDown() override {
    for (HANDLE handle : handles_) CloseHandle(handle);
  }

  // Each call is an open of its own and therefore a separate owner of locks, even within this
  // process.
  HANDLE open(DWORD access = readWrite) {
    HANDLE handle = CreateFile(path.c_str(), access, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    handles_.push_back(handle);
    return handle;
  }
  // A handle whose descriptor could only be opened for reading: the file has no write permission meanwhile.
  HANDLE openReadOnlyDescriptor() {
    EXPECT_EQ(::chmod(path.c_str(), 0444), 0);
    HANDLE handle = INVALID_HANDLE_VALUE;
    {
      // Lives for the one open only, so the rest of the test runs with the thread's usual
      // capabilities.
      WithoutWriteOverride asAnyUser;
      handle = open(GENERIC_READ);
    }
    // Access is fixed when a descriptor is opened, so the one just made stays read-only while
    // later opens for writing succeed again.
    EXPECT_EQ(::chmod(path.c_str(), 0644), 0);
    return handle;
  }
  // Drops the first three characters of the reply, so "ok 4" leaves "4", the id that the later
  // commands name.
  std::string otherOpens(WorkstationClient& other) { return other.send("open " + path + " 1").substr(3); }

  // Must stay declared before path, which is initialised from it.
  TempDir dir;
  const std::string path = dir.file("SHARED.DAT");

 private:
  // TearDown closes whatever is listed here, so a test must not close such a handle itself.
  std::vector<HANDLE> handles_;
};

// What a handle may do over [120, 130) while another handle holds [100, 150) shared or exclusive.
struct ConflictCase {
  // requestHere and requestThere compare this text: a name other than "read", "write" or "shared
  // lock" is carried out as an exclusive lock.
  const char* request;
  DWORD underShared;
  DWORD underExclusive;
};
// Shared admits shared and reading; whatever needs the bytes alone or changes them is refused. The
// requested range lies wholly inside the held one, so no row passes by missing it.
const ConflictCase conflictTable[] = {
    {"shared lock", 0, ERROR_LOCK_VIOLATION},
    {"exclusive lock", ERROR_LOCK_VIOLATION, ERROR_LOCK_VIOLATION},
    {"read", 0, ERROR_LOCK_VIOLATION},
    {"write", ERROR_LOCK_VIOLATION, ERROR_LOCK_VIOLATION},
};

DWORD expectedUnder(const ConflictCase& row, bool heldExclusive) {
  return heldExclusive ? row.underExclusive : row.underShared;
}

// The request made here; a lock it took is given back.
DWORD requestHere(HANDLE file, const std::string& request) {
  if (request == "read") return readAt(file, 120, 10);
  if (request == "write") return writeAt(file, 120, "bbbbbbbbbb");
  DWORD error = lockEx(file, request == "shared lock" ? shared : exclusive, 120, 10);
  // A lock kept here would meet the next row's request as the handle's own lock and blur whose
  // lock refused it.
  if (error == 0) {
    EXPECT_EQ(unlockEx(file, 120, 10), 0u);
  }
  return error;
}

// The same request made by the other workstation; answers its reply line.
std::string requestThere(WorkstationClient& other, const std::string& id, const std::string& request) {
  if (request == "read") {
    std::string answer = other.send("read " + id + " 120 10");
    // A granted read carries the bytes after "ok "; they are cut off so that the reply compares
    // equal to answerFor(0).
    return answer.rfind("ok ", 0) == 0 ? "ok" : answer;
  }
  if (request == "write") return other.send("write " + id + " 120 " + testsupport::toHex("bbbbbbbbbb"));
  std::string answer = other.send((request == "shared lock" ? "lockshared " : "lock ") + id + " 120 10");
  if (answer == "ok") {
    EXPECT_EQ(other.send("unlock " + id + " 120 10"), "ok");
  }
  return answer;
}
}  // namespace

// The child process holds [100, 150) and this process asks, once per kind of lock. The unlock
// between the passes is asserted, since a lock left over would decide the next pass.
TEST_F(SharedLockTest, AnotherProcessesSharedOrExclusiveLockAdmitsByTheWindowsTable) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  for (bool heldExclusive : {false, true}) {
    ASSERT_EQ(other.send((heldExclusive ? "lock " : "lockshared ") + id + " 100 50"), "ok");
    for (const ConflictCase& row : conflictTable) {
      EXPECT_EQ(requestHere(file, row.request), expectedUnder(row, heldExclusive))
          << row.request << (heldExclusive ? " under an exclusive lock" : " under a shared lock");
    }
    ASSERT_EQ(other.send("unlock " + id + " 100 50"), "ok");
  }
  EXPECT_EQ(testsupport::readFile(path).substr(120, 10), "aaaaaaaaaa") << "every write was refused";
}

TEST_F(SharedLockTest, ThisProcessesSharedOrExclusiveLockRefusesTheOtherByTheSameTable) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  for (bool heldExclusive : {false, true}) {
    ASSERT_EQ(lockEx(file, heldExclusive ? exclusive : shared, 100, 50), 0u);
    for (const ConflictCase& row : conflictTable) {
      EXPECT_EQ(requestThere(other, id, row.request), answerFor(expectedUnder(row, heldExclusive)))
          << row.request << (heldExclusive ? " under an exclusive lock" : " under a shared lock");
    }
    ASSERT_EQ(unlockEx(file, 100, 50), 0u);
  }
  // An exclusive request is the strictest probe: even one forgotten shared lock would refuse it.
  EXPECT_EQ(requestThere(other, id, "exclusive lock"), "ok") << "nothing is left locked";
}

// A lock belongs to the open and not to the process. Plain POSIX record locks, which belong to the
// process, would let the second handle through.
TEST_F(SharedLockTest, TwoOpensOfOneProcessFollowTheTableToo) {
  HANDLE holder = open();
  HANDLE file = open();
  ASSERT_EQ(lockEx(holder, shared, 100, 50), 0u);
  for (const ConflictCase& row : conflictTable)
    EXPECT_EQ(requestHere(file, row.request), row.underShared) << row.request;
}

TEST_F(SharedLockTest, OneHandleStacksSharedLocksButNeverMixesThemWithExclusiveOnes) {
  HANDLE file = open();
  // The shared locks cover [0, 20) and [10, 30), so bytes 10 to 19 are covered twice. Later steps
  // use byte 5, under the first lock alone, and byte 15, under both.
  ASSERT_EQ(lockEx(file, shared, 0, 20), 0u);
  EXPECT_EQ(lockEx(file, shared, 10, 20), 0u) << "shared over its own shared lock";
  // The handle's own shared lock is in the way, so a shared lock cannot be turned into an
  // exclusive one by locking over it.
  EXPECT_EQ(lockEx(file, exclusive, 15, 1), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(readAt(file, 0, 30), 0u);
  EXPECT_EQ(writeAt(file, 25, "b"), DWORD(ERROR_LOCK_VIOLATION)) << "a shared lock refuses its holder's writes";
  ASSERT_EQ(lockEx(file, exclusive, 40, 10), 0u);
  // [45, 55) shares only bytes 45 to 49 with the exclusive [40, 50), and a partial overlap is
  // enough.
  EXPECT_EQ(lockEx(file, shared, 45, 10), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(writeAt(file, 40, "b"), 0u) << "an exclusive lock leaves its holder free";

  WorkstationClient other;
  const std::string id = otherOpens(other);
  // The bytes travel as hex: 62 is 'b'. Error 33 in the replies is ERROR_LOCK_VIOLATION.
  const std::string writeFive = "write " + id + " 5 62";
  const std::string writeFifteen = "write " + id + " 15 62";
  // Removes one lock, not the protection of its bytes: freeing all of 0 to 19 here would wrongly
  // open byte 15.
  ASSERT_EQ(unlockEx(file, 0, 20), 0u);
  EXPECT_EQ(other.send(writeFive), "ok") << "only the first lock covered byte 5";
  EXPECT_EQ(other.send(writeFifteen), "error 33") << "the second lock still covers byte 15";
  // The remaining lock still covers half of this range, but none has these bounds any more.
  EXPECT_EQ(unlockEx(file, 0, 20), DWORD(ERROR_NOT_LOCKED));
  ASSERT_EQ(unlockEx(file, 10, 20), 0u);
  EXPECT_EQ(other.send(writeFifteen), "ok");
}

TEST_F(SharedLockTest, AStackOfOneRangeIsReleasedByItsLastUnlock) {
  HANDLE file = open();
  ASSERT_EQ(lockEx(file, shared, 0, 20), 0u);
  ASSERT_EQ(lockEx(file, shared, 0, 20), 0u);
  WorkstationClient other;
  const std::string id = otherOpens(other);
  // Two equal locks count as two, so this leaves one, and the other process's exclusive request
  // still fails; the next unlock takes away the last.
  ASSERT_EQ(unlockEx(file, 0, 20), 0u);
  EXPECT_EQ(other.send("lock " + id + " 0 20"), "error 33");
  ASSERT_EQ(unlockEx(file, 0, 20), 0u);
  EXPECT_EQ(other.send("lock " + id + " 0 20"), "ok");
}

TEST_F(SharedLockTest, WithoutFailImmediatelyALockWaitsForTheOtherProcessToLetGo) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  // Neither value has LOCKFILE_FAIL_IMMEDIATELY: 0 waits for a shared lock, the other for an
  // exclusive one.
  for (DWORD kind : {DWORD{0}, DWORD{LOCKFILE_EXCLUSIVE_LOCK}}) {
    ASSERT_EQ(other.send("lock " + id + " 100 50"), "ok");
    std::atomic<bool> granted = false;
    std::thread waiter([&] {
      // [140, 160) meets the held [100, 150) in bytes 140 to 149 only, which must be enough to
      // make it wait.
      EXPECT_EQ(lockEx(file, kind, 140, 20), 0u);
      granted = true;
    });
    // A slow machine cannot fail this check: a waiter that has not started yet leaves granted
    // false as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(granted) << "granted while the other holds the range";
    // Bytes 0 to 9 are outside both ranges, so only a wait that blocks the whole handle could hold
    // this read up.
    EXPECT_EQ(readAt(file, 0, 10), 0u) << "the handle stays usable while one of its locks waits";
    ASSERT_EQ(other.send("unlock " + id + " 100 50"), "ok");
    waiter.join();
    EXPECT_TRUE(granted);
    // Byte 145 was the other process's a moment ago. Its write is refused in both passes, since a
    // shared lock stops foreign writes too.
    EXPECT_EQ(other.send("write " + id + " 145 62"), "error 33");
    ASSERT_EQ(unlockEx(file, 140, 20), 0u);
  }
}

TEST_F(SharedLockTest, TheOtherProcessesWaitingLockIsGrantedWhenTheSharedLockGoes) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  ASSERT_EQ(lockEx(file, shared, 0, 10), 0u);
  std::atomic<bool> answered = false;
  std::string answer;
  std::thread waiter([&] {
    // [5, 15) overlaps the shared lock in bytes 5 to 9. The call occupies the client until the
    // reply comes, so this thread leaves other and answer alone until the join.
    answer = other.send("lockwait " + id + " 5 10");
    answered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(answered);
  ASSERT_EQ(unlockEx(file, 0, 10), 0u);
  waiter.join();
  EXPECT_EQ(answer, "ok");
  // Shows that the lock granted was exclusive, as a shared one would have admitted this request.
  EXPECT_EQ(lockEx(file, shared, 0, 10), DWORD(ERROR_LOCK_VIOLATION));
}

TEST_F(SharedLockTest, TheOffsetComesFromTheOverlappedAndBadArgumentsAreRefused) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  // 4294967296 is 2^32, whose low half is 0. If the high half were lost, this lock would cover [0,
  // 16) and the shared lock at byte 8 below would be refused.
  ASSERT_EQ(other.send("lock " + id + " 4294967296 16"), "ok");  // 0x1'0000'0000
  HANDLE file = open();
  EXPECT_EQ(lockEx(file, shared, 0x1'0000'0008, 1), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(lockEx(file, shared, 8, 1), 0u);
  // The handle does hold a lock at byte 8, which has the same low half; it must not be taken for
  // this one.
  EXPECT_EQ(unlockEx(file, 0x1'0000'0008, 1), DWORD(ERROR_NOT_LOCKED));
  EXPECT_EQ(unlockEx(file, 8, 1), 0u);

  // Each call below has one bad argument: no OVERLAPPED, a nonzero reserved value, a length of
  // zero, or an invalid handle.
  OVERLAPPED where = at(0);
  EXPECT_EQ(errorOf(LockFileEx(file, shared, 0, 1, 0, nullptr)), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(errorOf(LockFileEx(file, shared, 1, 1, 0, &where)), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(errorOf(LockFileEx(file, shared, 0, 0, 0, &where)), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(errorOf(UnlockFileEx(file, 0, 1, 0, nullptr)), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(errorOf(UnlockFileEx(file, 1, 1, 0, &where)), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(errorOf(LockFileEx(INVALID_HANDLE_VALUE, shared, 0, 1, 0, &where)), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(SharedLockTest, ReadOnlyAndWriteOnlyHandlesTakeSharedLocks) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE reader = openReadOnlyDescriptor();
  HANDLE writer = open(GENERIC_WRITE);
  ASSERT_EQ(lockEx(reader, shared, 0, 10), 0u);
  ASSERT_EQ(lockEx(writer, shared, 20, 10), 0u);
  // The other's shared lock comes last because it is not given back: placed earlier, it would
  // itself be a reason to refuse the write or the exclusive lock. The 61 read is an untouched 'a'.
  for (const char* start : {"0", "20"}) {
    EXPECT_EQ(other.send("write " + id + " " + start + " 62"), "error 33") << start;
    EXPECT_EQ(other.send("lock " + id + " " + start + " 1"), "error 33") << start;
    EXPECT_EQ(other.send("read " + id + " " + start + " 1"), "ok 61") << start;
    EXPECT_EQ(other.send("lockshared " + id + " " + start + " 1"), "ok") << start;
  }
}

TEST_F(SharedLockTest, AReadOnlyDescriptorsExclusiveLockRefusesWritesAndLocksButCannotWait) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE reader = openReadOnlyDescriptor();
  ASSERT_EQ(other.send("lockshared " + id + " 0 10"), "ok");
  EXPECT_EQ(lockEx(reader, exclusive, 5, 10), DWORD(ERROR_LOCK_VIOLATION)) << "held shared elsewhere";
  ASSERT_EQ(lockEx(reader, exclusive, 50, 10), 0u);
  EXPECT_EQ(other.send("write " + id + " 55 62"), "error 33");
  EXPECT_EQ(other.send("lock " + id + " 55 1"), "error 33");
  // Nothing holds [100, 110), so this refusal is about waiting for an exclusive lock on such a
  // descriptor and not about a conflict.
  EXPECT_EQ(lockEx(reader, LOCKFILE_EXCLUSIVE_LOCK, 100, 10), DWORD(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(lockEx(reader, exclusive, 100, 10), 0u) << "the refused wait left nothing behind";
}

// Shared locks must get along even while they are being taken. A lock that was exclusive for an
// instant on its way to shared would surface here as a refused round.
TEST_F(SharedLockTest, TwoProcessesTakingSharedLocksInATightLoopNeverRefuseEachOther) {
  constexpr int rounds = 20000;
  // Each round takes a shared lock on the same bytes without retrying, reads them and lets go; answers
  // the rounds refused.
  auto loop = [this] {
    // Opened inside the loop function, hence after the fork, so that each process has an open of
    // its own. One inherited across the fork would be shared by both.
    HANDLE file = open();
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
      if (lockEx(file, shared, 64, 32) != 0) {
        ++refused;
        continue;
      }
      if (readAt(file, 64, 32) != 0) ++refused;
      unlockEx(file, 64, 32);
    }
    return refused;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips destructors and the test framework's shutdown, so the child does not remove the
  // directory the parent still uses.
  if (child == 0) _exit(loop() == 0 ? 0 : 1);
  // Runs before waitpid, so that both loops compete at the same time.
  EXPECT_EQ(loop(), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process was refused";
}

TEST_F(SharedLockTest, ATransferOverTheHandlesOwnLockGoesThroughButOneReachingAnotherProcessesLockIsRefused) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  // Four neighbouring locks follow: own exclusive [100, 150), the other's [150, 160), own shared
  // [200, 220), the other's [220, 230). They touch without overlapping, so all are granted.
  ASSERT_EQ(lockEx(file, exclusive, 100, 50), 0u);
  ASSERT_EQ(lockEx(file, shared, 200, 20), 0u);
  ASSERT_EQ(other.send("lock " + id + " 150 10"), "ok");
  ASSERT_EQ(other.send("lock " + id + " 220 10"), "ok");
  EXPECT_EQ(readAt(file, 100, 50), 0u) << "inside the own exclusive lock";
  EXPECT_EQ(writeAt(file, 120, "bb"), 0u) << "inside the own exclusive lock";
  EXPECT_EQ(readAt(file, 200, 20), 0u) << "inside the own shared lock";
  EXPECT_EQ(readAt(file, 140, 20), DWORD(ERROR_LOCK_VIOLATION)) << "the own lock covers only part of it";
  // Bytes 145 to 149 are the handle's own and 150 to 154 the other's. The transfer is refused as a
  // whole.
  EXPECT_EQ(writeAt(file, 145, "bbbbbbbbbb"), DWORD(ERROR_LOCK_VIOLATION)) << "the own lock covers only part of it";
  EXPECT_EQ(readAt(file, 210, 20), DWORD(ERROR_LOCK_VIOLATION)) << "the own shared lock covers only part of it";
  EXPECT_EQ(other.send("read " + id + " 120 2"), "error 33");
  // Bytes 118 to 147: two 'a', the "bb" written at 120, then 26 'a'. The last three, from 145,
  // show that the refused write changed nothing in the part the handle owned.
  EXPECT_EQ(testsupport::readFile(path).substr(118, 30), "aabb" + std::string(26, 'a'));
}

// What a positioned transfer over [120, 130) answers with nothing held, under another process's shared or
// exclusive lock of [100, 150), and under this handle's own exclusive lock of it.
struct PositionedCase {
  const char* name;
  platform::TransferGuard guard;
  bool write;
  DWORD unheld;
  DWORD underShared;
  DWORD underExclusive;
  // The column that separates the first two guards: checked passes the handle's own exclusive
  // lock, shortLock is refused by it.
  DWORD underOwnExclusive;
};
constexpr DWORD refused = ERROR_LOCK_VIOLATION;
const PositionedCase positionedTable[] = {
    {"checked read", platform::TransferGuard::checked, false, 0, 0, refused, 0},
    {"checked write", platform::TransferGuard::checked, true, 0, refused, refused, 0},
    {"short-locked read", platform::TransferGuard::shortLock, false, 0, 0, refused, refused},
    {"short-locked write", platform::TransferGuard::shortLock, true, 0, refused, refused, refused},
    {"unchecked read", platform::TransferGuard::unchecked, false, 0, 0, 0, 0},
    {"unchecked write", platform::TransferGuard::unchecked, true, 0, 0, 0, 0},
};

// The positioned transfer of the case at 120 from a position elsewhere; on success the position follows it.
DWORD transferAt(HANDLE file, const PositionedCase& row) {
  // Position 7 is neither the offset nor the end of the transfer, so finding 130 afterwards proves
  // that the transfer moved it.
  SetFilePointer(file, 7, nullptr, FILE_BEGIN);
  char bytes[10] = {'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'};
  DWORD done = 0;
  const BOOL ok = row.write ? platform::writeFileAt(file, 120, bytes, 10, &done, row.guard)
                            : platform::readFileAt(file, 120, bytes, 10, &done, row.guard);
  if (!ok) return GetLastError();
  EXPECT_EQ(done, 10u) << row.name;
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 130u) << row.name << " leaves the position after it";
  return 0;
}

TEST_F(SharedLockTest, PositionedTransfersMeetLocksAsTheirGuardSays) {
  WorkstationClient other;
  const std::string id = otherOpens(other);
  HANDLE file = open();
  for (const PositionedCase& row : positionedTable) {
    EXPECT_EQ(transferAt(file, row), row.unheld) << row.name;
    // An exclusive lock on exactly the transferred bytes would be refused if the transfer had kept
    // one.
    EXPECT_EQ(other.send("lock " + id + " 120 10"), "ok") << row.name << " leaves no lock behind";
    ASSERT_EQ(other.send("unlock " + id + " 120 10"), "ok");
    for (bool heldExclusive : {false, true}) {
      ASSERT_EQ(other.send((heldExclusive ? "lock " : "lockshared ") + id + " 100 50"), "ok");
      EXPECT_EQ(transferAt(file, row), heldExclusive ? row.underExclusive : row.underShared)
          << row.name << (heldExclusive ? " under an exclusive lock" : " under a shared lock");
      ASSERT_EQ(other.send("unlock " + id + " 100 50"), "ok");
    }
    // Taken only after the other process has let go, as the ranges are the same.
    ASSERT_EQ(lockEx(file, exclusive, 100, 50), 0u);
    EXPECT_EQ(transferAt(file, row), row.underOwnExclusive) << row.name << " under the handle's own lock";
    ASSERT_EQ(unlockEx(file, 100, 50), 0u);
  }
}

TEST_F(SharedLockTest, PositionedTransfersKeepTheHandlesAccess) {
  HANDLE reader = open(GENERIC_READ);
  DWORD done = 0;
  // With each guard, unchecked included, writing through a read-only handle is denied: skipping
  // the lock check does not skip the access check.
  for (const PositionedCase& row : positionedTable) {
    if (!row.write) continue;
    EXPECT_FALSE(platform::writeFileAt(reader, 10, "b", 1, &done, row.guard)) << row.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << row.name;
  }
  char byte = 0;
  // 2^63 is the first offset that a signed 64-bit position cannot hold; it would turn negative.
  EXPECT_FALSE(platform::readFileAt(reader, ULONGLONG{1} << 63, &byte, 1, &done, platform::TransferGuard::checked));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
}
