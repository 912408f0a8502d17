/*
 * Turns login names, passwords and rights into their stored byte forms, and names and rights back
 * again. Names pass through a chained, reversible scramble and passwords through a one-way salted
 * hash, while the special-right values, their check value and the rights key stream all start from
 * the stored name pair by way of nameKeyOf and mix. No function keeps state, but a change to a
 * constant or a step here makes values already stored unreadable.
 */
#include "brimla/data/logincode.h"

#include <cstring>

#include "platform/core/passwordhash.h"

namespace {

constexpr std::uint8_t nameKey[loginTextLength] = {0x5B, 0xC3, 0x17, 0x8E, 0x29, 0xF4, 0x6A, 0xD1};
constexpr std::uint8_t nameChainStart = 0xA7;
constexpr std::uint64_t nameTag = 0x4A17B;
constexpr std::uint64_t nameTagMask = 0xFFFFF;
constexpr std::uint64_t firstNameExponent = 0x400;
constexpr std::uint64_t secondNameExponent = 0x401;
constexpr std::uint64_t specialRightBase = 0x5350454349414C00;
constexpr std::uint64_t specialValueExponent = 0x3FF;
constexpr std::uint64_t checkValueExponent = 0x400;
constexpr std::uint64_t rightsSeedTag = 0x5249474854530000;
constexpr std::uint64_t rightsStreamStep = 0x9E3779B97F4A7C15;

std::uint64_t load64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  // Running from byte 7 down leaves byte 0 in the lowest bits, whatever the machine's own byte
  // order.
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::array<std::uint8_t, loginValueSize> store64(std::uint64_t value) {
  std::array<std::uint8_t, loginValueSize> bytes{};
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
  return bytes;
}

// bits must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t mix(std::uint64_t z) {
  z ^= z >> 30;
  z *= 0xBF58476D1CE4E5B9;
  z ^= z >> 27;
  z *= 0x94D049BB133111EB;
  z ^= z >> 31;
  return z;
}

std::uint64_t nameKeyOf(const LoginPair& name) {
  // Both values carry the same tag in their low 20 bits; without the rotation the XOR would cancel
  // it and leave those bits zero.
  return load64(name.first.data()) ^ rotateLeft(load64(name.second.data()), 32);
}

// Four scrambled bytes as one name value: the exponent, the bytes in the top of the mantissa, the tag.
std::uint64_t nameValue(std::uint64_t exponent, const std::uint8_t* scrambled) {
  std::uint64_t value = exponent << 52 | nameTag;
  // The shifts 44, 36, 28 and 20 fill bits 20 to 51, just above the tag and just below the
  // exponent.
  for (int i = 0; i < 4; ++i) value |= std::uint64_t{scrambled[i]} << (44 - 8 * i);
  return value;
}

bool nameBytes(std::uint64_t value, std::uint64_t exponent, std::uint8_t* scrambled) {
  // The shift by 52 keeps the sign bit too, so a negative double is refused; scrambled is
  // untouched on refusal.
  if (value >> 52 != exponent || (value & nameTagMask) != nameTag) return false;
  for (int i = 0; i < 4; ++i) scrambled[i] = static_cast<std::uint8_t>(value >> (44 - 8 * i));
  return true;
}

}  // namespace

LoginPair LoginPair::fromBytes(const unsigned char* first, const unsigned char* second) {
  LoginPair pair;
  std::memcpy(pair.first.data(), first, loginValueSize);
  std::memcpy(pair.second.data(), second, loginValueSize);
  return pair;
}

bool LoginPair::isZero() const { return *this == LoginPair{}; }

std::array<char, loginTextLength> loginText(const char* text) {
  std::array<char, loginTextLength> padded;
  padded.fill(' ');
  // A null text gives eight blanks. The result has no NUL and must not be handled as a C string.
  for (std::size_t i = 0; text != nullptr && i < loginTextLength && text[i] != '\0'; ++i) padded[i] = text[i];
  return padded;
}

LoginPair encodeLoginText(const char* text) {
  const std::array<char, loginTextLength> plain = loginText(text);
  std::uint8_t scrambled[loginTextLength];
  std::uint8_t chain = nameChainStart;
  for (std::size_t i = 0; i < loginTextLength; ++i) {
    // For a first letter 'A': 0x41 XOR 0x5B is 0x1A, plus 0xA7 gives 0xC1, which is stored and
    // becomes the chain for the next byte.
    scrambled[i] = static_cast<std::uint8_t>((static_cast<std::uint8_t>(plain[i]) ^ nameKey[i]) + chain);
    chain = scrambled[i];
  }
  return {store64(nameValue(firstNameExponent, scrambled)), store64(nameValue(secondNameExponent, scrambled + 4))};
}

bool decodeLoginText(const LoginPair& pair, char (&text)[loginTextLength + 1]) {
  // Clearing first supplies both the closing NUL and the empty text of a refused pair.
  std::memset(text, 0, sizeof text);
  std::uint8_t scrambled[loginTextLength];
  if (!nameBytes(load64(pair.first.data()), firstNameExponent, scrambled) ||
      !nameBytes(load64(pair.second.data()), secondNameExponent, scrambled + 4)) {
    return false;
  }
  std::uint8_t chain = nameChainStart;
  for (std::size_t i = 0; i < loginTextLength; ++i) {
    text[i] = static_cast<char>(static_cast<std::uint8_t>(scrambled[i] - chain) ^ nameKey[i]);
    chain = scrambled[i];
  }
  return true;
}

bool encodeLoginPassword(const char* password, const char* name, const InstallationSalt& salt, LoginPair& pair) {
  std::array<char, loginTextLength> plain = loginText(password);
  const std::array<char, loginTextLength> user = loginText(name);
  // The name is part of the salt, so two users with the same password get different pairs, and
  // renaming a user invalidates the stored password.
  std::uint8_t saltBytes[installationSaltSize + loginTextLength];
  std::memcpy(saltBytes, salt.data(), installationSaltSize);
  std::memcpy(saltBytes + installationSaltSize, user.data(), loginTextLength);
  std::uint8_t hash[platform::passwordHashSize];
  const bool hashed = platform::passwordHash(plain.data(), plain.size(), saltBytes, sizeof saltBytes, hash);
  platform::wipeSecret(plain.data(), plain.size());
  // The pair is assigned whatever the hash answered, so only the return value tells whether it can
  // be used.
  pair = LoginPair::fromBytes(hash, hash + loginValueSize);
  platform::wipeSecret(hash, sizeof hash);
  return hashed;
}

bool passwordPairsEqual(const LoginPair& typed, const LoginPair& stored) {
  // Both halves are compared before the results are combined; a short-circuit here would reveal by
  // its timing whether the first half matched.
  const bool first = platform::passwordHashesEqual(typed.first.data(), stored.first.data(), loginValueSize);
  const bool second = platform::passwordHashesEqual(typed.second.data(), stored.second.data(), loginValueSize);
  return first && second;
}

std::array<std::uint8_t, loginValueSize> specialRightValue(const LoginPair& name, int index) {
  // The shift by 12 leaves 52 bits, exactly the mantissa, so the exponent above stays intact.
  const std::uint64_t mixed = mix(nameKeyOf(name) ^ (specialRightBase + static_cast<std::uint64_t>(index)));
  return store64(specialValueExponent << 52 | mixed >> 12);
}

std::array<std::uint8_t, loginValueSize> specialRightsCheck(const LoginPair& name, const unsigned char* values) {
  std::uint64_t check = nameKeyOf(name);
  for (int j = 0; j < specialRightCount; ++j) check = mix(check ^ load64(values + loginValueSize * j));
  return store64(checkValueExponent << 52 | check >> 12);
}

void scrambleRights(const LoginPair& name, std::uint8_t scrambleByte, unsigned char* bytes) {
  const std::uint64_t seed = mix(nameKeyOf(name) ^ (std::uint64_t{scrambleByte} << 56) ^ rightsSeedTag);
  // Whole 8-byte words are changed, so rightsBytesSize must stay a multiple of 8.
  for (std::size_t word = 0; word * loginValueSize < rightsBytesSize; ++word) {
    const std::array<std::uint8_t, loginValueSize> stream = store64(mix(seed + word * rightsStreamStep));
    for (std::size_t i = 0; i < loginValueSize; ++i) bytes[word * loginValueSize + i] ^= stream[i];
  }
}

std::uint32_t rightsChecksum(const unsigned char* bytes) {
  // The sum is at most 200 * 255 = 51000 and cannot overflow.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < rightsBytesSize; ++i) sum += bytes[i];
  return sum;
}
