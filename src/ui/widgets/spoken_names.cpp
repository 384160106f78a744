/*
 * Gives TSpokenCombo an accessibility interface of its own and names controls after their
 * captions. The factory is registered at application start; it answers for a TSpokenCombo and
 * returns null for other objects, which leaves them to the remaining factories.
 */
#include "ui/widgets/spoken_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

namespace phonix::ui {
namespace {

class TComboAccessible : public QAccessibleWidget {
 public:
  explicit TComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
  }
  // The three child methods must agree: index 0 is the popup's view, the view is index 0, and
  // anything else gives null or -1.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Combo()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      Combo()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  // The cast holds because the constructor takes only a QComboBox.
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboFactory(const QString&, QObject* object) {
  // Asked before Qt's own factory for the derived class: the order of
  // installation does not matter.
  auto* combo = qobject_cast<TSpokenCombo*>(object);
  return combo ? new TComboAccessible(combo) : nullptr;
}

void InstallComboFactory() {
  QAccessible::installFactory(&ComboFactory);
}

}  // namespace

// Runs when the application object is constructed, so no caller has to register the factory.
Q_COREAPP_STARTUP_FUNCTION(InstallComboFactory)

QString Spoken(const QString& caption) {
  return QString(caption).replace('\n', ' ');
}

void NameByLabel(QWidget* control, QLabel* label) {
  label->setBuddy(control);
  // The text is copied once: after a change of the label, call this again.
  control->setAccessibleName(Spoken(label->text()));
}

}  // namespace phonix::ui
