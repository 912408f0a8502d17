// The stored forms of the users file's login values and rights (JXSYSTEM.DAT, see rights.h). This is the
// file format; the users-file writers (the administration module, tools/suitegen) apply the same rules.
//
// Without a server these forms only stop casual copying between users and casual reading: a name can be
// decoded by anyone who has these rules, and a user who can write the users file can give himself any right.
// The permissions of the AFILES folder protect the users file; the one secret kept is the password, stored
// only as a one-way salted slow hash.
//
// Login values. A name or password is an eight-character text, blank-padded (a shorter text is padded, a
// longer one cut). Each is stored as a pair of 8-byte fields, "first value" and "second value" (the users
// file calls them doubles and keeps them in double-sized fields). A pair is compared byte for byte, never as
// doubles; two logins are the same when both fields are equal (password pairs in constant time).
//
// Name pair (reversible, never all zero bytes, always a finite double):
//   scramble the eight bytes n[0..7] with the key K = 5B C3 17 8E 29 F4 6A D1 and a running byte c (0xA7 at
//   the start): s[i] = ((n[i] XOR K[i]) + c) mod 256, then c = s[i];
//   first value  = the 64-bit pattern 0x400 << 52 | s[0] << 44 | s[1] << 36 | s[2] << 28 | s[3] << 20 | 0x4A17B;
//   second value = 0x401 << 52 | s[4] << 44 | s[5] << 36 | s[6] << 28 | s[7] << 20 | 0x4A17B;
//   each stored least significant byte first (the machine's double order).
//   Decoding reverses it: n[i] = ((s[i] - c) mod 256) XOR K[i], c = s[i]; a pair without those exponents
//   and that tag is not a name.
//
// Password pair: the 16 bytes of platform::passwordHash (Argon2id, platform/core/passwordhash.h) of the
// eight password bytes, salted by the installation salt followed by the eight name bytes; bytes 0-7 are the
// first value and 8-15 the second, as they come. The installation salt is 16 bytes of record 0 of the users
// file at offset 80 (installationSaltOffset), a part of the header nothing else uses; it is made at random
// when the file is made.
//
// The name key of a user: nk = L(first value) XOR rotl64(L(second value), 32), where L reads eight stored
// bytes as a little-endian 64-bit number. mix(z) is the 64-bit finaliser
//   z ^= z >> 30; z *= 0xBF58476D1CE4E5B9; z ^= z >> 27; z *= 0x94D049BB133111EB; z ^= z >> 31.
//
// Type-1 record (special rights): the eight bytes at offset 16 + 8 j (j = 0..6) are special right 101 + j.
//   A right is held when its bytes are the user's value for it:
//     value(j) = 0x3FF << 52 | mix(nk XOR (0x5350454349414C00 + j)) >> 12   (a double in [1, 2))
//   stored least significant byte first; any other bytes (writers store zero bytes) mean not held.
//   The check value at offset 72: c = nk; for j = 0..6: c = mix(c XOR L(stored bytes of right j));
//     check = 0x400 << 52 | c >> 12, stored least significant byte first.
//   A record whose check value disagrees grants no special right.
//
// Type-2 record (rights of one module and company): the 200 rights bytes (plane 0 then plane 1, as in the
// LoginRecord) are stored at offset 32 XORed with a key stream of 25 words, each stored least significant
// byte first:
//     seed = mix(nk XOR (scramble byte << 56) XOR 0x5249474854530000)   (the scramble byte is offset 22)
//     word k = mix(seed + k * 0x9E3779B97F4A7C15), k = 0..24
//   so the scramble is its own inverse. Offset 24, 32-bit big-endian: the checksum, the sum of the 200 rights
//   bytes before scrambling. A block copied from another user's chain unscrambles to other bytes, which the
//   checksum then almost always refuses.
//
// Pure functions of their arguments; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t loginTextLength = 8;
inline constexpr std::size_t loginValueSize = 8;

// One login value as stored: the first and second 8-byte fields.
struct LoginPair {
  std::array<std::uint8_t, loginValueSize> first{};
  std::array<std::uint8_t, loginValueSize> second{};

  bool operator==(const LoginPair&) const = default;
  // The two fields read from where a record keeps them.
  static LoginPair fromBytes(const unsigned char* first, const unsigned char* second);
  bool isZero() const;
};

inline constexpr std::size_t installationSaltSize = 16;
inline constexpr std::size_t installationSaltOffset = 80;  // in record 0 of the users file
using InstallationSalt = std::array<std::uint8_t, installationSaltSize>;

// The text as a login text: up to eight characters (up to a NUL), padded with blanks to eight.
std::array<char, loginTextLength> loginText(const char* text);

// The name pair of a text.
LoginPair encodeLoginText(const char* text);
// The eight characters of a name pair and a NUL; false (and an empty text) when the pair is not a name.
bool decodeLoginText(const LoginPair& pair, char (&text)[loginTextLength + 1]);

// The password pair of a password for a name; false when the hash cannot be computed (no memory). The copies
// of the password it makes are wiped before it returns; the pair is the caller's to wipe.
bool encodeLoginPassword(const char* password, const char* name, const InstallationSalt& salt, LoginPair& pair);
// Whether two password pairs are the same bytes, compared in a time that does not tell where they differ.
bool passwordPairsEqual(const LoginPair& typed, const LoginPair& stored);

// Type-1 record: the user's value of special right 101 + index (index 0..6), and the check value of the seven
// stored values (56 bytes as stored, right 101 first).
inline constexpr int specialRightCount = 7;
std::array<std::uint8_t, loginValueSize> specialRightValue(const LoginPair& name, int index);
std::array<std::uint8_t, loginValueSize> specialRightsCheck(const LoginPair& name, const unsigned char* values);

// Type-2 record: scrambles or unscrambles (the same operation) the 200 rights bytes in place, and their checksum.
inline constexpr std::size_t rightsBytesSize = 200;
void scrambleRights(const LoginPair& name, std::uint8_t scrambleByte, unsigned char* bytes);
std::uint32_t rightsChecksum(const unsigned char* bytes);
