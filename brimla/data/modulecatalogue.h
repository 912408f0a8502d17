// The suite's module catalogue: the two-letter module codes of the suite, their names and whether a module
// keeps data per company. The session start asks it whether a module works without companies; the
// application combo lists its modules.
//
// The catalogue is an installation setting of the suite, kept here as one table (modulecatalogue.cpp): the
// application modules in the order the application combo lists them, the system administration module, the
// suite desktop, and the suite-wide service modules that keep no per-company data. A module added to the suite
// is added to that table.
//
// Threads: constant data; any thread.
#pragma once

#include <span>

enum class ModuleRole {
  Application,     // a module the application combo lists; keeps data per company
  Administration,  // the system administration module (JXSA)
  Desktop,         // the suite desktop, the launcher (JXVA)
  Service,         // a suite-wide service module
};

struct SuiteModule {
  const char* code;  // two letters: the characters after "JX" of the module prefix
  const char* name;
  ModuleRole role;
  bool companyData;  // false for the suite-wide modules, whose session company is "00"
};

// Every module of the catalogue, application modules first.
std::span<const SuiteModule> suiteModules();

// The catalogue's entry of a two-letter code (compared exactly), or null.
const SuiteModule* findSuiteModule(const char* code);

// True for the codes of the suite-wide modules that keep no per-company data (eleven in the catalogue).
bool isSuiteWideModule(const char* code);

// The display name of a two-letter module code; the empty text for a code the catalogue does not know.
const char* moduleDisplayName(const char* code);
