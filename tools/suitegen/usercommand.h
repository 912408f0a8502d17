// suitegen user FILE NAME [password TEXT|-] [level N] [option N] [special LIST|none]
//                [grant PREFIX COMPANY PROGRAMS RIGHTS]... [security on|off|CODE] [master]
// Adds a user to the users file FILE (JXSYSTEM.DAT; made, with security on and a new installation salt, when
// missing) or changes one: sets the password, the level and option byte, the held special rights (101-107),
// grants rights of programs in a module's block for a company, sets the file's security code, and with
// `master` makes the name and password the master login. A new user needs a password; `password -` reads it
// as one line of `in` (a password on the command line is seen by every local user in the process list). Prints
// "FILE: user NAME added" (or "changed") and answers 0; a file it cannot read, take apart or write is
// "suitegen: FILE: text" and 1; a wrong command line 2. See tools/suitegen/README.md ("The user command").
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace suitegen {

// A password argument as Windows-1252 of up to eight characters; "-" reads it as one line of `in`, so that it
// stays out of the process list. Throws suitegen::Error, whose text never shows the password.
std::string passwordArgument(const std::string& word, std::istream& in);

int userCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& errors);

}  // namespace suitegen
