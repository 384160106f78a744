// The printed pages on a device that records what is drawn: margins, line
// breaks, tab stops, the title line, the header block, page breaks and footers.
#include "report/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace phonix {
namespace {

// A4 at 254 units per inch (10 units a millimetre), every character 10 units
// wide (a Polish letter too), lines 10 units high, tab stops every 80 units.
class TRecordingDevice : public TPrintDevice {
 public:
  struct TDrawn {
    int page;
    double x, y;
    std::string text;
    TPrintFace face;
  };
  TPrintPaper paper{2100, 2970, 254, 254, 0, 0, 0, 0};

  TPrintPaper Paper() const override { return paper; }
  double TextWidth(std::string_view text, TPrintFace) const override {
    double chars = 0;
    for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 10 * chars;
  }
  double LineHeight(TPrintFace) const override { return 10; }
  double TabDistance() const override { return 80; }
  void DrawText(double x, double y, std::string_view text, TPrintFace face) override {
    drawn.push_back({page, x, y, std::string(text), face});
  }
  void DrawLogo(double x, double y, double w, double h) override { logo = {x, y, w, h}; }
  void DrawCharts(double x, double y, double w, double h) override {
    charts.push_back({static_cast<double>(page), x, y, w, h});
  }
  void NewPage() override { ++page; }

  std::vector<TDrawn> Texts(TPrintFace face) const {
    std::vector<TDrawn> out;
    for (const TDrawn& d : drawn)
      if (d.face == face) out.push_back(d);
    return out;
  }
  std::vector<TDrawn> Footers() const {
    std::vector<TDrawn> out;
    for (const TDrawn& d : drawn)
      if (d.text.rfind("\xE2\x80\x93 ", 0) == 0) out.push_back(d);
    return out;
  }

  int page = 1;
  std::vector<TDrawn> drawn;
  std::vector<double> logo;
  std::vector<std::vector<double>> charts;  // page, x, y, width, height
};

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i ? "\r\n" : "") + std::string("linia ") + std::to_string(i);
  return text;
}

// Left 200, top 150, right 100, bottom 150: the footer line at 2810, the body
// 1800 wide; 266 lines fit a page (the 267th at 2810 would reach into the footer).
constexpr int kLinesPerPage = 266;

TEST(PrintLayoutTest, MarginsFollowTheOrientationAndTheUnprintableBorder) {
  TPrintPaper paper{2100, 2970, 254, 254, 0, 0, 0, 0};
  auto m = PrintMargins(paper);
  EXPECT_EQ((std::vector<double>{m.left, m.top, m.right, m.bottom}),
            (std::vector<double>{200, 150, 100, 150}));
  paper.borderLeft = paper.borderTop = 50;
  paper.borderRight = 120;
  m = PrintMargins(paper);
  EXPECT_EQ((std::vector<double>{m.left, m.top, m.right, m.bottom}),
            (std::vector<double>{250, 200, 150, 200}));
  std::swap(paper.width, paper.height);
  paper.borderRight = 300;  // never inside the unprintable border
  m = PrintMargins(paper);
  EXPECT_EQ((std::vector<double>{m.left, m.top, m.right, m.bottom}),
            (std::vector<double>{200, 250, 300, 150}));
  // Landscape without a border, as on a PDF page.
  m = PrintMargins({2970, 2100, 254, 254, 0, 0, 0, 0});
  EXPECT_EQ((std::vector<double>{m.left, m.top, m.right, m.bottom}),
            (std::vector<double>{150, 200, 150, 100}));
}

TEST(PrintLayoutTest, OnePageHasNoFooter) {
  TRecordingDevice device;
  EXPECT_EQ(PrintReport({"", Lines(kLinesPerPage), ""}, device), 1);
  EXPECT_TRUE(device.Footers().empty());
  EXPECT_EQ(device.page, 1);
  EXPECT_EQ(device.drawn.front().x, 200);
  EXPECT_EQ(device.drawn.front().y, 150);  // no header: the body starts at the top margin
}

TEST(PrintLayoutTest, ThreePagesCarryTheirFootersAndKeepClearOfThem) {
  TRecordingDevice device;
  // The user text follows one empty line.
  EXPECT_EQ(PrintReport({"", Lines(2 * kLinesPerPage), Lines(10)}, device), 3);
  EXPECT_EQ(device.page, 3);
  const auto footers = device.Footers();
  ASSERT_EQ(footers.size(), 3u);
  const char* expected[] = {"\xE2\x80\x93 1 / 3 \xE2\x80\x93", "\xE2\x80\x93 2 / 3 \xE2\x80\x93",
                            "\xE2\x80\x93 3 / 3 \xE2\x80\x93"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(footers[i].text, expected[i]);
    EXPECT_EQ(footers[i].page, i + 1);
    EXPECT_EQ(footers[i].y, 2810);
    EXPECT_EQ(footers[i].x, 200 + (1800 - 90) / 2.0);
  }
  for (const auto& d : device.drawn)
    if (d.text.rfind("linia", 0) == 0) {
      EXPECT_LE(d.y + 10, 2810.0) << d.text;
    }
  // Page two starts with the line after the last of page one, at the top margin.
  const auto texts = device.Texts(TPrintFace::Text);
  const auto second = std::find_if(texts.begin(), texts.end(), [](auto& d) { return d.page == 2; });
  EXPECT_EQ(second->text, "linia " + std::to_string(kLinesPerPage));  // lines count from 0
  EXPECT_EQ(second->y, 150);
}

// The chart page follows the last text line on a page of its own, counted in
// the footers; a report that fits one page gets footers once the charts add one.
TEST(PrintLayoutTest, ChartPageFollowsTheTextWithinTheMarginsAndIsCounted) {
  struct TCase {
    int lines;
    int pages;
  };
  for (const TCase c : {TCase{10, 2}, TCase{kLinesPerPage + 1, 3}}) {
    TRecordingDevice device;
    TPrintContent content{"", Lines(c.lines), ""};
    content.charts = true;
    EXPECT_EQ(PrintReport(content, device), c.pages) << c.lines;
    EXPECT_EQ(device.page, c.pages);
    ASSERT_EQ(device.charts.size(), 1u);
    // Between the top margin and one line above the footer line, 1800 wide.
    EXPECT_EQ(device.charts.front(), (std::vector<double>{double(c.pages), 200, 150, 1800, 2650}));
    const auto footers = device.Footers();
    ASSERT_EQ(footers.size(), static_cast<std::size_t>(c.pages));
    const std::string total = " / " + std::to_string(c.pages) + " \xE2\x80\x93";
    EXPECT_EQ(footers.back().text, "\xE2\x80\x93 " + std::to_string(c.pages) + total);
    EXPECT_EQ(footers.back().page, c.pages);
    for (const auto& d : device.Texts(TPrintFace::Text)) {
      if (d.text.rfind("linia", 0) == 0) {
        EXPECT_LT(d.page, c.pages) << d.text;
      }
    }
  }
}

TEST(PrintLayoutTest, LongLinesBreakAtTheLastBlankOrBetweenCharacters) {
  TRecordingDevice device;
  const std::string words = std::string(170, 'a') + " " + std::string(20, 'b');
  const std::string word = std::string(200, 'c');
  PrintReport({"", words + "\r\n" + word + "\r\nx\ty\tźź", ""}, device);
  const auto t = device.Texts(TPrintFace::Text);
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(t[0].text, std::string(170, 'a'));
  EXPECT_EQ(t[1].text, std::string(20, 'b'));
  EXPECT_EQ(t[1].y, 160);
  EXPECT_EQ(t[2].text, std::string(180, 'c'));
  EXPECT_EQ(t[3].text, std::string(20, 'c'));
  // Tabs advance to the stops measured from the left margin.
  EXPECT_EQ(t[4].text, "x");
  EXPECT_EQ(t[5].text, "y");
  EXPECT_EQ(t[5].x, 280);
  EXPECT_EQ(t[6].x, 360);
}

TEST(PrintLayoutTest, TitleIsBoldAndCentredLeftOfTheDateFlushRight) {
  TRecordingDevice device;
  PrintReport({"", "RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t15.12.2026\r\n\r\nObiekt", ""}, device);
  const auto title = device.Texts(TPrintFace::Title);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].text, "RAPORT Z POMIARU MOCY AKUSTYCZNEJ");
  EXPECT_EQ(title[0].x, 200 + (1800 - 100 - 330) / 2.0);
  const auto date = device.Texts(TPrintFace::Text).front();
  EXPECT_EQ(date.text, "15.12.2026");
  EXPECT_EQ(date.x, 2000 - 100);
  EXPECT_EQ(date.y, title[0].y);
}

TEST(PrintLayoutTest, TitleNeedsADateAfterIt) {
  const std::pair<const char*, bool> cases[] = {
      {"raport z pomiaru mocy akustycznej 15.12.2026", true},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t2026-12-15", true},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 12/15/26", true},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 15 grudnia 2026", true},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 29.02.2024", true},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 29.02.2026", false},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 15.12.2026 r.", false},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ", false},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ 1.2.3.4", false},
      {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ nr 15", false},
  };
  for (const auto& [line, title] : cases)
    EXPECT_EQ(SplitTitleLine(line).has_value(), title) << line;
}

TEST(PrintLayoutTest, HeaderAndLogoCentreAgainstEachOther) {
  TRecordingDevice device;
  // Two header lines between empty ones; a logo twice as wide as high.
  PrintReport({"\r\nLaboratorium\r\nAkustyki\r\n\r\n", "tekst", "", 200, 100}, device);
  ASSERT_EQ(device.logo.size(), 4u);
  EXPECT_EQ(device.logo, (std::vector<double>{200, 150, 254, 127}));
  const auto header = device.Texts(TPrintFace::Header);
  ASSERT_EQ(header.size(), 2u);
  EXPECT_EQ(header[0].y, 150 + (127 - 20) / 2.0);
  EXPECT_EQ(header[0].x, 200 + (1800 - 120) / 2.0);
  // The body starts half an inch below the logo.
  EXPECT_EQ(device.Texts(TPrintFace::Text).front().y, 150 + 127 + 127);

  // A wide header beside the logo keeps half an inch clear of it.
  TRecordingDevice wide;
  PrintReport({std::string(175, 'w'), "tekst", "", 100, 100}, wide);
  EXPECT_EQ(wide.Texts(TPrintFace::Header).front().x, 200 + 254 + 127);
}

}  // namespace
}  // namespace phonix
