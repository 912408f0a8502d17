// The users file JXSYSTEM.DAT built in memory and written whole, or read back to be changed (the `user`
// command). 232-byte records: record 0 the header (security code, master login, installation salt), records
// 1 to 25 four user slots each, records 26 on the users' rights chains in the order of the users, each user's
// chain a type-1 record of special rights (unless left out) and then one type-2 record per module and company.
// The format is in tools/suitegen/README.md ("The users block"). Faults can be asked for, to write a damaged
// file: a check value or checksum that disagrees, a chain that loops, runs into the slot records or past the
// high-water mark.
// Plain values owned by the caller; one thread at a time. Misuse throws suitegen::Error.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/suitegen/logincodes.h"

namespace suitegen {

constexpr std::size_t kUsersRecordLength = 232;
constexpr int kSlotRecordCount = 25;
constexpr int kSlotsPerRecord = 4;
constexpr std::uint32_t kSecurityOffCode = 59;
constexpr std::uint32_t kSecurityOnCode = 1;

// The bytes a user or the master carries into the login record.
struct UserBytes {
  std::uint8_t level = 0;
  std::uint8_t option = 0;
  std::uint8_t byte244 = 0;
  std::uint8_t byte245 = 0;
  std::uint8_t byte246 = 0;
};

// The rights of one module and company: 200 bytes, plane 0 (rights 1-8 of program p in byte p, bit r - 1)
// then plane 1 (rights 9-16, bit r - 9).
struct RightsBlock {
  std::string prefix;   // four characters
  std::string company;  // two characters; "00" for every company of the module
  std::string rights = std::string(kRightsBytesLength, '\0');
  std::uint8_t scrambleByte = 0;
  std::optional<std::uint32_t> checksum;  // written instead of the right one

  // Program 0-99, right 1-16; anything else throws.
  void grant(int program, int right);
  bool holds(int program, int right) const;
};

enum class ChainFault {
  None,
  Loop,             // the last record links back to the chain's first rights block (or to itself)
  IntoSlots,        // the last record links to slot record 1
  BeyondHighWater,  // the chain is written last and the header's high-water mark stops before its last record
};

struct User {
  std::string nameValue;      // 16 bytes (logincodes.h)
  std::string passwordValue;  // 16 bytes
  UserBytes bytes;
  bool specialRecord = true;    // the chain starts with a type-1 record
  std::set<int> specialRights;  // 101-107 held
  bool badSpecialCheck = false;
  std::vector<RightsBlock> blocks;
  ChainFault fault = ChainFault::None;
  std::optional<std::pair<int, int>> place;  // record 1-25 and slot 0-3; the first free slot unless given

  // The block of the module and company, added when missing.
  RightsBlock& block(const std::string& prefix, const std::string& company);
};

struct Master {
  std::string nameValue;
  std::string passwordValue;
  UserBytes bytes{100, 0, 0, 0, 0};
};

class UsersFile {
 public:
  std::uint32_t securityCode = kSecurityOnCode;  // kSecurityOffCode: security off
  std::string salt = std::string(kInstallationSaltLength, '\0');
  std::optional<Master> master;
  std::vector<User> users;
  std::optional<std::uint32_t> capacity;  // the last record unless a larger one is given

  // The user whose name value it is, or none.
  User* findUser(std::string_view nameValue);

  // The whole file.
  std::string bytes() const;
  // A users file taken apart; throws for one it cannot read whole (a damaged chain, a bad record length).
  static UsersFile read(std::string_view bytes);
};

}  // namespace suitegen
