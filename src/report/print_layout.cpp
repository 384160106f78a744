/*
 * Sets the report's texts on pages from top to bottom, on a device that measures and draws.
 * PrintReport runs TLayout twice over the same content: the first run, with page count 0, only
 * moves the position and counts pages; the second draws and prints the total in the footers.
 * Within a run, Header places the logo block, Line breaks text to the width and BreakIfFull starts
 * new pages, sharing y_ and page_. Both runs must move these two alike, or the printed total would
 * be wrong.
 */
#include "report/print_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/text_case.h"

namespace phonix {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr std::string_view kTitle = "RAPORT Z POMIARU MOCY AKUSTYCZNEJ";

// The result has at least one entry: an empty text gives one empty line, and "a\r\nb\n" gives "a",
// "b" and "". The views point into the text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Works byte by byte and keeps the length, so a position found in the result is valid in the
// original text too; SplitTitleLine relies on this.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// 1..12 for a month number or name, 0 otherwise.
int MonthOf(std::string_view field) {
  static constexpr std::array<std::array<std::string_view, 3>, 12> kNames{{
      {"styczeń", "stycznia", "sty"},
      {"luty", "lutego", "lut"},
      {"marzec", "marca", "mar"},
      {"kwiecień", "kwietnia", "kwi"},
      {"maj", "maja", "maj"},
      {"czerwiec", "czerwca", "cze"},
      {"lipiec", "lipca", "lip"},
      {"sierpień", "sierpnia", "sie"},
      {"wrzesień", "września", "wrz"},
      {"październik", "października", "paź"},
      {"listopad", "listopada", "lis"},
      {"grudzień", "grudnia", "gru"},
  }};
  for (std::size_t m = 0; m < kNames.size(); ++m)
    for (std::string_view name : kNames[m])
      if (SameTextIgnoreCase(field, name)) return static_cast<int>(m) + 1;
  return 0;
}

// At most four digits, so the value cannot overflow. Signs and blanks inside the field are
// refused.
std::optional<int> Number(std::string_view field) {
  if (field.empty() || field.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : field) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ValidDate(std::string_view dayField, std::string_view monthField, std::string_view yearField) {
  const std::optional<int> day = Number(dayField);
  const std::optional<int> year = Number(yearField);
  // A month written in digits is taken as a number; the names are tried only when that fails.
  const int month = Number(monthField) ? *Number(monthField) : MonthOf(monthField);
  if (!day || !year || month < 1 || month > 12 || *day < 1) return false;
  if (yearField.size() != 2 && yearField.size() != 4) return false;
  // Two-digit years below 90 mean 20xx, 90 to 99 mean 19xx.
  const int fullYear = yearField.size() == 2 ? (*year < 90 ? 2000 : 1900) + *year : *year;
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
  // The month was checked above, so the index stays within the table. For 29.02.24 the year is
  // 2024, a leap year, and the limit is 28 + 1.
  return *day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// One line of a text as it is drawn: the pieces between tabs at their x.
class TLayout {
 public:
  // A pageCount of 0 makes this a counting run that draws nothing.
  TLayout(const TPrintContent& content, TPrintDevice& device, int pageCount)
      : content_(content),
        device_(device),
        pages_(pageCount),
        paper_(device.Paper()),
        margins_(PrintMargins(paper_)) {
    lineHeight_ = device_.LineHeight(TPrintFace::Text);
    // The footer takes the last text line above the bottom margin, and body text has to end at or
    // above this position.
    footerTop_ = paper_.height - margins_.bottom - lineHeight_;
  }

  int Run() {
    y_ = margins_.top;
    Header();
    for (std::string_view line : SplitLines(content_.autoText)) Line(line);
    if (!content_.userText.empty()) {
      // One blank line separates the user's text from the automatic one.
      Line("");
      for (std::string_view line : SplitLines(content_.userText)) Line(line);
    }
    if (content_.charts) ChartPage();
    // BreakIfFull and ChartPage write the footer of the page they leave, so the last page still
    // needs its own.
    Footer();
    return page_;
  }

 private:
  bool Drawing() const { return pages_ > 0; }
  double Width() const { return paper_.width - margins_.left - margins_.right; }

  // Width of a line with its tabs at the tab stops, from x = 0.
  double LineWidth(std::string_view line, TPrintFace face) const {
    double x = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      x += device_.TextWidth(line.substr(start, tab - start), face);
      if (tab == std::string_view::npos) return x;
      x = NextStop(x);
      start = tab + 1;
    }
  }
  double NextStop(double x) const {
    const double tab = device_.TabDistance();
    // With stops 100 apart, x = 99 goes to 100 and x = 100 to 200. The 1e-9 treats a position a
    // rounding error below a stop as being on it. A distance of zero or less would make the
    // division useless, so x then stays.
    return tab > 0 ? (std::floor(x / tab + 1e-9) + 1) * tab : x;
  }
  void DrawLine(double x, std::string_view line, TPrintFace face) {
    if (!Drawing()) return;
    // Stops are counted from the start of the line, not from the paper's edge, just as LineWidth
    // measures them; otherwise the drawn line could differ from the width it was broken to.
    double at = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      const std::string_view piece = line.substr(start, tab - start);
      if (!piece.empty()) device_.DrawText(x + at, y_, piece, face);
      at += device_.TextWidth(piece, face);
      if (tab == std::string_view::npos) return;
      at = NextStop(at);
      start = tab + 1;
    }
  }

  void Header() {
    // Blank lines around the header text are not printed.
    std::vector<std::string_view> lines = SplitLines(content_.header);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    lines.erase(lines.begin(),
                std::find_if(lines.begin(), lines.end(), [](auto l) { return !l.empty(); }));
    const bool logo = content_.logoWidth > 0 && content_.logoHeight > 0;
    if (lines.empty() && !logo) return;

    // The logo's longer side is one inch long.
    double logoW = 0, logoH = 0;
    if (logo) {
      // A logo of 200 x 100 pixels on a 300 dpi device becomes 300 x 150 units. Each direction
      // uses its own dpi, which keeps the proportions where the two differ.
      const double scale = 1.0 / std::max(content_.logoWidth, content_.logoHeight);
      logoW = content_.logoWidth * scale * paper_.dpiX;
      logoH = content_.logoHeight * scale * paper_.dpiY;
    }
    const double headerLine = device_.LineHeight(TPrintFace::Header);
    const double textH = headerLine * static_cast<double>(lines.size());
    const double blockH = std::max(textH, logoH);
    double widest = 0;
    for (std::string_view line : lines)
      widest = std::max(widest, LineWidth(line, TPrintFace::Header));
    // The lines share one left edge: the block is centred by its widest line, not each line by
    // itself.
    double x = margins_.left + (Width() - widest) / 2;
    // Beside the logo the text keeps half an inch from it.
    if (logo) x = std::max(x, margins_.left + logoW + paper_.dpiX / 2);
    if (logo && Drawing()) device_.DrawLogo(margins_.left, y_ + (blockH - logoH) / 2, logoW, logoH);
    const double top = y_;
    // The lower of text and logo is centred vertically against the taller one.
    y_ = top + (blockH - textH) / 2;
    for (std::string_view line : lines) {
      DrawLine(x, line, TPrintFace::Header);
      y_ += headerLine;
    }
    // Continues from the saved top, because drawing the lines has moved y_; half an inch is left
    // below the block.
    y_ = top + blockH + paper_.dpiY / 2;
  }

  void Line(std::string_view line) {
    BreakIfFull();
    if (const std::optional<TTitleLine> title = SplitTitleLine(line)) {
      const double dateW = device_.TextWidth(title->date, TPrintFace::Text);
      const double titleW = device_.TextWidth(title->title, TPrintFace::Title);
      // The title is centred in the space left of the date. With a width of 1200, a date of 200
      // and a title of 400, the title starts at (1000 - 400) / 2 = 300 and the date at 1000. A
      // title too wide for that space starts at the margin; this line is not wrapped.
      const double space = Width() - dateW;
      if (Drawing()) {
        device_.DrawText(margins_.left + std::max(0.0, (space - titleW) / 2), y_, title->title,
                         TPrintFace::Title);
        device_.DrawText(margins_.left + Width() - dateW, y_, title->date, TPrintFace::Text);
      }
      Advance();
      return;
    }
    for (;;) {
      const std::size_t fits = Fitting(line);
      if (fits >= line.size()) {
        DrawLine(margins_.left, line, TPrintFace::Text);
        Advance();
        return;
      }
      // At the last space or tab that fits, else between characters.
      std::size_t cut = line.find_last_of(" \t", fits);
      // The search includes the position just after the fitting part: for "ab cd" with room for
      // "ab", the blank at 2 is found and the next row starts with "cd". A blank at position 0
      // does not count, since cutting there would give an empty row.
      const bool atBlank = cut != std::string_view::npos && cut > 0 && cut <= fits;
      // Takes at least one whole character even if none fits the width; without that the loop
      // would never end.
      if (!atBlank) cut = std::max<std::size_t>(fits, CharEnd(line, 0));
      DrawLine(margins_.left, line.substr(0, cut), TPrintFace::Text);
      Advance();
      BreakIfFull();
      // The blank at the break is dropped, and the rest is measured anew with tab stops counted
      // from its own start.
      line.remove_prefix(atBlank ? cut + 1 : cut);
    }
  }

  // The longest prefix (whole UTF-8 characters) that fits the printable width.
  std::size_t Fitting(std::string_view line) const {
    if (LineWidth(line, TPrintFace::Text) <= Width()) return line.size();
    // Stays 0 when even the first character is too wide, a case that Line handles.
    std::size_t fits = 0;
    for (std::size_t end = CharEnd(line, 0); end <= line.size(); end = CharEnd(line, end)) {
      if (LineWidth(line.substr(0, end), TPrintFace::Text) > Width()) break;
      fits = end;
      if (end == line.size()) break;
    }
    return fits;
  }
  // Returns the end of the character starting at `at` by skipping UTF-8 continuation bytes: a
  // two-byte letter at 0 gives 2. At the end of the line it returns size + 1, which lies beyond
  // the limit of the loop in Fitting.
  static std::size_t CharEnd(std::string_view line, std::size_t at) {
    if (at >= line.size()) return line.size() + 1;
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
    return at;
  }

  void Advance() { y_ += lineHeight_; }

  // Before a line that would reach into the footer line: the footer and a new
  // page (never an empty page after the last line).
  void BreakIfFull() {
    // A line that ends exactly at the footer's top still fits: with the footer at 720 and a line
    // height of 20, y_ = 700 stays on the page and 701 does not.
    if (y_ + lineHeight_ <= footerTop_) return;
    Footer();
    if (Drawing()) device_.NewPage();
    ++page_;
    y_ = margins_.top;
  }

  // The charts take a page of their own, numbered with the text's pages.
  void ChartPage() {
    // The footer goes out before page_ is raised, so it carries the number of the text page being
    // left. The chart page gets its own from Run.
    Footer();
    ++page_;
    // Comes after the increment so that the counting run includes the chart page in the total.
    if (!Drawing()) return;
    device_.NewPage();
    // The height leaves one text line free between the charts and the footer.
    device_.DrawCharts(margins_.left, margins_.top, Width(),
                       footerTop_ - lineHeight_ - margins_.top);
  }

  void Footer() {
    // A report of a single page has no footer; on a longer one the second page of five reads 2 /
    // 5.
    if (!Drawing() || pages_ < 2) return;
    const std::string text =
        "\xE2\x80\x93 " + std::to_string(page_) + " / " + std::to_string(pages_) + " \xE2\x80\x93";
    const double w = device_.TextWidth(text, TPrintFace::Text);
    device_.DrawText(margins_.left + (Width() - w) / 2, footerTop_, text, TPrintFace::Text);
  }

  const TPrintContent& content_;
  TPrintDevice& device_;
  int pages_;
  // Must stay declared before margins_, which is computed from it during construction.
  TPrintPaper paper_;
  TPrintMargins margins_;
  double lineHeight_ = 0;
  double footerTop_ = 0;
  // Top of the next line to draw, measured from the paper's upper edge.
  double y_ = 0;
  int page_ = 1;
};

}  // namespace

TPrintMargins PrintMargins(const TPrintPaper& paper) {
  const bool offset = paper.borderLeft > 0 || paper.borderTop > 0;
  const bool landscape = paper.width > paper.height;
  // Left, top, right, bottom in millimetres.
  std::array<double, 4> mm =
      landscape ? std::array<double, 4>{20, 25, 20, 15} : std::array<double, 4>{25, 20, 15, 20};
  // Without a left or top border each margin is 5 mm smaller: upright paper gets 20, 15, 10 and 15
  // mm. At 300 dpi the left one is 20 * 300 / 25.4, about 236 units.
  if (!offset) {
    for (double& m : mm) m -= 5;
  }
  // A margin is never narrower than the border the device cannot print on.
  return {std::max(mm[0] * paper.dpiX / kMmPerInch, paper.borderLeft),
          std::max(mm[1] * paper.dpiY / kMmPerInch, paper.borderTop),
          std::max(mm[2] * paper.dpiX / kMmPerInch, paper.borderRight),
          std::max(mm[3] * paper.dpiY / kMmPerInch, paper.borderBottom)};
}

bool ReadsAsDate(std::string_view text) {
  text = Trim(text);
  // Each separator is tried alone and must give exactly three fields, so a date with mixed
  // separators or doubled spaces is refused.
  for (const char separator : {'.', '-', '/', ',', ' '}) {
    std::vector<std::string_view> f;
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find(separator, start);
      f.push_back(text.substr(start, end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (f.size() != 3) continue;
    // One valid order is enough: "2024-05-17" fails as day-month-year because 2024 is no day, then
    // passes as year-month-day.
    if (ValidDate(f[0], f[1], f[2]) || ValidDate(f[2], f[1], f[0]) || ValidDate(f[1], f[0], f[2]))
      return true;
  }
  return false;
}

std::optional<TTitleLine> SplitTitleLine(std::string_view line) {
  // Found regardless of case, while the returned parts keep the original spelling. Text before the
  // title stays with it.
  const std::size_t at = Upper(line).find(kTitle);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t end = at + kTitle.size();
  const std::string_view date = Trim(line.substr(end));
  // Without a date at the end the line is treated as ordinary text and wrapped like the others.
  if (!ReadsAsDate(date)) return std::nullopt;
  return TTitleLine{std::string(Trim(line.substr(0, end))), std::string(date)};
}

int PrintReport(const TPrintContent& content, TPrintDevice& device) {
  // The count has to be known before drawing, because the first page's footer already shows the
  // total.
  const int pages = TLayout(content, device, 0).Run();
  TLayout(content, device, pages).Run();
  return pages;
}

}  // namespace phonix
