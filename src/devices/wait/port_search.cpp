/*
 * Finds the port an instrument is on by sending one probe to every candidate port and taking the
 * first fitting answer. The constructor builds and connects a private link per port, Exec opens
 * them and sends the probe, and the frame and status handlers and the timer then mark candidates
 * as finished. A valid answer ends the search at once; otherwise Tick ends it when all candidates
 * are finished. Both ways, like Stop, lead through Finish, which sets the flag that releases
 * Exec's wait.
 */
#include "devices/wait/port_search.h"

#include "core/confirmation.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/links/svan_com_bus.h"
#include "devices/links/vel_com_bus.h"
#include "devices/meter/meter_driver.h"
#include "devices/wait/event_wait.h"

namespace phonix {
namespace {

std::unique_ptr<TComm32PX> MakeLink(int kind) {
  switch (kind) {
    case skSvan: return std::make_unique<TSvanCOMBUS>();
    case skQlm5: return std::make_unique<TVelCOMBUS>(nullptr, 0, 2);
    case skQlm9: return std::make_unique<TVelCOMBUS>(nullptr, 0, 26);
    default: return std::make_unique<TVelCOMBUS>(nullptr, 0, 3);
  }
}

void CopySettings(int kind, const TComm32PX& from, TComm32PX& to) {
  to.BeginPortUpdate();
  to.SetBaudRate(from.BaudRate());
  to.SetParity(from.Parity());
  to.SetDataBits(from.DataBits());
  to.SetStopBits(from.StopBits());
  to.SetSizeBufRXD(from.SizeBufRXD());
  to.SetRTSState(from.RTSState());
  to.SetDTRState(from.DTRState());
  // Handshake settings are copied only for SVAN; the other links keep their own.
  if (kind == skSvan) {
    to.SetFlowDTR_DSR(from.FlowDTR_DSR());
    to.SetFlowRTS_CTS(from.FlowRTS_CTS());
  }
  to.EndPortUpdate();
}

}  // namespace

TPortSearch::TPortSearch(int kind, const QStringList& ports, const TComm32PX& reference,
                         TPortSearchView* view)
    : kind_(kind), probe_(Probe(kind)), view_(view) {
  for (const QString& port : ports) {
    if (IsNoPort(port)) continue;
    TCandidate candidate{port, MakeLink(kind)};
    CopySettings(kind, reference, *candidate.link);
    candidates_.push_back(std::move(candidate));
  }
  // The handlers hold an index into candidates_, so the list must not be reordered or shortened
  // once they are connected.
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    TComm32PX* link = candidates_[i].link.get();
    connect(link, &TComm32PX::OnCOMStatus, this,
            [this, i](const TStatus& status) { OnStatus(i, status); });
    const auto frames = [this, i](const TReceive& frame) { OnFrame(i, frame); };
    // The frame signal belongs to the two bus classes and not to the common base, so the link's
    // real type has to be found first.
    if (auto* bus = qobject_cast<TVelCOMBUS*>(link))
      connect(bus, &TVelCOMBUS::OnRecFrame, this, frames);
    if (auto* svan = qobject_cast<TSvanCOMBUS*>(link))
      connect(svan, &TSvanCOMBUS::OnRecFrame, this, frames);
  }
  timer_.setInterval(kTickMs);
  connect(&timer_, &TClockTimer::timeout, this, &TPortSearch::Tick);
}

TPortSearch::~TPortSearch() = default;

QString TPortSearch::SearchingText(int kind) {
  return QStringLiteral("Trwa wyszukiwanie portu ") +
         (kind == skMplx ? QStringLiteral("multipleksera...") : QStringLiteral("miernika..."));
}

TBytes TPortSearch::Probe(int kind) {
  for (const TMeterDriver* driver : MeterDrivers())
    if (driver->SearchKind() == kind) return driver->SearchProbeFrame();
  // Reached when no meter driver claims the kind, which is then searched for with the
  // multiplexer's state request.
  return MplxStateFrame();
}

std::optional<TPortSearchResult> TPortSearch::Exec() {
  if (view_) view_->ShowSearching(SearchingText(kind_), *this);
  if (candidates_.empty()) {
    if (view_) view_->HideSearching();
    ShowMessage("Brak portów szeregowych do sprawdzenia.", "Phonix Station", styleExclamation);
    return std::nullopt;
  }
  // After an early Stop done_ is already set: the timer stays off, no port is opened and the wait
  // below returns at once.
  if (!done_) timer_.start();
  // Pointing a link to its port opens it; statuses may finish the search at once.
  for (TCandidate& candidate : candidates_) {
    if (done_) break;
    candidate.link->SetCOMPort(candidate.port);
    candidate.link->SendData(ToByteArray(probe_));
    // Until this is set FinishUnanswered passes the candidate over, so a port not yet probed
    // cannot time out.
    candidate.probedAt = CurrentClock().NowMs();
  }
  EventWaitUntil([this] { return done_; });
  if (view_) view_->HideSearching();
  if (found_) return found_;
  // A stopped search ends without the "not found" message.
  if (!stopped_) {
    const std::string what = kind_ == skMplx ? "multipleksera." : "miernika.";
    ShowMessage("Nie znaleziono dołączonego " + what, "Phonix Station", styleExclamation);
  }
  return std::nullopt;
}

void TPortSearch::Stop() {
  stopped_ = true;
  Finish();
}

void TPortSearch::CountFinished(TCandidate& candidate) {
  // Counts each candidate once however many frames or statuses it gives; double counting would let
  // Tick end the search while other ports may still answer.
  if (candidate.finished) return;
  candidate.finished = true;
  ++finishedCount_;
}

bool TPortSearch::ValidAnswer(const QByteArray& frame) const {
  if (kind_ == skSvan) return !frame.isEmpty() && frame[0] == '#';
  // Byte 3 must be the probe's own with the reply bit set; the length test keeps the index in
  // range.
  return frame.size() > 3 &&
         static_cast<uint8_t>(frame[3]) == static_cast<uint8_t>(probe_[3] | kBusReplyBit);
}

void TPortSearch::OnFrame(std::size_t index, const TReceive& frame) {
  if (done_ || finishing_) return;
  TCandidate& candidate = candidates_[index];
  // From here on neither a status nor the response deadline counts for this port.
  if (candidate.state == 0) candidate.state = 1;
  if (frame.Buf == ToByteArray(probe_)) {
    // A looped-back port: it never answers, so it is done with.
    CountFinished(candidate);
    return;
  }
  // A frame that does not fit finishes the port in the count, but its link stays open: a fitting
  // frame that follows while the search still runs is accepted.
  if (!ValidAnswer(frame.Buf)) {
    CountFinished(candidate);
    return;
  }
  const TComm32PX& link = *candidate.link;
  found_ = TPortSearchResult{candidate.port,
                             {link.BaudRate(), link.Parity(), link.DataBits(), link.StopBits()}};
  Finish();
}

void TPortSearch::OnStatus(std::size_t index, const TStatus& status) {
  // Status codes up to lsDisconnected say nothing about the probe and are passed over.
  if (done_ || finishing_ || status.Code <= lsDisconnected) return;
  TCandidate& candidate = candidates_[index];
  if (candidate.state != 0) return;
  candidate.state = 1;
  CountFinished(candidate);
}

// Bytes that form no frame (a GPS receiver, a modem, line noise) stop the
// link's response timer, so its "Brak komunikacji" never comes: a port with no
// frame by the link's response deadline is done with all the same.
void TPortSearch::FinishUnanswered() {
  for (TCandidate& candidate : candidates_) {
    if (candidate.state != 0 || !candidate.probedAt) continue;
    // The time runs from this port's own probe, since the ports are opened one after another.
    if (CurrentClock().NowMs() - *candidate.probedAt <
        candidate.link->ResponseDeadline(static_cast<qsizetype>(probe_.size())))
      continue;
    candidate.state = 1;
    CountFinished(candidate);
  }
}

void TPortSearch::Tick() {
  if (view_) view_->Animate();
  FinishUnanswered();
  // Failures are only counted where they occur; the search is given up here, on the next tick.
  if (finishedCount_ >= static_cast<int>(candidates_.size())) Finish();
}

void TPortSearch::Finish() {
  if (finishing_ || done_) return;
  // Raised before the ports close, so a status or frame caused by closing is not handled.
  finishing_ = true;
  timer_.stop();
  for (TCandidate& candidate : candidates_) {
    candidate.link->disconnect(this);
    candidate.link->ClosePort();
  }
  // Set last, so Exec returns only after the links have been told to close and the caller can use
  // the port it found.
  done_ = true;
}

}  // namespace phonix
