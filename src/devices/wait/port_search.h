#pragma once
// The port search: every listed port is tried at once, each with a private
// link set up like the program's link of that instrument, and the first port
// whose answer fits the probe is taken. An echo of the probe is no answer.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "devices/bus/bus_frame.h"
#include "devices/links/clock_timer.h"
#include "devices/links/link_events.h"
#include "devices/links/serial_settings.h"

namespace phonix {

class TComm32PX;

enum TSearchKind : int {
  skMplx = 0,
  skSvan = 1,
  skQlm5 = 2,
  skQlm9 = 3,
};

struct TPortSearchResult {
  QString port;
  TLineSettings line;
};

class TPortSearch;

class TPortSearchView {
 public:
  virtual ~TPortSearchView() = default;
  // "Trwa wyszukiwanie portu multipleksera..." or "... miernika...". The
  // view's "Zatrzymaj" calls search.Stop(); the search lives until its Exec
  // returns.
  virtual void ShowSearching(const QString& text, TPortSearch& search) = 0;
  // Every 66 ms: the picture's next step.
  virtual void Animate() = 0;
  // The search has ended (also before its messages): the window goes.
  virtual void HideSearching() {}
};

class TPortSearch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 66;

  // ports: the items of the panel's port selector; reference: the panel's
  // link of that instrument, whose line settings the private links copy.
  TPortSearch(int kind, const QStringList& ports, const TComm32PX& reference,
              TPortSearchView* view = nullptr);
  ~TPortSearch() override;

  // Runs the search; the found port with its line settings, or nothing after
  // the message that nothing was found (or after Stop).
  std::optional<TPortSearchResult> Exec();
  // The "Zatrzymaj" button; also before Exec, which then returns at once.
  void Stop();

  static QString SearchingText(int kind);
  static TBytes Probe(int kind);

 private:
  struct TCandidate {
    QString port;
    std::unique_ptr<TComm32PX> link;
    int state = 0;  // 0 waiting, 1 answered or failed
    bool finished = false;
    std::optional<TClockMs> probedAt;  // when the probe went out
  };

  void OnFrame(std::size_t index, const TReceive& frame);
  void OnStatus(std::size_t index, const TStatus& status);
  void CountFinished(TCandidate& candidate);
  void FinishUnanswered();
  bool ValidAnswer(const QByteArray& frame) const;
  void Tick();
  void Finish();

  const int kind_;
  const TBytes probe_;
  TPortSearchView* view_;
  std::vector<TCandidate> candidates_;
  std::optional<TPortSearchResult> found_;
  int finishedCount_ = 0;
  bool stopped_ = false;
  bool finishing_ = false;
  bool done_ = false;
  TClockTimer timer_;
};

}  // namespace phonix
