#include "devices/wait/port_search.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/clock.h"
#include "devices/links/clock_timer.h"
#include "devices/links/link_bytes.h"
#include "devices/links/vel_com_bus.h"
#include "link_test_support.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// The far ends answer on real timers, and the search's waits run in real time,
// unless a test installs a fake clock of its own.
class PortSearchTest : public test::TLinkTest {
 protected:
  PortSearchTest() : TLinkTest(false) {}
};

// Presses "Zatrzymaj" as soon as the far end has had the probe, long before
// any port could count as finished.
class TStoppingView : public TPortSearchView {
 public:
  explicit TStoppingView(test::TPseudoTerminal& far) : far_(far) {}

  void ShowSearching(const QString& text, TPortSearch& search) override {
    shown = text;
    search_ = &search;
  }

  void Animate() override {
    received += far_.Read();
    if (received == ToByteArray(TPortSearch::Probe(skMplx))) {
      probed = true;
      search_->Stop();
    }
  }

  QString shown;
  QByteArray received;
  bool probed = false;

 private:
  test::TPseudoTerminal& far_;
  TPortSearch* search_ = nullptr;
};

const QByteArray kGpsSentence =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

TEST_F(PortSearchTest, StopEndsASearchWithoutAMessage) {
  // A GPS receiver: sentences every 20 ms, none of them a bus frame.
  QTimer chatter;
  QObject::connect(&chatter, &QTimer::timeout, [&] { far_.Write(kGpsSentence); });
  chatter.start(20);
  TVelCOMBUS reference(nullptr, 0, 3);
  TStoppingView view(far_);
  test::TScriptedConfirmation noQuestions;

  TPortSearch search(skMplx, reference.PortList(), reference, &view);
  EXPECT_FALSE(search.Exec().has_value());

  EXPECT_EQ(view.shown, "Trwa wyszukiwanie portu multipleksera...");
  EXPECT_TRUE(view.probed);
  // Stopped by the user: no "Nie znaleziono..." follows.
  EXPECT_TRUE(noQuestions.Asked().empty());
}

// How the far end of a port behaves once the probe has come.
enum class TFarEnd { silent, noiseOnce, chattering };

// Presses "Zatrzymaj" only when the search has gone on far longer than any
// port takes to count as finished, so a search that never ends fails the test
// instead of hanging it. Each step of the search gives the bytes in flight
// through the pseudo-terminals a moment of real time, as the clock is fake.
class TPatientView : public TPortSearchView {
 public:
  void ShowSearching(const QString&, TPortSearch& search) override {
    TClockTimer::SingleShot(30000, &search, [this, &search] {
      stopped = true;
      search.Stop();
    });
  }
  void Animate() override { QThread::msleep(1); }
  bool stopped = false;
};

// Nobody presses "Zatrzymaj": ports whose bytes never form an answer are
// done with by the response deadline, like a silent port, and the search
// ends by itself.
TEST_F(PortSearchTest, PortsWithoutAnAnswerEndTheSearchByThemselves) {
  struct TCase {
    const char* name;
    std::vector<TFarEnd> ports;
  };
  const TCase cases[] = {
      {"noise once", {TFarEnd::noiseOnce}},
      {"chattering", {TFarEnd::chattering}},
      {"noise once and silent", {TFarEnd::noiseOnce, TFarEnd::silent}},
  };
  TFakeClock clock;
  for (const TCase& c : cases) {
    std::vector<std::unique_ptr<test::TPseudoTerminal>> fars;
    QStringList paths;
    for (std::size_t i = 0; i < c.ports.size(); ++i) {
      fars.push_back(std::make_unique<test::TPseudoTerminal>());
      paths << fars.back()->Path();
    }
    qputenv("PHONIX_SERIAL_PORTS", paths.join(':').toLocal8Bit());
    std::vector<bool> probed(c.ports.size(), false);
    TClockTimer farEnds;
    QObject::connect(&farEnds, &TClockTimer::timeout, [&] {
      for (std::size_t i = 0; i < c.ports.size(); ++i) {
        const bool first = !probed[i] && !fars[i]->Read().isEmpty();
        probed[i] = probed[i] || first;
        if (c.ports[i] == TFarEnd::noiseOnce && first) fars[i]->Write("\x03\xfe\x11\x68\x02");
        if (c.ports[i] == TFarEnd::chattering && probed[i]) fars[i]->Write(kGpsSentence);
      }
    });
    farEnds.start(20);
    TVelCOMBUS reference(nullptr, 0, 3);
    test::TScriptedConfirmation script;
    script.Then(ansYes);

    TPatientView view;
    TPortSearch search(skMplx, reference.PortList(), reference, &view);
    EXPECT_FALSE(search.Exec().has_value()) << c.name;
    EXPECT_FALSE(view.stopped) << c.name;

    ASSERT_EQ(script.Asked().size(), 1u) << c.name;
    EXPECT_EQ(script.Last().text, "Nie znaleziono dołączonego multipleksera.") << c.name;
    EXPECT_EQ(script.Last().caption, "Phonix Station") << c.name;
    EXPECT_EQ(probed, std::vector<bool>(c.ports.size(), true)) << c.name;
  }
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
