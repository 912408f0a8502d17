/*
 * Turns control states into settings by searching fixed tables, with a default when nothing
 * matches, and copies text cut to its field.
 */
#include "EW06/runsettings.h"

#include <cstring>

std::int16_t printOrderKeyFor(const char* selectedText) {
  if (selectedText == nullptr) return defaultPrintOrderKey;
  for (const PrintOrderChoice& choice : printOrderChoices) {
    if (std::strcmp(choice.text, selectedText) == 0) return choice.keyFile;
  }
  return defaultPrintOrderKey;
}

std::uint8_t kindOfEmployerFor(int checkedRadio) {
  for (const EmployerKindChoice& choice : employerKindChoices) {
    if (choice.radio == checkedRadio) return choice.kind;
  }
  return noEmployerKind;
}

void setSettingText(std::span<char> field, const char* text) {
  // With an empty span, size() - 1 would wrap to a huge length.
  if (field.empty()) return;
  // A field of 4 characters given ABCDE keeps ABC and the NUL.
  const std::size_t length = text == nullptr ? 0 : strnlen(text, field.size() - 1);
  if (length > 0) std::memcpy(field.data(), text, length);
  field[length] = 0;
}
