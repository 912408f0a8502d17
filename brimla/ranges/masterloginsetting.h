// The installation's master login, which lets an administrator through the login dialog when the users
// file refuses him. It is a machine setting, kept in the machine's registry hive only (HKEY_LOCAL_MACHINE,
// the file PLATFORM_REGISTRY_HKLM names, else /etc/brimla/machine.reg), under the key masterLoginKey:
//   "Name"      REG_SZ, one to eight characters, not blank; compared blank-padded to eight
//   "Salt"      REG_BINARY, 16 bytes, made at random when the login is set
//   "Password"  REG_BINARY, 16 bytes: the password pair of the users file's rules (logincode.h,
//               encodeLoginPassword) for the name with that salt, a one-way salted slow hash
// `suitegen master-login` writes and removes it. It is never read through the configuration lookup, whose
// user key and environment any user can set. Whoever can write the machine hive can set it: the hive file's
// permissions are its safeguard. No key, or any value missing or not of that form: there is no master login.
//
// Any thread; every call reads the hive as it is now.
#pragma once

#include <optional>

#include "brimla/data/rights.h"

inline constexpr char masterLoginKey[] = "SOFTWARE\\Halvertone\\Rampstead\\MasterLogin";

// The master login as the hive keeps it (its name as a name pair), or nothing when none is set.
std::optional<MasterLogin> readInstalledMasterLogin();

// Whether a typed name and password (up to eight characters each, blank-padded to eight) are the installed
// master login, the password by its hash compared in constant time. False when none is set.
bool isInstalledMasterLogin(const char* name, const char* password);
