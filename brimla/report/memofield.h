// Memo fields: a dictionary field that the notes-link table (notetext.h) names as a record's first-note link
// prints the record's note text, wrapped into display lines of the field's width (wrapline.h), the first on
// the section line and the rest on continuation lines written right after it. Up to five memos of one section
// advance side by side.
//
// Each memo slot owns its text (the only heap blocks of a run), freed as soon as the text is used up.
// Messages: the owner file not open, message 12 with "%sxx%02d.DAT" (prefix, file number), routine 38; the notes
// file set not opening, its status with "%s%s%02d.DAT" (prefix, company, notes file), routine 0; out of memory,
// 26, routine 0.
//
// Threads: the report's worker, as reportlines.h.
#pragma once

#include <cstdint>
#include <memory>

#include "brimla/data/fileregister.h"
#include "brimla/report/reportlines.h"

// One note text in progress.
struct MemoSlot {
  std::int16_t notesSlot = -1;
  FileRequest request[2] = {{0, 0, nullptr}, {0, 0, nullptr}};  // the notes file, then the terminator
  std::unique_ptr<char[]> text;
  std::int32_t textSize = 0;
  std::int32_t readPosition = 0;  // where the next display line starts; 0 when the text is used up
  std::int16_t width = 0;
  std::int16_t position = 0;  // start in the line, from 1

  // Frees the text; the slot is unused again.
  void free();
  bool hasText() const { return text != nullptr && readPosition != 0; }
};

inline constexpr int memoSlotCount = 5;
extern MemoSlot memoSlots[memoSlotCount];
// Memo slots in use in the current section.
extern std::int16_t memoCount;

// Frees every slot.
void clearMemoSlots(MemoSlot* slots);

// Tried for every dictionary field. Answers 0 when fileNumber's field fieldNumber of the module (the code in
// characters 3 and 4 of modulePrefix) is no first-note link: the field prints normally. Otherwise answers
// nonzero: the field is handled, printing the first display line of the owner's note (the owner file's current
// record, fields 620 and the row's last link) at position (from 1) over width characters (cut to end at
// reportLineWidth, within reportLineCapacity) into line, padded with blanks, the character after it kept; or
// nothing, when the note cannot be read, five memos are in use, or the width leaves no room. The chain's records are
// counted at most as many times as the notes file has records, so a chain that runs in a circle ends.
std::int16_t memoField(MemoSlot* slots, const char* modulePrefix, const char* company, std::int16_t fileNumber,
                       std::int16_t fieldNumber, std::int16_t width, std::int16_t position, char* line);

// Called after a section line was written: writes continuation lines into line (blanked to lineWidth) while
// some memo has text left, each memo's next display line at its place. Before a line beyond usableLines, and
// once more when linesToCome lines would not fit the page, the hook runs (when set) with inPageHeader 1, the
// section walk and repeatIndex kept around it. memoPending becomes 0.
void memoContinue(MemoSlot* slots, char* line, PageHeaderHook hook, std::int16_t usableLines, std::int16_t lineWidth,
                  std::int16_t linesToCome);
