// The site and report pages in the real window, driven as a user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "print/report_font.h"
#include "scripted_confirmation.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace {

using phonix::TData;
using phonix::test::App;
using phonix::test::FindByName;
using phonix::ui::TFormPHNX;

QString U(const char* text) {
  return QString::fromUtf8(text);
}

// Fixture for the tests below. Each starts from a new, unmodified object in a window of fixed
// size. Page has to come first, because it selects the category and returns the page in which Memo
// and Button look up controls by their visible labels.
class ReportPages : public phonix::test::TWindowTest {
 protected:
  // The base sets up the window used here, so it runs first. The modified flag is cleared last, so
  // that a later Modified() reports only what the test itself did.
  void SetUp() override {
    TWindowTest::SetUp();
    window->resize(1200, 800);
    root = window->Workspace().NewObject();
    root->SetModified(false);
  }

  // Selecting the category is a side effect that some tests call this for alone, to leave a page.
  // Every category other than catReport looks for the site page, so a test of a third page needs
  // its own branch here.
  QWidget* Page(int category) {
    window->CategoryTree()->Select(category);
    return window->findChild<QWidget*>(category == phonix::catReport ? "TFrReport" : "TFrPlace");
  }
  // Null when the page shows no such memo, which the layout test relies on to tell which texts are
  // visible.
  QPlainTextEdit* Memo(QWidget* page, const char* name) {
    return FindByName<QPlainTextEdit>(page, U(name));
  }
  QAbstractButton* Button(QWidget* page, const char* name) {
    return FindByName<QAbstractButton>(page, U(name));
  }

  // Supplies answers to the program's questions and lists those asked. An empty Asked() at the end
  // of a test proves that no message appeared.
  phonix::test::TScriptedConfirmation script;
  TData* root = nullptr;
};

TEST_F(ReportPages, SiteTextGoesIntoTheObjectAndIsReadOnlyOnASeries) {
  root->SetPlaceDescription("");
  root->SetModified(false);
  QWidget* page = Page(phonix::catPlace);
  ASSERT_TRUE(page && page->isVisible());
  QPlainTextEdit* memo = Memo(page, "Opis stanowiska pomiarowego:");
  ASSERT_TRUE(memo);
  EXPECT_FALSE(memo->isReadOnly());
  // The object is checked right after typing, with no change of focus, so the text must be stored
  // with the keystrokes and not when the memo is left.
  QTest::keyClicks(memo, U("hala nr 2"));
  EXPECT_EQ(root->PlaceDescription(), "hala nr 2");
  EXPECT_TRUE(root->Modified());

  // The series belongs to the same object, so the memo keeps the object's text but locks it. The
  // pointer taken earlier is used again, so the refresh must keep the same widget.
  window->Workspace().SetCurrentElement(window->Workspace().SeriesOf(root).front());
  window->RefreshCurrentPage();
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toPlainText(), "hala nr 2");
}

TEST_F(ReportPages, MemosStoreTheirTextsAndOnlyTheTextsSetModified) {
  // Stored texts separate lines with CR LF while the memo uses a bare LF. This text checks the way
  // into the memo, and the Return key typed below checks the way back.
  root->SetReportAutoText("RAPORT\r\nlinia");
  root->SetModified(false);
  QWidget* page = Page(phonix::catReport);
  ASSERT_TRUE(page && page->isVisible());
  QPlainTextEdit* header = Memo(page, "Nagłówek raportu");
  QPlainTextEdit* automatic = Memo(page, "Tekst generowany automatycznie");
  QPlainTextEdit* user = Memo(page, "Tekst użytkownika");
  ASSERT_TRUE(header && automatic && user);
  EXPECT_EQ(automatic->toPlainText(), "RAPORT\nlinia");
  EXPECT_TRUE(header->font().bold());
  EXPECT_FALSE(user->font().bold());

  // The header goes first, while the flag is still clear: it is stored in the object without
  // marking it modified. After the user text is typed the flag could no longer show this.
  QTest::keyClicks(header, U("Laboratorium"));
  EXPECT_EQ(root->ReportHeader(), "Laboratorium");
  EXPECT_FALSE(root->Modified());
  QTest::keyClicks(user, U("uwagi"));
  QTest::keyClick(user, Qt::Key_Return);
  QTest::keyClicks(user, U("brak"));
  EXPECT_EQ(root->ReportUserText(), "uwagi\r\nbrak");
  EXPECT_TRUE(root->Modified());
  // Without results there is nothing to generate.
  EXPECT_FALSE(Button(page, "Generuj raport")->isEnabled());

  Button(page, "Kopiuj do schowka")->click();
  // The copy is header, blank line, automatic text and user text, joined with CR LF even though
  // the memos hold bare LF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            U("Laboratorium\r\n\r\nRAPORT\r\nlinia\r\nuwagi\r\nbrak"));

  root->SetReadOnly(true);
  window->RefreshCurrentPage();
  EXPECT_TRUE(user->isReadOnly() && automatic->isReadOnly() && header->isReadOnly());
}

TEST_F(ReportPages, LayoutButtonsShowOneOrBothTextsAndTheHeader) {
  QWidget* page = Page(phonix::catReport);
  // Looks the memo up anew on each call, since the layout buttons change which memos can be found.
  const auto shown = [&](const char* name) { return Memo(page, name) != nullptr; };
  EXPECT_TRUE(shown("Tekst generowany automatycznie") && shown("Tekst użytkownika"));
  Button(page, "Tylko tekst użytkownika")->click();
  EXPECT_FALSE(shown("Tekst generowany automatycznie"));
  EXPECT_TRUE(shown("Tekst użytkownika"));
  EXPECT_TRUE(Button(page, "Tylko tekst użytkownika")->isChecked());
  EXPECT_FALSE(Button(page, "Jeden nad drugim")->isChecked());
  Button(page, "Jeden obok drugiego")->click();
  EXPECT_TRUE(shown("Tekst generowany automatycznie") && shown("Tekst użytkownika"));
  // Both corners are mapped to the page, because positions relative to different parents could not
  // be compared.
  EXPECT_LT(Memo(page, "Tekst generowany automatycznie")->mapTo(page, QPoint()).x(),
            Memo(page, "Tekst użytkownika")->mapTo(page, QPoint()).x());
  // One click hides the header, so the button starts out pressed.
  Button(page, "Pokaż nagłówek")->click();
  EXPECT_FALSE(shown("Nagłówek raportu"));
  // The printing commands sit beside saving and copying.
  for (const char* name : {"Ustawienia drukarki", "Drukuj", "Zachowaj raport", "Kopiuj do schowka"})
    EXPECT_TRUE(Button(page, name)) << name;
}

// The memos keep their texts while the object stays, so the caret and the
// selection are where the user left them when the page comes back or the
// results refresh it; a standard's name keeps its non-breaking spaces through
// an edit.
TEST_F(ReportPages, CaretStaysWhenThePageComesBackForTheSameObject) {
  for (const char* text : {"pierwszy obiekt", "PN-EN\u00A0ISO\u00A03744 :2011"}) {
    SCOPED_TRACE(text);
    // On the second pass the report page is still up from the first. Leaving it means the new text
    // is set while the page is away and must be loaded on return.
    Page(phonix::catPlace);
    root->SetReportUserText(text);
    QWidget* page = Page(phonix::catReport);
    QPlainTextEdit* user = Memo(page, "Tekst użytkownika");
    QTextCursor cursor = user->textCursor();
    cursor.setPosition(3);
    // The first setPosition moves anchor and caret to 3, and KeepAnchor then moves only the caret
    // to 8, which selects five characters. textCursor() returned a copy, so nothing changes in the
    // memo until it is set back.
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    user->setTextCursor(cursor);

    Page(phonix::catPlace);
    Page(phonix::catReport);
    window->RefreshCurrentPage();
    EXPECT_EQ(user->textCursor().anchor(), 3);
    EXPECT_EQ(user->textCursor().position(), 8);

    // Moving to the end also drops the selection; otherwise the full stop would replace the five
    // selected characters.
    user->moveCursor(QTextCursor::End);
    QTest::keyClicks(user, U("."));
    EXPECT_EQ(root->ReportUserText(), std::string(text) + ".");
  }
}

// New results of the object show on the report page at once while it shows.
TEST_F(ReportPages, NewResultsShowWhileThePageShows) {
  root->SetReportAutoText("RAPORT\r\nlinia");
  QWidget* page = Page(phonix::catReport);
  QPlainTextEdit* automatic = Memo(page, "Tekst generowany automatycznie");
  ASSERT_TRUE(automatic);
  // The report text was rebuilt with the results, as the refresher does.
  root->SetReportAutoText("RAPORT\r\nnowe wyniki");
  // Announces the results by hand, as no measurement runs here. The memo found before the change
  // must show the new text without the page being selected again.
  window->Station().power.OnResultsChanged(root);
  EXPECT_EQ(automatic->toPlainText(), "RAPORT\nnowe wyniki");
  EXPECT_TRUE(script.Asked().empty());
}

// "Drukuj" goes through the system's print dialog: cancelled, nothing is
// printed; printed to a file, the report's pages are written as a PDF.
TEST_F(ReportPages, PrintGoesThroughThePrintDialog) {
  root->SetReportAutoText(
      "RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t15.12.2026\r\n zakres A: 90,1dB\r\n");
  QWidget* page = Page(phonix::catReport);
  QAbstractButton* print = Button(page, "Drukuj");
  ASSERT_TRUE(print && print->isEnabled());
  QTemporaryDir dir;
  const QString pdf = dir.filePath("raport.pdf");
  // Answers the dialog once it is up; a printer's own widgets decide the output.
  const auto answer = [&](bool accept) {
    auto* timer = new QTimer(page);
    // Captures by value, because the handler runs after this call has returned and its parameter
    // `accept` is gone.
    QObject::connect(timer, &QTimer::timeout, [=] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->deleteLater();
      auto* file = dialog->findChild<QLineEdit*>("filename");
      // Without a file name field the dialog is rejected too, so the click returns and the test
      // fails on the absent PDF instead of hanging.
      if (!accept || !file) return dialog->reject();
      file->setText(pdf);
      dialog->accept();
    });
    timer->start(10);
  };
  // Cancelling comes first, while no file exists yet; after a successful print the check for
  // absence would mean nothing.
  answer(false);
  print->click();
  EXPECT_FALSE(QFile::exists(pdf));
  answer(true);
  print->click();
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5).startsWith("%PDF-"));
  EXPECT_TRUE(script.Asked().empty());
}

// Printed to a file, the pages keep the paper and the orientation chosen in
// the dialog's properties: A5 landscape is 595 × 420 points.
TEST_F(ReportPages, PrintToAFileKeepsThePaperAndOrientationOfTheDialog) {
  root->SetReportAutoText("RAPORT Z POMIARU MOCY AKUSTYCZNEJ \t15.12.2026\r\n");
  QWidget* page = Page(phonix::catReport);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("raport.pdf");
  // Separates a failure to set the paper in the properties from a wrong page size in the PDF.
  bool chosen = false;
  // Once a modal window is up that is not `seen`, `act` handles it.
  const auto when = [page](QWidget* seen, auto act) {
    auto* timer = new QTimer(page);
    QObject::connect(timer, &QTimer::timeout, [=] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == seen) return;
      timer->deleteLater();
      act(modal);
    });
    timer->start(10);
  };
  when(nullptr, [&](QWidget* dialog) {
    // Armed before the properties button is clicked, since that click blocks until the properties
    // close. Only then are the file name set and the print dialog accepted.
    when(dialog, [&](QWidget* properties) {
      auto* size = properties->findChild<QComboBox*>("pageSizeCombo");
      auto* landscape = properties->findChild<QRadioButton*>("landscape");
      auto* buttons = properties->findChild<QDialogButtonBox*>();
      if (size && landscape && buttons) {
        // If no size starts with A5, the index is -1 and the current text is empty, so `chosen`
        // stays false.
        size->setCurrentIndex(size->findText("A5", Qt::MatchStartsWith));
        landscape->setFocus();
        QTest::keyClick(landscape, Qt::Key_Space);
        chosen = size->currentText().startsWith("A5") && landscape->isChecked();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
      } else {
        static_cast<QDialog*>(properties)->reject();
      }
    });
    auto* file = dialog->findChild<QLineEdit*>("filename");
    auto* propertiesButton = dialog->findChild<QPushButton*>("properties");
    if (!file || !propertiesButton) return static_cast<QDialog*>(dialog)->reject();
    QTest::mouseClick(propertiesButton, Qt::LeftButton);
    file->setText(pdf);
    static_cast<QDialog*>(dialog)->accept();
  });
  QTest::mouseClick(Button(page, "Drukuj"), Qt::LeftButton);
  ASSERT_TRUE(chosen);
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  const qsizetype box = bytes.indexOf("/MediaBox");
  // A5 is 210 × 148 mm, and 210 / 25.4 × 72 = 595.3 and 148 / 25.4 × 72 = 419.5 points, rounded to
  // 595 and 420. The larger number first shows landscape. The expected text is 37 characters long,
  // hence the length given to mid.
  EXPECT_EQ(bytes.mid(box, 37).toStdString(), "/MediaBox [0 0 595.000000 420.000000]");
  EXPECT_TRUE(script.Asked().empty());
}

TEST_F(ReportPages, PrinterSetupWithoutAPrinterSaysSo) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this system has a printer";
  // The answer is queued before the click, because the message is shown and answered during it.
  script.Then(phonix::ansYes);
  Button(Page(phonix::catReport), "Ustawienia drukarki")->click();
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Asked()[0].text, "Brak domyślnej drukarki w systemie.");
  EXPECT_EQ(script.Asked()[0].caption, "Bład");
}

TEST(ReportFont, TabsAdvanceToTheMemosTabStops) {
  // Fonts can be measured only once the Qt application exists.
  App();
  const phonix::TFontTextWidth width;
  const double tab = phonix::ReportTabDistance(phonix::ReportMemoFont());
  const double x = width.LineWidth("x");
  EXPECT_GT(x, 0);
  // Two letters are narrower than one stop, so the tab ends at the first stop, and the letters add
  // nothing to the width.
  EXPECT_DOUBLE_EQ(width.LineWidth("ab\t"), tab);
  EXPECT_DOUBLE_EQ(width.LineWidth("\t\tx"), 2 * tab + x);
  EXPECT_DOUBLE_EQ(width.LineWidth("xxxxxxxx\t"), 2 * tab);  // a full cell moves to the next stop
}

}  // namespace
