/*
 * Keeps the suite's modules in one constant table and looks them up by a linear search. The flag
 * and name queries both go through findSuiteModule, so null and unknown codes are handled in one
 * place.
 */
#include "brimla/data/modulecatalogue.h"

#include <array>
#include <cstring>

namespace {

// The installation's catalogue. The application modules come first, in the order of the application combo.
constexpr std::array<SuiteModule, 16> catalogue = {{
    {"PR", "Payroll", ModuleRole::Application, true},
    {"EW", "Paper W2s", ModuleRole::Application, true},
    {"GL", "General Ledger", ModuleRole::Application, true},
    {"AP", "Accounts Payable", ModuleRole::Application, true},
    {"AR", "Accounts Receivable", ModuleRole::Application, true},
    {"SA", "System Administration", ModuleRole::Administration, false},
    {"VA", "Suite Desktop", ModuleRole::Desktop, false},
    {"MS", "Message Maintenance", ModuleRole::Service, false},
    {"US", "Users and Rights", ModuleRole::Service, false},
    {"TB", "System Tables", ModuleRole::Service, false},
    {"LD", "Layout Designer", ModuleRole::Service, false},
    {"RW", "Report Writer", ModuleRole::Service, false},
    {"BK", "Backup and Restore", ModuleRole::Service, false},
    {"CV", "Data Conversion", ModuleRole::Service, false},
    {"UT", "File Utilities", ModuleRole::Service, false},
    {"IX", "Index Rebuild", ModuleRole::Service, false},
}};

}  // namespace

// The span refers to the table itself, which lives as long as the program, so callers may keep it.
std::span<const SuiteModule> suiteModules() { return catalogue; }

const SuiteModule* findSuiteModule(const char* code) {
  if (code == nullptr) return nullptr;
  for (const SuiteModule& module : catalogue) {
    // The comparison is case-sensitive: "pr" does not find "PR".
    if (std::strcmp(module.code, code) == 0) return &module;
  }
  return nullptr;
}

bool isSuiteWideModule(const char* code) {
  const SuiteModule* module = findSuiteModule(code);
  // An unknown code answers false, just like a module with company data, so false does not prove
  // that the code exists.
  return module != nullptr && !module->companyData;
}

const char* moduleDisplayName(const char* code) {
  const SuiteModule* module = findSuiteModule(code);
  return module != nullptr ? module->name : "";
}
