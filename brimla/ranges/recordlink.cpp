#include "brimla/ranges/recordlink.h"

#include <memory>

#include "brimla/data/fields.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"

namespace {

constexpr std::int16_t dataRecordSet = 2;
constexpr std::int16_t linkFailed = -1;

// Writes one link field of a record: lock (waiting for another workstation), read, change, rewrite, unlock.
bool setNeighbourLink(const RecordLink& link, std::int32_t neighbour, std::int16_t field, std::int32_t value) {
  if (lockFileRecord(neighbour, link.slot, true) != FS_OK) return false;
  std::int32_t number = neighbour;
  bool written = recordOp(dataRecordSet, number, link.slot, 'G') == FS_OK &&
                 putField(dataRecordSet, field, &value, link.slot) == FS_OK &&
                 recordOp(dataRecordSet, number, link.slot, 'P') == FS_OK;
  if (unlockFileRecord(neighbour, link.slot) != FS_OK) written = false;
  return written;
}

// The record's own links, put into its record buffer and rewritten.
bool writeOwnLinks(const RecordLink& link, std::int32_t previous, std::int32_t next) {
  std::int32_t number = link.record;
  return putField(dataRecordSet, link.previousField, &previous, link.slot) == FS_OK &&
         putField(dataRecordSet, link.nextField, &next, link.slot) == FS_OK &&
         recordOp(dataRecordSet, number, link.slot, 'P') == FS_OK;
}

// The next link of the neighbour, read with the lock wait.
bool readNextLink(const RecordLink& link, std::int32_t* next) {
  std::int32_t number = link.neighbour;
  return recordOp(dataRecordSet, number, link.slot, 'G') == FS_OK &&
         getField(dataRecordSet, link.nextField, next, link.slot) == FS_OK;
}

bool linkIntoEmptyChain(RecordLink& link) {
  if (!writeOwnLinks(link, 0, 0)) return false;
  link.first = link.record;
  link.last = link.record;
  return true;
}

bool linkAtFront(RecordLink& link) {
  const std::int32_t oldFirst = link.first;
  if (!writeOwnLinks(link, 0, oldFirst)) return false;
  if (!setNeighbourLink(link, oldFirst, link.previousField, link.record)) return false;
  link.first = link.record;
  return true;
}

// The neighbour stays locked from the read of its next link to its rewrite; the record's own buffer is kept
// while the neighbour is read into the same buffer.
bool linkAfterNeighbour(RecordLink& link) {
  if (lockFileRecord(link.neighbour, link.slot, true) != FS_OK) return false;
  std::int32_t after = 0;
  const std::uint16_t length = fileTable[link.slot].recordLength;
  unsigned char* buffer = fileTable[link.slot].recordBuffer();
  std::unique_ptr<unsigned char[]> own(new unsigned char[length]);
  movmem(buffer, own.get(), length);
  bool linked = readNextLink(link, &after);
  movmem(own.get(), buffer, length);
  linked = linked && writeOwnLinks(link, link.neighbour, after) &&
           setNeighbourLink(link, link.neighbour, link.nextField, link.record);
  if (unlockFileRecord(link.neighbour, link.slot) != FS_OK) linked = false;
  if (!linked) return false;
  if (after == 0) {
    link.last = link.record;
    return true;
  }
  return setNeighbourLink(link, after, link.previousField, link.record);
}

}  // namespace

std::int16_t linkRecord(RecordLink* link, std::int16_t add) {
  if (link == nullptr || !isValidSlot(link->slot) || fileTable[link->slot].recordBuffer() == nullptr) {
    return linkFailed;
  }
  if ((link->first == 0) != (link->last == 0)) return linkFailed;  // a chain with one end only
  if (add != 0) {
    link->record = 0;
    std::int32_t added = 0;
    if (recordOp(dataRecordSet, added, link->slot, 'A') != FS_OK || added < 1) return linkFailed;
    link->record = added;
  }
  bool linked = false;
  if (link->first == 0 && link->last == 0) {
    linked = linkIntoEmptyChain(*link);
  } else if (link->neighbour == 0) {
    linked = linkAtFront(*link);
  } else {
    linked = linkAfterNeighbour(*link);
  }
  if (!linked) return linkFailed;
  std::int32_t number = link->record;
  return recordOp(dataRecordSet, number, link->slot, 'G') == FS_OK ? 0 : linkFailed;
}
