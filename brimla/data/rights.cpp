/*
 * Checks a login against the users file, fills a LoginRecord with what that user may do, and
 * answers permission questions from the session's record. verifyLogin compares the name and
 * password with the master login in the file's header first and with the slot records next. For a
 * slot user under security it then follows a linked chain of records to the special rights and to
 * the rights of one module and company. setSessionLogin stores a record as sessionLogin, which
 * checkSecurity reads. A right that is not held can still be granted through the installed
 * supervisor prompts, which a mutex guards.
 */
#include "brimla/data/rights.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "platform/core/passwordhash.h"
#include "platform/win/cwnd.h"
#include "platform/win/messages.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

// verifyLogin changes this only when the caller passes it as the record; otherwise a checked login
// takes effect through setSessionLogin.
LoginRecord sessionLogin;

namespace {

constexpr const char* usersFileName = "JXSYSTEM.DAT";
constexpr std::uint16_t usersRecordLength = 232;
using UsersRecord = std::array<unsigned char, usersRecordLength>;

constexpr std::int16_t rightsRoutine = 0;
constexpr std::int16_t messageNoUsersFile = 580;
constexpr std::int16_t messageDamagedRights = 588;
constexpr std::int16_t messageNotSupervisor = 590;
constexpr std::int16_t messageLoginRefused = 591;

// Only this exact value in the header turns security off; any other, zero included, leaves it on.
constexpr std::uint32_t securityOffCode = 59;
// From this level up a login's user244 is set to 0 instead of the stored byte, for the master and
// slot users alike: level 99 keeps the byte, level 100 does not.
constexpr std::uint8_t masterLevel = 100;

// Record 0 of the users file.
namespace headerAt {
// The halves of each pair lie apart and not in order: the name at 40 and 16, the password at 32
// and 48.
constexpr std::size_t masterNameSecond = 16;
constexpr std::size_t securityCode = 28;
constexpr std::size_t masterPasswordFirst = 32;
constexpr std::size_t masterNameFirst = 40;
constexpr std::size_t masterPasswordSecond = 48;
constexpr std::size_t level = 60;
constexpr std::size_t option = 61;
constexpr std::size_t userBytes = 62;  // three bytes: record offsets 244, 245, 246
}  // namespace headerAt

// Records 1-25: four slots each.
constexpr std::int32_t firstSlotRecord = 1;
constexpr std::int32_t lastSlotRecord = 25;
// 25 records of four slots make room for 100 users besides the master.
constexpr int slotsPerRecord = 4;
namespace slotAt {
// Values of one kind lie side by side for the four slots, counted from 0: slot 2 has its chain
// link at 128 + 4 * 2 = 136 and its level at 144 + 2 = 146.
constexpr std::size_t nameFirst = 0;
constexpr std::size_t nameSecond = 32;
constexpr std::size_t passwordFirst = 64;
constexpr std::size_t passwordSecond = 96;
constexpr std::size_t chainLink = 128;  // 4 bytes each
constexpr std::size_t level = 144;      // the single bytes: one per slot
constexpr std::size_t option = 148;
constexpr std::size_t user244 = 152;
constexpr std::size_t user245 = 156;
constexpr std::size_t user246 = 160;
}  // namespace slotAt

// Chain records, above the slot records.
constexpr std::int32_t firstChainRecord = lastSlotRecord + 1;
namespace chainAt {
// The type and the next link are common to all chain records. The bytes from 16 on are read
// according to the type, which is why specialValues and modulePrefix share an offset.
constexpr std::size_t type = 0;
constexpr std::size_t next = 4;
constexpr std::size_t specialValues = 16;  // type 1
constexpr std::size_t specialCheck = 72;
constexpr std::size_t modulePrefix = 16;  // type 2
constexpr std::size_t company = 20;
constexpr std::size_t scrambleByte = 22;
constexpr std::size_t checksum = 24;
// Only 200 bytes are left from here to the end of a 232-byte record, so rightsBytesSize may not
// exceed that.
constexpr std::size_t rights = 32;
}  // namespace chainAt
constexpr unsigned char specialRightsType = 1;
constexpr unsigned char moduleRightsType = 2;

constexpr std::size_t prefixLength = 4;
constexpr std::size_t companyLength = 2;
// Two characters without a terminator, so it may only be compared by length, never used as a C
// string.
constexpr char defaultCompany[companyLength] = {'0', '0'};

// No separator is put between the two parts, so the configured value has to bring its own.
std::string usersFilePath() { return std::string(getConfigValue("AFILES")) + usersFileName; }

void showRightsMessage(std::int16_t message) { showError(rightsRoutine, message, "", 0, 0); }

// The users file opened for reading, closed when it goes.
class UsersFile {
 public:
  UsersFile() = default;
  ~UsersFile() {
    // A negative slot means nothing was opened. A file that opened but whose header could not be
    // read is still closed here.
    if (slot_ >= 0) closeFile(slot_);
  }
  // Two objects with the same slot would close it twice.
  UsersFile(const UsersFile&) = delete;
  UsersFile& operator=(const UsersFile&) = delete;

  // Opens the file and reads its header; false when either fails.
  bool open() { return openFile(usersFilePath().c_str(), 0, slot_) == FS_OK && read(0, header_); }
  // Reads a record; false, with the record zero bytes, when the read fails.
  bool read(std::int32_t number, UsersRecord& record) const {
    // Reads without waiting, so a login does not hang on a record locked elsewhere; such a record
    // counts as unreadable.
    if (readRecord(record.data(), number, usersRecordLength, slot_, false) == FS_OK) return true;
    record.fill(0);
    return false;
  }
  const UsersRecord& header() const { return header_; }
  // The mark as it stood when the file was opened. A chain link to a record above it is treated as
  // damage by ChainWalk.
  std::int32_t highWater() const { return FileHeader::fromBytes(header_.data()).highWater; }
  bool securityOff() const { return loadBig32(header_.data() + headerAt::securityCode) == securityOffCode; }
  MasterLogin master() const {
    MasterLogin master;
    master.name = LoginPair::fromBytes(header_.data() + headerAt::masterNameFirst,
                                       header_.data() + headerAt::masterNameSecond);
    master.password = LoginPair::fromBytes(header_.data() + headerAt::masterPasswordFirst,
                                           header_.data() + headerAt::masterPasswordSecond);
    std::memcpy(master.salt.data(), header_.data() + installationSaltOffset, installationSaltSize);
    return master;
  }

 private:
  std::int16_t slot_ = -1;
  UsersRecord header_{};
};

// Texts of fixed width copied from the arguments before the record is written (they may point into it).
template <std::size_t width>
std::array<char, width> fixedText(const char* text) {
  // A null text gives all zeros, a short one is padded with zeros and a long one is cut: at width
  // 4, "ABCDE" becomes "ABCD" with no terminator.
  std::array<char, width> copy{};
  for (std::size_t i = 0; text != nullptr && i < width && text[i] != '\0'; ++i) copy[i] = text[i];
  return copy;
}
using PrefixText = std::array<char, prefixLength>;
using CompanyText = std::array<char, companyLength>;

void copyIdentity(LoginRecord& record, const PrefixText& prefix, const CompanyText& company) {
  std::memcpy(record.modulePrefix, prefix.data(), prefixLength);
  std::memcpy(record.company, company.data(), companyLength);
}

void setSpecialRights(LoginRecord& record, std::uint8_t value) {
  // Each code from 101 to 107 has a byte, so the pointer is not null here.
  for (int code = 101; code <= 107; ++code) *specialRightByte(record, code) = value;
}

// Every special right and every right of the module and company held (security off) or none, without full access.
void setUniformRights(LoginRecord& record, bool held, const PrefixText& prefix, const CompanyText& company) {
  record.fullAccess = 0;
  record.clearedByte = 0;
  setSpecialRights(record, held ? 1 : 0);
  copyIdentity(record, prefix, company);
  setAllRightsBits(held, &record);
}

// Full access and every right of every kind (grantAllRights).
void grantEverything(LoginRecord& record, const PrefixText& prefix, const CompanyText& company) {
  record.fullAccess = 1;
  setSpecialRights(record, 1);
  record.clearedByte = 0;
  copyIdentity(record, prefix, company);
  // Slot users come from records 1 to 25, so a usersRecord of 0 tells that the login was not taken
  // from a slot.
  record.usersRecord = 0;
  record.usersSlot = 0;
  setAllRightsBits(true, &record);
}

// What the search found of a user in the slots.
struct SlotUser {
  std::uint8_t recordNumber = 0;
  std::uint8_t slot = 0;
  std::uint32_t chainLink = 0;
  std::uint8_t level = 0;
  std::uint8_t option = 0;
  std::uint8_t user244 = 0;
  std::uint8_t user245 = 0;
  std::uint8_t user246 = 0;
};

SlotUser slotUser(const UsersRecord& record, std::int32_t number, int slot) {
  const unsigned char* bytes = record.data();
  SlotUser user;
  user.recordNumber = static_cast<std::uint8_t>(number);
  user.slot = static_cast<std::uint8_t>(slot);
  user.chainLink = loadBig32(bytes + slotAt::chainLink + 4 * slot);
  user.level = bytes[slotAt::level + slot];
  user.option = bytes[slotAt::option + slot];
  user.user244 = bytes[slotAt::user244 + slot];
  user.user245 = bytes[slotAt::user245 + slot];
  user.user246 = bytes[slotAt::user246 + slot];
  return user;
}

// The first used slot, records 1-25 and slots 0-3 in order, whose name pair is the name's and whose password
// pair the test accepts. A record that cannot be read has no used slot.
template <typename PasswordTest>
std::optional<SlotUser> findSlotUser(const UsersFile& file, const LoginPair& name, PasswordTest passwordAccepted) {
  UsersRecord record;
  for (std::int32_t number = firstSlotRecord; number <= lastSlotRecord; ++number) {
    if (!file.read(number, record)) continue;
    const unsigned char* bytes = record.data();
    for (int slot = 0; slot < slotsPerRecord; ++slot) {
      // A chain link of 0 marks the slot as unused, whatever its other bytes hold.
      if (loadBig32(bytes + slotAt::chainLink + 4 * slot) == 0) continue;
      const std::size_t at = loginValueSize * static_cast<std::size_t>(slot);
      if (LoginPair::fromBytes(bytes + slotAt::nameFirst + at, bytes + slotAt::nameSecond + at) != name) continue;
      // A refused password does not end the search; a later slot with the same name pair is still
      // tried.
      if (passwordAccepted(
              LoginPair::fromBytes(bytes + slotAt::passwordFirst + at, bytes + slotAt::passwordSecond + at))) {
        return slotUser(record, number, slot);
      }
    }
  }
  return std::nullopt;
}

// A user's rights chain, walked once: each record read at most once, only records above the slot records and
// not above the high-water mark. A link that breaks this, or a record that cannot be read, damages the chain.
class ChainWalk {
 public:
  enum class Step { Record, End, Damaged };

  ChainWalk(const UsersFile& file, std::uint32_t firstLink) : file_(file), next_(firstLink) {}

  Step next(UsersRecord& record) {
    // Damage is final: next_ still holds the bad link then, and no later call may follow it.
    if (damaged_) return Step::Damaged;
    if (next_ == 0) return Step::End;
    // Widened to 64 bits so that a link of 0x80000000 or more compares as a large number above the
    // high-water mark and not as a negative one.
    const std::int64_t number = next_;
    // The range is tested first, so only plausible numbers are remembered and read, and the cast
    // to 32 bits cannot overflow. The insertion fails on a number already visited, which stops a
    // loop such as 26, 27, 26 at its second 26.
    damaged_ = number < firstChainRecord || number > file_.highWater() || !visited_.insert(next_).second ||
               !file_.read(static_cast<std::int32_t>(number), record);
    if (damaged_) return Step::Damaged;
    // The link is taken out before the caller gets the record, so the same buffer can be passed
    // again for the next step.
    next_ = loadBig32(record.data() + chainAt::next);
    return Step::Record;
  }

 private:
  const UsersFile& file_;
  std::uint32_t next_;
  std::set<std::uint32_t> visited_;
  bool damaged_ = false;
};

// The special rights of a type-1 record: the check value must agree, then each right whose value is the user's.
void takeSpecialRights(LoginRecord& record, const UsersRecord& chainRecord, const LoginPair& name) {
  const unsigned char* values = chainRecord.data() + chainAt::specialValues;
  const auto check = specialRightsCheck(name, values);
  // Returning here leaves the special rights at the zeros loadChainRights gave them; the module's
  // rights are still loaded afterwards.
  if (std::memcmp(check.data(), chainRecord.data() + chainAt::specialCheck, check.size()) != 0) {
    showRightsMessage(messageDamagedRights);
    return;
  }
  for (int index = 0; index < specialRightCount; ++index) {
    // The file holds no plain yes or no: a right is held when its stored value equals the one
    // computed from the user's name and the index. Index 2, for example, decides code 103.
    const auto value = specialRightValue(name, index);
    if (std::memcmp(value.data(), values + loginValueSize * static_cast<std::size_t>(index), value.size()) == 0) {
      *specialRightByte(record, 101 + index) = 1;
    }
  }
}

// The rights bytes of a type-2 record, unscrambled; a checksum that disagrees leaves them all cleared.
void takeModuleRights(LoginRecord& record, const UsersRecord& chainRecord, const LoginPair& name) {
  setAllRightsBits(false, &record);
  unsigned char plain[rightsBytesSize];
  std::memcpy(plain, chainRecord.data() + chainAt::rights, rightsBytesSize);
  // The checksum is taken over the plain bytes, so the unscrambling has to come before the
  // comparison. It works on a copy, and the record receives the bytes only once they have passed.
  scrambleRights(name, chainRecord[chainAt::scrambleByte], plain);
  if (rightsChecksum(plain) != loadBig32(chainRecord.data() + chainAt::checksum)) {
    showRightsMessage(messageDamagedRights);
    return;
  }
  std::memcpy(record.rights, plain, rightsBytesSize);
}

bool isBlockOf(const UsersRecord& chainRecord, const PrefixText& prefix) {
  return std::memcmp(chainRecord.data() + chainAt::modulePrefix, prefix.data(), prefixLength) == 0;
}
bool isBlockFor(const UsersRecord& chainRecord, const char* company) {
  return std::memcmp(chainRecord.data() + chainAt::company, company, companyLength) == 0;
}

// The rest of the chain after its type-1 record: the module's block for the company (an empty company takes
// the "00" block), else its "00" block, else no rights.
void takeModuleBlock(LoginRecord& record, ChainWalk& walk, const LoginPair& name, const PrefixText& prefix,
                     const CompanyText& company) {
  const bool anyCompany = company[0] == '\0';
  // Points at two characters that need not be terminated; isBlockFor compares them by length.
  const char* wanted = anyCompany ? defaultCompany : company.data();
  std::optional<UsersRecord> fallback;
  UsersRecord chainRecord;
  for (;;) {
    const ChainWalk::Step step = walk.next(chainRecord);
    if (step == ChainWalk::Step::End) break;
    if (step == ChainWalk::Step::Damaged) showRightsMessage(messageDamagedRights);
    // Damage or a record of another type also discards a "00" block already found: the rights are
    // cleared and the fallback is not used.
    if (step == ChainWalk::Step::Damaged || chainRecord[chainAt::type] != moduleRightsType) {
      setAllRightsBits(false, &record);
      return;
    }
    if (!isBlockOf(chainRecord, prefix)) continue;
    if (isBlockFor(chainRecord, wanted)) {
      takeModuleRights(record, chainRecord, name);
      return;
    }
    // The first "00" block is kept as a copy, because the walk overwrites chainRecord, and is used
    // only when the chain ends without a better match. For company "05" and blocks "00" then "05",
    // the second is taken.
    if (!anyCompany && !fallback && isBlockFor(chainRecord, defaultCompany)) fallback = chainRecord;
  }
  if (fallback) {
    takeModuleRights(record, *fallback, name);
  } else {
    setAllRightsBits(false, &record);
  }
}

// Security on: the special rights from the chain's first record, then the module's rights.
void loadChainRights(LoginRecord& record, const UsersFile& file, std::uint32_t firstLink, const LoginPair& name,
                     const PrefixText& prefix, const CompanyText& company) {
  ChainWalk walk(file, firstLink);
  UsersRecord chainRecord;
  // Cleared before the chain is read, so nothing from an earlier login in this record survives a
  // chain that turns out unusable.
  record.fullAccess = 0;
  setSpecialRights(record, 0);
  const ChainWalk::Step first = walk.next(chainRecord);
  if (first == ChainWalk::Step::Damaged) showRightsMessage(messageDamagedRights);
  // The chain has to open with the special rights. A readable first record of another type also
  // leaves the user without rights, but shows no message.
  if (first != ChainWalk::Step::Record || chainRecord[chainAt::type] != specialRightsType) {
    setUniformRights(record, false, prefix, company);
    return;
  }
  takeSpecialRights(record, chainRecord, name);
  // Without a module prefix only the special rights are loaded; the walk stops after its first
  // record and the record's module and company stay as they were.
  if (prefix[0] == '\0') {
    setAllRightsBits(false, &record);
    return;
  }
  copyIdentity(record, prefix, company);
  takeModuleBlock(record, walk, name, prefix, company);
}

void fillMaster(LoginRecord& record, const UsersFile& file, const PrefixText& prefix, const CompanyText& company) {
  const UsersRecord& header = file.header();
  record.option = header[headerAt::option];
  record.user245 = header[headerAt::userBytes + 1];
  record.user246 = header[headerAt::userBytes + 2];
  grantEverything(record, prefix, company);
  record.level = header[headerAt::level];
  record.user244 = record.level >= masterLevel ? 0 : header[headerAt::userBytes];
}

// Sets no rights; checkLogin fills those afterwards, by whether security is on.
void fillSlotUser(LoginRecord& record, const SlotUser& user) {
  record.usersRecord = user.recordNumber;
  record.usersSlot = user.slot;
  record.level = user.level;
  record.user244 = user.level >= masterLevel ? 0 : user.user244;
  record.option = user.option;
  record.user245 = user.user245;
  record.user246 = user.user246;
}


// The pair of a typed password, hashed once when the check starts and wiped when it ends.
class TypedPassword {
 public:
  TypedPassword(const char* password, const char* name, const InstallationSalt& salt)
      : hashed_(encodeLoginPassword(password, name, salt, pair_)) {}
  ~TypedPassword() { platform::wipeSecret(&pair_, sizeof pair_); }
  TypedPassword(const TypedPassword&) = delete;
  TypedPassword& operator=(const TypedPassword&) = delete;

  // A password that could not be hashed matches nothing, whatever pair is stored.
  bool matches(const LoginPair& stored) const { return hashed_ && passwordPairsEqual(pair_, stored); }

 private:
  // Has to stay declared before hashed_: members are initialized in this order, and the
  // initializer of hashed_ writes into the pair.
  LoginPair pair_;
  bool hashed_ = false;
};

// A login text copied, blank-padded and NUL-terminated, before the record is written (the argument may point
// into it); wiped when it goes, as it may be a password.
struct LoginTextCopy {
  explicit LoginTextCopy(const char* source) {
    std::array<char, loginTextLength> padded = loginText(source);
    std::memcpy(text, padded.data(), loginTextLength);
    // The padded array is a second copy of the text and would otherwise stay behind on the stack.
    platform::wipeSecret(padded.data(), padded.size());
  }
  ~LoginTextCopy() { platform::wipeSecret(text, sizeof text); }
  LoginTextCopy(const LoginTextCopy&) = delete;
  LoginTextCopy& operator=(const LoginTextCopy&) = delete;

  // The extra last byte is never written by the copy, so its zero ends the text.
  char text[loginTextLength + 1] = {};
};

// Tries the master login first, then the slots. With reload set no password is hashed and the name
// alone selects the user. A file that cannot be opened is reported here, while an unknown user is
// only answered, which leaves the message to the caller.
std::int16_t checkLogin(const char* name, const char* password, const PrefixText& prefix,
                        const CompanyText& company, LoginRecord& record, bool reload) {
  UsersFile file;
  if (!file.open()) {
    reportWrongPassword();
    return loginNoUsersFile;
  }
  const LoginPair namePair = encodeLoginText(name);
  const bool securityOff = file.securityOff();
  // Set before the user is known, so it shows the file's state even when the login is then
  // refused.
  record.securityOn = securityOff ? 0 : 1;
  const MasterLogin master = file.master();
  // Hashed before any comparison, so that a known and an unknown name take the same time.
  std::optional<TypedPassword> typedPassword;
  if (!reload) typedPassword.emplace(password, name, master.salt);
  const auto passwordAccepted = [&](const LoginPair& stored) {
    // The order matters: on a reload typedPassword is empty and must not be reached.
    return reload || securityOff || typedPassword->matches(stored);
  };
  // The master's name with a password that does not match falls through to the slots, where a user
  // of the same name may still be accepted.
  if (namePair == master.name && passwordAccepted(master.password)) {
    fillMaster(record, file, prefix, company);
    return loginAccepted;
  }
  const std::optional<SlotUser> user = findSlotUser(file, namePair, passwordAccepted);
  if (!user) return loginUnknownUser;
  fillSlotUser(record, *user);
  // With security off the user's chain is not read at all, so a damaged one goes unnoticed here.
  if (securityOff) {
    setUniformRights(record, true, prefix, company);
  } else {
    loadChainRights(record, file, user->chainLink, namePair, prefix, company);
  }
  return loginAccepted;
}

std::mutex promptsGuard;
SupervisorPrompts installedPrompts;

// Answers a copy and lets the mutex go at once, so a prompt can stay open for long, or install
// other prompts itself, without blocking on the lock.
SupervisorPrompts currentPrompts() {
  std::lock_guard guard(promptsGuard);
  return installedPrompts;
}

void focusHiddenSessionWindow() {
  if (sessionWindow == nullptr) return;
  const HWND window = sessionWindow->GetSafeHwnd();
  // Posted and not sent, so the call returns at once and the window handles the message in its own
  // loop. A visible window gets none.
  if (window != nullptr && IsWindow(window) && !IsWindowVisible(window)) PostMessage(window, WM_SETFOCUS, 0, 0);
}

}  // namespace

void setSessionLogin(const LoginRecord* record) {
  // A null record leaves the session as it was. The copy is bytewise, so LoginRecord has to stay
  // trivially copyable.
  if (record != nullptr) std::memcpy(&sessionLogin, record, sizeof sessionLogin);
}

// Answers null for a code outside 101 to 107, so a caller with an unchecked code has to test the
// pointer, as checkSecurity does.
std::uint8_t* specialRightByte(LoginRecord& record, int code) {
  switch (code) {
    case 101: return &record.specialRight101;
    case 102: return &record.specialRight102;
    case 103: return &record.specialRight103;
    case 104: return &record.specialRight104;
    case 105: return &record.specialRight105;
    case 106: return &record.specialRight106;
    case 107: return &record.specialRight107;
    default: return nullptr;
  }
}

std::int16_t verifyLogin(const char* name, const char* password, const char* prefixText, const char* company,
                         LoginRecord* record, bool reload) {
  // Copies first: the arguments may point into the record.
  const LoginTextCopy nameCopy(name);
  const LoginTextCopy passwordCopy(reload ? nullptr : password);
  const PrefixText prefix = fixedText<prefixLength>(prefixText);
  const CompanyText companyText = fixedText<companyLength>(company);
  if (record == nullptr) return loginUnknownUser;
  // A refused login that is no reload changes at most securityOn; the rights already in the record
  // stay.
  const std::int16_t result = checkLogin(nameCopy.text, passwordCopy.text, prefix, companyText, *record, reload);
  if (reload && result != loginAccepted) {  // a failed reload: security on and nothing held
    record->securityOn = 1;
    setUniformRights(*record, false, prefix, companyText);
  }
  return result;
}

std::int16_t checkSecurity(std::int16_t code, std::uint8_t askSupervisor, std::int16_t program) {
  // Answered before the code is looked at, so with security off or full access even a code that
  // names no right is granted.
  if (sessionLogin.securityOn == 0 || sessionLogin.fullAccess != 0) return 1;
  // A program of -1 stands for the current programNumber.
  const std::int16_t programNo = program == -1 ? static_cast<std::int16_t>(programNumber) : program;
  // Codes above 100 are special rights, independent of the program, and go to the prompt in mode 1
  // less 100: 103 is asked as right 3. Lower codes are rights of the program and go in mode 2
  // unchanged.
  if (code > 100) {
    const std::uint8_t* special = specialRightByte(sessionLogin, code);
    // A code without a byte, such as 108, counts as not held, though the supervisor may still
    // grant it.
    if (special != nullptr && *special != 0) return 1;
    if (askSupervisor == 0) return 0;
    return askSupervisorPermission(1, modulePrefix, companyCode, programNo, static_cast<std::int16_t>(code - 100));
  }
  if (testRightsBit(sessionLogin, programNo, code) != 0) return 1;
  if (askSupervisor == 0) return 0;
  return askSupervisorPermission(2, modulePrefix, companyCode, programNo, code);
}

std::int16_t isSecurityOn() {
  UsersFile file;
  // The open has to come first, since securityOff reads the header it fills. A file that cannot be
  // opened counts as security on.
  return file.open() && file.securityOff() ? 0 : 1;
}

std::uint8_t testRightsBit(LoginRecord record, std::int16_t program, std::int16_t right) {
  // A program or right outside the table is answered as not held.
  if (program < 0 || program > 99 || right < 1 || right > 16) return 0;
  const int plane = (right - 1) / 8;
  const int bit = (right - 1) % 8;
  // Right 11, for example, lies in plane 10 / 8 = 1 at bit 10 % 8 = 2, so the answer is 4 when it
  // is held. Callers must compare with 0, not with 1.
  return static_cast<std::uint8_t>(record.rights[plane][program] & (1u << bit));
}

void setAllRightsBits(bool set, LoginRecord* record) {
  std::memset(record->rights, set ? 0xFF : 0, sizeof record->rights);
}

void grantAllRights(LoginRecord* record, const char* prefixText, const char* company) {
  // Both texts are copied before grantEverything writes, so they may point into the record itself.
  grantEverything(*record, fixedText<prefixLength>(prefixText), fixedText<companyLength>(company));
}

bool companyFileGrantsAll(const char*, const char*) { return false; }

void reportWrongPassword() {
  std::error_code error;
  // This overload does not throw; an error while looking gives false and so the message for a
  // missing file. A file that exists but could not be opened gets the same message as a refused
  // login.
  const bool exists = std::filesystem::exists(usersFilePath(), error);
  showRightsMessage(exists ? messageLoginRefused : messageNoUsersFile);
}

std::int16_t readMasterLogin(MasterLogin& master) {
  // Cleared first, so every answer of 0 leaves an empty login behind.
  master = MasterLogin{};
  UsersFile file;
  if (!file.open()) return 0;
  const MasterLogin stored = file.master();
  // A zero name pair means that no master login is set up.
  if (stored.name.isZero()) return 0;
  master = stored;
  return 1;
}

SupervisorPrompts setSupervisorPrompts(SupervisorPrompts prompts) {
  std::lock_guard guard(promptsGuard);
  // Answers the former prompts, so a caller can put them back later.
  return std::exchange(installedPrompts, std::move(prompts));
}

std::int16_t askSupervisorPermission(std::int16_t mode, const char* prefixText, const char* company,
                                     std::int16_t program, std::int16_t right) {
  const SupervisorPrompts prompts = currentPrompts();
  // With no prompt installed nobody can be asked, and the permission is refused.
  if (!prompts.askPermission || !prompts.askPermission(mode, prefixText, company, program, right)) return 0;
  focusHiddenSessionWindow();
  return 1;
}

bool isMasterLogin(const MasterLogin& master, const char* name, const char* password) {
  const TypedPassword typedPassword(password, name, master.salt);
  // Worked out before the name is looked at; inside the condition below, the && would skip it for
  // a name that differs.
  const bool passwordMatches = typedPassword.matches(master.password);
  return !master.name.isZero() && encodeLoginText(name) == master.name && passwordMatches;
}

std::int16_t verifySupervisor() {
  MasterLogin master;
  // Without a master login there is nothing to compare with, so no prompt is shown.
  if (readMasterLogin(master) == 0) return 0;
  const SupervisorPrompts prompts = currentPrompts();
  // Both buffers start as zeros, and the prompt may fill at most loginTextLength characters so
  // that the last zero still ends the text.
  char name[loginTextLength + 1] = {};
  char password[loginTextLength + 1] = {};
  const bool typed = prompts.collectLogin && prompts.collectLogin(name, password);
  const bool isMaster = typed && isMasterLogin(master, name, password);
  // Done ahead of the returns below, so the typed password is gone on every way out.
  platform::wipeSecret(password, sizeof password);
  // A prompt that was cancelled or is not installed answers 0 silently; only a login that was
  // typed and is not the master's shows a message.
  if (!typed) return 0;
  if (!isMaster) {
    showRightsMessage(messageNotSupervisor);
    return 0;
  }
  return 1;
}
