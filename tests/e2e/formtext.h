// Printed forms read back as text: a PDF turned into text with pdftotext (its layout kept, one text a page),
// a W-2 page cut into its two statements at the dashed rules between them, and the amounts a text shows.
// Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/democompany.h"

namespace e2e {

// The pages of the PDF as text, or none when pdftotext cannot read it.
std::vector<std::string> pdfPageTexts(const std::string& pdfPath);

// The parts of a page between the rules of dashes (a line of at least 40 '-'), blank parts left out.
std::vector<std::string> statementTexts(const std::string& page);

// Every amount printed with two decimals ("1234.50", "12.00-") in the text, as cents, in reading order.
std::vector<Cents> printedAmounts(const std::string& text);

// Whether the text holds the word (bounded by blanks, line ends or the text's ends).
bool holdsWord(const std::string& text, const std::string& word);

// The line of the text that holds `label`, or "" when none does.
std::string lineWith(const std::string& text, const std::string& label);
// The line after the one that holds `label`, or "" when none does.
std::string lineAfter(const std::string& text, const std::string& label);

}  // namespace e2e
