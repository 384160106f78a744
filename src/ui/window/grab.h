#pragma once
// "--page NAME --grab OUT.png": the window with its files and one category,
// rendered into a picture without a person. Questions are written to
// standard error and answered with Cancel or No, check boxes unticked.

#include <QString>
#include <QStringList>

#include "core/confirmation.h"

namespace phonix::ui {

class TFormPHNX;

struct TGrabRequest {
  QString page = QStringLiteral("Aparatura");
  QString output;
};

class TGrabConfirmation : public TConfirmation {
 public:
  TConfirmReply Ask(const TConfirmRequest& request) override;
};

// Opens the files, shows the page, saves the picture; the process's exit code.
// With live instruments (a demo) the device page is taken once they are
// connected and the meter shows a reading on the first channel.
int GrabWindow(TFormPHNX& window, const QStringList& files, const TGrabRequest& request,
               bool liveInstruments = false);

}  // namespace phonix::ui
