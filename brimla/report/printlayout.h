// The loaded print layout: one at a time, process-wide. A program picks a layout (layoutcombo.h sets
// selectedLayout), openLayout loads layout selectedLayout of programNumber from the layout file
// (layoutfile.h), the program binds its data to the layout's variables or sets their values, and the report
// formatter walks the sections' entries. closeLayout frees it.
//
// Loading keeps the page globals, the nine picture entries, the entries of the layout in file order (the
// header first, then a terminator) and a value area of (header slot count x 8 + 16) bytes. Within one
// section every 'V' field of one variable number (numbers above 255 count as 255) shares one value slot; a
// new section starts new slots. Each slot refers to its place in the value area until a program binds data
// to it.
//
// A layout is refused, as an unreadable one, with the read status FS_SHORT_READ as message (routine 62) and
// answer, when its header's record count is below 1 or reaches past the file's last record, or when its
// variable fields need more slots than the header's slot count. Free records inside a layout are left out of
// the entries.
//
// Messages (showError): routine 62 for loading, 79 for binding and the variable look-ups (42 no such
// section, 46 no such variable in it), 71 for setLayoutVariable, 67 for getSectionInfo. A failed look-up
// answers what showError answers and changes nothing.
//
// Threads: loaded, bound and printed on the report's worker, listed (layoutcombo.h) on the window thread
// before the job starts; never at the same time. No locks.
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/report/layoutentry.h"
#include "platform/core/wintypes.h"

// The page: header bytes 13 (lines per page), 14 (characters per line) and 31 (lines kept free at the foot).
extern BYTE reportPageLength;
extern BYTE reportLineWidth;
extern BYTE reportFootLines;

// Bytes 8-35 of the layout's picture records, zero-filled when unused.
inline constexpr int pictureCount = 9;
inline constexpr int pictureEntrySize = 28;
extern unsigned char pictureTable[pictureCount][pictureEntrySize];

// The loaded entries, ending with the terminator item; null when no layout is loaded.
extern LayoutEntry* layoutEntries;
// The layout file's slot while the loader has it open, -1 otherwise.
extern std::int16_t layoutFileSlot;
// The layout chosen through the combo box; 0 none. Survives closeLayout.
extern BYTE selectedLayout;

// Loads layout selectedLayout of programNumber; 0 on success, else the failure's status (see above).
std::int16_t openLayout();
// Frees the loaded layout, clears the page-header hook, closes the layout file when still open.
void closeLayout();

// The first entry of a section (its header), or null.
LayoutEntry* findSectionStart(std::int16_t section);
// The cursor over the entries: op 0 to the section's header (52 when missing), op 1 to the next entry of the
// section (5 at its end; the cursor stays there), op 2 the section's repeat record after the cursor (5 none).
// The entry found is copied to out; 0 answered.
std::int16_t walkSection(std::int16_t op, std::int16_t section, LayoutEntry* out);

// From now on the variable's fields in the section print the data at data (of the field's type; a text
// zero-terminated; it must outlive the printing). 0 bound.
std::int16_t bindLayoutVariable(char section, std::int16_t variable, void* data);
// Rounds value to 6 decimals ('N') and stores it where the variable refers, in the type of its first field:
// D, F and J a double, I 16 bits, L 32 bits, Y a byte (cut toward zero, held to the type's range). A field of
// another type (T) is refused: message 21 (FS_BAD_NUMBER, routine 71), nothing stored. 0 stored.
std::int16_t setLayoutVariable(char section, std::int16_t variable, double value);
// Sets the decimals of the section's first field with the source letter and number: to the session's
// decimalPlaces class (1 to 5: C, P, Q, W, T) or, for class 0, to decimals; another class leaves them. 0 when
// the field is there.
std::int16_t setFieldDecimals(std::int16_t section, char source, std::int16_t number, BYTE decimalsClass,
                              BYTE decimals);
// The variable's current value reference (the value area's slot or the bound data). 0 found.
std::int16_t getVariableRef(std::int16_t section, std::int16_t variable, void** ref);
// The printed width of the variable's first field; 1 is left in width when the look-up fails.
std::int16_t getVariableWidth(std::int16_t section, std::int16_t variable, char* width);
// The value reference of an entry, null for none.
void* entryValueRef(const LayoutEntry& entry);

// Keeps walkSection's cursor over its life: a routine that walks sections of its own (the page-header routine)
// runs inside one, so that the walk it interrupted goes on where it was.
class SectionWalkKeeper {
 public:
  SectionWalkKeeper();
  ~SectionWalkKeeper();
  SectionWalkKeeper(const SectionWalkKeeper&) = delete;
  SectionWalkKeeper& operator=(const SectionWalkKeeper&) = delete;

 private:
  LayoutEntry* kept_;
};

// The repetitions of a repeating section by its repeat record, as far as the report line holds them: labels
// across, while reportLineWidth x labels fits the 245-character line; columns, at most 27, while each start
// column (from 1) and the repetition's width lie inside reportLineWidth.
std::int16_t repeatCountOf(const LayoutEntry& repeat, unsigned char repetitionWidth);

// usableLines = reportPageLength - reportFootLines (0 when negative), lineOnPage, the section's line count
// and, for a section of type 'R' with a repeat record, its repetitions (repeatCountOf), else 0. A missing
// section: message 52 (routine 67) and its answer.
std::int16_t getSectionInfo(std::int16_t section, std::int16_t* usableLines, std::int16_t* lineOnPageOut,
                            std::int16_t* sectionLineCount, std::int16_t* repeatCount);
