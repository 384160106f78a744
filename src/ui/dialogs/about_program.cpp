/*
 * Builds the program's information box: a tiled panel with name, version, description, maker and
 * two clickable addresses, and an OK button below it. ShowAboutProgram reads the keyboard first
 * and passes the result to the constructor, which adds the hidden line only when told to. The
 * panel is measured after its layout has been filled, because its height depends on how the
 * description wraps at the chosen width. The dialog then takes its size from the fixed panel.
 */
#include "ui/dialogs/about_program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

namespace {

const char* const kMakerName = "VELARIS Sp. z o.o.";
const char* const kMakerAddress = "ul. Akustyczna 14, 02-495 Warszawa";
const char* const kMakerPhone = "tel. +48 22 863 41 70";
const char* const kMail = "biuro@velaris.pl";

// The hidden line, kept out of plain sight in the program's data.
constexpr std::array<char16_t, 23> kHidden = {
    0x001B, 0x0028, 0x0014, 0x000C, 0x0014, 0x0013, 0x0015, 0x0055, 0x0052, 0x000F, 0x001D, 0x0008,
    0x000E, 0x0072, 0x01C6, 0x00A7, 0x00DC, 0x00C8, 0x00DC, 0x00D2, 0x00C4, 0x00D0, 0x00CF};

// The non-breaking spaces keep a standard's designation on one line when the label wraps. The text
// uses "\r\n"; the constructor turns that into "\n" for the label.
QString Description() {
  const QString nbsp(QChar(0xA0));
  return QString::fromUtf8(
             "Program wspomagający proces wyznaczania poziomu mocy akustycznej źródła hałasu "
             "na podstawie pomiarów ciśnienia akustycznego. Dotyczy metody technicznej "
             "stosowanej w warunkach zbliżonych do pola swobodnego nad płaszczyzną odbijającą "
             "dźwięk.\r\nProgram ten jest elementem systemu do wyznaczania poziomu mocy "
             "akustycznej produkowanego przez VELARIS.\r\nSpełnia wymagania norm:\r\n") +
         "  PN-EN" + nbsp + "ISO" + nbsp + "3744 :1995\r\n" + "  PN-EN" + nbsp + "ISO" + nbsp +
         "3744 :2011\r\n" + "  PN-EN ISO 3746 :2011\r\n" + "  PN-EN 60076-10 :2017";
}

// The background tile: set bits are drawn a shade darker than the dialog.
constexpr int kTile = 8;
constexpr std::array<std::uint8_t, kTile> kTileBits = {0x81, 0x42, 0x00, 0x18,
                                                       0x18, 0x00, 0x42, 0x81};

class TTiledPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Builds one 8 x 8 tile from the current palette at each paint, so a changed colour scheme is
  // picked up. Odd rows start at x = -4, which shifts them by half a tile and still covers the
  // left edge.
  void paintEvent(QPaintEvent*) override {
    const QColor base = palette().color(QPalette::Window);
    // The lower limit of 0 keeps the channels valid on a very dark palette: 5 would otherwise
    // become -3.
    const QColor dark(std::max(base.red() - 8, 0), std::max(base.green() - 8, 0),
                      std::max(base.blue() - 8, 0));
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    // The highest bit is the leftmost pixel: row 0, 0x81, is dark at x = 0 and x = 7.
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x)
        tile.setPixelColor(x, y, (kTileBits[y] >> (kTile - 1 - x)) & 1 ? dark : base);
    QPainter painter(this);
    // Each row of tiles is shifted by half a tile against the one above.
    for (int row = 0; row * kTile < height(); ++row)
      for (int x = -(row % 2) * kTile / 2; x < width(); x += kTile)
        painter.drawImage(x, row * kTile, tile);
  }
};

// A web or e-mail label: blue under the mouse, opens its address on a click.
class TLinkLabel : public QLabel {
 public:
  TLinkLabel(const QString& text, const QUrl& url, QWidget* parent)
      : QLabel(text, parent), url_(url) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
  }

 protected:
  void enterEvent(QEnterEvent*) override {
    // Only the text colour is set here; the other roles still come from the parent's palette.
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
  }
  // An empty palette inherits the dialog's again.
  void leaveEvent(QEvent*) override { setPalette(QPalette()); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) QDesktopServices::openUrl(url_);
  }

 private:
  QUrl url_;
};

QLabel* Centred(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// Gives both the text and the target of the web label, so the two cannot differ.
QUrl MakerWebAddress() {
  return QUrl(QStringLiteral("https://www.velaris.pl"));
}

QString TAboutProgram::HiddenLine() {
  QString line;
  // The key depends on the position: entry 0 is combined with 0x5A, entry 1 with 0x5D, entry 22
  // with 0x9C. Entries therefore cannot be moved or inserted without encoding the shifted ones
  // again.
  for (std::size_t i = 0; i < kHidden.size(); ++i)
    line += QChar(static_cast<char16_t>(kHidden[i] ^ (0x5A + 3 * i)));
  return line;
}

TAboutProgram::TAboutProgram(QWidget* owner, bool showHidden)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle("O programie");
  setAccessibleName(windowTitle());
  auto* panel = new TTiledPanel(this);

  auto* icon = new QLabel(panel);
  // Without an application icon the style's volume symbol is used, so the label still has a
  // picture.
  const QIcon program = QApplication::windowIcon().isNull()
                            ? style()->standardIcon(QStyle::SP_MediaVolume)
                            : QApplication::windowIcon();
  icon->setPixmap(program.pixmap(32, 32));
  icon->setAccessibleName("Phonix Station");
  auto* name = Centred("Phonix Station", panel);
  QFont nameFont = name->font();
  nameFont.setPointSize(10);
  nameFont.setBold(true);
  name->setFont(nameFont);
  auto* version = new QLabel("wersja 4.2", panel);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(name, 1);
  row->addWidget(version);

  auto* description = Centred(Description().replace("\r\n", "\n"), panel);
  // Wrapping makes the label's height depend on its width, hence heightForWidth below.
  description->setWordWrap(true);
  auto* address = Centred(QString::fromUtf8(kMakerAddress), panel);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addLayout(row);
  layout->addSpacing(6);
  layout->addWidget(description);
  if (showHidden) layout->addWidget(Centred(HiddenLine(), panel));
  layout->addSpacing(6);
  layout->addWidget(Centred(kMakerName, panel));
  layout->addWidget(address);
  layout->addWidget(Centred(kMakerPhone, panel));
  layout->addSpacing(6);
  layout->addWidget(new TLinkLabel(MakerWebAddress().toString(), MakerWebAddress(), panel));
  layout->addWidget(new TLinkLabel(kMail, QUrl(QString("mailto:") + kMail), panel));

  // 1.5 x the address line, or what the name row needs; whole tiles high.
  const int rowNeed = row->sizeHint().width() + layout->contentsMargins().left() +
                      layout->contentsMargins().right();
  const int width =
      std::max(address->fontMetrics().horizontalAdvance(address->text()) * 3 / 2, rowNeed);
  // Valid only once the rows above are in the layout, the optional hidden line included.
  const int height = layout->heightForWidth(width);
  // Rounds the height up to a multiple of 8, so the last row of tiles is not cut: 203 becomes 208,
  // 208 stays.
  panel->setFixedSize(width, (height + kTile - 1) / kTile * kTile);

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->addWidget(panel);
  outer->addWidget(ok, 0, Qt::AlignHCenter);
  PlaceOnOwnerWhenShown(this, owner);
}

void ShowAboutProgram(QWidget* owner) {
  // Asks for the keys held at this moment, not those known from the last event handled. Both must
  // be down; Shift or Ctrl alone opens the plain box.
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  TAboutProgram box(owner, held.testFlag(Qt::ShiftModifier) && held.testFlag(Qt::ControlModifier));
  box.exec();
}

}  // namespace phonix::ui
