// The users file's stored forms of names, passwords and rights, encoded from the format alone (the rules
// are written out in tools/suitegen/README.md, "The users block"). A name or password is eight bytes,
// blank-padded (longer texts are refused by the callers); a login value is 16 bytes, the first and the second
// 8-byte field. Without a server these forms only stop casual copying; the folder's permissions protect the file.
// Pure functions; any thread. The password hash needs libsodium and throws suitegen::Error when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/suitegen/encoding.h"

namespace suitegen {

constexpr std::size_t kLoginTextLength = 8;
constexpr std::size_t kLoginValueLength = 16;  // first field, then second field
constexpr std::size_t kInstallationSaltLength = 16;
constexpr std::size_t kRightsBytesLength = 200;
constexpr int kSpecialRightCount = 7;  // 101 to 107

// The eight bytes of a login text: the text blank-padded; a longer one throws.
std::string loginTextBytes(std::string_view text);
// The same for a password, whose error never shows it.
std::string passwordTextBytes(std::string_view password);

// The 16 bytes of a name's login value.
std::string nameValue(std::string_view name);
// The name a login value holds; throws when the bytes are not a name's.
std::string nameOfValue(std::string_view value);

// The 16 bytes of a password's login value for a user of the installation.
std::string passwordValue(std::string_view password, std::string_view name, std::string_view installationSalt);

// 16 random bytes for a new installation.
std::string randomInstallationSalt();

// A type-1 record's eight bytes for special right `code` (101-107) held by the user of the name value, and
// the check value over the 56 bytes of the seven rights as stored.
std::string heldSpecialRight(std::string_view nameValue, int code);
std::string specialCheckValue(std::string_view nameValue, std::string_view storedRights);

// A type-2 record's 200 rights bytes scrambled for the user (and back: the scramble is its own inverse), and
// their checksum (the sum of the plain bytes).
std::string scrambledRights(std::string_view nameValue, std::uint8_t scrambleByte, std::string_view rights);
std::uint32_t rightsSum(std::string_view rights);

}  // namespace suitegen
