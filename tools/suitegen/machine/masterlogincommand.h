// suitegen master-login NAME password TEXT|-
// suitegen master-login --remove
// Sets the installation's master login of the login dialog in the machine's registry hive (HKEY_LOCAL_MACHINE,
// the file PLATFORM_REGISTRY_HKLM names, else /etc/brimla/machine.reg), key
// "SOFTWARE\Halvertone\Rampstead\MasterLogin": "Name" the name (one to eight characters, not blank),
// "Salt" 16 random bytes, "Password" the 16-byte password value of the users file's rules (logincodes.h,
// passwordValue) for the name with that salt. The password value is written last and taken away first, so a
// reader never sees a half-changed login. `password -` reads the password as one line of `in`. --remove takes
// the login away (the key and its values); with none set there is no master login.
// Prints "HIVE: master login NAME set" (or "HIVE: master login removed") and answers 0; a hive that cannot be
// written is "suitegen: HIVE: text" on `errors` and 1; a wrong command line 2. Nothing shows the password.
//
// The one part of suitegen besides check and rebuild-keys that links the platform: the registry hive is the
// platform's store (platform/core/registry.h).
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace suitegen {

int masterLoginCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                       std::ostream& errors);

}  // namespace suitegen
