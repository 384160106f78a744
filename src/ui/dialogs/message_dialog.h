#pragma once
// Confirmation through a Qt message box. A plain stand-in until the program's
// own dialog with its button layout takes over.

#include "core/confirmation.h"

class QWidget;

namespace phonix::ui {

class TMessageDialog : public TConfirmation {
 public:
  explicit TMessageDialog(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  TConfirmReply Ask(const TConfirmRequest& request) override;

 private:
  QWidget* owner_;
};

}  // namespace phonix::ui
