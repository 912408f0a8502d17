// What an open data file's records say: which records 1 to the capacity are in use, the header counts they
// call for, and the key each record gives each of the data file's key files (built by the engine's buildKey
// from the register's field tables). Records are read through the engine without waiting; the whole file
// images of key files are read and written here too.
//
// One thread; the slots belong to an OpenDataSet (companyfiles.h) that outlives the survey's use.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brimla/data/filetable.h"
#include "tools/suitegen/repair/companyfiles.h"

namespace suitegen::repair {

// The file's length in whole bytes; a failure answers its status.
FileStatus fileLength(std::int16_t slot, std::uint64_t& length);

struct RecordSurvey {
  ::FileHeader header;            // as stored
  std::uint64_t fileRecords = 0;  // whole records the file holds, record 0 included
  // The records walked are 1 to capacity: the header's capacity when the file holds records 0 to it, else
  // the register's grown-to capacity when the file holds those; -1 when neither fits the file.
  std::int32_t capacity = -1;
  std::int32_t inUse = 0;
  std::int32_t unread = 0;      // records that could not be read (neither in use nor free)
  std::int32_t highest = 0;     // the highest record in use; 0 when none is
  std::int32_t lowestFree = 0;  // the lowest free record; capacity + 1 when none is
  std::vector<bool> used;       // indexed by record number, 0 to capacity
  // Per key file (in the set's order): every record in use's key, whole, with its record number.
  std::vector<std::map<std::string, std::int32_t>> keys;
  // Records that could not be read or keyed: "record N: reason"; their numbers.
  std::vector<std::string> problems;
  std::set<std::int32_t> unjudged;

  bool headerCapacityFits() const { return header.capacity >= 0 && std::uint64_t(header.capacity) < fileRecords; }
  bool isUsed(std::int64_t record) const {
    return record >= 1 && record < static_cast<std::int64_t>(used.size()) && used[record];
  }
  // The header the records call for: next-free the lowest free record, active the records in use, the
  // capacity walked, high-water the highest in use.
  ::FileHeader corrected() const;
};

// Surveys the set's data file; a header or length that cannot be read answers its status.
FileStatus surveyRecords(const OpenDataSet& set, RecordSurvey& survey);

// The key file's bytes as stored, read in one piece while record 0, its update lock, is held here (so no
// other workstation's key update is half done in them).
FileStatus readKeyFileImage(std::int16_t keySlot, std::string& bytes);
// Writes the bytes over the start of the key file (bytes behind them stay).
FileStatus writeKeyFileImage(std::int16_t keySlot, const std::string& bytes);

}  // namespace suitegen::repair
