/*
 * Keeps fixed and moveable memory blocks in one process-wide table, so that a handle can be
 * checked, locked, resized and freed by its value. The table's mutex is held while a record in it
 * is looked up or changed. A fixed block is keyed by its data address and a moveable one by its
 * record's address, so a step that changes this key must take the record out and enter it again.
 * Failures are reported through the calling thread's last error.
 */
#include "platform/core/globalmem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"

namespace {

// Not copyable: the record owns its data, and its own address serves as the handle of a moveable
// block.
struct Block {
  void* data = nullptr;  // null only for a discarded moveable block
  SIZE_T size = 0;
  // Bytes obtained for data, never below size. Shrinking leaves it alone, so growing back up to it
  // needs no move.
  SIZE_T capacity = 0;
  bool moveable = false;
  bool shared = false;
  // Stays 0 for a fixed block.
  unsigned lockCount = 0;

  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { std::free(data); }
};

// Blocks by handle value: a fixed block's data pointer, or the address of a moveable block's record.
struct BlockTable {
  std::mutex mutex;
  std::unordered_map<ULONG_PTR, std::unique_ptr<Block>> blocks;
};

BlockTable& table() {
  static BlockTable* instance = new BlockTable;  // lives until the process ends, past static destructors
  return *instance;
}

ULONG_PTR keyOf(HGLOBAL memory) { return reinterpret_cast<ULONG_PTR>(memory); }

HGLOBAL handleOf(const Block& block) {
  return reinterpret_cast<HGLOBAL>(block.moveable ? reinterpret_cast<ULONG_PTR>(&block)
                                                  : reinterpret_cast<ULONG_PTR>(block.data));
}

// The caller holds the mutex for as long as it uses the result; otherwise another thread could
// free the record meanwhile.
Block* findBlock(BlockTable& t, HGLOBAL memory) {
  auto found = t.blocks.find(keyOf(memory));
  if (found == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

// Storage for `bytes` bytes (at least one, so a fixed block always has a distinct pointer).
void* allocateData(SIZE_T bytes, bool zeroed) {
  SIZE_T real = std::max<SIZE_T>(bytes, 1);
  return zeroed ? std::calloc(real, 1) : std::malloc(real);
}

HGLOBAL insertBlock(BlockTable& t, std::unique_ptr<Block> block) {
  // Computed first, because the move below empties the pointer.
  HGLOBAL handle = handleOf(*block);
  t.blocks.emplace(keyOf(handle), std::move(block));
  return handle;
}

// Gives the block `bytes` bytes of data, moving it when `mayMove`; false when that needs a move not allowed.
bool resizeData(Block& block, SIZE_T bytes, bool zeroed, bool mayMove) {
  if (bytes > block.capacity || block.data == nullptr) {
    if (!mayMove) return false;
    // A failed realloc leaves the old data valid, so the block is unchanged; with null data it
    // allocates afresh, which revives a discarded block.
    void* moved = std::realloc(block.data, std::max<SIZE_T>(bytes, 1));
    if (moved == nullptr) return false;
    block.data = moved;
    block.capacity = std::max<SIZE_T>(bytes, 1);
  }
  // Measured from size, not capacity: a block of 100 bytes cut to 40 and regrown to 80 stays in
  // place, and bytes 40 to 79 are cleared of old content.
  if (zeroed && bytes > block.size) std::memset(static_cast<char*>(block.data) + block.size, 0, bytes - block.size);
  block.size = bytes;
  return true;
}

// Expects the mutex held and the handle already verified, as the lookup result is used unchecked.
HGLOBAL reallocate(BlockTable& t, HGLOBAL memory, SIZE_T bytes, UINT flags) {
  auto found = t.blocks.find(keyOf(memory));
  Block& block = *found->second;
  if ((flags & GMEM_MODIFY) != 0) {
    // With GMEM_MODIFY the byte count is ignored.
    if ((flags & GMEM_MOVEABLE) == 0 || block.moveable) return memory;
    auto owned = std::move(found->second);
    t.blocks.erase(found);
    // The data stays put, but the handle becomes the record's address and the old one is no longer
    // found.
    owned->moveable = true;
    return insertBlock(t, std::move(owned));
  }
  // Resizing to zero discards the data but keeps the handle; a locked block falls through and
  // keeps its storage with size 0.
  if (block.moveable && bytes == 0 && block.lockCount == 0) {
    std::free(block.data);
    block.data = nullptr;
    block.size = block.capacity = 0;
    return memory;
  }
  // Without permission to move, a resize succeeds only within the present capacity.
  bool mayMove = block.moveable ? block.lockCount == 0 : (flags & GMEM_MOVEABLE) != 0;
  if (!resizeData(block, bytes, (flags & GMEM_ZEROINIT) != 0, mayMove)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // realloc may grow a fixed block in place, and then its key still holds.
  if (block.moveable || keyOf(handleOf(block)) == keyOf(memory)) return memory;
  auto owned = std::move(found->second);  // a fixed block that moved is known by its new pointer
  t.blocks.erase(found);
  return insertBlock(t, std::move(owned));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  block->shared = (flags & GMEM_DDESHARE) != 0;
  // A moveable block of zero bytes starts out discarded, without data.
  if (!(block->moveable && bytes == 0)) {
    block->data = allocateData(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (block->data == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    block->size = bytes;
    block->capacity = std::max<SIZE_T>(bytes, 1);
  }
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  return insertBlock(t, std::move(block));
}

LPVOID GlobalLock(HGLOBAL memory) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = findBlock(t, memory);
  if (block == nullptr) return nullptr;
  if (block->data == nullptr) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  // The count stops at 255 so that it fits the low byte GlobalFlags reports; further locks still
  // answer the data.
  if (block->moveable && block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = findBlock(t, memory);
  if (block == nullptr) return FALSE;
  if (block->moveable && block->lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (block->moveable) --block->lockCount;
  SetLastError(NO_ERROR);
  return block->lockCount > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = findBlock(t, memory);
  return block != nullptr ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL memory) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = findBlock(t, memory);
  if (block == nullptr) return GMEM_INVALID_HANDLE;
  UINT flags = block->lockCount & GMEM_LOCKCOUNT;
  if (block->moveable && block->data == nullptr) flags |= GMEM_DISCARDED;
  if (block->shared) flags |= GMEM_DDESHARE;
  return flags;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  // Discarded blocks have null data, so a null pointer would match one of them.
  if (pointer != nullptr) {
    for (const auto& [key, block] : t.blocks) {
      if (block->data == pointer) return handleOf(*block);
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  // Declared before the lock, so the memory is released after the mutex. The key is erased by
  // then, and a new block given the same address can be entered.
  std::unique_ptr<Block> freed;
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  auto found = t.blocks.find(keyOf(memory));
  if (found == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  freed = std::move(found->second);
  t.blocks.erase(found);
  return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  if (findBlock(t, memory) == nullptr) return nullptr;
  return reallocate(t, memory, bytes, flags);
}

namespace platform {
// Searches the table directly because findBlock would set the last error on a miss.
bool isGlobalMemoryBlock(HANDLE handle) {
  BlockTable& t = table();
  std::lock_guard lock(t.mutex);
  return t.blocks.count(keyOf(static_cast<HGLOBAL>(handle))) > 0;
}
}  // namespace platform
