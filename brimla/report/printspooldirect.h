// Printing a spool file straight onto a printer DC, without the document/view print architecture. Nothing in
// the framework calls it.
//
// printSpoolDirect prints for `dialog`, whose barcode control draws the side file's barcodes as in its print
// jobs (pagerender.h). It shows the print dialog (pages 1 to `pages`, the range from fromPage to toPage where -1 is
// the first or last page, print to file offered, copies and collation done here) unless `direct`, which prints
// that range on the default printer. It prints with the registry's font and margins (printersettings.h; the
// margins count from the paper's edge), as the document "HVT Report", each copy page by page (collated: every
// page of a copy in turn; otherwise every copy of a page in turn), a "\r\n\f" at (0, 0) closing each page when
// InsertPageBreak is set, and then removes the spool file (its side file stays).
//
// Answers 1, printing nothing, for a spool name of at most one character; for an empty spool file (message
// 790 with its name, the file removed); without a printer DC (message box "No Printer Found"); for a document
// that does not start (message box "Printer Did Not Initalize"). Answers 0 once printed, when the user cancels
// (the spool file removed) and when the user chose print to file (a file name asked for, nothing printed).
// Window thread.
#pragma once

class jexDialog;

short printSpoolDirect(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                       bool direct, int fromPage, int toPage);
