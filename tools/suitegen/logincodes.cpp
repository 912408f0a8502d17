/*
 * Encodes names, passwords and rights into the byte forms of the users file, and decodes names. A
 * name's 16-byte value is the base of the rights functions: userKey folds it into 64 bits, and
 * finalise mixes that with a right's index, the stored rights or a scramble byte, so the results
 * are bound to the user. Passwords take another path, through libsodium with a salt made from the
 * installation and the name. The only state kept between calls is the result of starting
 * libsodium.
 */
#include "tools/suitegen/logincodes.h"

#include <sodium.h>

namespace suitegen {

namespace {

using u64 = std::uint64_t;

// A 64-bit pattern as its eight bytes, least significant first, and back.
std::string littleBytes(u64 pattern) {
  std::string bytes(8, '\0');
  // Shifting instead of copying memory gives the same order on every machine: 0x4A17B starts with
  // the bytes 7B A1 04.
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>((pattern >> (8 * i)) & 0xFF);
  return bytes;
}

u64 littlePattern(std::string_view bytes) {
  u64 pattern = 0;
  // The caller must pass at least eight bytes. Without the unsigned cast a byte above 7F would be
  // sign-extended and set all the bits above it.
  for (std::size_t i = 0; i < 8; ++i) pattern |= u64{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return pattern;
}

// Each step can be undone modulo 2^64, since the multipliers are odd, so different inputs give
// different results.
u64 finalise(u64 z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Needs all 16 bytes. Both fields end in the same 20-bit tag, which a plain xor would cancel to
// zeros; swapping the halves of the second field first prevents that.
u64 userKey(std::string_view nameValue) {
  const u64 second = littlePattern(nameValue.substr(8, 8));
  return littlePattern(nameValue.substr(0, 8)) ^ ((second << 32) | (second >> 32));
}

constexpr unsigned char kNameKey[8] = {0x5B, 0xC3, 0x17, 0x8E, 0x29, 0xF4, 0x6A, 0xD1};
constexpr u64 kNameTag = 0x4A17B;

// Four scrambled bytes in the mantissa's top 32 bits below the exponent, the tag below them.
u64 namePattern(u64 exponent, std::string_view scrambled) {
  // The four bytes fill bits 20 to 51, the first one highest, and the tag fits in the 20 bits
  // below.
  u64 mantissa = 0;
  for (char byte : scrambled) mantissa = (mantissa << 8) | static_cast<unsigned char>(byte);
  return (exponent << 52) | (mantissa << 20) | kNameTag;
}

// The static runs sodium_init once, even with several threads. It answers 1 when the library is
// already started, hence the test for not negative.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string loginTextBytes(std::string_view text) {
  if (text.size() > kLoginTextLength) {
    throw Error("the login text '" + std::string(text) + "' is longer than 8 characters");
  }
  return padded(text, kLoginTextLength);
}

std::string passwordTextBytes(std::string_view password) {
  if (password.size() > kLoginTextLength) throw Error("a password is longer than 8 characters");
  return padded(password, kLoginTextLength);
}

std::string nameValue(std::string_view name) {
  const std::string plain = loginTextBytes(name);
  std::string scrambled(kLoginTextLength, '\0');
  // Each byte is added to the scrambled one before it, so a changed character alters the bytes
  // after it too. For the name A: 41 xor 5B is 1A, plus A7 gives C1; the blank after it, 20 xor
  // C3, is E3, plus C1 gives A4.
  unsigned previous = 0xA7;
  for (std::size_t i = 0; i < kLoginTextLength; ++i) {
    previous = ((static_cast<unsigned char>(plain[i]) ^ kNameKey[i]) + previous) & 0xFF;
    scrambled[i] = static_cast<char>(previous);
  }
  return littleBytes(namePattern(0x400, scrambled.substr(0, 4))) +
         littleBytes(namePattern(0x401, scrambled.substr(4, 4)));
}

std::string nameOfValue(std::string_view value) {
  if (value.size() != kLoginValueLength) throw Error("a login value has 16 bytes");
  std::string scrambled;
  for (u64 exponent : {u64{0x400}, u64{0x401}}) {
    const u64 pattern = littlePattern(value.substr(exponent == 0x400 ? 0 : 8, 8));
    // The shift keeps the sign bit, so a negative number fails as well, and the differing
    // exponents refuse swapped fields.
    if (pattern >> 52 != exponent || (pattern & 0xFFFFF) != kNameTag) throw Error("the bytes are no name's value");
    for (int shift = 44; shift >= 20; shift -= 8) scrambled += static_cast<char>((pattern >> shift) & 0xFF);
  }
  std::string name(kLoginTextLength, '\0');
  unsigned previous = 0xA7;
  for (std::size_t i = 0; i < kLoginTextLength; ++i) {
    const unsigned stored = static_cast<unsigned char>(scrambled[i]);
    // Undoes the chain with the stored byte, not the decoded one: C1 minus A7 is 1A, xor 5B is 41.
    // The name keeps its trailing blanks.
    name[i] = static_cast<char>(((stored - previous) & 0xFF) ^ kNameKey[i]);
    previous = stored;
  }
  return name;
}

std::string passwordValue(std::string_view password, std::string_view name, std::string_view installationSalt) {
  if (installationSalt.size() != kInstallationSaltLength) throw Error("the installation salt has 16 bytes");
  if (!sodiumReady()) throw Error("libsodium cannot be initialised");
  std::string plain = passwordTextBytes(password);
  // Equal passwords of two users get different values. A renamed user needs the password value
  // computed again.
  const std::string saltInput = std::string(installationSalt) + loginTextBytes(name);
  unsigned char salt[crypto_pwhash_SALTBYTES];
  crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(saltInput.data()), saltInput.size(),
                     nullptr, 0);
  unsigned char hash[kLoginValueLength];
  // Argon2id, two passes over 1 MiB: the users file's fixed limits.
  const int hashed = crypto_pwhash(hash, sizeof hash, plain.data(), plain.size(), salt, 2, 1024 * 1024,
                                   crypto_pwhash_ALG_ARGON2ID13);
  // Wiped before the result is tested, so the copy is also cleared when the hash fails.
  sodium_memzero(plain.data(), plain.size());
  if (hashed != 0) throw Error("the password hash cannot be computed (out of memory)");
  std::string value(reinterpret_cast<const char*>(hash), sizeof hash);
  sodium_memzero(hash, sizeof hash);
  return value;
}

std::string randomInstallationSalt() {
  if (!sodiumReady()) throw Error("libsodium cannot be initialised");
  std::string salt(kInstallationSaltLength, '\0');
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

std::string heldSpecialRight(std::string_view nameValue, int code) {
  // Codes 101 to 107 become 0 to 6; the code is not checked here.
  const u64 index = static_cast<u64>(code - 101);
  return littleBytes((u64{0x3FF} << 52) | (finalise(userKey(nameValue) ^ (0x5350454349414C00ULL + index)) >> 12));
}

std::string specialCheckValue(std::string_view nameValue, std::string_view storedRights) {
  u64 running = userKey(nameValue);
  // Each round takes in the result of the last, so the order of the rights counts as well as their
  // bytes. All 56 bytes must be present.
  for (int right = 0; right < kSpecialRightCount; ++right) {
    running = finalise(running ^ littlePattern(storedRights.substr(8 * static_cast<std::size_t>(right), 8)));
  }
  return littleBytes((u64{0x400} << 52) | (running >> 12));
}

std::string scrambledRights(std::string_view nameValue, std::uint8_t scrambleByte, std::string_view rights) {
  const u64 seed = finalise(userKey(nameValue) ^ (u64{scrambleByte} << 56) ^ 0x5249474854530000ULL);
  std::string stream;
  // 25 words of eight bytes make the 200 bytes; longer rights would run past the stream.
  for (u64 word = 0; stream.size() < kRightsBytesLength; ++word) {
    stream += littleBytes(finalise(seed + word * 0x9E3779B97F4A7C15ULL));
  }
  std::string result(rights);
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<char>(result[i] ^ stream[i]);
  return result;
}

std::uint32_t rightsSum(std::string_view rights) {
  std::uint32_t sum = 0;
  // The cast keeps bytes above 7F positive; 200 bytes add up to 51000 at most.
  for (char byte : rights) sum += static_cast<unsigned char>(byte);
  return sum;
}

}  // namespace suitegen
