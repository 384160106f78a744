#pragma once
// The rendered width of a line of the report, so that the verdicts of one
// report stand in one column. The program measures with the memo's font; the
// command line and the tests with a monospace measurer.

#include <string_view>

namespace phonix {

class TTextWidth {
 public:
  virtual ~TTextWidth() = default;
  // Width of one line (no line breaks) with the standard tab stops.
  virtual double LineWidth(std::string_view line) const = 0;
};

// Every character one cell, a tab stop every `tabCells` cells: what a memo in
// Courier New shows with the standard tab stops of eight characters.
class TMonospaceWidth : public TTextWidth {
 public:
  explicit TMonospaceWidth(int tabCells = 8) : tabCells_(tabCells) {}
  double LineWidth(std::string_view line) const override;

 private:
  int tabCells_;
};

}  // namespace phonix
