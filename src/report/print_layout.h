#pragma once
// The printed report: margins, the header block with the logo, lines with
// the memo's tab stops broken to the printable width, the title line with its
// date, page breaks and the page footers. Laid out twice, once to count the
// pages and once to draw them, on any device that measures and draws text.

#include <optional>
#include <string>
#include <string_view>

namespace phonix {

enum class TPrintFace {
  Header,  // the header memo's font (bold)
  Text,    // the automatic and the user text's font
  Title,   // the text's font in bold
};

// The paper in device units, the resolution in units per inch, and the
// unprintable border the device reports on each side.
struct TPrintPaper {
  double width = 0;
  double height = 0;
  double dpiX = 72;
  double dpiY = 72;
  double borderLeft = 0;
  double borderTop = 0;
  double borderRight = 0;
  double borderBottom = 0;
};

class TPrintDevice {
 public:
  virtual ~TPrintDevice() = default;
  virtual TPrintPaper Paper() const = 0;
  // Width of text without tabs or line breaks.
  virtual double TextWidth(std::string_view text, TPrintFace face) const = 0;
  virtual double LineHeight(TPrintFace face) const = 0;
  // The screen memo's tab stop distance converted to the device.
  virtual double TabDistance() const = 0;
  // y is the top of the line.
  virtual void DrawText(double x, double y, std::string_view text, TPrintFace face) = 0;
  virtual void DrawLogo(double x, double y, double width, double height) = 0;
  // The chart page's charts into the area between the top margin and the footer.
  virtual void DrawCharts(double x, double y, double width, double height) = 0;
  virtual void NewPage() = 0;
};

struct TPrintContent {
  std::string header;
  std::string autoText;
  std::string userText;
  // The logo's size in pixels; none without a logo.
  double logoWidth = 0;
  double logoHeight = 0;
  // A page of charts follows the text.
  bool charts = false;
};

struct TPrintMargins {
  double left = 0;
  double top = 0;
  double right = 0;  // distances from the paper's edges
  double bottom = 0;
};
TPrintMargins PrintMargins(const TPrintPaper& paper);

// A line that holds the title and ends with a date: the two parts.
struct TTitleLine {
  std::string title;
  std::string date;
};
std::optional<TTitleLine> SplitTitleLine(std::string_view line);
// Day-month-year, year-month-day or month-day-year with one separator, the
// month as a number or a Polish month name.
bool ReadsAsDate(std::string_view text);

// Lays the report out twice and draws it; the number of pages.
int PrintReport(const TPrintContent& content, TPrintDevice& device);

}  // namespace phonix
