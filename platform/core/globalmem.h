// Global memory blocks: the Win32 GlobalAlloc family, as the clipboard and older code hand memory around.
//
// A fixed block (GMEM_FIXED) is known by its data pointer: the HGLOBAL is the pointer itself. A moveable
// block (GMEM_MOVEABLE) is known by a handle that is not a pointer; GlobalLock answers its data and counts
// the locks, GlobalUnlock counts them down. A moveable block of size 0 is "discarded": GlobalLock answers
// null. The data stays where it is while a block is locked; GlobalReAlloc may move an unlocked moveable
// block (its handle stays), and moves a fixed block only when GMEM_MOVEABLE is passed (the new pointer is
// its new handle). Data is aligned for any type. GMEM_DDESHARE/GMEM_SHARE, GMEM_NOCOMPACT, GMEM_NODISCARD
// and GMEM_DISCARDABLE are accepted and change nothing in one process.
//
// Whoever allocates a block owns it until GlobalFree, or until it is handed to an owner that takes it (the
// clipboard's SetClipboardData). Failures answer as Win32 does and set the last error (ERROR_INVALID_HANDLE
// for an unknown handle, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_LOCKED). Every function may be called from any
// thread; using one block's data from two threads is the callers' to coordinate.
#pragma once

#include "platform/core/wintypes.h"

#define ERROR_DISCARDED 157L

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_NOT_BANKED 0x1000u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GMEM_NOTIFY 0x4000u
#define GMEM_DISCARDED 0x4000u
#define GMEM_INVALID_HANDLE 0x8000u
#define GMEM_LOCKCOUNT 0x00FFu
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A new block of `bytes` bytes (zeroed with GMEM_ZEROINIT); null with ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's data; for a moveable block one more lock. Null for an unknown or discarded block.
LPVOID GlobalLock(HGLOBAL memory);
// One lock less: TRUE while the block stays locked; FALSE with NO_ERROR once unlocked (and always for a
// fixed block), FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL memory);
// The lock count in the low byte, GMEM_DISCARDED, GMEM_DDESHARE; GMEM_INVALID_HANDLE for an unknown handle.
UINT GlobalFlags(HGLOBAL memory);
// The handle of the block whose data starts at `pointer`, or null.
HGLOBAL GlobalHandle(LPCVOID pointer);
// Frees the block; null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL memory);
// Resizes the block (GMEM_ZEROINIT zeroes what grows) or, with GMEM_MODIFY, makes a fixed block moveable.
// Answers the block's handle, which for a fixed block is its new data pointer; null on failure, the block
// unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);

namespace platform {
// True when `handle` names a live global memory block; leaves the last error alone.
bool isGlobalMemoryBlock(HANDLE handle);
}  // namespace platform
