#include "platform/core/passwordhash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hashHex(const std::string& password, const std::string& salt) {
  std::uint8_t hash[platform::passwordHashSize];
  EXPECT_TRUE(platform::passwordHash(password.data(), password.size(), salt.data(), salt.size(), hash));
  std::string hex;
  for (std::uint8_t byte : hash) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// The stored values depend on the algorithm, its limits and the salt's condensing: a change of any of them
// would lock every user out, so the bytes are pinned.
TEST(PasswordHashTest, GoldenValue) {
  EXPECT_EQ(hashHex("SECRET  ", "installation-salt" "ADMIN   "), "5293a620af32525174f4530f9595ab4d");
  EXPECT_EQ(hashHex("", ""), "87690ccd0aa13c95c02bafaca6560251");
}

TEST(PasswordHashTest, EveryByteOfPasswordAndSaltCounts) {
  const std::string base = hashHex("SECRET  ", "salt" "ADMIN   ");
  EXPECT_EQ(hashHex("SECRET  ", "salt" "ADMIN   "), base);
  EXPECT_NE(hashHex("SECRET ", "salt" "ADMIN   "), base);
  EXPECT_NE(hashHex("secret  ", "salt" "ADMIN   "), base);
  EXPECT_NE(hashHex("SECRET  ", "salt" "ADMIN  "), base);
  EXPECT_NE(hashHex("SECRET  ", "Salt" "ADMIN   "), base);
  // A salt longer than the algorithm's own is condensed, not cut: its last byte still counts.
  const std::string longSalt(200, 's');
  EXPECT_NE(hashHex("SECRET  ", longSalt), hashHex("SECRET  ", longSalt.substr(0, 199) + "t"));
}

TEST(PasswordHashTest, EmbeddedNulBytesCount) {
  EXPECT_NE(hashHex(std::string("A\0B", 3), "salt"), hashHex(std::string("A\0C", 3), "salt"));
  EXPECT_NE(hashHex("AB", std::string("s\0a", 3)), hashHex("AB", std::string("s\0b", 3)));
}

TEST(PasswordHashTest, HashesEqualOnlyWhenEveryByteIs) {
  const std::string hash = "0123456789abcdef";
  const struct {
    const char* name;
    std::size_t changed;  // the byte made different, or npos for none
    bool equal;
  } cases[] = {
      {"the same hash", std::string::npos, true},
      {"first byte differs", 0, false},
      {"middle byte differs", 7, false},
      {"last byte differs", 15, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string other = hash;
    if (c.changed != std::string::npos) other[c.changed] ^= 0x01;
    EXPECT_EQ(platform::passwordHashesEqual(hash.data(), other.data(), hash.size()), c.equal) << c.changed;
  }
}

TEST(PasswordHashTest, WipeSecretLeavesZeroBytes) {
  char secret[9] = "TOPSECR";
  platform::wipeSecret(secret, sizeof secret);
  EXPECT_EQ(std::string(secret, sizeof secret), std::string(sizeof secret, '\0'));
}

}  // namespace
