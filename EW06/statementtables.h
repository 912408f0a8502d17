// The statement tables: one entry per active deduction and per active pay type of the open company, in record
// order, with the user's check marks from the Lists page's grids. Built on company selection, marked by the
// main dialog just before a run, read by the run's flag look-ups.
//
// A table is one block of count + 1 entries, every byte zero at first; the extra last entry (number 0) ends
// it. StatementTable owns its block and copies it whole, so a run holds its own; a default-made table has no
// block (block() null), as when no company is open. Plain values: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t statementNameSize = 11;  // up to 10 characters and NUL

// The deduction flags in their order, which is also the order of the deduction grid's check columns 1 to 6.
enum DeductionFlag : std::size_t {
  ficaOasdiFlag,
  ficaHospitalFlag,
  insuranceOver50kFlag,
  dependentCareFlag,
  healthSavingsPlanFlag,
  healthCoverageFlag,
  deductionFlagCount
};
inline constexpr const char* deductionFlagNames[deductionFlagCount] = {
    "FICA OASDI", "FICA Hosp.", "Insurance $50k+", "Dependent Care", "Health Savings Plan", "Health Coverage"};
// The pay-type table's one flag, its grid's check column 1.
inline constexpr const char* payTypeFlagName = "Dependent Care";

struct DeductionEntry {
  std::int32_t number;                    // the deduction's record number
  char name[statementNameSize];           // deduction field 147
  std::uint8_t flags[deductionFlagCount];  // 1 checked, 0 not; indexed by DeductionFlag
};

struct PayTypeEntry {
  std::int32_t number;           // the pay type's record number
  char name[statementNameSize];  // pay-type field 108
  std::uint8_t dependentCare;
};

template <typename Entry>
class StatementTable {
 public:
  StatementTable() = default;
  // A block of count + 1 zeroed entries.
  explicit StatementTable(std::size_t count) : entries_(count + 1) {}

  bool exists() const { return !entries_.empty(); }
  // The block with its ending entry, or null without one.
  const Entry* block() const { return exists() ? entries_.data() : nullptr; }
  std::size_t count() const { return exists() ? entries_.size() - 1 : 0; }
  // The entries before the ending one.
  std::span<Entry> entries() { return {entries_.data(), count()}; }
  std::span<const Entry> entries() const { return {entries_.data(), count()}; }
  // Frees the block.
  void clear() { entries_ = {}; }

 private:
  std::vector<Entry> entries_;
};

using DeductionTable = StatementTable<DeductionEntry>;
using PayTypeTable = StatementTable<PayTypeEntry>;
