/*
 * Stacks a title over a body widget in a new panel.
 */
#include "ui/widgets/titled_panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace phonix::ui {

QWidget* TitledPanel(const QString& title, QWidget* body, int margin) {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(2);
  auto* label = new QLabel(title);
  label->setBuddy(body);
  layout->addWidget(label);
  // The layout makes the panel the body's parent, and the stretch gives the body the spare height.
  layout->addWidget(body, 1);
  return panel;
}

}  // namespace phonix::ui
