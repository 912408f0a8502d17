/*
 * Pins down how login names, passwords and user rights become stored bytes. The golden tests
 * compare exact byte dumps, so a changed encoding fails for their inputs even when it still
 * decodes; the other tests check properties, such as names decoding back and results differing by
 * user. The pair that encodeLoginText makes from a name also keys the special right values, their
 * check and the rights scramble, while a password is encoded with the plain name and the salt.
 */
#include "brimla/data/logincode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Takes arrays and strings alike: the loop variable turns a negative char into 128 to 255, so it
// prints as two digits. The buffer of four just holds a blank, two digits and the terminator; the
// first byte goes without the blank.
template <typename Bytes>
std::string hex(const Bytes& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, text.empty() ? "%02x" : " %02x", byte);
    text += pair;
  }
  return text;
}

std::string hex(const LoginPair& pair) { return hex(pair.first) + " | " + hex(pair.second); }

// Copying avoids the alignment and aliasing trouble of a cast pointer. It reads eight bytes in the
// machine's own order, so loginValueSize must not be smaller than a double.
double asDouble(const std::array<std::uint8_t, loginValueSize>& bytes) {
  double value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

constexpr InstallationSalt kSalt = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                    0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

// The stored forms are the users file's format: these bytes must never change. "ADMIN" by hand: the scrambled
// bytes C1 48 A2 69 | ..., under the exponent 0x400 and over the tag 0x4A17B: 0x400C148A2694A17B.
TEST(LoginCodeGoldenTest, NamePairs) {
  EXPECT_EQ(hex(encodeLoginText("ADMIN")), "7b a1 94 26 8a 14 0c 40 | 7b a1 f4 ed 4e 0a 1d 40");
  EXPECT_EQ(hex(encodeLoginText("SMITHJ  ")), "7b a1 54 b7 d9 f3 0a 40 | 7b a1 f4 ec 4d 69 1d 40");
}

TEST(LoginCodeGoldenTest, PasswordPair) {
  LoginPair pair;
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN", kSalt, pair));
  EXPECT_EQ(hex(pair), "0c fc 21 35 bc 17 11 3b | 6e 2b bb 3a 33 96 ab 65");
}

// Index n belongs to right 101 + n: index 3 is right 104, whose value fills bytes 24 to 31 of the
// block that the check covers.
TEST(LoginCodeGoldenTest, SpecialRightValuesAndCheck) {
  const LoginPair name = encodeLoginText("ADMIN");
  EXPECT_EQ(hex(specialRightValue(name, 0)), "81 7f 38 c2 ea b6 ff 3f");
  EXPECT_EQ(hex(specialRightValue(name, 6)), "38 d7 6e 96 2f 51 f7 3f");
  unsigned char values[specialRightCount * loginValueSize] = {};
  const auto right104 = specialRightValue(name, 3);
  std::memcpy(values + 3 * loginValueSize, right104.data(), loginValueSize);
  EXPECT_EQ(hex(specialRightsCheck(name, values)), "9a cc c7 6e f9 9d 0a 40");
}

// With bytes counting up from 0, the expected 19900 equals 0 + 1 + ... + 199. The checksum is
// taken first because scrambleRights changes the bytes in place; the dumps show the first sixteen
// bytes and the eight from offset 192.
TEST(LoginCodeGoldenTest, RightsScramble) {
  unsigned char bytes[rightsBytesSize];
  for (std::size_t i = 0; i < rightsBytesSize; ++i) bytes[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(rightsChecksum(bytes), 19900u);
  scrambleRights(encodeLoginText("ADMIN"), 0x5A, bytes);
  EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes), 16)), "60 34 e8 ef 66 fb 6d 10 0f 8a f7 ac e8 2e 34 5f");
  EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes) + 192, 8)), "b8 cd 8c fb f5 83 ae 7f");
}

// The decoded text keeps its padding: "A" comes back as A and seven blanks, and the empty name as
// eight blanks. High bytes are included because a double whose exponent bits are all set would be
// infinite or no number.
TEST(LoginCodeTest, NamesDecodeBackWhateverTheirBytes) {
  const std::string names[] = {"", "A", "ADMIN", "12345678", std::string(8, '\xff'), std::string(8, '\x01'),
                               "\xe9t\xe9", "  lead"};
  for (const std::string& name : names) {
    const LoginPair pair = encodeLoginText(name.c_str());
    EXPECT_FALSE(pair.isZero()) << name;
    EXPECT_TRUE(std::isfinite(asDouble(pair.first)) && std::isfinite(asDouble(pair.second))) << name;
    char text[loginTextLength + 1];
    ASSERT_TRUE(decodeLoginText(pair, text)) << name;
    const std::array<char, loginTextLength> padded = loginText(name.c_str());
    EXPECT_EQ(std::string(text), std::string(padded.data(), padded.size())) << name;
  }
}

TEST(LoginCodeTest, LongerNamesAreCutAndEveryPositionCounts) {
  EXPECT_EQ(encodeLoginText("ABCDEFGHIJ"), encodeLoginText("ABCDEFGH"));
  const LoginPair base = encodeLoginText("ABCDEFGH");
  for (int i = 0; i < 8; ++i) {
    std::string other = "ABCDEFGH";
    other[i] = 'Z';
    EXPECT_NE(encodeLoginText(other.c_str()), base) << i;
  }
  // A name and its halves swapped differ, and so do equal letters at other places.
  EXPECT_NE(encodeLoginText("EFGHABCD"), base);
  // Both fields here stand for the four letters AAAA, once as the first half of a name and once as
  // the second, so the encoding has to depend on the half as well as on the letters.
  EXPECT_NE(encodeLoginText("AAAA").first, encodeLoginText("AAAAAAAA").second);
}

// A zero pair leaves the text empty besides being refused. The swapped pair consists of two valid
// fields, so decoding must also notice that each sits in the wrong place.
TEST(LoginCodeTest, PairsThatAreNoNameDoNotDecode) {
  char text[loginTextLength + 1];
  EXPECT_FALSE(decodeLoginText(LoginPair{}, text));
  EXPECT_STREQ(text, "");
  LoginPair password;
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN", kSalt, password));
  EXPECT_FALSE(decodeLoginText(password, text));
  LoginPair swapped = encodeLoginText("ADMIN");
  std::swap(swapped.first, swapped.second);
  EXPECT_FALSE(decodeLoginText(swapped, text));
}

TEST(LoginCodeTest, PasswordPairDependsOnNameSaltAndPassword) {
  LoginPair base, other;
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN", kSalt, base));
  ASSERT_TRUE(encodeLoginPassword("SECRET  ", "ADMIN   ", kSalt, other));
  EXPECT_EQ(other, base);  // blank-padded to eight either way
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN2", kSalt, other));
  EXPECT_NE(other, base);
  InstallationSalt salt = kSalt;
  // Changing one bit in the last salt byte shows that the salt is used to its end.
  salt[15] ^= 1;
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN", salt, other));
  EXPECT_NE(other, base);
  ASSERT_TRUE(encodeLoginPassword("SECRET1", "ADMIN", kSalt, other));
  EXPECT_NE(other, base);
}

TEST(LoginCodeTest, PasswordPairsEqualOnlyWhenBothFieldsAre) {
  LoginPair stored;
  ASSERT_TRUE(encodeLoginPassword("SECRET", "ADMIN", kSalt, stored));
  EXPECT_TRUE(passwordPairsEqual(stored, stored));
  // One flipped bit in the first or last byte of a field must be enough, which catches a
  // comparison that skips a field or stops short. The copy is restored before the second field is
  // changed, so that just one field differs each time.
  for (std::size_t byte : {std::size_t{0}, loginValueSize - 1}) {
    LoginPair typed = stored;
    typed.first[byte] ^= 0x80;
    EXPECT_FALSE(passwordPairsEqual(typed, stored)) << "first " << byte;
    typed = stored;
    typed.second[byte] ^= 0x01;
    EXPECT_FALSE(passwordPairsEqual(typed, stored)) << "second " << byte;
  }
}

TEST(LoginCodeTest, SpecialRightValuesAreTheUsersOwn) {
  const LoginPair ann = encodeLoginText("ANN");
  const LoginPair ben = encodeLoginText("BEN");
  for (int index = 0; index < specialRightCount; ++index) {
    EXPECT_NE(specialRightValue(ann, index), specialRightValue(ben, index)) << index;
    EXPECT_TRUE(std::isfinite(asDouble(specialRightValue(ann, index)))) << index;
    if (index > 0) {
      EXPECT_NE(specialRightValue(ann, index), specialRightValue(ann, index - 1)) << index;
    }
  }
  // Both users get the same values here, so the difference between the checks can come from the
  // name alone. Byte 55 is 6 * 8 + 7, the end of the value at index 6.
  unsigned char values[specialRightCount * loginValueSize] = {};
  const auto check = specialRightsCheck(ann, values);
  EXPECT_NE(specialRightsCheck(ben, values), check);
  values[55] = 1;  // the last byte of right 107 counts
  EXPECT_NE(specialRightsCheck(ann, values), check);
}

TEST(LoginCodeTest, RightsScrambleIsItsOwnInverseAndKeyedByUserAndByte) {
  unsigned char plain[rightsBytesSize];
  // The product wraps at 256: i = 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < rightsBytesSize; ++i) plain[i] = static_cast<unsigned char>(i * 7);
  unsigned char bytes[rightsBytesSize];
  std::memcpy(bytes, plain, sizeof bytes);
  scrambleRights(encodeLoginText("ANN"), 3, bytes);
  EXPECT_NE(std::memcmp(bytes, plain, sizeof bytes), 0);
  unsigned char other[rightsBytesSize];
  // The wrong user and the wrong key byte are tried on copies, so that bytes stays scrambled once
  // with ANN and 3 until the last call undoes it.
  std::memcpy(other, bytes, sizeof other);
  scrambleRights(encodeLoginText("BEN"), 3, other);
  EXPECT_NE(std::memcmp(other, plain, sizeof other), 0);
  std::memcpy(other, bytes, sizeof other);
  scrambleRights(encodeLoginText("ANN"), 4, other);
  EXPECT_NE(std::memcmp(other, plain, sizeof other), 0);
  scrambleRights(encodeLoginText("ANN"), 3, bytes);
  EXPECT_EQ(std::memcmp(bytes, plain, sizeof bytes), 0);
}

}  // namespace
