/*
 * Turns a PDF into plain text and picks facts out of it. pdfPageTexts runs pdftotext and cuts its
 * output into pages, statementTexts cuts one page further, and the other functions read amounts,
 * words or lines from whichever piece they are given. Nothing is kept between calls except two
 * compiled patterns.
 */
#include "tests/e2e/formtext.h"

#include <regex>
#include <sstream>

#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace e2e {

std::vector<std::string> pdfPageTexts(const std::string& pdfPath) {
  testsupport::TempDir folder;
  std::string text = testsupport::programOutput({"pdftotext", "-layout", pdfPath, "-"}, folder);
  std::vector<std::string> pages;
  std::size_t start = 0;
  // pdftotext ends a page with a form feed, so a blank page still gets an entry and the index
  // stays that of the PDF page.
  for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
    pages.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos)
    pages.push_back(text.substr(start));
  return pages;
}

std::vector<std::string> statementTexts(const std::string& page) {
  static const std::regex rule("^\\s*-{40,}\\s*$");
  std::vector<std::string> parts(1);
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, rule))
      parts.emplace_back();
    else
      parts.back() += line + "\n";
  }
  std::vector<std::string> filled;
  for (auto& part : parts)
    if (part.find_first_not_of(" \n") != std::string::npos) filled.push_back(part);
  return filled;
}

std::vector<Cents> printedAmounts(const std::string& text) {
  // The last guard only looks ahead, so the blank in "12.00 13.00" is still there to open the
  // second match. A longer number such as 1.234 gives nothing.
  static const std::regex amount("(^|[^0-9.])(\\d+\\.\\d\\d)(-?)(?![0-9.])");
  std::vector<Cents> amounts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), amount); it != std::sregex_iterator(); ++it) {
    Cents value = parseCents((*it)[2].str());
    amounts.push_back((*it)[3].length() != 0 ? -value : value);
  }
  return amounts;
}

bool holdsWord(const std::string& text, const std::string& word) {
  // A hit inside a longer word does not end the search: for "12" in "112 12" the first hit fails
  // and the second counts.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    bool startsWord = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n';
    std::size_t end = at + word.size();
    bool endsWord = end == text.size() || text[end] == ' ' || text[end] == '\n';
    if (startsWord && endsWord) return true;
  }
  return false;
}

std::string lineWith(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (line.find(label) != std::string::npos) return line;
  return "";
}

std::string lineAfter(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  std::string line;
  // Only the first line holding the label counts; when it is the last line, the result is empty.
  while (std::getline(lines, line))
    if (line.find(label) != std::string::npos) return std::getline(lines, line) ? line : std::string();
  return "";
}

}  // namespace e2e
