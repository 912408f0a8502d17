// The file-full offer and the growth of a module's files.
//
// offerFileGrowth is the file-expansion hook (errorhooks.h) that installDialogHooks installs: after a file-full
// message of a data file it reads the file's question from "JXQUESTS.DAT" in the AFILES folder (88-byte
// records sorted by module prefix and file number: offset 0 the prefix, 4 the file number, 5 a related file
// enlarged with it, 7 "Y" on the question's last line, 12 the maximum new size, big-endian, 24 a line of 64
// bytes), runs the file-expansion dialog and, on OK, writes the new size as the requested capacity of the
// file and of its related file and a fifth of it plus one for each of its key files into the module's
// register "<AUSER><prefix><company>FR.DAT", then grows each of them with growFile. Module prefix "JXIN"
// grows file 2 with file 1, whatever its question says.
//
// growFile enlarges one file on disk to its register's requested capacity: free records (six 0xFF bytes,
// then zero bytes) from the old capacity + 1 to the new capacity + 1, then the end mark (a record of 0x1A),
// and the new capacity in the file's header, written while record 0 is held; the register then records
// the growth. A file this process has not open is opened exclusively, so a file another workstation has
// open is not grown. Failures are shown with routine 89.
//
// Whenever growing stops part-way, every definition whose requested capacity was raised but whose file was
// not grown gets its grown-to capacity back as the requested one, so the register and the files agree.
//
// Threads: the thread that showed the file-full message; the record layer's rules for open slots apply.
#pragma once

#include <cstdint>
#include <string>

// What the file-expansion dialog shows, and what it answers.
struct FileExpansionSetup {
  std::string sizeText;     // "Current Size=<requested capacity>"
  std::string question;     // the question's lines, each followed by "\n"
  std::int32_t maxRecords;  // the largest new size; 0 for no limit
  std::int32_t currentRecords;
  std::string neededText;     // "Records Needed=<n>", or empty
  std::string availableText;  // "Records Available=<n>", or empty
};

// The file-expansion dialog, which the dialog framework's FileExpand implements: shown modally with no
// parent, it answers the accepted new size on OK, 0 when cancelled. Called on the offer's thread.
class FileExpansionDialog {
 public:
  virtual ~FileExpansionDialog() = default;
  virtual std::int32_t runModal(const FileExpansionSetup& setup) = 0;
};

// Installs the dialog the offer runs (not owned; it must outlive its use); nullptr restores the default,
// which answers "cancelled". Answers the previous one. Window thread only, while no offer runs.
FileExpansionDialog* setFileExpansionDialog(FileExpansionDialog* dialog);

// The offer: 1 when the files were grown, else 0 (also for a file number 0, a missing register, definition,
// question file or question, a cancelled dialog and any failure to write or grow).
int offerFileGrowth(const char* fileId, std::int32_t available, std::int32_t needed);

// Grows the file of the module prefix (4 characters), company (2) and file number to its register's
// requested capacity (at least its grown-to capacity). Answers 0, or the error display's answer to the
// failure's message: the register's status or 37 (no definition) with the register's name, the data file's
// open status or 4 (the new records could not be written) with its name; a path number that does not
// resolve answers its status without a message. A failure leaves the file's header as it was and sets the
// definition's requested capacity back to its grown-to capacity.
std::int16_t growFile(const char* modulePrefix, const char* company, std::int16_t fileNumber);
