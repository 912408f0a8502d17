// Key files: B-trees over a data file's records, and the search through them.
//
// A data file (kind 'M') may have up to seven key files (kind 'K'), each over one combination of the data
// record's fields. A key is the concatenation of those fields in their stored form followed by the data
// record's number (big-endian, never 0), so every key is unique and names its record. Keys compare as
// unsigned bytes over the whole key length.
//
// A key file is a record file: record 0 begins with the 32-byte IndexHeader, every other record is a node
// or free (the free marks of filetable.h; a released node is all 0xFF). A node holds its key count, child 0
// and then, per key, the key and the child to its right (IndexNode). Leaves have every child 0; every key
// appears exactly once in the tree.
//
// Record 0 of a key file is its update lock: searches and updates (keyinsert.h) hold it from start to end, so
// no one sees a half-done update of another workstation. While it is held no other workstation writes a node,
// so the node reads and writes of that operation take no short transfer lock (recordio.h), and what the
// operation has read stays as read until it lets record 0 go: it may use those bytes again instead of reading
// them again. Nothing is kept beyond the operation.
//
// Threads: any thread; callers serialise their own use of one slot (its position and buffers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/filetable.h"

inline constexpr int indexHeaderSize = 32;
inline constexpr int recordNumberSize = 4;
inline constexpr int minKeyLength = recordNumberSize + 1;
inline constexpr int maxKeyLength = 80;
inline constexpr int minKeysPerNode = 2;
inline constexpr int maxKeysPerNode = 11;
inline constexpr int maxIndexLevels = 8;
inline constexpr int indexDamageFlagOffset = 28;
inline constexpr char indexUsableFlag = 'N';
inline constexpr char indexDamagedFlag = 'Y';

// The first 32 bytes of record 0 of a key file, in native order once read (stored big-endian). Its first 16
// bytes are the record-file header: the next-free hint where the search for a free node starts, the nodes in
// use, the highest record number a node may have, and the high-water mark (key updates leave it alone).
struct IndexHeader : FileHeader {
  std::int32_t root = 0;         // 0 when the tree is empty
  std::uint16_t levels = 0;      // height of the tree; 0 when empty
  std::uint16_t keyLength = 0;   // key segments plus the record number, at most 80
  std::uint16_t keysPerNode = 0;  // the most keys a node holds, at most 11
  std::uint16_t maxLevels = 0;    // the deepest tree allowed, at most 8
  char damageFlag = indexUsableFlag;  // 'N' usable, 'Y' damaged by a failed or unfinished update

  static IndexHeader fromBytes(const unsigned char* bytes);
  // Writes the fields into bytes 0 to 28; bytes 29 to 31 are left as they are.
  void toBytes(unsigned char* bytes) const;
};

// Bytes of one node of the shape: count, children 0 to keysPerNode, keys 1 to keysPerNode.
std::size_t indexNodeLength(int keyLength, int keysPerNode);

// Whether a header read from the key file in the slot can be worked on: flag 'N', key length 5 to 80, keys per
// node 2 to 11, maximum levels 1 to 8, levels at most the maximum, a capacity of at least 1, an active count
// from 0 to the capacity, a root in 1 to the capacity unless the tree is empty, a record length that holds the header
// and a node, and, when the slot has a field table, the key length its key segments give (registeredKeyLength).
bool isUsableIndexHeader(const IndexHeader& header, std::int16_t keySlot);

// Reads the 32-byte header from record 0 of the key file, without waiting; raw receives the stored bytes.
FileStatus readIndexHeader(IndexHeader& header, unsigned char* raw, std::int16_t keySlot);

// The record where the bulk load and a fresh file put the root, and where updates keep it (keyinsert.h).
inline constexpr std::int32_t rootRecord = 1;

// readIndexHeader and, in the same read, record 1 (rootRecord) after it: head receives two record lengths, record 0
// then record 1, and rootRead tells whether record 1 came with it (a file holding only record 0 gives the header
// alone). Meant for an operation holding record 0, whose node reads go without a short lock.
FileStatus readIndexHead(IndexHeader& header, unsigned char* head, bool& rootRead, std::int16_t keySlot);

// Holds record 0 of a key file, the lock of its searches and updates, for as long as it lives (or until
// release). Only the attempt that answered FS_OK is released.
class IndexLock {
 public:
  explicit IndexLock(std::int16_t keySlot) : slot_(keySlot) {}
  ~IndexLock() { release(); }
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;

  // Waits through the lock-wait hook while another open file holds it (updates).
  FileStatus acquireWaiting();
  // Sleeps keySearchRetryMilliseconds between attempts while another open file holds it, with no wait
  // dialog (searches).
  FileStatus acquireRetrying();
  void release();

 private:
  FileStatus held(FileStatus status);

  std::int16_t slot_;
  bool held_ = false;
};

// The key length the slot's field table gives: the lengths of its record-set-1 fields plus the record number;
// 0 when the slot has no such fields.
int registeredKeyLength(std::int16_t keySlot);

// A view of one node in a caller's buffer (record length bytes or more); the view never owns the bytes.
// Indexes are not checked: keys 1 to count, children 0 to count.
class IndexNode {
 public:
  IndexNode(unsigned char* bytes, int keyLength) : bytes_(bytes), keyLength_(keyLength) {}

  int count() const;
  void setCount(int count);
  unsigned char* key(int index) const { return bytes_ + keyOffset(index); }
  std::int32_t child(int index) const;
  void setChild(int index, std::int32_t child);
  unsigned char* bytes() const { return bytes_; }

  // Entry i is key i with child i after it.
  int entryLength() const { return keyLength_ + recordNumberSize; }
  std::size_t keyOffset(int index) const { return 6 + static_cast<std::size_t>(index - 1) * entryLength(); }
  std::size_t childOffset(int index) const { return 2 + static_cast<std::size_t>(index) * entryLength(); }

 private:
  unsigned char* bytes_;
  int keyLength_;
};

// Builds the key of the data record in the data file's record buffer for the key file: the data file's
// record-set-2 fields named by the key file's record-set-1 field table, in order, then the record number's
// absolute value big-endian. A negative record number builds the key as the record was read: secondary-key
// segments come from their hold copies. keyLength is set to the key's length (0 on failure). key must hold
// maxKeyLength bytes.
// Failures: a key file without key fields, or a key field the data file lacks, shows message 35 (routine
// 53, that file's name) and answers showError's answer; a key whose length differs from the key file's
// (or exceeds maxKeyLength) shows message 32 (routine 53, the key file's name) and answers showError's
// answer; nothing beyond keyLength bytes is written.
FileStatus buildKey(unsigned char* key, std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keySlot,
                    std::int16_t& keyLength);

// Search modes: searchExact, searchNext and searchPrevious find one key; a mode n >= 2 fetches the n keys
// following the given one, n <= -2 the -n keys preceding it (nearest first).
inline constexpr std::int16_t searchExact = 0;
inline constexpr std::int16_t searchNext = 1;
inline constexpr std::int16_t searchPrevious = -1;

// Searches the key file. key holds the search key (its first significantLength bytes count; the rest of the
// first key slot, up to the key length, is set to zero bytes); it receives the key found, or for a multi-key
// fetch the keys fetched one slot (key length) after another, and must hold fetch count + 1 keys.
//   exact:    the first key whose first significantLength bytes equal the given ones
//   next:     the first key above the given one
//   previous: the last key below the given one
// For one key it answers the key's record number, or -33 (none; for exact, the slot holds the following
// key), -32 (the index is damaged: flagged, also when empty, no root, an inconsistent header, a node that
// cannot be read, a free node, or a child or record number out of range) or a negated read or lock status.
// For a multi-key fetch it answers the number of keys fetched; when the index ended first, the slot after
// the last key holds -33 big-endian in its last four bytes.
// Record 0 of the key file is held meanwhile; while another open file holds it, the search sleeps briefly
// and tries again, without the wait dialog.
std::int32_t searchKey(unsigned char* key, std::int16_t significantLength, std::int16_t mode, std::int16_t keySlot);

// The pause between two attempts of a search to lock record 0 of a key file.
inline constexpr unsigned keySearchRetryMilliseconds = 1;
