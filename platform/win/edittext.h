// Internal to the edit control: its text model, apart from the window. Not for use outside platform/win.
//
// - The text (Windows-1252, lines ending "\r\n") with its selection: an anchor and a caret, character
//   boundaries that never fall inside a "\r\n"; a caret where a line wraps may belong to the line it ends.
// - Lines as shown: a single-line text is one line; a multi-line text has a line per paragraph, wrapped at
//   the owner's width when it wraps (after the spaces at the edge, else after the last space, else inside
//   the word). A change lays out again only the paragraphs it touches.
// - Widths: each character boundary's x from the line's start; tabs (multi-line) go to EM_SETTABSTOPS's
//   stops in dialog units (a quarter of the average character width), the last interval repeating, or every
//   eight average characters without stops. A password text measures and shows as its password character.
// - Words: runs between spaces, tabs and line ends; a password text is one word.
// - Undo: one snapshot of the text and selection before the last change; undo swaps it with the present.
// - The owner (the edit window) says whether the text is multi-line, wraps or is a password, how wide it
//   wraps and how a run of text measures (the measuring DC may be null); it runs on its window's thread.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"

namespace platform::controls {

class EditText {
 public:
  // One line as shown: the characters from `start`, `length` of them, and where the next line starts
  // (after a "\r\n", or right after a wrapped line).
  struct Line {
    int start = 0;
    int length = 0;
    int next = 0;
    int width = 0;  // pixels
  };
  // The lines a change replaces: those of the paragraphs from `from` (a paragraph's start) to `to` (its
  // end, at a "\r\n" or the end of the text), lines[first..last], in the text before the change.
  struct ChangedSpan {
    int from = 0;
    int to = 0;
    int first = 0;
    int last = 0;
  };
  struct Snapshot {
    std::string text;
    int anchor = 0;
    int caret = 0;
  };

  EditText() = default;
  virtual ~EditText() = default;
  EditText(const EditText&) = delete;
  EditText& operator=(const EditText&) = delete;

  const std::string& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  std::pair<int, int> ordered() const { return std::minmax(anchor_, caret_); }
  const std::vector<Line>& lines() const { return lines_; }

  // Lines and widths
  const Line& lineAt(int line) const;  // clamped to the lines there are
  int lineOf(int position) const;
  int lineEnd(int line) const;
  // The caret's line: a caret at the end of a wrapped line shows there, not at the start of the next one.
  int caretLine() const;
  // The x of every character boundary of text[from, from + count) from the line's origin (count + 1 values).
  std::vector<int> extentsOf(HDC dc, const std::string& text, int from, int count) const;
  std::vector<int> lineExtents(HDC dc, int line) const;
  std::string shownText(const std::string& text, int from, int count) const;
  // The lines of a whole text.
  std::vector<Line> layOut(HDC dc, const std::string& text) const;
  // Before text[start, end) is replaced: the paragraphs the change touches.
  ChangedSpan spanOf(int start, int end) const;
  // After a change `delta` characters longer: lays out the span again and moves the lines after it.
  void layOutChange(HDC dc, const ChangedSpan& span, int delta);

  // Words, characters and the caret's places
  int charLeft(int position) const;
  int charRight(int position) const;
  int wordLeft(int position) const;
  int wordRight(int position) const;
  std::pair<int, int> wordAround(int position) const;
  // A position inside the text and never between "\r" and "\n".
  int clampPosition(int position) const;

  // Editing and undo

  // Replaces text[start, end) with `insert`; the selection collapses after it. Answers the span changed,
  // for layOutChange.
  ChangedSpan replaceText(int start, int end, const std::string& insert);
  // Keeps the text and selection as they are for undo.
  void saveUndo();
  // Swaps the text and selection with the undo snapshot; false when there is none.
  bool swapUndo();
  void emptyUndo();
  void breakTyping() { typing_ = false; }

 protected:
  virtual bool multiLine() const = 0;
  virtual bool wraps() const = 0;
  virtual bool password() const = 0;
  virtual int formatWidth() const = 0;
  // Fills x[from + 1 .. to] with the boundaries after each character of shown[from, to), from x[from];
  // with a DC, its font's widths; without one, no width at all.
  virtual void measureRun(HDC dc, const std::string& shown, int from, int to, std::vector<int>& x) const;

  char at(int position) const { return text_[static_cast<std::size_t>(position)]; }

  std::string text_;
  int anchor_ = 0;
  int caret_ = 0;
  bool caretAtLineEnd_ = false;  // a caret where a line wraps belongs to the line it ends
  std::vector<Line> lines_{Line{}};
  Snapshot undo_;
  bool canUndo_ = false;
  bool typing_ = false;  // the last step was typing that the next typed character continues
  std::vector<int> tabStops_;  // EM_SETTABSTOPS's, in dialog units
  int aveWidth_ = 8;
  char passwordChar_ = 0;

 private:
  int tabStopAfter(int x) const;
  void layOutParagraphs(HDC dc, const std::string& text, int from, int to, std::vector<Line>& lines) const;
  void wrapParagraph(HDC dc, const std::string& text, int start, int end, std::vector<Line>& lines) const;
  static int wrapPoint(const std::string& text, int lineStart, int fit, int end);
};

}  // namespace platform::controls
