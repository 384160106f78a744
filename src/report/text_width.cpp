/*
 * Measures a line in character cells: with tab stops every 8 cells, "ab\tc" counts 2, jumps to 8
 * and ends at 9.
 */
#include "report/text_width.h"

namespace phonix {

double TMonospaceWidth::LineWidth(std::string_view line) const {
  int cells = 0;
  for (const char c : line) {
    if (c == '\t') {
      cells += tabCells_ - cells % tabCells_;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++cells;  // UTF-8: continuation bytes add nothing
    }
  }
  return cells;
}

}  // namespace phonix
