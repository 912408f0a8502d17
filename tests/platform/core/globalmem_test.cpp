/*
 * Checks the global memory calls through the handles, pointers and last errors they give back. A
 * fixed block's handle is its data pointer, so moving it changes the handle; a moveable block's
 * handle outlives its data's address, and a lock count decides whether the data may move. The
 * tests run in that order and finish with the step from one kind to the other.
 */
#include "platform/core/globalmem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/lasterror.h"

namespace {

TEST(GlobalMemoryTest, FixedBlocksAreTheirOwnPointers) {
  HGLOBAL block = GlobalAlloc(GPTR, 32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), static_cast<void*>(block));
  EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(block)), 32), std::string(32, '\0'));
  EXPECT_EQ(GlobalSize(block), 32u);
  EXPECT_EQ(GlobalHandle(block), block);
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));

  // Growing a fixed block needs leave to move it; its new pointer is its new handle.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GlobalSize(block), 32u);
  // The fourth byte copied is the terminator, which the string comparison after the move relies
  // on.
  std::memcpy(GlobalLock(block), "abc", 4);
  HGLOBAL moved = GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(moved, nullptr);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(moved)), "abc");
  // Looks at the last byte of the grown block, far beyond the original 32, to show that the added
  // part is zeroed.
  EXPECT_EQ(static_cast<char*>(GlobalLock(moved))[(1 << 20) - 1], '\0');
  EXPECT_EQ(GlobalSize(moved), static_cast<SIZE_T>(1 << 20));
  EXPECT_EQ(GlobalFree(moved), nullptr);
  EXPECT_EQ(GlobalSize(moved), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(GlobalMemoryTest, MoveableBlocksCountTheirLocks) {
  HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, 10);
  ASSERT_NE(block, nullptr);
  void* data = GlobalLock(block);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data, static_cast<void*>(block));
  EXPECT_EQ(GlobalLock(block), data);
  // The low bits carry the lock count, 2 after two locks, beside the flag given at allocation.
  EXPECT_EQ(GlobalFlags(block), 2u | GMEM_DDESHARE);
  EXPECT_EQ(GlobalHandle(data), block);

  // A locked block keeps its data where it is.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GlobalUnlock(block), TRUE);
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  // The count is already 0, so this FALSE is a failure; the FALSE before it meant that the last
  // lock had gone. Only the last error tells them apart.
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  std::memcpy(GlobalLock(block), "moveable", 9);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT), block);  // unlocked, it may move; the handle stays
  EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "moveable");
  GlobalUnlock(block);

  // Size 0 discards the data but keeps the handle, which still has to be freed.
  EXPECT_EQ(GlobalReAlloc(block, 0, 0), block);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDED, GMEM_DISCARDED);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
}

TEST(GlobalMemoryTest, ModifyMakesAFixedBlockMoveable) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
  std::memcpy(fixed, "xyz", 4);
  // With GMEM_MODIFY the size of 0 is not applied, so nothing is discarded and "xyz" survives
  // under a new handle.
  HGLOBAL moveable = GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE);
  ASSERT_NE(moveable, nullptr);
  EXPECT_NE(moveable, fixed);
  EXPECT_FALSE(platform::isGlobalMemoryBlock(fixed));
  EXPECT_STREQ(static_cast<char*>(GlobalLock(moveable)), "xyz");
  EXPECT_EQ(GlobalFlags(moveable) & GMEM_LOCKCOUNT, 1u);
  GlobalUnlock(moveable);
  GlobalFree(moveable);
}

}  // namespace
