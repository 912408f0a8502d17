/*
 * Turns the launcher's arguments into options or an error text. parseCommandLine walks the
 * arguments once, handling options on the spot and collecting the rest as positional, then checks
 * the three positional values in order through the helpers. Each helper reports failure by
 * returning false with the error filled in, and bad() wraps that text into the result.
 */
#include "host/launcher/commandline.h"

#include <cctype>
#include <charconv>

namespace {

constexpr std::size_t codeLength = 4;
constexpr int highestProgramNumber = 255;
constexpr char librarySuffix[] = ".so";

// Starts from a fresh result, so options already read before the error are not handed back.
ParsedCommandLine bad(std::string error) {
  ParsedCommandLine parsed;
  parsed.outcome = ParsedCommandLine::Outcome::bad;
  parsed.error = std::move(error);
  return parsed;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The library's file name, or an error text.
bool libraryFileName(const std::string& name, std::string& fileName, std::string& error) {
  // A bare ".so" counts as empty too, because it would pass the suffix test below and name no
  // library.
  if (name.empty() || name == librarySuffix) {
    error = "the library name is empty";
    return false;
  }
  if (name.find('/') != std::string::npos) {
    error = "the library \"" + name + "\" must be a name in the programs folder (APROGS), not a path";
    return false;
  }
  // The suffix comparison is case-sensitive: "EW06" becomes "EW06.so", while "EW06.SO" becomes
  // "EW06.SO.so".
  fileName = endsWith(name, librarySuffix) ? name : name + librarySuffix;
  return true;
}

bool moduleCode(const std::string& code, std::string& error) {
  if (code.size() == codeLength && code.find_first_of(" \t") == std::string::npos) return true;
  error = "the module code \"" + code + "\" must be four characters, such as JXEW";
  return false;
}

// number is written only on success. from_chars skips no blanks and accepts no plus sign, and the
// stop != end test refuses trailing characters: "6" passes, "6a" stops early, "256" is over the
// limit, and a value too large for int comes back as a failure.
bool programNumber(const std::string& text, std::int16_t& number, std::string& error) {
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (text.empty() || failure != std::errc{} || stop != end || value < 0 || value > highestProgramNumber) {
    error = "the program number \"" + text + "\" must be a whole number from 0 to 255";
    return false;
  }
  number = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Help ends the parsing at once, so nothing after it is checked; an error in an earlier
    // argument is still reported first.
    if (argument == "--help" || argument == "-h") {
      parsed.outcome = ParsedCommandLine::Outcome::help;
      return parsed;
    }
    if (argument == "--macro") {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) return bad("--macro needs the script's file");
      if (!parsed.options.macroFile.empty()) return bad("--macro is given twice");
      // The increment consumes the file name here, so it is never examined as an option, even when
      // it begins with a dash.
      parsed.options.macroFile = arguments[++i];
      continue;
    }
    // A dash followed by a digit is kept as positional, so "-5" gets the program number's range
    // message instead of "unknown option". A lone "-" is positional as well.
    const bool number = argument.size() > 1 && std::isdigit(static_cast<unsigned char>(argument[1])) != 0;
    if (argument.size() > 1 && argument[0] == '-' && !number) return bad("unknown option " + argument);
    positional.push_back(argument);
  }
  // Without positional arguments the default library, code and number stay, together with any
  // macro file read above.
  if (positional.empty()) return parsed;
  if (positional.size() != 3) {
    return bad("give the library, its module code and its program number together (" +
               std::to_string(positional.size()) + " given)");
  }
  std::string error;
  // The checks stop at the first failure, so the message names the leftmost wrong value.
  if (!libraryFileName(positional[0], parsed.options.library, error) || !moduleCode(positional[1], error) ||
      !programNumber(positional[2], parsed.options.programNumber, error)) {
    return bad(error);
  }
  parsed.options.code = positional[1];
  return parsed;
}

std::string launcherUsage(const std::string& program) {
  std::string usage = "usage: ";
  usage.append(program);
  usage.append(
      " [--macro FILE] [LIBRARY CODE NUMBER]\n"
      "Logs the user in and starts a module library of the programs folder (APROGS).\n"
      "  LIBRARY       the library's name, such as EW06 or EW06.so (default EW06.so)\n"
      "  CODE          its module code of four characters (default JXEW)\n"
      "  NUMBER        its program number, 0 to 255 (default 6)\n"
      "  --macro FILE  plays the macro script FILE, from the login on\n"
      "  --help        shows this text\n");
  return usage;
}
