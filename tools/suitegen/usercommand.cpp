#include "tools/suitegen/usercommand.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <vector>

#include "tools/suitegen/output.h"
#include "tools/suitegen/usersblock.h"
#include "tools/suitegen/usersfile.h"

namespace suitegen {

namespace {

constexpr const char* kUsage =
    "usage: suitegen user FILE NAME [password TEXT|-] [level N] [option N] [special LIST|none]\n"
    "                     [grant PREFIX COMPANY PROGRAMS RIGHTS]... [security on|off|CODE] [master]\n";

// One `grant` on the command line: every right listed applies to every program listed.
struct Grant {
  std::string prefix;
  std::string company;
  std::vector<int> programs;
  std::vector<int> rights;
};

// An empty optional means the word was not given, and the user's present value is kept.
struct UserRequest {
  std::string file;
  std::string name;  // Windows-1252
  std::optional<std::string> password;
  std::optional<std::uint8_t> level;
  std::optional<std::uint8_t> option;
  std::optional<std::vector<int>> special;
  std::vector<Grant> grants;
  std::optional<std::uint32_t> securityCode;
  bool master = false;
};

std::uint8_t byteArgument(const std::string& text, std::string_view what) {
  return static_cast<std::uint8_t>(wholeNumber(Word{text, false}, 0, 255, what));
}

// Throws Error for a wrong command line.
UserRequest readRequest(std::span<const std::string> words, std::istream& in) {
  if (words.size() < 2) throw Error("a file and a name are needed");
  UserRequest request;
  request.file = words[0];
  request.name = windows1252(words[1]);
  // Checks the name while errors still count as a wrong command line; the bytes are not used.
  loginTextBytes(request.name);
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Hands out the values after the current word and moves i to the last of them, so the loop's
    // ++i lands on the next keyword. With `level` at index 2, next(1) returns word 3 and leaves i
    // at 3.
    const auto next = [&](std::size_t count) {
      if (i + count >= words.size()) throw Error("'" + word + "' needs " + std::to_string(count) + " values");
      const std::size_t first = i + 1;
      i += count;
      return words.subspan(first, count);
    };
    if (word == "password") {
      request.password = passwordArgument(next(1)[0], in);
    } else if (word == "level") {
      request.level = byteArgument(next(1)[0], "level");
    } else if (word == "option") {
      request.option = byteArgument(next(1)[0], "option");
    } else if (word == "special") {
      const std::string list = next(1)[0];
      // "none" sets an empty list, which takes away the special rights, whereas leaving out
      // `special` keeps them.
      request.special = list == "none" ? std::vector<int>{} : numberList(list, 101, 107, "special right");
    } else if (word == "grant") {
      const auto values = next(4);
      if (values[0].size() != 4 || values[1].size() != 2) throw Error("grant PREFIX COMPANY: four and two characters");
      // Grants add up over the command line, while a repeated `level` or `password` replaces the
      // earlier one.
      request.grants.push_back({values[0], values[1], numberList(values[2], 0, 99, "program"),
                                numberList(values[3], 1, 16, "right")});
    } else if (word == "security") {
      request.securityCode = securityCodeOf(Word{next(1)[0], false});
    } else if (word == "master") {
      request.master = true;
    } else {
      throw Error("unknown word '" + word + "'");
    }
  }
  return request;
}

// The file as it is, or a new one; throws Error when it cannot be read or taken apart.
UsersFile loadUsers(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    UsersFile file;
    // The salt goes into the password values, so it must be in place before applyRequest() runs.
    file.salt = randomInstallationSalt();
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only the input stream is tested, so an empty file passes and is left to UsersFile::read to
  // judge.
  if (!in.is_open() || in.bad()) throw Error("cannot read the file");
  return UsersFile::read(bytes.str());
}

// Applies the request; answers whether the user is new. Throws Error for a request the file cannot take.
bool applyRequest(const UserRequest& request, UsersFile& file) {
  const std::string name = nameValue(request.name);
  User* user = file.findUser(name);
  const bool added = user == nullptr;
  if (added) {
    if (!request.password) throw Error("a new user needs a password");
    file.users.push_back(User{});
    // The pointer is taken after push_back, which can move the users already in the list.
    user = &file.users.back();
    user->nameValue = name;
  }
  // The value depends on the password, the name and the file's salt together.
  if (request.password) user->passwordValue = passwordValue(*request.password, request.name, file.salt);
  if (request.level) user->bytes.level = *request.level;
  if (request.option) user->bytes.option = *request.option;
  // Special rights are replaced as a whole, unlike the grants below, which are applied pair by
  // pair: two programs and three rights make six calls.
  if (request.special) user->specialRights = {request.special->begin(), request.special->end()};
  for (const Grant& grant : request.grants) {
    RightsBlock& block = user->block(grant.prefix, grant.company);
    for (int program : grant.programs) {
      for (int right : grant.rights) block.grant(program, right);
    }
  }
  if (request.securityCode) file.securityCode = *request.securityCode;
  if (request.master) {
    // The password must be in this same request, even for a user who already has one; the master
    // login then shares the value just computed.
    if (!request.password) throw Error("the master login needs its password");
    file.master = Master{name, user->passwordValue, Master{}.bytes};
  }
  return added;
}

}  // namespace

// The password as Windows-1252; "-" reads it as one line of standard input, so that it stays out of the
// process list. An error never shows it.
std::string passwordArgument(const std::string& word, std::istream& in) {
  std::string typed = word;
  if (word == "-") {
    if (!std::getline(in, typed)) throw Error("no password on standard input");
    // A line ending in CR LF leaves the CR behind after getline, and it would otherwise count as
    // part of the password.
    if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  }
  try {
    std::string password = windows1252(typed);
    // Called only for its check; the result is dropped.
    passwordTextBytes(password);
    return password;
  } catch (const Error&) {
    throw Error("the password is not a Windows-1252 text of up to 8 characters");
  }
}

// Returns 2 with the usage for a wrong command line, 1 when the file cannot be read, changed or
// written, and 0 on success.
int userCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& errors) {
  UserRequest request;
  try {
    request = readRequest(arguments, in);
  } catch (const Error& error) {
    errors << "suitegen user: " << error.what() << '\n' << kUsage;
    return 2;
  }
  try {
    UsersFile file = loadUsers(request.file);
    const bool added = applyRequest(request, file);
    writeWhole(request.file, file.bytes());
    out << request.file << ": user " << arguments[1] << (added ? " added" : " changed") << '\n';
  } catch (const Error& error) {
    errors << "suitegen: " << request.file << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace suitegen
