// suitegen [-o OUTDIR] DESCRIPTION...: writes the suite files the descriptions name (the format is in
// tools/suitegen/README.md) into OUTDIR, the current folder by default. Answers 0 when every file was
// written; 2 with "file:line: message" lines on standard error when a description is bad or the command
// line is wrong, writing nothing; 1 when a file cannot be written.
// suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE: checks a key file (tools/suitegen/btreecheck.h).
// suitegen user FILE NAME ...: adds or changes a user of a users file (tools/suitegen/usercommand.h).
// suitegen master-login NAME password TEXT|- and suitegen master-login --remove: sets or removes the
// installation's master login in the machine's registry hive (tools/suitegen/machine/masterlogincommand.h).
// suitegen barcode-control [--remove]: registers or removes the barcode control in the classes hive
// (tools/suitegen/machine/barcodecontrolcommand.h).
// suitegen check PREFIX COMPANY: compares a company's data files with their headers and key files
// (tools/suitegen/repair/companycheck.h).
// suitegen rebuild-keys PREFIX COMPANY [FILE]: rebuilds a company's key files and data-file headers
// (tools/suitegen/repair/keyrebuild.h).
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/machine/barcodecontrolcommand.h"
#include "tools/suitegen/machine/masterlogincommand.h"
#include "tools/suitegen/repair/companycheck.h"
#include "tools/suitegen/repair/keyrebuild.h"
#include "tools/suitegen/usercommand.h"

namespace {

constexpr const char* kUsage =
    "usage: suitegen [-o OUTDIR] DESCRIPTION...\n"
    "       suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE\n"
    "       suitegen check PREFIX COMPANY\n"
    "       suitegen rebuild-keys PREFIX COMPANY [FILE]\n"
    "       suitegen user FILE NAME ...\n"
    "       suitegen master-login NAME password TEXT|-\n"
    "       suitegen master-login --remove\n"
    "       suitegen barcode-control [--remove]\n";

struct Arguments {
  std::string folder = ".";
  std::vector<std::string> descriptions;
};

bool readArguments(int argc, char** argv, Arguments& arguments) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "-o") {
      if (++i >= argc) return false;
      arguments.folder = argv[i];
    } else if (options && argument.size() > 2 && argument.rfind("-o", 0) == 0) {
      arguments.folder = argument.substr(2);
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return false;
    } else {
      arguments.descriptions.push_back(argument);
    }
  }
  return !arguments.descriptions.empty() && !arguments.folder.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "check-keys") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::checkKeysCommand(words, std::cout, std::cerr);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "check") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::repair::checkCommand(words, std::cout, std::cerr);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "rebuild-keys") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::repair::rebuildKeysCommand(words, std::cout, std::cerr);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "user") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::userCommand(words, std::cin, std::cout, std::cerr);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "master-login") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::masterLoginCommand(words, std::cin, std::cout, std::cerr);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "barcode-control") {
    const std::vector<std::string> words(argv + 2, argv + argc);
    return suitegen::barcodeControlCommand(words, std::cout, std::cerr);
  }
  Arguments arguments;
  if (!readArguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return 2;
  }
  suitegen::Suite suite;
  for (const std::string& description : arguments.descriptions) suite.addDescriptionFile(description);
  if (!suite.ok()) {
    for (const suitegen::Diagnostic& error : suite.errors()) std::cerr << error.text() << '\n';
    return 2;
  }
  try {
    suite.write(arguments.folder);
  } catch (const suitegen::Error& error) {
    std::cerr << "suitegen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
