#include "ui/window/grab.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "app/window/category_tree.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"

namespace phonix::ui {

std::optional<TGrabRequest> TakeGrabRequest(QStringList& parameters) {
  TGrabRequest request;
  bool grab = false;
  QStringList rest;
  for (int i = 0; i < parameters.size(); ++i) {
    const QString& p = parameters[i];
    if ((p == "--page" || p == "--grab") && i + 1 < parameters.size()) {
      (p == "--page" ? request.page : request.output) = parameters[++i];
      grab = grab || p == "--grab";
    } else {
      rest << p;
    }
  }
  parameters = rest;
  if (!grab) return std::nullopt;
  return request;
}

TConfirmReply TGrabConfirmation::Ask(const TConfirmRequest& request) {
  std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
  TConfirmReply reply;
  switch (request.buttons) {
    case TButtons::Ok: reply.answer = ansYes; break;
    case TButtons::YesNo: reply.answer = ansNo; break;
    default: reply.answer = ansCancel; break;
  }
  reply.checked = request.checked;
  return reply;
}

int GrabWindow(TFormPHNX& window, const QStringList& files, const TGrabRequest& request) {
  const int category = CategoryByText(request.page.toStdString());
  if (category < 0) {
    std::fprintf(stderr, "Nieznana kategoria: %s\n", qPrintable(request.page));
    return 2;
  }
  window.StartUp(files, {});
  window.CategoryTree()->Select(category);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  if (!window.grab().save(request.output)) {
    std::fprintf(stderr, "Nie można zapisać obrazu: %s\n", qPrintable(request.output));
    return 1;
  }
  return 0;
}

}  // namespace phonix::ui
