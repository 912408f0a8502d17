// The output destinations of a finished report: outputReport hands the spool file (and its barcode side
// file, spoolfiles.h) to the destination of the dialog's outputMode, and each destination deletes the spool
// files when it is done with them (deleteSpoolFiles); a report without pages, a mode without destination, a
// missing reform folder and exhausted reform names leave them for the next run to overwrite.
//
// Spool lines are read as records of spoolLineLength() + 2 bytes (the text and its CR LF, reportlines.h),
// from record 0 until a read fails; a line's text ends at its first zero byte, if any.
//
// The copies that programs outside the process read (Open With, the mail attachment) are private copies
// (privatecopies.h) named after the spool file: its last 12 characters cut to 8, + ".txt" (EW06pr03.txt).
//
// A destination name (a menu item's text or outputReport's destinationName) is used only as one of the
// enumerated ports (platform/print/ports.h) or network printer items (destinationmenu.h); any other name is
// refused as a port that is not there, and nothing is opened by it.
//
// Messages: showError with routine 0. Window thread of the dialog; every destination runs after the
// report's worker has ended.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"

class jexDialog;

// Dispatches a finished report:
//  1. reportPending 1; a non-blank destinationName replaces the dialog's destination.
//  2. pages < 1: message 790, then OnReportDone(false) for mode 1 or OnReportDone(true) for mode 2; nothing
//     more (the spool files stay).
//  3. With a non-blank mail address: it becomes mailRecipient and the report is mailed once, as an
//     attachment (mailAttachment, keeping the spool files); modes 6 and 7 then only delete the spool files.
//     An address longer than mailRecipientSize - 1 characters is not mailed: the beep and the box saying
//     the recipient is not an e-mail address.
//  4. By outputMode: 1 and 12 barcodeWarning and the dialog's printReport; 2 with linesPerPage 0 message 853
//     and OnReportDone(true), else barcodeWarning and the dialog's previewReport; 3 copyReport; 4
//     openReportWith; 5 saveReportAs; 6 mailAttachment; 7 mailBody; 8 sendToPort; 11 reformCopy; others
//     nothing.
void outputReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                  const char* destinationName, const char* mailAddress);

// When the dialog has no barcode control and the side file's record 0 has 5 bytes, the framework message
// box "Barcode Initialization Failure" says that barcodes cannot be shown; the job goes on.
void barcodeWarning(jexDialog& dialog, const char* spoolFile);
inline constexpr const char* barcodeWarningText =
    "This program has not been setup to use barcodes\r\nand will not be able to display any barcodes you "
    "specify.\r\nPlease contact the software developers.";
inline constexpr const char* barcodeWarningTitle = "Barcode Initialization Failure";

// Every line with its CR LF, joined, goes to the clipboard; the spool files are deleted; reportPending 0.
void copyReport(const char* spoolFile);

// A private copy opened with the Open With chooser ("rundll32.exe shell32.dll,OpenAs_RunDLL <path>" through
// WinExec, not waited for). A failed copy is the copy message with the copy's name and opens nothing. Then
// reportPending 0 and the spool files deleted.
void openReportWith(const char* spoolFile);

// The Save As dialog (textFileDefaultName, AUSER as initial folder, the overwrite prompt); OK copies the
// spool file there, overwriting (a failure: the copy message with the spool file's name; success:
// reportPending 0). The spool files are deleted in every case, Cancel included. A blank name does nothing.
void saveReportAs(jexDialog& dialog, const char* spoolFile);

// "<code><nn>-<programName>-<session date>.txt" (the module's two-letter code, programNumber, the terminal
// configuration's session date), every '/' and '\' in it made '-', so the name holds no folder.
std::string textFileDefaultName();

// A numbered copy: the folder REFORMDIR when blank (the current folder) or writable, else AUSER when
// writable, else message 40 (the spool files stay). The first of "<folder>REFORM<terminal>.001" to ".999"
// that can be created new, a name that exists moving on to the next; all taken: message 732, and a name
// that cannot be created for another reason: the copy message with that name (the spool files stay). The spool file is
// copied onto it (a failure: the copy message with the spool file's name; success: reportPending 0); the spool files
// are deleted. A blank name does nothing.
void reformCopy(const char* spoolFile);

// The report as the attachment of a mail message: a private copy (a failed copy deletes the spool files and
// gives the copy message); unless keepSpool, the spool files are deleted; sendMapiMail with an empty note.
// Success: reportPending 0. Failure: message 62 (a beep) and a message box saying the report was not mailed.
void mailAttachment(jexDialog& dialog, const char* spoolFile, bool keepSpool);

// The report as the message's text: every line with its CR LF (an open failure: the status as message with
// an empty text, and the spool files are deleted); the spool files deleted; sendMapiMail with no attachment.
// Success: reportPending 0. Failure: as for mailAttachment; a text too long for the mail client's command
// line is not sent and the box says to send it as an attachment.
void mailBody(jexDialog& dialog, const char* spoolFile);

// The report to a port or a network printer share named by `destination` (the dialog's, cleared on
// success). A blank spool name does nothing; a blank destination only deletes the spool files. An unopened
// spool file: the status as message with its name, spool files deleted. Each line is written as a text-mode
// stream writes "%s" of it, every LF becoming CR LF (so lines reach the device ending CR CR LF); a port
// takes the bytes itself (writeToPort), a share as one raw job titled programName. A destination that is
// neither, or a failed write, shows the system's text of the error, with "Port" for "File" and "port" for
// "file", in the framework message box titled "Error", and the spool files are deleted. On success the
// destination is cleared, the spool files deleted and reportPending 0.
void sendToPort(jexDialog& dialog, const char* spoolFile);

// The byte stream sendToPort writes for the spool file's lines.
std::string portStream(const std::string& spoolText);

// The copy message of a last error: 2, 3 → 1; 4, 5, 15, 19, 32, 33 → 7; 21 → 9; 30 → 8; 38 → 5; 39 → 4;
// 80 → 2; anything else 62.
std::int16_t copyErrorMessage(DWORD lastError);
// Shows the copy message of the calling thread's last error with `name` as text (62 with an empty text).
void reportCopyError(const char* name);

// The name of the private copies of a spool file: its last 12 characters cut to 8, + ".txt".
std::string reportCopyName(const char* spoolFile);

// Every line of the spool file with its CR LF; false (and status set) when it does not open.
bool readSpoolText(const char* spoolFile, std::string& text, std::int16_t* status = nullptr);
