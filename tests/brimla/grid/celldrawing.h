// What a cell draws, read back as data: a recording DC that a cell's Draw paints into, and a short text per
// drawing operation in the order drawn ("fill #FFFFFF (10,10)-(61,31)", "line #404040 (80,40)(80,60)",
// "text #000000 'abc' x=13" with the left edge of the text), to be compared with what the drawing must leave.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/gdi/pagedc.h"

namespace gridtest {

class RecordingSurface {
 public:
  RecordingSurface();
  RecordingSurface(const RecordingSurface&) = delete;
  RecordingSurface& operator=(const RecordingSurface&) = delete;

  CDC* dc() { return &dc_; }
  // What was drawn since the start or the last clear, one text per operation.
  std::vector<std::string> drawn() const;
  void clear();

 private:
  CDC dc_;
  std::size_t cleared_ = 0;
};

// "#RRGGBB".
std::string colourName(COLORREF colour);

}  // namespace gridtest
