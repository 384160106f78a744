/*
 * Shows and steers a channel-by-channel calibration in a modal dialog. The sequence itself lives
 * in calibration_: user actions are passed to it, and it calls back here to refresh controls,
 * rows, selection and progress. Execute loads the state, fills the widgets, places the dialog and
 * blocks until it closes. The panel holds a pointer to calibration_ from the constructor to the
 * destructor. Channels count from 1 and table rows from 0, hence the many steps of one between
 * them.
 */
#include "ui/dialogs/mode_cal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "measure/mplx.h"
#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/ready_to_cal.h"
#include "ui/widgets/hover_buttons.h"
#include "ui/widgets/spoken_names.h"

namespace phonix::ui {
namespace {

constexpr int kVisibleRows = 10;
constexpr int kProgressMs = 250;
// From 0 to 100 takes twenty ticks of 250 ms, so 5 seconds for one pass of the bar.
constexpr int kProgressStep = 5;
// Item data under which ShowRow leaves the overload flag for the cell painter.
constexpr int kOverloadRole = Qt::UserRole + 1;
const char* const kMplxModel = "KMX-20";

// Makes a colour lighter or darker by the same amount in each component, held within 0 to 255: 240
// raised by 32 becomes 255. Alpha is not carried over.
QColor Shifted(const QColor& c, int by) {
  return QColor(std::clamp(c.red() + by, 0, 255), std::clamp(c.green() + by, 0, 255),
                std::clamp(c.blue() + by, 0, 255));
}

// The cells of SGCAL: measured values right-aligned in a centred field as
// wide as "100,0dB", the overload mark at the left, red values in the
// selected row drawn in the inverse of the highlight.
class TCalibrationCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    // The style draws the background and the selection without text; the text is drawn by hand
    // below. Left in, it would appear twice.
    o.text.clear();
    const bool selected = o.state & QStyle::State_Selected;
    QColor pen = index.data(Qt::ForegroundRole).value<QColor>();
    // No colour of its own means that the palette decides, with a different pen in the selected
    // row.
    if (!index.data(Qt::ForegroundRole).isValid()) {
      pen = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    } else if (selected && pen == Qt::red) {
      const QColor h = o.palette.color(QPalette::Highlight);
      // Red could be hard to read on the highlight. A highlight of (0, 120, 215) gives a pen of
      // (255, 135, 40).
      pen = QColor(255 - h.red(), 255 - h.green(), 255 - h.blue());
    }
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    painter->save();
    painter->setPen(pen);
    QRect field = o.rect;
    int align = Qt::AlignCenter;
    if (index.column() == 1) {
      const int width = o.fontMetrics.horizontalAdvance("100,0dB");
      // Each row gets a field of the same width, so the right-aligned values line up although the
      // field is centred in the cell.
      field = QRect(o.rect.center().x() - width / 2, o.rect.top(), width, o.rect.height());
      align = Qt::AlignRight | Qt::AlignVCenter;
    }
    painter->drawText(field, align, text);
    // An up arrow, 8 pixels from the left edge and outside the value's field, so it does not shift
    // the number.
    if (index.data(kOverloadRole).toBool())
      painter->drawText(o.rect.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QString(QChar(0x2191)));
    painter->restore();
  }
};

// The button has no parent yet; the layout it is added to hands it over to the widget that carries
// the layout.
QToolButton* StepButton(const QString& name, Qt::ArrowType arrow, const QString& hint) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setToolTip(hint);
  NameAfterHint(button);
  button->setFixedSize(18, 12);
  return button;
}

}  // namespace

// calibration_ receives this dialog while its widgets do not exist yet, so nothing may make it
// call back before the body has built them. Registering with the panel is therefore the last step.
TFormModeCAL::TFormModeCAL(TDevicePanel& panel, const TMplx& strip, QWidget* stripWidget,
                           TDeviceWaitView* waitView, double& correction)
    : QDialog(stripWidget ? stripWidget->window() : nullptr),
      panel_(panel),
      stripWidget_(stripWidget),
      correction_(correction),
      instruments_(panel),
      calibration_(strip, instruments_, *this) {
  setObjectName("TFormModeCAL");
  // Each wait gets a TDeviceWait of its own, with the view given to the constructor.
  instruments_.RunWait = [waitView](TDevicePanel& p) { return TDeviceWait(p, waitView).Exec(); };
  // Keeps the latest correction, which Execute hands to calibration_ at the next showing.
  calibration_.OnCorrectionChanged = [this](double value) { correction_ = value; };
  progressTimer_.setInterval(kProgressMs);
  connect(&progressTimer_, &QTimer::timeout, this, [this] {
    progress_->setValue(progress_->value() >= progress_->maximum()
                            ? progress_->minimum()
                            : progress_->value() + kProgressStep);
  });

  status_ = new QLabel;
  status_->setObjectName("LabelMode");
  progress_ = new QProgressBar;
  progress_->setObjectName("ProgressCAL");
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_);
  statusRow->addWidget(progress_, 1);

  SGCAL = new QTableWidget(0, 3);
  SGCAL->setObjectName("SGCAL");
  SGCAL->setAccessibleName("Wyniki kalibracji");
  // The arrows walk the cells; Tab goes on to the buttons instead of round the grid.
  SGCAL->setTabKeyNavigation(false);
  SGCAL->setHorizontalHeaderLabels({"Nr kanału", "Wartość pomiaru", "Odchyłka"});
  SGCAL->verticalHeader()->hide();
  SGCAL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGCAL->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGCAL->setSelectionMode(QAbstractItemView::SingleSelection);
  SGCAL->setFocusPolicy(Qt::NoFocus);
  SGCAL->setItemDelegate(new TCalibrationCells(SGCAL));
  SGCAL->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  SGCAL->horizontalHeader()->setStretchLastSection(true);
  QPalette header = SGCAL->horizontalHeader()->palette();
  header.setColor(QPalette::Light, Shifted(header.color(QPalette::Button), 32));
  SGCAL->horizontalHeader()->setPalette(header);
  // The program moves the selection: a click only chooses the start channel.
  connect(SGCAL, &QTableWidget::cellClicked, this, [this](int row) {
    // By now the click has already moved the selection. During a run it is put back on the channel
    // being measured; otherwise the row is offered as the start channel.
    if (calibration_.Running()) {
      SelectRow(calibration_.CurrentChannel() - 1);
    } else {
      calibration_.ClickRow(row);
    }
  });

  BtnCAL = new QPushButton;
  BtnCAL->setObjectName("BtnCAL");
  connect(BtnCAL, &QPushButton::clicked, this, [this] { calibration_.BtnCALClick(); });
  BtnClose = new QPushButton("Zamknij");
  BtnClose->setObjectName("BtnClose");
  // Goes through reject, so closing by button also stops a run.
  connect(BtnClose, &QPushButton::clicked, this, &TFormModeCAL::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BuildChannelChoice());
  buttons->addStretch(1);
  buttons->addWidget(BtnCAL);
  buttons->addWidget(BtnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildSettings());
  layout->addLayout(statusRow);
  layout->addWidget(SGCAL);
  layout->addLayout(buttons);
  // The dialog follows its contents and cannot be resized by hand; hiding the channel choice makes
  // it smaller.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  panel_.SetCalibration(&calibration_);
}

TFormModeCAL::~TFormModeCAL() {
  // Clears the panel's pointer before calibration_ dies, but leaves it alone if another
  // calibration has been registered since.
  if (panel_.Calibration() == &calibration_) panel_.SetCalibration(nullptr);
}

QWidget* TFormModeCAL::BuildSettings() {
  nominal_ = new QLabel;
  nominal_->setObjectName("LabelNominal");
  EditCorr = new QLineEdit;
  EditCorr->setObjectName("EditCorr");
  EditCorr->setFixedWidth(EditCorr->fontMetrics().horizontalAdvance("+3,00dB") + 16);
  // Lets eventFilter see Escape before the field and the dialog do.
  EditCorr->installEventFilter(this);
  // Leaving the field or pressing Enter commits the text, and the field then shows whatever text
  // calibration_ returns for it.
  connect(EditCorr, &QLineEdit::editingFinished, this, [this] {
    EditCorr->setText(
        QString::fromStdString(calibration_.CommitCorrection(EditCorr->text().toStdString())));
  });
  connect(EditCorr, &QLineEdit::returnPressed, EditCorr, &QLineEdit::selectAll);
  auto* steps = new QHBoxLayout;
  steps->addWidget(EditCorr);
  const struct {
    const char* name;
    double step;
    const char* text;
  } kSteps[] = {{"BtnUD1", 1, "1 dB"}, {"BtnUD2", 0.1, "0,1 dB"}, {"BtnUD3", 0.05, "0,05 dB"}};
  // Each entry becomes a column with an up and a down button. The second gives "BtnUD2 +" with
  // step 0.1 and hint "+0,1 dB", and "BtnUD2 -" with step -0.1.
  for (const auto& s : kSteps) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int sign : {1, -1}) {
      QToolButton* button = StepButton(QString(s.name) + (sign > 0 ? " +" : " -"),
                                       sign > 0 ? Qt::UpArrow : Qt::DownArrow,
                                       (sign > 0 ? "+" : "-") + QString(s.text));
      const double step = sign * s.step;
      connect(button, &QToolButton::clicked, this, [this, step] {
        // The step starts from the text now in the field, so a typed value that is not committed
        // yet counts too.
        EditCorr->setText(QString::fromStdString(
            calibration_.StepCorrection(EditCorr->text().toStdString(), step)));
      });
      column->addWidget(button);
      // Remembered so that ShowControls can disable the step buttons together with the field.
      correctionSteps_ << button;
    }
    steps->addLayout(column);
  }
  steps->addStretch(1);
  required_ = new QLabel;
  required_->setObjectName("LabelRequired");
  CBRangeRef = new TSpokenCombo;
  CBRangeRef->setObjectName("CBRangeRef");
  // activated comes from the user's choice alone, so setting the index in Execute does not call
  // back. The check boxes use clicked for the same reason.
  connect(CBRangeRef, &QComboBox::activated, this,
          [this](int index) { calibration_.SetRangeRef(index); });
  ChBCalMeterOFF = new QCheckBox("Wyłącz kalibrację miernika (zalecane)");
  ChBCalMeterOFF->setObjectName("ChBCalMeterOFF");
  connect(ChBCalMeterOFF, &QCheckBox::clicked, this,
          [this](bool off) { calibration_.SetCalMeterOff(off); });

  auto* grid = new QGridLayout;
  auto* correction = new QLabel("Poprawka ciśnienia akustycznego kalibratora: ");
  correction->setBuddy(EditCorr);
  auto* range = new QLabel("Zakres odniesienia miernika: ");
  range->setBuddy(CBRangeRef);
  grid->addWidget(new QLabel("Znamionowe ciśnienie akustyczne kalibratora: "), 0, 0);
  grid->addWidget(nominal_, 0, 1);
  grid->addWidget(correction, 1, 0);
  grid->addLayout(steps, 1, 1);
  grid->addWidget(new QLabel("Wymagana wartość wskazania miernika: "), 2, 0);
  grid->addWidget(required_, 2, 1);
  grid->addWidget(range, 3, 0);
  grid->addWidget(CBRangeRef, 3, 1, Qt::AlignLeft);
  grid->addWidget(ChBCalMeterOFF, 4, 0, 1, 2);
  auto* box = new QWidget;
  box->setLayout(grid);
  return box;
}

QWidget* TFormModeCAL::BuildChannelChoice() {
  IntEditChannel = new QSpinBox;
  IntEditChannel->setObjectName("IntEditChannel");
  // valueChanged also fires when the program sets the value, which is why ShowControls blocks the
  // signals of this box.
  connect(IntEditChannel, &QSpinBox::valueChanged, this,
          [this](int channel) { calibration_.SetStartChannel(channel); });
  ChBOnlyOne = new QCheckBox;
  ChBOnlyOne->setObjectName("ChBOnlyOne");
  connect(ChBOnlyOne, &QCheckBox::clicked, this, [this](bool on) { calibration_.SetOnlyOne(on); });
  // One widget around label, number and check box, so that they are hidden and disabled together.
  channelChoice_ = new QWidget;
  auto* row = new QHBoxLayout(channelChoice_);
  row->setContentsMargins(0, 0, 0, 0);
  auto* from = new QLabel("Zacznij od kanału:");
  from->setBuddy(IntEditChannel);
  row->addWidget(from);
  row->addWidget(IntEditChannel);
  row->addWidget(ChBOnlyOne);
  return channelChoice_;
}

// ShowCalibration must come first, as everything filled in below is read back from calibration_.
// The size is settled before Place, which computes with it. After exec returns, the timer is
// stopped and the calibration closed, however the dialog ended.
void TFormModeCAL::Execute(int mode) {
  calibration_.ShowCalibration(mode, panel_.CalibratorLevel(), correction_);
  {
    const QSignalBlocker block(CBRangeRef);
    CBRangeRef->clear();
    CBRangeRef->addItems(panel_.Display().ranges);
    // RangeRef is an index into the ranges just added, so the items have to be there first.
    CBRangeRef->setCurrentIndex(calibration_.RangeRef());
  }
  ChBCalMeterOFF->setChecked(calibration_.CalMeterOff());
  FillTable();
  ShowControls();
  // ShowControls skips this field while it has the focus; a new showing sets it regardless.
  EditCorr->setText(QString::fromStdString(calibration_.CorrectionText()));
  adjustSize();
  Place();
  exec();
  progressTimer_.stop();
  calibration_.Close();
}

// Builds new items for the whole table, so values and colours of an earlier showing disappear. The
// table owns the items and deletes the ones it replaces.
void TFormModeCAL::FillTable() {
  SGCAL->setRowCount(calibration_.Rows());
  const QPalette palette = SGCAL->palette();
  const QColor readOnly = Shifted(palette.color(QPalette::Base), -15);
  for (int row = 0; row < calibration_.Rows(); ++row) {
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(column == 0 ? QString::number(row + 1) : QString());
      // Rows that take no part are grey on a slightly darker ground; ShowRow does not reset their
      // text colour.
      if (!calibration_.RowUsed(row)) {
        item->setBackground(readOnly);
        item->setForeground(Qt::gray);
      }
      SGCAL->setItem(row, column, item);
    }
  }
  // At most ten rows before it scrolls.
  const int rows = std::clamp(calibration_.Rows(), 1, kVisibleRows);
  // With 16 channels the height fits ten rows and the rest scrolls; an empty table keeps the
  // height of one row.
  SGCAL->setFixedHeight(SGCAL->horizontalHeader()->sizeHint().height() +
                        rows * SGCAL->verticalHeader()->defaultSectionSize() +
                        2 * SGCAL->frameWidth());
  // Room for the vertical scroll bar is included even when it is not shown, so it does not cover
  // the last column.
  SGCAL->setMinimumWidth(SGCAL->horizontalHeader()->length() + 2 * SGCAL->frameWidth() +
                         SGCAL->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  SelectRow(calibration_.CurrentChannel() - 1);
}

void TFormModeCAL::Place() {
  // Just below the multiplexer strip, centred on it, inside the work area.
  if (stripWidget_ == nullptr || !stripWidget_->isVisible()) {
    PlaceOnOwner(this, parentWidget());
    return;
  }
  const QScreen* screen = stripWidget_->screen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The strip is a child widget, so its corner is converted to screen coordinates, in which the
  // dialog is moved.
  const QRect strip(stripWidget_->mapToGlobal(QPoint()), stripWidget_->size());
  QRect below(QPoint(), frameGeometry().size());
  below.moveCenter(strip.center());
  // moveCenter has set both directions; this replaces the vertical one, with the top on the first
  // pixel row under the strip.
  below.moveTop(strip.bottom() + 1);
  // The rectangle serves as both dialog and owner. Centring it on itself changes nothing, so what
  // remains of PlaceDialog is the shift into the work area.
  move(PlaceDialog(below.size(), below, workArea));
}

// Brings the controls in line with calibration_ and holds no state of its own, so it can be called
// after any change.
void TFormModeCAL::ShowControls() {
  setWindowTitle(QString::fromStdString(calibration_.Caption(kMplxModel)));
  nominal_->setText(QString::fromStdString(calibration_.NominalText()));
  // Text being typed is not overwritten by a refresh.
  if (!EditCorr->hasFocus())
    EditCorr->setText(QString::fromStdString(calibration_.CorrectionText()));
  required_->setText(QString::fromStdString(calibration_.RequiredText()));
  status_->setText(QString::fromStdString(calibration_.StatusText()));
  const bool running = calibration_.Running();
  BtnCAL->setText(QString::fromStdString(calibration_.ButtonCaption()));
  BtnCAL->setIcon(running ? style()->standardIcon(QStyle::SP_MediaStop) : QIcon());
  // The settings that a run depends on share this one switch; the meter check box follows a
  // condition of its own.
  const bool idle = calibration_.IdleControlsEnabled();
  EditCorr->setEnabled(idle);
  for (QWidget* step : correctionSteps_) step->setEnabled(idle);
  CBRangeRef->setEnabled(idle);
  ChBCalMeterOFF->setEnabled(calibration_.CalMeterOffEnabled());
  channelChoice_->setVisible(calibration_.ChannelChoiceVisible());
  channelChoice_->setEnabled(idle);
  ChBOnlyOne->setText(QString::fromStdString(calibration_.OnlyOneCaption()));
  ChBOnlyOne->setChecked(calibration_.OnlyOne());
  // A new range or value would otherwise emit valueChanged and set the start channel from within a
  // refresh.
  const QSignalBlocker block(IntEditChannel);
  // LastChannel counts from 0 and the box from 1: a last channel of 19 allows 1 to 20.
  IntEditChannel->setRange(1, calibration_.LastChannel() + 1);
  IntEditChannel->setValue(calibration_.CurrentChannel());
}

// Copies one result into the table; rows outside it are ignored. Value and deviation are coloured
// independently, so one can be red without the other.
void TFormModeCAL::ShowRow(int row) {
  if (row < 0 || row >= SGCAL->rowCount()) return;
  const TCalibrationRow& cells = calibration_.Row(row);
  QTableWidgetItem* value = SGCAL->item(row, 1);
  value->setText(QString::fromStdString(cells.value));
  value->setData(kOverloadRole, cells.overload);
  if (cells.overload) {
    value->setForeground(Qt::red);
  } else if (calibration_.RowUsed(row)) {
    // An empty variant removes the item's colour, and the cell painter falls back to the palette.
    // A fixed black would stay black in the selected row as well.
    value->setData(Qt::ForegroundRole, QVariant());
  }
  QTableWidgetItem* deviation = SGCAL->item(row, 2);
  deviation->setText(QString::fromStdString(cells.deviation));
  if (cells.deviationRed) {
    deviation->setForeground(Qt::red);
  } else if (calibration_.RowUsed(row)) {
    deviation->setData(Qt::ForegroundRole, QVariant());
  }
}

// Does not emit cellClicked, so moving the selection from here cannot choose a start channel.
void TFormModeCAL::SelectRow(int row) {
  if (row < 0 || row >= SGCAL->rowCount()) return;
  SGCAL->selectRow(row);
  SGCAL->scrollToItem(SGCAL->item(row, 0));
}

void TFormModeCAL::StartProgress() {
  progressTimer_.start();
}

// Without `reset` the bar stays where it stood, and the next start goes on from there.
void TFormModeCAL::StopProgress(bool reset) {
  progressTimer_.stop();
  if (reset) progress_->setValue(progress_->minimum());
}

bool TFormModeCAL::AskReadyToCalibrate(int channel) {
  // The question belongs to this dialog once it is on screen, before that to the main window. It
  // blocks until answered, and anything but acceptance counts as no.
  TFormReadyToCAL ready(isVisible() ? this : parentWidget(), channel);
  return ready.exec() == QDialog::Accepted;
}

bool TFormModeCAL::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditCorr && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Escape in the field takes back the typing instead of closing the dialog. Returning true ends
    // the key press here.
    EditCorr->setText(QString::fromStdString(calibration_.CorrectionText()));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormModeCAL::reject() {
  // Escape, the window's close button and "Zamknij" all arrive here. During a run the calibration
  // button acts as stop, so it is pressed first and the run does not go on behind a closed dialog.
  if (calibration_.Running()) calibration_.BtnCALClick();
  QDialog::reject();
}

}  // namespace phonix::ui
