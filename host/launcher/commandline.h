// The launcher's command line: which module library it starts, as which module code and program number, and
// an optional macro script to play from the login on.
//
//   launcher [--macro FILE] [LIBRARY CODE NUMBER]
//
// LIBRARY is a library of the programs folder (APROGS) by its name, with or without ".so" ("EW06" or
// "EW06.so"), never a path; CODE the module code of four characters ("JXEW"); NUMBER the program number, 0
// to 255. Without them the launcher starts EW06.so as JXEW 6. --help (or -h) asks for the usage text.
//
// Plain functions over the arguments; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LaunchOptions {
  std::string library = "EW06.so";  // the file name in the programs folder
  std::string code = "JXEW";
  std::int16_t programNumber = 6;
  std::string macroFile;  // empty: no macro
};

struct ParsedCommandLine {
  enum class Outcome { run, help, bad };
  Outcome outcome = Outcome::run;
  LaunchOptions options;
  std::string error;  // for a bad command line: what is wrong, one line
};

// Reads the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, several lines each ending in '\n'; `program` is the name the launcher was started by.
std::string launcherUsage(const std::string& program);
