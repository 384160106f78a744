/*
 * Shows the two about boxes, reads their texts from the child widgets and plays keys, pointer
 * events and clicks into them. Labels are examined both for what they say and for whether they are
 * wide enough to show it. Addresses opened by a click go to a handler registered within the test,
 * so no outside program is started.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs/about_device.h"
#include "ui/dialogs/about_program.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

using test::FindByName;

// Every one-line label shows its whole text.
void ExpectNothingClipped(QWidget* box) {
  for (QLabel* label : box->findChildren<QLabel*>()) {
    // The width below is measured as if the text stood on one line, so wrapped or multi-line
    // labels would fail without being clipped.
    if (label->wordWrap() || label->text().contains('\n') || label->text().isEmpty()) continue;
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
  }
}

TEST(AboutDevice, CaptionMemoAndEscape) {
  test::App();
  QWidget owner;
  owner.setWindowTitle("Phonix Station - obiekt.apm");
  for (int mode : {0, 1}) {
    TAboutDevice box(&owner, mode, "QLM-9 v2.14\r\ns/n 091234");
    box.show();
    EXPECT_EQ(box.windowTitle(), mode == 0 ? "Phonix   O multiplekserze" : "Phonix   O mierniku");
    auto* memo = FindByName<QPlainTextEdit>(&box, QString::fromUtf8("Dane odczytane z przyrządu:"));
    ASSERT_NE(memo, nullptr);
    // The memo gives line breaks back as a bare \n, so the \r\n passed in must count as one break,
    // not two.
    EXPECT_EQ(memo->toPlainText(), "QLM-9 v2.14\ns/n 091234");
    EXPECT_GE(memo->contentsRect().width(), memo->fontMetrics().horizontalAdvance("QLM-9 v2.14"));
    ExpectNothingClipped(&box);
    EXPECT_NE(FindByName<QPushButton>(&box, "OK"), nullptr);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
  }
}

QStringList Texts(const QWidget* box) {
  QStringList texts;
  // findChildren ignores visibility, so a text missing from this list is in no label at all, not
  // merely hidden.
  for (QLabel* label : box->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return texts;
}

TEST(AboutProgram, TextsAndTheHiddenLine) {
  test::App();
  TAboutProgram plain(nullptr, false);
  TAboutProgram held(nullptr, true);
  plain.show();
  held.show();
  const QStringList texts = Texts(&plain);
  EXPECT_TRUE(texts.contains("Phonix Station"));
  EXPECT_TRUE(texts.contains("wersja 4.2"));
  EXPECT_TRUE(texts.contains("https://www.velaris.pl"));
  EXPECT_TRUE(texts.contains("biuro@velaris.pl"));
  // The first two norms are joined by no-break spaces and the last two by plain ones; the
  // comparison tells them apart.
  const QString nbsp(QChar(0xA0));
  const QString norms = "  PN-EN" + nbsp + "ISO" + nbsp + "3744 :1995\n  PN-EN" + nbsp + "ISO" +
                        nbsp + "3744 :2011\n  PN-EN ISO 3746 :2011\n  PN-EN 60076-10 :2017";
  EXPECT_TRUE(
      std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(norms); }));

  const QString hidden = TAboutProgram::HiddenLine();
  EXPECT_EQ(hidden.size(), 23);
  EXPECT_FALSE(texts.contains(hidden));
  EXPECT_TRUE(Texts(&held).contains(hidden));
  ExpectNothingClipped(&plain);
  ExpectNothingClipped(&held);
}

// Stands in for the browser and the mail program.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }
};

TEST(AboutProgram, LinksTurnBlueAndOpenTheirAddresses) {
  test::App();
  UrlCatcher catcher;
  // The handler is invoked by its name, so Open must remain a slot that takes a QUrl.
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
  TAboutProgram box(nullptr, false);
  box.show();
  auto* web = FindByName<QLabel>(&box, "https://www.velaris.pl");
  auto* mail = FindByName<QLabel>(&box, "biuro@velaris.pl");
  ASSERT_NE(web, nullptr);
  ASSERT_NE(mail, nullptr);
  // The events are sent straight to the label, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(web, &enter);
  EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(web, &leave);
  EXPECT_NE(web->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QTest::mouseClick(web, Qt::LeftButton);
  QTest::mouseClick(mail, Qt::LeftButton);
  // The registration holds for the whole process and is undone before the catcher goes out of
  // scope.
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("mailto");
  // One slot serves both schemes, so the list also proves the order of the clicks.
  EXPECT_EQ(catcher.opened,
            QList<QUrl>({QUrl("https://www.velaris.pl"), QUrl("mailto:biuro@velaris.pl")}));
}

}  // namespace
}  // namespace phonix::ui

#include "about_boxes_test.moc"
