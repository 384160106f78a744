#include "devices/wait/port_search.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "devices/links/link_bytes.h"
#include "devices/links/vel_com_bus.h"
#include "link_test_support.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

using PortSearchTest = test::TLinkTest;

// Presses "Zatrzymaj" once the far end has had the probe and the time in
// which a silent port would have answered "Brak komunikacji" is well past.
class TStoppingView : public TPortSearchView {
 public:
  TStoppingView(test::TPseudoTerminal& far, qint64 silentDeadlineMs)
      : far_(far), silentDeadlineMs_(silentDeadlineMs) {}

  void ShowSearching(const QString& text, TPortSearch& search) override {
    shown = text;
    search_ = &search;
  }

  void Animate() override {
    if (!probed.isValid()) {
      received += far_.Read();
      if (received == ToByteArray(TPortSearch::Probe(skMplx))) probed.start();
    } else if (probed.elapsed() > silentDeadlineMs_ + 500) {
      search_->Stop();
    }
  }

  QString shown;
  QByteArray received;
  QElapsedTimer probed;

 private:
  test::TPseudoTerminal& far_;
  const qint64 silentDeadlineMs_;
  TPortSearch* search_ = nullptr;
};

TEST_F(PortSearchTest, StopEndsASearchThatAChatteringPortKeepsGoing) {
  // A GPS receiver: sentences every 20 ms, none of them a bus frame.
  QTimer chatter;
  QObject::connect(&chatter, &QTimer::timeout, [&] {
    far_.Write("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  });
  chatter.start(20);
  TVelCOMBUS reference(nullptr, 0, 3);
  const qint64 silentDeadline = reference.TransferTime(6 + reference.SizeBufRXD()) +
                                reference.MaxRespTime() + reference.TimeOut() + 1000;
  TStoppingView view(far_, silentDeadline);
  test::TScriptedConfirmation noQuestions;

  TPortSearch search(skMplx, reference.PortList(), reference, &view);
  EXPECT_FALSE(search.Exec().has_value());

  EXPECT_EQ(view.shown, "Trwa wyszukiwanie portu multipleksera...");
  EXPECT_TRUE(view.probed.isValid());
  // Stopped by the user: no "Nie znaleziono..." follows.
  EXPECT_TRUE(noQuestions.Asked().empty());
}

TEST_F(PortSearchTest, StopBeforeTheSearchRunsEndsItAtOnce) {
  TVelCOMBUS reference(nullptr, 0, 2);
  test::TScriptedConfirmation noQuestions;
  TPortSearch search(skQlm5, reference.PortList(), reference);
  search.Stop();
  EXPECT_FALSE(search.Exec().has_value());
  EXPECT_TRUE(noQuestions.Asked().empty());
  EXPECT_TRUE(far_.Read().isEmpty());
}

}  // namespace
}  // namespace phonix
