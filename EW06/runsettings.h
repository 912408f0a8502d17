// The run settings: what the main dialog copies from its pages just before a statement run, with the
// statement tables as the check grids mark them, in one value. The run works on its own copy (moduledata.h:
// setJobSettings, jobSettings), so it reads none of the pages' controls or grid cells, nor the module's
// tables, which the window thread may change while it runs.
//
// The constants below are the pages' controls each setting comes from, and the fixed tables that turn a
// control's state into a setting: the print-order choices and the kinds of employer. Plain values: one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "EW06/statementtables.h"

// The page controls of the settings (General page unless said otherwise).
inline constexpr int reportFormatCombo = 28012;
inline constexpr int printOrderCombo = 28022;
inline constexpr int w2FormsRadio = 28024;  // "W2s"; unchecked: the W-3 summary
inline constexpr int w3ContactNameEdit = 28026;
inline constexpr int w3ContactEmailEdit = 28027;
inline constexpr int nudgeRightEdit = 28028;
inline constexpr int nudgeDownEdit = 28029;
inline constexpr int w3ContactPhoneEdit = 28030;
inline constexpr int w3ContactFaxEdit = 28031;
inline constexpr int tipsPercentEdit = 29000;
inline constexpr int stateIdEdit = 29003;
inline constexpr int stateNameEdit = 29004;
inline constexpr int stateReferenceEdit = 29005;
inline constexpr int localNameEdit = 29006;
inline constexpr int localReferenceEdit = 29007;
inline constexpr int separateSuiSdiCheck = 29008;    // "Separate SUI/SDI Totals"
inline constexpr int stateLocalSpecificCheck = 29009;  // "State/Local Specific W2s"
inline constexpr int oasdiLimitEdit = 1057;
inline constexpr int hospitalizationLimitEdit = 1058;
// Lists page
inline constexpr int insuranceToStateLocalCheck = 29001;
inline constexpr int hsaIncludeEmployeeCheck = 29002;

// The text settings' lengths (each field holds that many characters and NUL).
inline constexpr std::size_t stateNameLength = 3;
inline constexpr std::size_t stateIdLength = 15;
inline constexpr std::size_t localNameLength = 10;
inline constexpr std::size_t w3ContactNameLength = 30;
inline constexpr std::size_t w3ContactEmailLength = 45;
inline constexpr std::size_t w3ContactPhoneLength = 25;
inline constexpr std::size_t w3ContactFaxLength = 25;

// The print-order combo's choices and the key file of the payroll set each walks.
struct PrintOrderChoice {
  const char* text;
  std::int16_t keyFile;
};
inline constexpr PrintOrderChoice printOrderChoices[] = {
    {"Employee Number", 2}, {"Employee Name", 3}, {"Social Security Number", 25}, {"Custom Key", 4}};
inline constexpr std::int16_t defaultPrintOrderKey = 2;
// The key file of the selected choice's text; null (no selection) or another text: the employee-number key.
std::int16_t printOrderKeyFor(const char* selectedText);

// The kind-of-employer radios, in the W-3's order of the kinds.
struct EmployerKindChoice {
  int radio;
  const char* text;
  std::uint8_t kind;
};
inline constexpr EmployerKindChoice employerKindChoices[] = {{1142, "Federal Government", 0},
                                                             {1143, "State/Local Government", 1},
                                                             {1145, "State & Local Tax Exempt", 2},
                                                             {1144, "Tax Exempt", 3},
                                                             {1146, "None of the Above", 4}};
inline constexpr std::uint8_t noEmployerKind = 4;
// The kind of the checked radio; 0 (none checked) or an id not among the radios: "None of the Above".
std::uint8_t kindOfEmployerFor(int checkedRadio);

struct RunSettings {
  std::int16_t printOrderKey = defaultPrintOrderKey;  // the key file to walk
  std::int16_t printNudgeRight = 0;                   // hundredths of an inch
  std::int16_t printNudgeDown = 0;
  std::uint8_t printW2Forms = 1;  // 1 the W-2 forms, 0 the W-3 summary
  std::uint8_t separateSuiSdi = 0;
  std::uint8_t stateLocalSpecific = 0;
  double tipsPercent = 0;
  double oasdiLimit = 0;
  double hospitalizationLimit = 0;
  char stateName[stateNameLength + 1] = {};
  std::uint8_t stateReference = 0;
  char stateId[stateIdLength + 1] = {};
  char localName[localNameLength + 1] = {};
  std::uint8_t localReference = 0;
  char w3ContactName[w3ContactNameLength + 1] = {};
  char w3ContactEmail[w3ContactEmailLength + 1] = {};
  char w3ContactPhone[w3ContactPhoneLength + 1] = {};
  char w3ContactFax[w3ContactFaxLength + 1] = {};
  std::uint8_t kindOfEmployer = noEmployerKind;
  std::uint8_t insuranceToStateLocal = 0;
  std::uint8_t hsaIncludeEmployee = 0;
  std::uint8_t tipsEnabled = 0;  // 1 when the sales file set is open for this run
  DeductionTable deductions;
  PayTypeTable payTypes;
};

// Copies a text setting into its field: at most the field's length, always terminated; null clears it.
void setSettingText(std::span<char> field, const char* text);
template <std::size_t N>
void setSettingText(char (&field)[N], const char* text) {
  setSettingText(std::span<char>(field, N), text);
}
