// The edit control's text model.
#include "platform/win/edittext.h"

#include "platform/gdi/text.h"

namespace platform::controls {
namespace {

constexpr int kTabStopChars = 8;

bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// A password answers `count` copies of its character, so measuring sees equal widths and a tab or
// space in the real text leaves no trace in the layout.
std::string EditText::shownText(const std::string& text, int from, int count) const {
  if (password()) return std::string(static_cast<std::size_t>(count), passwordChar_);
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

// The x of every character boundary of text[from, from + count) from the line's origin (count + 1
// values); a multi-line edit expands tabs to stops every eight average characters.
std::vector<int> EditText::extentsOf(HDC dc, const std::string& text, int from, int count) const {
  std::vector<int> x(static_cast<std::size_t>(count) + 1, 0);
  const std::string shown = shownText(text, from, count);
  int runStart = 0;
  // Runs between tabs are measured left to right, because each takes its base from the x stored
  // before it; the extra turn at i == count measures the last run. With 8-pixel characters and no
  // stops set, a multi-line "ab\tc" gives 0, 8, 16, then 64 after the tab and 72 after the "c".
  for (int i = 0; i <= count; ++i) {
    const bool tab = i < count && multiLine() && shown[static_cast<std::size_t>(i)] == '\t';
    if (i < count && !tab) continue;
    measureRun(dc, shown, runStart, i, x);
    if (tab) {
      x[static_cast<std::size_t>(i) + 1] = tabStopAfter(x[static_cast<std::size_t>(i)]);
      runStart = i + 1;
    }
  }
  return x;
}

// The first tab stop beyond `x`: EM_SETTABSTOPS's stops (in dialog units, a quarter of the average
// character width each), the last interval repeating past them; every eight average characters without.
int EditText::tabStopAfter(int x) const {
  const int defaultStop = kTabStopChars * aveWidth_;
  auto pixels = [&](int units) { return std::max(1, units * aveWidth_ / 4); };
  // An x already on a stop moves to the next one, so a tab has some width: with 8-pixel
  // characters, 16 goes to 64 and 64 goes to 128.
  if (tabStops_.empty()) return (x / defaultStop + 1) * defaultStop;
  for (int stop : tabStops_) {
    if (pixels(stop) > x) return pixels(stop);
  }
  const int last = pixels(tabStops_.back());
  // Stops of 16 and 40 units at an average width of 8 are 32 and 80 pixels, so the interval is 48
  // and an x of 100 goes to 128. A single stop repeats at its own distance. The lower bound of 1
  // keeps the division below valid when the last two stops are equal.
  const int interval = tabStops_.size() > 1 ? std::max(1, last - pixels(tabStops_[tabStops_.size() - 2])) : last;
  return last + ((x - last) / interval + 1) * interval;
}

void EditText::measureRun(HDC dc, const std::string& shown, int from, int to, std::vector<int>& x) const {
  // Without a DC every boundary stays at the run's start, so only tabs give a line width.
  if (to <= from || dc == nullptr) {
    for (int i = from; i < to; ++i) x[static_cast<std::size_t>(i) + 1] = x[static_cast<std::size_t>(from)];
    return;
  }
  std::vector<int> after(static_cast<std::size_t>(to - from), 0);
  SIZE size{};
  // With no fit count requested, the extent limit of 0 is ignored and all widths are filled in.
  // They count from the run's own start, which is why `base` is added to each.
  GetTextExtentExPoint(dc, shown.data() + from, to - from, 0, nullptr, after.data(), &size);
  const int base = x[static_cast<std::size_t>(from)];
  for (int i = from; i < to; ++i) x[static_cast<std::size_t>(i) + 1] = base + after[static_cast<std::size_t>(i - from)];
}

std::vector<int> EditText::lineExtents(HDC dc, int line) const {
  const Line& l = lineAt(line);
  return extentsOf(dc, text_, l.start, l.length);
}

// Layout
std::vector<EditText::Line> EditText::layOut(HDC dc, const std::string& text) const {
  const int size = static_cast<int>(text.size());
  std::vector<Line> lines;
  if (!multiLine()) {
    lines.push_back(Line{0, size, size, extentsOf(dc, text, 0, size).back()});
  } else {
    layOutParagraphs(dc, text, 0, size, lines);
  }
  return lines;
}

// Appends the lines of the paragraphs of text[from, to): `from` starts a paragraph, `to` ends one.
void EditText::layOutParagraphs(HDC dc, const std::string& text, int from, int to, std::vector<Line>& lines) const {
  const int size = static_cast<int>(text.size());
  for (int start = from;;) {
    const std::size_t found = text.find("\r\n", static_cast<std::size_t>(start));
    // The next "\r\n" may lie beyond `to` when only part of the text is laid out, hence the
    // minimum. A text ending in "\r\n" gets one more turn with start == size, which adds the empty
    // last line a caret can stand on.
    const int end = found == std::string::npos ? size : std::min(to, static_cast<int>(found));
    wrapParagraph(dc, text, start, end, lines);
    if (end < size) lines.back().next = end + 2;
    if (end >= to) return;
    start = end + 2;
  }
}

void EditText::wrapParagraph(HDC dc, const std::string& text, int start, int end, std::vector<Line>& lines) const {
  const std::vector<int> x = extentsOf(dc, text, start, end - start);
  auto at = [&](int position) { return x[static_cast<std::size_t>(position - start)]; };
  // An empty paragraph must add its line here: the loop below would add none, and layOutParagraphs
  // sets `next` on lines.back().
  if (!wraps() || start == end) {
    lines.push_back(Line{start, end - start, end, x.back()});
    return;
  }
  const int width = std::max(1, formatWidth());
  int lineStart = start;
  while (lineStart < end) {
    int fit = lineStart;
    while (fit < end && at(fit + 1) - at(lineStart) <= width) ++fit;
    // `fit` is the last boundary within the width. For "aa bb cc" at 8 pixels a character and a
    // width of 40, it is 5, at a space, so the line takes that space too and breaks at 6, 48
    // pixels wide. At a width of 32 it is 4, inside "bb", and the break goes back to 3.
    const int breakAt = fit >= end ? end : wrapPoint(text, lineStart, fit, end);
    lines.push_back(Line{lineStart, breakAt - lineStart, breakAt, at(breakAt) - at(lineStart)});
    lineStart = breakAt;
  }
}

// Where a line that fits up to `fit` breaks: after the spaces at the edge (they hang past it), else after
// the last space before it, else within the word (at least one character).
int EditText::wrapPoint(const std::string& text, int lineStart, int fit, int end) {
  if (isSpace(text[static_cast<std::size_t>(fit)])) {
    int after = fit;
    while (after < end && isSpace(text[static_cast<std::size_t>(after)])) ++after;
    return after;
  }
  for (int i = fit; i > lineStart; --i) {
    if (isSpace(text[static_cast<std::size_t>(i) - 1])) return i;
  }
  // When even the first character is too wide, `fit` equals lineStart; taking one character anyway
  // keeps wrapParagraph's loop moving.
  return std::max(fit, lineStart + 1);
}

// Before text[start, end) is replaced: the paragraphs the change touches (from the one before `start`,
// which a change at its start may join).
EditText::ChangedSpan EditText::spanOf(int start, int end) const {
  ChangedSpan span;
  // Searching from start - 3 passes over a "\r\n" that ends exactly at `start`. In "ab\r\ncd", a
  // change at 4 gives a span from 0, while one at 5 gives a span from 4.
  const std::size_t before = start >= 3 ? text_.rfind("\r\n", static_cast<std::size_t>(start) - 3) : std::string::npos;
  span.from = before == std::string::npos ? 0 : static_cast<int>(before) + 2;
  const std::size_t after = text_.find("\r\n", static_cast<std::size_t>(end));
  span.to = after == std::string::npos ? length() : static_cast<int>(after);
  // Line numbers come from lines_, which must still match text_ at this point.
  span.first = lineOf(span.from);
  span.last = lineOf(span.to);
  return span;
}

// The clamp needs at least one line; lines_ starts with one, and every paragraph laid out adds one
// or more.
const EditText::Line& EditText::lineAt(int line) const {
  return lines_[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(lines_.size()) - 1))];
}

// Finds the last line starting at or before the position, relying on ascending starts. A position
// where a line wraps therefore counts as the next line's start, and one at a "\r\n" belongs to the
// line before it.
int EditText::lineOf(int position) const {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                [](int p, const Line& line) { return p < line.start; });
  return std::max(0, static_cast<int>(after - lines_.begin()) - 1);
}

int EditText::lineEnd(int line) const {
  const Line& l = lineAt(line);
  return l.start + l.length;
}

// Words and characters
int EditText::charLeft(int position) const {
  if (position >= 2 && text_.compare(static_cast<std::size_t>(position) - 2, 2, "\r\n") == 0) return position - 2;
  return std::max(0, position - 1);
}

int EditText::charRight(int position) const {
  if (text_.compare(static_cast<std::size_t>(position), 2, "\r\n") == 0) return position + 2;
  return std::min(length(), position + 1);
}

// Skips delimiters first, then the word: in "ab  cd", 6 goes to 4, and 4 goes to 0. Line ends are
// delimiters, so the step can cross into an earlier line.
int EditText::wordLeft(int position) const {
  if (password()) return 0;
  while (position > 0 && isDelimiter(at(position - 1))) --position;
  while (position > 0 && !isDelimiter(at(position - 1))) --position;
  return position;
}

int EditText::wordRight(int position) const {
  if (password()) return length();
  while (position < length() && !isDelimiter(at(position))) ++position;
  while (position < length() && isDelimiter(at(position))) ++position;
  return position;
}

// Extends both ways over characters of the same kind as the one at `position`, stopping at line
// ends: in "ab  cd", position 2 gives {2, 4}. At the end of the text it looks for a word to the
// left.
std::pair<int, int> EditText::wordAround(int position) const {
  if (password()) return {0, length()};
  const bool delimiter = position < length() && isDelimiter(at(position));
  auto same = [&](int p) { return isDelimiter(at(p)) == delimiter && at(p) != '\r' && at(p) != '\n'; };
  int start = position;
  int end = position;
  while (start > 0 && same(start - 1)) --start;
  while (end < length() && same(end)) ++end;
  return {start, end};
}

// Moving the caret
int EditText::clampPosition(int position) const {
  position = std::clamp(position, 0, length());
  if (position > 0 && position < length() && at(position - 1) == '\r' && at(position) == '\n') --position;
  return position;
}

// The caret's line: a caret at the end of a wrapped line shows there, not at the start of the next one.
int EditText::caretLine() const {
  const int line = lineOf(caret_);
  // Only a wrap can match here: after a "\r\n" the previous line's end is two characters before
  // the caret.
  const bool wrapEnd = caretAtLineEnd_ && line > 0 && lineEnd(line - 1) == caret_;
  return wrapEnd ? line - 1 : line;
}

void EditText::emptyUndo() {
  canUndo_ = false;
  undo_ = Snapshot{};
  breakTyping();
}

// Call this after replaceText, with lines_ untouched since the span was taken. The span is in old
// positions, so its end is shifted by `delta` to find it in the new text. Inserting three
// characters at 1 in "ab\r\ncd" lays out [0, 5) again and moves the second line's start from 4 to
// 7.
void EditText::layOutChange(HDC dc, const ChangedSpan& span, int delta) {
  std::vector<Line> fresh;
  layOutParagraphs(dc, text_, span.from, span.to + delta, fresh);
  const auto first = lines_.begin() + span.first;
  const auto last = lines_.begin() + span.last + 1;
  // The later lines are moved before the erase, which invalidates these iterators.
  for (auto line = last; line != lines_.end(); ++line) {
    line->start += delta;
    line->next += delta;
  }
  lines_.insert(lines_.erase(first, last), fresh.begin(), fresh.end());
}

EditText::ChangedSpan EditText::replaceText(int start, int end, const std::string& insert) {
  // The span must be taken before text_ changes. From the replacement until layOutChange runs,
  // lines_ still describes the old text.
  const ChangedSpan span = spanOf(start, end);
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
  anchor_ = caret_ = start + static_cast<int>(insert.size());
  caretAtLineEnd_ = false;
  return span;
}

void EditText::saveUndo() {
  undo_ = Snapshot{text_, anchor_, caret_};
  canUndo_ = true;
}

// The present state becomes the new snapshot and canUndo_ stays set, so a second call restores
// what the first one undid. lines_ is left alone and needs a new layout afterwards.
bool EditText::swapUndo() {
  if (!canUndo_) return false;
  Snapshot current{text_, anchor_, caret_};
  text_ = std::move(undo_.text);
  anchor_ = undo_.anchor;
  caret_ = undo_.caret;
  caretAtLineEnd_ = false;
  undo_ = std::move(current);
  return true;
}

}  // namespace platform::controls
