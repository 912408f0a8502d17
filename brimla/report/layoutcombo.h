// Choosing a layout: the program's layouts listed in a combo box from the catalogue entries of its layout
// file (layoutfile.h), and the choice taken from an item's text into selectedLayout (printlayout.h).
//
// Items read "%d-%s (ID %d)": layout number, catalogue name (25 characters at most), layout id. Messages
// (routine 0) are shown unless silent. Window thread, before the report job starts.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

class CComboBox;
class CFont;

// The italic font of a combo listing a company's own layout file; rebuilt by each fillLayoutCombo that
// marks one, kept for the process's life.
extern CFont layoutComboFont;

// Lists the layouts of programNumber in combo and selects one:
//  - slot: an open layout file's slot, or -1 to open (company file, else default) and close it here;
//  - layoutNumber: the layout to select (0: layout 1), else the first item; selectedLayout is set to it
//    first, and through selectLayout from the selected item;
//  - typeFilter: 0 all layouts, 1 those whose header type is 'R', 2 those of type 'N' (a layout without a
//    header is then left out);
//  - markCompanyFile: the combo's font becomes an italic copy when the list comes from the company's file.
// Answers 0, or 1 when the file cannot be opened or read (its status, then 813, each with the file name
// without folder) or holds no catalogue entry of the program (813).
std::int16_t fillLayoutCombo(CComboBox* combo, std::int16_t layoutNumber, std::int16_t slot, BYTE typeFilter,
                             BYTE silent, BYTE markCompanyFile);

// Takes an item text "%d-%s (ID %d)": selectedLayout becomes the number before the first '-', which is
// replaced by a blank in place. Then reads the layout file's header (opening and closing the file when slot
// is -1); a failure is shown as its status (routine 0, empty text) unless silent.
void selectLayout(char* text, std::int16_t slot, BYTE silent);
