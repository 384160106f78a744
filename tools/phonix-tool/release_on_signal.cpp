#include "release_on_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "devices/panel/device_panel.h"

namespace phonix::tool {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
int pipeFds[2] = {-1, -1};

// Only what is safe in a signal handler: the event loop does the rest.
void OnSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

// Lives as a child of the panel, so the handlers go with the links.
class TSignalRelease : public QSocketNotifier {
 public:
  explicit TSignalRelease(TDevicePanel& panel)
      : QSocketNotifier(pipeFds[0], QSocketNotifier::Read, &panel), panel_(panel) {
    connect(this, &QSocketNotifier::activated, this, &TSignalRelease::Release);
    for (int signal : kSignals) std::signal(signal, OnSignal);
  }
  ~TSignalRelease() override {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
  }

 private:
  void Release() {
    unsigned char signal = 0;
    if (::read(pipeFds[0], &signal, 1) != 1) return;
    setEnabled(false);
    panel_.Meter().Qlm5UsbLink().SetDeviceIndex(0);
    for (TComm32PX* link : {static_cast<TComm32PX*>(&panel_.Mplx().Link()),
                            static_cast<TComm32PX*>(&panel_.Meter().SvanLink()),
                            static_cast<TComm32PX*>(&panel_.Meter().Qlm5Link()),
                            static_cast<TComm32PX*>(&panel_.Meter().Qlm9Link())})
      link->ClosePort();
    std::cerr << "phonix-tool: interrupted, the instruments are released\n";
    std::cout.flush();
    std::fflush(nullptr);
    // The measurement's waits are nested event loops that no quit ends; the
    // instruments are let go, so the tool ends here.
    std::_Exit(128 + signal);
  }

  TDevicePanel& panel_;
};

}  // namespace

void ReleaseOnSignals(TDevicePanel& panel) {
  if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  new TSignalRelease(panel);
}

}  // namespace phonix::tool
