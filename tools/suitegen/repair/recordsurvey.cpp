/*
 * Walks a data file's records once and gathers what its header and key files should agree with:
 * which records are in use, the lowest free one, the highest used one and the keys of each key
 * file. surveyRecords() settles the capacity first and then visits the records in ascending order,
 * on which the lowest and highest depend. Trouble with a single record is noted in the survey and
 * the walk goes on; a returned status means that the header or the length could not be read. The
 * image functions move whole key files past the record layer.
 */
#include "tools/suitegen/repair/recordsurvey.h"

#include <limits>

#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "platform/core/cfile.h"

namespace suitegen::repair {

namespace {

// Runs a transfer of the slot's file, answering a file exception as its status.
template <typename Transfer>
FileStatus onFile(std::int16_t slot, Transfer transfer) {
  // The slot is checked before the table is indexed with it, and a slot without an open file
  // answers a status instead of following a null pointer.
  if (!isValidSlot(slot) || fileTable[slot].file == nullptr) return FS_FILE_ERROR;
  try {
    // MFC throws its file exceptions as pointers that the catcher must delete, so the cause is
    // mapped before Delete(). Other exceptions pass through.
    return transfer(*fileTable[slot].file);
  } catch (CFileException* failure) {
    const FileStatus status = mapFileExceptionCause(failure->m_cause);
    failure->Delete();
    return status;
  }
}

// The capacity to walk: the header's when the file holds its records, else the register's.
std::int32_t walkedCapacity(const RecordSurvey& survey, std::int32_t registerCapacity) {
  if (survey.headerCapacityFits()) return survey.header.capacity;
  // Record 0 holds the header, so a file of 101 records has room for capacity 100 (100 < 101) but
  // not for 101. The caller takes -1 as no usable capacity.
  if (registerCapacity >= 0 && std::uint64_t(registerCapacity) < survey.fileRecords) return registerCapacity;
  return -1;
}

// Reads record n into the data slot's record buffer and, when it is in use, builds its keys.
void surveyRecord(const OpenDataSet& set, std::int32_t n, RecordSurvey& survey) {
  const std::int16_t slot = set.dataSlot();
  unsigned char* buffer = fileTable[slot].recordBuffer();
  if (const FileStatus status = readRecord(buffer, n, fileTable[slot].recordLength, slot, false); status != FS_OK) {
    // An unreadable record counts neither as used nor as free; it goes into `unjudged`, so that no
    // verdict rests on it.
    survey.problems.push_back("record " + std::to_string(n) + " cannot be read: " + statusText(status));
    survey.unjudged.insert(n);
    ++survey.unread;
    return;
  }
  if (isFreeRecord(buffer)) {
    // Zero means none found yet, as record 0 is never surveyed. The walk ascends, so the first
    // free record is the lowest.
    if (survey.lowestFree == 0) survey.lowestFree = n;
    return;
  }
  survey.used[static_cast<std::size_t>(n)] = true;
  ++survey.inUse;
  survey.highest = n;
  for (std::size_t k = 0; k < set.keySlots().size(); ++k) {
    unsigned char key[maxKeyLength];
    std::int16_t keyLength = 0;
    // buildKey is given the slot and not the record, so the record just read must still be in the
    // slot's buffer. A failure costs only this key file its key; the others are still built and
    // the record still counts as in use.
    if (const FileStatus status = buildKey(key, n, slot, set.keySlots()[k], keyLength); status != FS_OK) {
      survey.problems.push_back("record " + std::to_string(n) + " gives no key for " +
                                getFileName(set.keySlots()[k]).GetString() + ": " + statusText(status));
      survey.unjudged.insert(n);
      continue;
    }
    survey.keys[k].emplace(std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(keyLength)), n);
  }
}

}  // namespace

FileStatus fileLength(std::int16_t slot, std::uint64_t& length) {
  return onFile(slot, [&](CFile& file) {
    length = file.GetLength();
    return FS_OK;
  });
}

::FileHeader RecordSurvey::corrected() const {
  ::FileHeader fixed;
  fixed.nextFree = lowestFree;
  fixed.activeCount = inUse;
  fixed.capacity = capacity;
  fixed.highWater = highest;
  return fixed;
}

FileStatus surveyRecords(const OpenDataSet& set, RecordSurvey& survey) {
  const std::int16_t slot = set.dataSlot();
  // Also keeps a record length of zero away from the division below.
  if (fileTable[slot].recordLength < fileHeaderSize) return FS_FILE_ERROR;
  if (const FileStatus status = readFileHeader(survey.header, slot); status != FS_OK) return status;
  std::uint64_t length = 0;
  if (const FileStatus status = fileLength(slot, length); status != FS_OK) return status;
  // A partial record at the end does not count: 1050 bytes at 100 a record are 10 records, numbers
  // 0 to 9.
  survey.fileRecords = length / fileTable[slot].recordLength;
  survey.capacity = walkedCapacity(survey, set.dataFile().grownCapacity);
  // Sized before the early return, so there is a list for each key file even when no record is
  // walked.
  survey.keys.assign(set.keySlots().size(), {});
  if (survey.capacity < 0) return FS_OK;
  // One element more than the capacity lets a record number be the index directly; element 0 stays
  // false.
  survey.used.assign(static_cast<std::size_t>(survey.capacity) + 1, false);
  for (std::int32_t n = 1; n <= survey.capacity; ++n) surveyRecord(set, n, survey);
  // With no free record found, the hint points just behind the capacity: 101 for a capacity of
  // 100.
  if (survey.lowestFree == 0) survey.lowestFree = survey.capacity + 1;
  return FS_OK;
}

FileStatus readKeyFileImage(std::int16_t keySlot, std::string& bytes) {
  // The index lock is taken before the length is asked for, so that length and content belong
  // together.
  IndexLock lock(keySlot);
  if (const FileStatus status = lock.acquireRetrying(); status != FS_OK) return status;
  return onFile(keySlot, [&](CFile& file) {
    const ULONGLONG length = file.GetLength();
    // CFile counts a transfer in UINT, so a longer file is refused before the cast could cut its
    // length.
    if (length > std::numeric_limits<UINT>::max()) return FS_FILE_ERROR;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    file.Seek(0, CFile::begin);
    // Shrinks the image to the bytes really read, so a short read leaves no zero bytes that look
    // like content.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return FS_OK;
  });
}

// Overwrites from the start and does not set the file's length, so bytes behind a shorter image
// would stay.
FileStatus writeKeyFileImage(std::int16_t keySlot, const std::string& bytes) {
  if (bytes.size() > std::numeric_limits<UINT>::max()) return FS_FILE_ERROR;
  return onFile(keySlot, [&](CFile& file) {
    file.Seek(0, CFile::begin);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return FS_OK;
  });
}

}  // namespace suitegen::repair
