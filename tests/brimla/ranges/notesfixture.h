// A generated company with notes: owner file 1 of JXPR company 01 (field 1 the key T 6, 620 and 621 the note
// link, field 2 a secondary key T 10, blank), its key files 2 and 3, and notes file 90 (record set 2: 5 I 2, 6 L 4, 7 L 4, 8 L 4, 9 T 100) whose capacity
// the test chooses. Owner record 1 ("000010") has the 250-character note kNote in notes records 4, 2 and 6;
// record 2 ("000020") has none; record 3 ("000030") has a one-record note in record 8; owner record 5 is free.
// With a capacity of 20 or more the notes file also holds damaged chains: record 10 leads beyond the file
// (owner record 7), 12 and 13 run in a circle (owner record 9), 14 leads into owner 3's record 8 (owner 11).
// The files are opened through the engine, read and write; the checker reads chains back from the stored
// bytes, independently of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/brimla/data/enginefixture.h"

namespace notestest {

inline constexpr std::int16_t kOwnerFile = 1;
inline constexpr std::int16_t kIndexFile = 2;
inline constexpr std::int16_t kSecondaryIndexFile = 3;
inline constexpr std::int16_t kNotesFile = 90;
inline constexpr std::size_t kNotesRecordLength = 128;
inline constexpr std::size_t kOwnerRecordLength = 64;

extern const std::string kNote;  // 100 'A', 100 'B', 49 'C' and '!'

// A chain as the notes file stores it, walked from the owner's field 620.
struct StoredChain {
  std::int32_t first = 0;  // the owner's 620 and 621
  std::int32_t last = 0;
  std::vector<std::int32_t> records;  // in next-link order
  std::string text;                   // the pieces, the last without its trailing blanks
  // Every previous link names the record before, the first's is 0, the last record is `last`, and every
  // record names the owner.
  bool linked = false;
};

class NotesTest : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the company (notes file of the capacity given) and opens the three files; closes them first
  // when open.
  void openCompany(int notesCapacity = 20);
  void closeCompany();

  std::string notesPath() const { return path("JXPR0190.DAT"); }
  std::string ownerPath() const { return path("JXPR0101.DAT"); }

  // The chain from a first record, and the owner's chain (its 620 and 621 as stored).
  StoredChain chainFrom(std::int32_t first, std::int32_t ownerRecord) const;
  StoredChain ownerChain(std::int32_t ownerRecord) const;
  // Whether a notes record is free as stored.
  bool noteRecordFree(std::int32_t number) const;

  std::int16_t owner = -1;
  std::int16_t index = -1;
  std::int16_t secondaryIndex = -1;
  std::int16_t notes = -1;
};

}  // namespace notestest
