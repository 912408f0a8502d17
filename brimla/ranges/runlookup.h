// runLookup: the entry point of a lookup for a data file's field.
//
// With show FALSE it answers 1 when a usable lookup definition exists for the request (every finding step of
// findLookup, lookupdefinition.h, succeeds), else 0, showing nothing and leaving result alone. With show TRUE
// it runs the lookup dialog (WLookup) modally over parent and answers its status (lookupdefinition.h): 0 when
// a row was chosen, result then holding the row's key text (kinds 'K' and 'L') or its record number in
// decimal; result is written only then, never beyond resultSize bytes (its terminator included). A dialog
// that cannot be made answers -1.
//
// lookupExistsHook is the field interface's lookup test (fieldhooks.h: FieldHooks::lookupExists), runLookup in
// test mode with the scratch buffer's size; installRangesHooks installs it.
// Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"

class CWnd;

std::int16_t runLookup(const char* filePrefix, const char* company, std::int16_t fileNumber, std::int16_t keyNumber,
                       std::int16_t linkValue, char* result, std::size_t resultSize, BOOL show, CWnd* parent);

std::int16_t lookupExistsHook(const char* filePrefix, const char* company, std::int16_t fileNumber,
                              std::int16_t keyNumber, std::int16_t linkValue, char* scratch);
