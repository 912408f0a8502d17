/*
 * Fills the destination with a default folder first and replaces it with the table's record only
 * after all reads have succeeded, so an early return leaves a usable text. OpenFileHold keeps the
 * table open for the length of the call.
 */
#include "brimla/data/datapath.h"

#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/recordio.h"
#include "brimla/data/systemtables.h"

FileStatus getDataPath(std::uint8_t pathNumber, char* destination) {
  std::strncpy(destination, getConfigValue("AUSER"), dataPathSize - 1);
  destination[dataPathSize - 1] = '\0';
  if (pathNumber == 0) return FS_OK;
  OpenFileHold table;
  if (FileStatus status = table.open(systemFilePath("JXPATHTB.DAT"), 0); status != FS_OK) {
    return status;
  }
  FileHeader header;
  if (FileStatus status = readFileHeader(header, table.slot()); status != FS_OK) return status;
  // A number beyond the table is no error: the default stands.
  if (pathNumber > header.highWater) return FS_OK;
  char record[pathRecordLength];
  if (FileStatus status = readRecord(record, pathNumber, pathRecordLength, table.slot(), false); status != FS_OK) {
    return status;
  }
  std::memcpy(destination, record, pathRecordLength);
  // A record may fill all 52 bytes without a NUL.
  destination[pathRecordLength] = '\0';
  return FS_OK;
}
