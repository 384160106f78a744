// Screen readers and desktop automation find every control by its accessible
// name: what a person reads on the screen, never the control's code name, and
// in one window no two visible controls read the same.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include "app/measure_station.h"
#include "app/pages/corr_edit.h"
#include "app/program_settings.h"
#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "devices/meter/meter_type.h"
#include "devices/wait/port_search.h"
#include "files/correction_library.h"
#include "files/mount_table.h"
#include "measure/one_mplx.h"
#include "measure/start_dialog.h"
#include "ui/dialogs/about_device.h"
#include "ui/dialogs/about_program.h"
#include "ui/dialogs/auto_com.h"
#include "ui/dialogs/choice_corr_form.h"
#include "ui/dialogs/com_param.h"
#include "ui/dialogs/config_form.h"
#include "ui/dialogs/confirm_form.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/form_wait.h"
#include "ui/dialogs/mode_cal.h"
#include "ui/dialogs/ready_to_cal.h"
#include "ui/dialogs/start_meas_form.h"
#include "ui/dialogs/wait_device.h"
#include "ui/monitor/spy_com_form.h"
#include "ui/pages/device_displays.h"
#include "ui/pages/measure_page.h"
#include "ui/widgets/band_acoustic.h"
#include "ui/widgets/int_edit2.h"
#include "ui/widgets/mplx_strip.h"
#include "ui/window/object_tree.h"
#include "ui_app.h"
#include "window_fixture.h"

namespace phonix::ui {
namespace {

// Decides where Collect stops: a role listed here is a control to be named, while any other, such
// as a label or a group box, is only passed through in search of controls beneath it.
bool Actionable(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::Tree: return true;
    default: return false;
  }
}

// The visible actionable controls under `a`, as a screen reader walks them.
void Collect(QAccessibleInterface* a, QList<QAccessibleInterface*>& found) {
  for (int i = 0; i < a->childCount(); ++i) {
    QAccessibleInterface* child = a->child(i);
    // An invisible child is dropped with everything under it, so pages that are not on screen add
    // no names.
    if (!child || child->state().invisible) continue;
    if (Actionable(child->role()))
      found.append(child);  // its cells and inner editor belong to it
    else
      Collect(child, found);
  }
}

// Serves the failure messages only. An accessible interface need not have a QObject behind it,
// hence the "?" and the empty object name.
QString Describe(QAccessibleInterface* a) {
  QObject* o = a->object();
  return QString("%1 '%2' named '%3'")
      .arg(o ? o->metaObject()->className() : "?", o ? o->objectName() : "",
           a->text(QAccessible::Name));
}

// Every visible control of `top` is named as a person reads it; returns how
// many controls there were.
int ExpectNamesAPersonReads(QWidget* top, const QString& what) {
  // Must come before the walk: Collect skips whatever is invisible, so a window not yet shown
  // would yield no controls.
  top->show();
  QList<QAccessibleInterface*> controls;
  Collect(QAccessible::queryAccessibleInterface(top), controls);
  // Groups the controls by the name they read as. Two buttons both named "OK" end up as one entry
  // with two descriptions, and the size check below fails and lists both.
  QMap<QString, QStringList> byName;
  for (QAccessibleInterface* a : controls) {
    const QString name = a->text(QAccessible::Name);
    EXPECT_FALSE(name.trimmed().isEmpty())
        << what.toStdString() << ": " << Describe(a).toStdString();
    // Only a control that has an object name can leak it, so an unnamed one is not compared.
    if (a->object() && !a->object()->objectName().isEmpty()) {
      EXPECT_NE(name, a->object()->objectName())
          << what.toStdString() << ": code name of " << Describe(a).toStdString();
    }
    // Empty names have been reported above and would otherwise be reported again as shared with
    // each other.
    if (!name.isEmpty()) byName[name].append(Describe(a));
  }
  for (auto it = byName.cbegin(); it != byName.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1)
        << what.toStdString() << ": shared by " << it.value().join("; ").toStdString();
  // Callers expect more than zero, because a walk that finds nothing would otherwise pass without
  // checking a single name.
  return int(controls.size());
}

TEST(AccessibleNames, EveryControlOfTheDialogsAndFields) {
  test::App();
  // Each button set is built as a dialog of its own, since names have to be unique only within one
  // window.
  for (TButtons buttons : {TButtons::Ok, TButtons::YesNo, TButtons::YesNoCancel, TButtons::ToAll}) {
    TConfirmDialog confirm(nullptr, {"Zapisać?", "Phonix Station", styleQuestion, buttons, 0,
                                     "Zawsze pytaj o potwierdzenie"});
    EXPECT_GT(ExpectNamesAPersonReads(&confirm, "confirmation"), 0);
  }
  TAboutDevice device(nullptr, 1, "QLM-9");
  EXPECT_GT(ExpectNamesAPersonReads(&device, "device"), 0);
  TAboutProgram program(nullptr, false);
  EXPECT_GT(ExpectNamesAPersonReads(&program, "program"), 0);
  TIntEdit2 edit;
  EXPECT_GT(ExpectNamesAPersonReads(&edit, "integer field"), 0);
  TBandAcoustic band;
  EXPECT_GT(ExpectNamesAPersonReads(&band, "band selector"), 0);
}

TEST(AccessibleNames, TheInstrumentDialogsAndTheMonitor) {
  test::App();
  TFormCOMParam params(nullptr, TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default,
                       {0x0A, 2, 4, 2});
  EXPECT_GT(ExpectNamesAPersonReads(&params, "serial parameters"), 0);
  TFormWaitDevice waitDevice(nullptr);
  EXPECT_GT(ExpectNamesAPersonReads(&waitDevice, "device wait"), 0);
  TFormAutoCOM search(nullptr, skMplx);
  EXPECT_GT(ExpectNamesAPersonReads(&search, "port search"), 0);
  TFormReadyToCAL ready(nullptr, 3);
  EXPECT_GT(ExpectNamesAPersonReads(&ready, "ready to calibrate"), 0);
  TFormSpyCOM monitor(nullptr, true);
  EXPECT_GT(ExpectNamesAPersonReads(&monitor, "communication monitor"), 0);
  // Its view settings run modally: walked once on screen, then cancelled.
  int settingsControls = 0;
  QTimer answer;
  // Polls every 10 ms, because the dialog exists only once ShowSettings is running. The timer is
  // stopped before the walk so that it cannot start a second one, and reject() then lets
  // ShowSettings return.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    answer.stop();
    settingsControls = ExpectNamesAPersonReads(dialog, "monitor settings");
    dialog->reject();
  });
  answer.start(10);
  // Blocks until the timer's handler cancels the dialog, so the timer has to be running already.
  monitor.ShowSettings();
  // Also proves that the dialog came up at all, as the count stays 0 if the handler never found
  // one.
  EXPECT_GT(settingsControls, 0);
  QWidget owner;
  owner.show();
  TSteadyWaitClock clock;
  TFormWait wait(&owner, clock);
  // The count is not checked here, so a wait window without any actionable control passes too.
  ExpectNamesAPersonReads(&wait, "recomputation wait");
}

class AccessibleWindow : public test::TWindowTest {
 protected:
  TData* NewObject() {
    TData* root = window->Workspace().NewObject();
    // Entry 0 of the series is the background, so entry 1 is the first one that holds cycles.
    window->ObjectTree()->Select(window->Workspace().SeriesOf(root)[1]);
    return root;
  }
};

TEST_F(AccessibleWindow, EveryCategoryPageWithAnObjectOpen) {
  EXPECT_GT(ExpectNamesAPersonReads(window.get(), "no file"), 0);
  NewObject();
  // Service mode is switched on for the second pass and never off again, so the ordinary pass has
  // to come first.
  for (bool service : {false, true}) {
    if (service) window->SetServiceMode();
    for (int category = 0; category < kCategoryCount; ++category) {
      // Group nodes are passed over; ShowCategory must succeed for each of the others.
      if (kCategoryNodes[category].group) continue;
      ASSERT_TRUE(window->ShowCategory(category));
      EXPECT_GT(ExpectNamesAPersonReads(window.get(),
                                        QString::fromUtf8(kCategoryNodes[category].text.data()) +
                                            (service ? " (service)" : "")),
                0);
    }
  }
}

// Each meter type shows its own port, speed and parameter controls.
TEST_F(AccessibleWindow, TheDevicePageOfEveryMeterType) {
  ASSERT_TRUE(window->ShowCategory(catDevice));
  // With a port chosen both groups show their disconnect and reconnect buttons.
  TDevicePanel& panel = window->Station().panel;
  // The flags are written into the display by hand instead of choosing ports, and RefreshPanel
  // then brings the controls in line with them.
  panel.EditDisplay().mplxPortChosen = true;
  panel.EditDisplay().meterPortChosen = true;
  panel.RefreshPanel();
  // Makes sure the flags took effect; without this button on the page the walks below would pass
  // while leaving it out.
  ASSERT_NE(test::FindByName(window.get(), QString::fromUtf8("Rozłącz multiplekser")), nullptr);
  struct TCase {
    int type;
    const char* meterSelector;  // over USB it chooses the meter, not a port
  };
  for (const TCase& c :
       {TCase{mtQlm5Usb, "Miernik"}, TCase{mtQlm5Serial, "Port komunikacji miernika"},
        TCase{mtQlm9, "Port komunikacji miernika"}, TCase{mtSvan, "Port komunikacji miernika"}}) {
    panel.SelectMeterType(c.type);
    // Set again after each change of type, so the walk does not rely on the change keeping the
    // flag.
    panel.EditDisplay().meterPortChosen = true;
    panel.RefreshPanel();
    EXPECT_GT(ExpectNamesAPersonReads(window.get(), QString("meter type %1").arg(c.type)), 0);
    // The same combo box serves every type, so its name has to follow the type: "Miernik" over
    // USB, the port's name otherwise.
    EXPECT_EQ(test::AccessibleName(window->findChild<QComboBox*>("CBComMeter")), c.meterSelector);
  }
}

TEST_F(AccessibleWindow, TheDialogsOfAnObject) {
  TWorkspace& w = window->Workspace();
  TDefault defaults = w.Defaults();
  // Set before the object is made, because the loop below takes the cycle at index 1 and so needs
  // a series with at least two.
  defaults.Cycle = 2;
  w.SetDefaults(defaults);
  TData* root = NewObject();
  TData* series = w.SeriesOf(root)[1];
  // The start dialog offers other choices for a background, a series of cycles and a cycle.
  for (TData* selected : {w.SeriesOf(root)[0], series, w.CyclesOf(series)[1]}) {
    TStartDialogModel model;
    // The form is built on the model, so a selection that cannot be prepared ends the test here.
    ASSERT_TRUE(model.Prepare(w, selected));
    TFormStartMeas start(model, window.get());
    EXPECT_GT(ExpectNamesAPersonReads(&start, "start dialog"), 0);
  }

  TFormConfig config(settings, TMountTable::System(), window.get());
  EXPECT_GT(ExpectNamesAPersonReads(&config, "configuration"), 0);

  TFilePlaces places;
  // Points the correction file into the fixture's folder, so the table written below stays out of
  // the user's own library.
  places.baseFolder = folder.path().toStdString();
  places.createBackup = false;
  TCorrectionValues values;
  values.fill(1);
  TCorrectionLibrary library(places.CorrectionFile(), {});
  // Stores one table, so that the library is not empty when the choice forms are loaded.
  ASSERT_TRUE(library.WriteCorrectionTable("Mikrofon", values, 0));
  TQtFileDialogs dialogs(window.get(), window->Workspace(), places);
  for (int mode : {cmOpenTable, cmSaveTable, cmTables, cmPatterns}) {
    TFormChoiceCorr choice(dialogs, mode, root, window.get());
    choice.Reload();
    EXPECT_GT(ExpectNamesAPersonReads(&choice, QString("correction choice %1").arg(mode)), 0);
  }
  TFormWaitDevice waitDevice(window.get());
  double correction = 0;
  TFormModeCAL calibration(window->Station().panel, window->Station().strip,
                           window->findChild<TMplxWidget*>(), &waitDevice, correction);
  calibration.ShowControls();
  EXPECT_GT(ExpectNamesAPersonReads(&calibration, "calibration"), 0);

  TCorrEdit edit(places, "Mikrofon", values);
  TFormCorrEdit editor(edit, window.get());
  EXPECT_GT(ExpectNamesAPersonReads(&editor, "correction table"), 0);
}

// The names a screen reader reads in `top`, whatever the role.
QStringList AllNames(QAccessibleInterface* a) {
  // Unlike Collect, this goes down through every visible child and keeps each name, empty ones
  // included, with a parent before its descendants. The name of the starting element itself is not
  // in the list.
  QStringList names;
  for (int i = 0; i < a->childCount(); ++i) {
    QAccessibleInterface* child = a->child(i);
    if (!child || child->state().invisible) continue;
    names << child->text(QAccessible::Name) << AllNames(child);
  }
  return names;
}

QStringList AllNames(QWidget* top) {
  return AllNames(QAccessible::queryAccessibleInterface(top));
}

// What a person reads off the window is what a screen reader reads too.
TEST_F(AccessibleWindow, ValuesReadAsShown) {
  NewObject();
  ASSERT_TRUE(window->ShowCategory(catMeasure));
  auto* measure = window->findChild<TFrMeasure*>();
  measure->ShowProgress("12,5%");
  // The list is searched for a whole entry, so the value must be a name by itself and not just
  // part of a longer one.
  EXPECT_TRUE(AllNames(measure).contains("12,5%")) << AllNames(measure).join('|').toStdString();

  ASSERT_TRUE(window->ShowCategory(catDevice));
  auto* level = window->findChild<TLevelDisplay*>("DispMeter");
  // The name drops the padding, gains the "L" and spells out the lit flags: "  65,3dB" with the
  // first flag set reads "L 65,3dB, OVER", and with only the second set the ending is "BAT".
  level->Show("  65,3dB", true, false, TLamp::Green);
  EXPECT_EQ(test::AccessibleName(level), "L 65,3dB, OVER");
  level->Show("  64,0dB", false, true, TLamp::Green);
  EXPECT_EQ(test::AccessibleName(level), "L 64,0dB, BAT");

  TMplx& strip = window->Station().strip;
  ASSERT_GE(strip.Count(), 3);
  // Channels counts from 0 while the names count from 1, so index 2 is read as "Kanał 3"; hence
  // the check for at least three channels.
  TOneMplx* third = strip.Channels(2);
  third->SetEnabled(true);
  third->SetUsed(true);
  third->SetLEDON(true);
  EXPECT_TRUE(AllNames(window.get()).contains(QString::fromUtf8("Kanał 3: włączony")));
  // The channel is still in use here, so a dark LED must read as switched off; only SetUsed(false)
  // below turns that into unused.
  third->SetLEDON(false);
  EXPECT_TRUE(AllNames(window.get()).contains(QString::fromUtf8("Kanał 3: wyłączony")));
  third->SetUsed(false);
  EXPECT_TRUE(AllNames(window.get()).contains(QString::fromUtf8("Kanał 3: nieużywany")));

  // A port that is not there: both status fields tell so, each of its own port.
  window->Station().panel.SelectMplxPort("/dev/phonix-no-such-port");
  window->Station().panel.SelectMeterPort("/dev/phonix-no-such-port");
  for (const auto& [field, hint] : {std::pair{"PStatus1", "Status portu multipleksera"},
                                    {"PStatus2", "Status portu miernika"}}) {
    auto* status = window->findChild<QLabel*>(field);
    ASSERT_NE(status, nullptr) << field;
    // Checked separately, because an empty status would still satisfy the comparison below with a
    // name that is only the hint and a colon.
    EXPECT_FALSE(status->text().isEmpty()) << field;
    EXPECT_EQ(test::AccessibleName(status), QString(hint) + ": " + status->text()) << field;
  }
}

}  // namespace
}  // namespace phonix::ui
