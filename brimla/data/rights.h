// Users and rights: the login and rights record a session carries, the check of a name and password against
// the users file JXSYSTEM.DAT (in the AFILES folder), the rights questions the rest of the system asks, and
// the hand-off to the supervisor prompts when a user may not do something.
//
// The users file (232-byte records; integers big-endian; the login values are byte strings in double-sized
// fields, see logincode.h):
//   record 0   the header: security code (59 = security off), the master login and its attributes, the
//              installation salt (logincode.h);
//   records 1-25  four user slots each (at most 100 users), a slot used when its chain link is not 0;
//   records 26 and on, up to the high-water mark: the rights chains, one per user, each record visited once.
//
// Without a server none of this is more than a guard against casual copying between users: whoever can
// write the users file can give himself any right. The file permissions of the AFILES folder protect it.
//
// Rules kept here on purpose, all stricter than a file might expect:
// - A missing or unopenable users file refuses every login (reportWrongPassword shows why); no other file
//   stands in for it, and the login pairs of JXMESSAG.DAT or JXQUESTS.DAT grant nothing.
// - Rights come from the users file only: the company register byte that would give every user all rights
//   is not honoured (companyFileGrantsAll answers false).
// - A chain link below the first chain record, above the high-water mark or back to a record already
//   visited, and a chain record that cannot be read, end the walk as a damaged chain: message 588 and no
//   right of the module (met before the special-rights record: no special right either). A slot record that
//   cannot be read counts as four empty slots; a header that cannot be read refuses the login as a missing
//   file does.
// - With security on, a user of the slots never keeps full access from the record passed in, whatever the
//   first record of the chain: only the master login gives it.
// - A reload (the session start's rebuild of the launcher's user for this module) that fails leaves no right,
//   no special right and no full access, with security on.
//
// Threads: every function runs on the calling thread; sessionLogin is process-wide and unguarded (written by
// the launcher's hand-over, the login dialog and the session start, before any worker runs). The supervisor
// prompts run modally on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "brimla/data/logincode.h"

// The login and rights record of a user, copied whole (248 bytes) between the launcher, the module and the
// terminal log. Every member is a byte or a byte array, so the layout is exactly the stored one.
struct LoginRecord {
  std::uint8_t securityOn = 0;       // 1 security on, 0 off
  std::uint8_t fullAccess = 0;       // every question is answered yes
  std::uint8_t option = 0;           // the user's option byte
  std::uint8_t specialRight104 = 0;  // the special rights, 1 held
  std::uint8_t specialRight105 = 0;
  std::uint8_t specialRight106 = 0;
  std::uint8_t specialRight107 = 0;
  std::uint8_t specialRight102 = 0;
  std::uint8_t specialRight103 = 0;
  std::uint8_t specialRight101 = 0;
  std::uint8_t clearedByte = 0;     // only ever cleared
  char modulePrefix[4] = {};        // the module the rights were loaded for (first byte 0: none)
  char company[2] = {};             // the company they were loaded for (first byte 0: none)
  std::uint8_t rights[2][100] = {};  // plane 0: rights 1-8 of program p in byte p (bit r - 1); plane 1: 9-16
  std::uint8_t usersRecord = 0;     // users-file record of the slot, 1-25; 0 for the master
  std::uint8_t usersSlot = 0;       // slot in that record, 0-3
  char name[9] = {};                // eight characters blank-padded, NUL
  std::uint8_t unwritten228[15] = {};
  std::uint8_t level = 0;   // 100 and above: master level
  std::uint8_t user244 = 0;  // 0 when the level is 100 or more
  std::uint8_t user245 = 0;
  std::uint8_t user246 = 0;
  std::uint8_t unwritten247 = 0;
};

// Offsets of the stored record.
namespace loginRecordOffset {
inline constexpr std::size_t securityOn = 0;
inline constexpr std::size_t fullAccess = 1;
inline constexpr std::size_t option = 2;
inline constexpr std::size_t specialRight104 = 3;
inline constexpr std::size_t specialRight101 = 9;
inline constexpr std::size_t clearedByte = 10;
inline constexpr std::size_t modulePrefix = 11;
inline constexpr std::size_t company = 15;
inline constexpr std::size_t rights = 17;
inline constexpr std::size_t usersRecord = 217;
inline constexpr std::size_t usersSlot = 218;
inline constexpr std::size_t name = 219;
inline constexpr std::size_t level = 243;
inline constexpr std::size_t user244 = 244;
inline constexpr std::size_t size = 248;
}  // namespace loginRecordOffset

static_assert(sizeof(LoginRecord) == loginRecordOffset::size);
static_assert(offsetof(LoginRecord, specialRight104) == loginRecordOffset::specialRight104);
static_assert(offsetof(LoginRecord, specialRight101) == loginRecordOffset::specialRight101);
static_assert(offsetof(LoginRecord, clearedByte) == loginRecordOffset::clearedByte);
static_assert(offsetof(LoginRecord, modulePrefix) == loginRecordOffset::modulePrefix);
static_assert(offsetof(LoginRecord, company) == loginRecordOffset::company);
static_assert(offsetof(LoginRecord, rights) == loginRecordOffset::rights);
static_assert(offsetof(LoginRecord, usersRecord) == loginRecordOffset::usersRecord);
static_assert(offsetof(LoginRecord, name) == loginRecordOffset::name);
static_assert(offsetof(LoginRecord, level) == loginRecordOffset::level);
static_assert(offsetof(LoginRecord, user244) == loginRecordOffset::user244);

// The process-wide record of the logged-in user.
extern LoginRecord sessionLogin;

// Copies a whole 248-byte record into sessionLogin (the module's setSecurity).
void setSessionLogin(const LoginRecord* record);

// The byte of a special right 101-107 in the record; nullptr for any other code.
std::uint8_t* specialRightByte(LoginRecord& record, int code);

// Results of verifyLogin.
inline constexpr std::int16_t loginAccepted = 0;
inline constexpr std::int16_t loginNoUsersFile = 1;  // the users file is missing or unusable (its message shown)
inline constexpr std::int16_t loginUnknownUser = 2;  // no user matches the name and password

// Checks a name and password (eight-character texts, blank-padded; a shorter text is padded, a longer one cut)
// against the users file and fills the record with the user's rights for the module prefix (up to four
// characters, may be empty) and company (two characters; empty takes the module's "00" block). With reload
// the password is not compared (it may be null): the session start rebuilds the rights of the user the
// launcher authenticated; a reload that answers other than 0 leaves security on and no right of any kind.
// The typed password is hashed once, before any comparison, and its copies are wiped before the answer.
// The record may be sessionLogin itself and name may point into it. Answers loginAccepted,
// loginNoUsersFile or loginUnknownUser; fields of the record the check does not set keep their values.
std::int16_t verifyLogin(const char* name, const char* password, const char* prefixText, const char* company,
                         LoginRecord* record, bool reload);

// Whether the logged-in user may do what the code names: 1 allowed, 0 not. Codes up to 100 are the rights
// of a program (-1: this module's programNumber) for sessionLogin's module and company; 101-107 the special
// rights; 199 and every other code above 100 only a supervisor grants. With askSupervisor a right not held
// is put to the supervisor (askSupervisorPermission). Security off or full access allows everything.
std::int16_t checkSecurity(std::int16_t code, std::uint8_t askSupervisor, std::int16_t program);

// 0 only when the users file exists and its security code is 59; else 1.
std::int16_t isSecurityOn();

// Nonzero when the record holds right 1-16 of program 0-99; every other program or right is not held.
std::uint8_t testRightsBit(LoginRecord record, std::int16_t program, std::int16_t right);

// All 200 rights bytes to 0xFF (set) or 0.
void setAllRightsBits(bool set, LoginRecord* record);

// Full access, the seven special rights, byte 10 cleared, the module prefix and company copied in, record and
// slot 0, every right set.
void grantAllRights(LoginRecord* record, const char* prefixText, const char* company);

// Always false: a company register cannot give every user all rights; rights come only from the users file.
bool companyFileGrantsAll(const char* prefixText, const char* company);

// Message 580 when the users file does not exist in the AFILES folder, else 591 (routine 0, empty text).
void reportWrongPassword();

// The master login of the users file's header, as stored (it is compared by encoding, never decoded), with
// the installation salt its password pair is hashed with.
struct MasterLogin {
  LoginPair name;
  LoginPair password;
  InstallationSalt salt{};
};
// 1 with the master's values when the users file opens and its header reads; else 0.
std::int16_t readMasterLogin(MasterLogin& master);
// Whether a typed name and password (up to eight characters each, blank-padded to eight) are the master
// login: the name by its encoding, the password by its hash compared in constant time. Never for a master
// without a name.
bool isMasterLogin(const MasterLogin& master, const char* name, const char* password);

// The supervisor prompts, installed by the supervisor dialogs through the ranges room's installRangesHooks.
// Both run modally on the calling thread.
struct SupervisorPrompts {
  // The permission dialog: true when a supervisor allowed it (the dialog ended with OK). mode 1 asks for a
  // special right (right = code - 100, 99 full access), mode 2 for right `right` of `program` in the module
  // and company.
  std::function<bool(std::int16_t mode, const char* prefixText, const char* company, std::int16_t program,
                     std::int16_t right)>
      askPermission;
  // The verify dialog: true with the typed name and password (up to eight characters each, NUL-terminated)
  // when it ended with OK; false for Cancel. The caller wipes the password once compared; the dialog keeps
  // no copy of it.
  std::function<bool(char (&name)[9], char (&password)[9])> collectLogin;
};
// Installs the prompts (an empty member keeps refusing). Answers the previous ones. The defaults (also after
// installDataHooks, datahooks.h) refuse: the permission is not given, the verify dialog is cancelled.
SupervisorPrompts setSupervisorPrompts(SupervisorPrompts prompts);

// Asks a supervisor through the permission prompt: 1 when allowed, else 0. After an allowance, when the
// session window exists and is hidden, WM_SETFOCUS is posted to it.
std::int16_t askSupervisorPermission(std::int16_t mode, const char* prefixText, const char* company,
                                     std::int16_t program, std::int16_t right);

// Asks for the master login through the verify prompt: 1 when the typed name and password (blank-padded to
// eight) are the master's; message 590 and 0 when they are not; 0 for Cancel or when the users file has no
// readable header.
std::int16_t verifySupervisor();
