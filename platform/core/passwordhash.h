// The one-way salted slow hash that keeps passwords: Argon2id (libsodium's crypto_pwhash, version 1.3) with
// fixed limits, so that a value stored once keeps verifying.
//
// The salt may be any bytes (an installation's salt followed by a user name, say): it is condensed to the
// hash's 16-byte salt with BLAKE2b (crypto_generichash, 16-byte output, no key). The limits are part of every
// stored value and never change: passwordHashOpsLimit passes over passwordHashMemLimit bytes of memory. They
// are small (a few milliseconds a hash) because the suite's users are checked on each login and
// supervisor prompt, tests included; the salt keeps equal passwords of different users and installations apart.
//
// Any thread may call these; the library is initialised once, on the first call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t passwordHashSize = 16;
inline constexpr unsigned long long passwordHashOpsLimit = 2;
inline constexpr std::size_t passwordHashMemLimit = 1024 * 1024;

// Hashes the password with the salt into hash. False when it cannot be computed (no memory, or the library
// failed to initialise); hash is then zero bytes.
bool passwordHash(const void* password, std::size_t passwordLength, const void* salt, std::size_t saltLength,
                  std::uint8_t (&hash)[passwordHashSize]);

// Whether two stored hashes (or any two secrets of one length) are the same bytes, in a time that does not
// depend on where they differ.
bool passwordHashesEqual(const void* first, const void* second, std::size_t length);

// Overwrites a secret (a typed password, a hash) with zero bytes in a way the compiler cannot leave out.
void wipeSecret(void* bytes, std::size_t length);

}  // namespace platform
