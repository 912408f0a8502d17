/*
 * Computes and compares stored password hashes through libsodium: the salt is condensed to the
 * fixed length that Argon2id takes, the password is hashed with it, and a failure leaves a zeroed
 * output.
 */
#include "platform/core/passwordhash.h"

#include <sodium.h>

#include <cstring>

namespace platform {

namespace {

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;  // thread-safe once; repeated calls of sodium_init are harmless
  return ready;
}

}  // namespace

bool passwordHash(const void* password, std::size_t passwordLength, const void* salt, std::size_t saltLength,
                  std::uint8_t (&hash)[passwordHashSize]) {
  // Cleared before the library check, so that the early return below already leaves zero bytes.
  std::memset(hash, 0, sizeof hash);
  if (!sodiumReady()) return false;
  unsigned char condensed[crypto_pwhash_SALTBYTES];
  // crypto_generichash refuses outputs shorter than its minimum; the fit is settled at compile
  // time.
  static_assert(crypto_pwhash_SALTBYTES >= crypto_generichash_BYTES_MIN);
  crypto_generichash(condensed, sizeof condensed, static_cast<const unsigned char*>(salt), saltLength, nullptr, 0);
  const int result = crypto_pwhash(hash, sizeof hash, static_cast<const char*>(password), passwordLength, condensed,
                                   passwordHashOpsLimit, passwordHashMemLimit, crypto_pwhash_ALG_ARGON2ID13);
  if (result != 0) std::memset(hash, 0, sizeof hash);
  return result == 0;
}

bool passwordHashesEqual(const void* first, const void* second, std::size_t length) {
  return sodium_memcmp(first, second, length) == 0;
}

void wipeSecret(void* bytes, std::size_t length) { sodium_memzero(bytes, length); }

}  // namespace platform
