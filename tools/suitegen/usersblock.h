// The `users` block of a description: the users file JXSYSTEM.DAT (tools/suitegen/usersfile.h).
//   users FILE [security on|off|CODE] [salt "HEX"] [capacity N]
//   master NAME PASSWORD [level N] [option N] [byte244 N] [byte245 N] [byte246 N]
//   user NAME PASSWORD [level N] [option N] [byte244 N] [byte245 N] [byte246 N] [record R slot S]
//     special CODE... | special none      special-check bad      no-special
//     rights PREFIX COMPANY [scramble-byte N] [checksum N|bad]
//       grant PROGRAMS RIGHTS...          (N, N-M, all; lists joined by commas)
//     chain loop|into-slots|beyond-high-water
// See tools/suitegen/README.md, "The users block".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "tools/suitegen/block.h"
#include "tools/suitegen/usersfile.h"

namespace suitegen {

std::unique_ptr<Block> openUsersBlock(const Line& opening);

// The numbers of a list like "1,3-5" or "all" (every number lowest..highest); throws naming `what`.
std::vector<int> numberList(std::string_view text, int lowest, int highest, std::string_view what);

// The security code of "on", "off" or a number.
std::uint32_t securityCodeOf(const Word& word);

}  // namespace suitegen
