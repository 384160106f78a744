#pragma once
// A caption above a control that fills the rest of a panel; the caption is
// the control's buddy, so screen readers name the control by it.

#include <QString>

class QWidget;

namespace phonix::ui {

QWidget* TitledPanel(const QString& title, QWidget* body, int margin = 0);

}  // namespace phonix::ui
