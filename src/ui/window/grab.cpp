#include "ui/window/grab.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "app/measure_station.h"
#include "app/window/category_tree.h"
#include "devices/wait/event_wait.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"

namespace phonix::ui {

TConfirmReply TGrabConfirmation::Ask(const TConfirmRequest& request) {
  std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
  TConfirmReply reply;
  switch (request.buttons) {
    case TButtons::Ok: reply.answer = ansYes; break;
    case TButtons::YesNo: reply.answer = ansNo; break;
    default: reply.answer = ansCancel; break;
  }
  // Unticked: a ticked box may ask for the same again ("Spróbuj ponownie"
  // reads an unreadable file once more), and nobody is there to stop it.
  reply.checked = false;
  return reply;
}

namespace {

constexpr int kInstrumentPatienceMs = 60000;

// Connects, lights the first channel and starts a reading; false when the
// instruments do not answer in time.
bool ShowLiveReading(TFormPHNX& window) {
  TMeasureStation& station = window.Station();
  TDevicePanel& panel = station.panel;
  if (!EventWait(kInstrumentPatienceMs, [&] {
        return panel.Meter().State().identified && panel.Mplx().State().infoReceived &&
               panel.Display().startEnabled && station.strip.EnabledCount() > 0;
      })) {
    return false;
  }
  panel.StripChannelChosen(0);
  panel.BtnSTART();
  const QString noLevel = panel.Display().levelText;
  return EventWait(kInstrumentPatienceMs, [&] {
    return panel.Display().levelText != noLevel && station.strip.Index() == 0;
  });
}

}  // namespace

int GrabWindow(TFormPHNX& window, const QStringList& files, const TGrabRequest& request,
               bool liveInstruments) {
  const int category = CategoryByText(request.page.toStdString());
  if (category < 0) {
    std::fprintf(stderr, "Nieznana kategoria: %s\n", qPrintable(request.page));
    return 2;
  }
  window.StartUp(files, {});
  window.CategoryTree()->Select(category);
  if (liveInstruments && category == catDevice && !ShowLiveReading(window)) {
    std::fprintf(stderr, "Przyrządy nie odpowiadają.\n");
    return 1;
  }
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  if (!window.grab().save(request.output)) {
    std::fprintf(stderr, "Nie można zapisać obrazu: %s\n", qPrintable(request.output));
    return 1;
  }
  return 0;
}

}  // namespace phonix::ui
