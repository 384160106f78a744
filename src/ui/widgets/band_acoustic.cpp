/*
 * Holds a band index and shows it as its label. Typed text, arrow steps and limits that exclude
 * the current band all meet in SetBandRange, which applies limits and type, refreshes the label
 * and signals only a real change.
 */
#include "ui/widgets/band_acoustic.h"

#include <QLineEdit>
#include <algorithm>

#include "core/band_selector.h"

namespace phonix::ui {

TBandAcoustic::TBandAcoustic(QWidget* parent, const QString& caption)
    : TArrowEdit({Qt::LeftArrow, Qt::RightArrow, "Niższe pasmo", "Wyższe pasmo"},
                 caption.isEmpty() ? QString("Pasmo") : caption, parent) {
  Edit()->setAlignment(Qt::AlignCenter);
  // Wide enough for the longest label, "31,5kHz" and the like.
  Edit()->setMinimumWidth(Edit()->fontMetrics().horizontalAdvance("12,5kHz") + 12);
  // The starting band is shown directly, so construction raises no OnChange.
  ShowText(QString::fromStdString(BandLabel(bandRange_)));
}

void TBandAcoustic::SetBandRange(int value) {
  const TTypeBandRange applied = ApplyBandRange(value, bandRangeMin_, bandRangeMax_, bandType_);
  const bool changed = applied != bandRange_;
  bandRange_ = applied;
  ShowText(QString::fromStdString(BandLabel(bandRange_)));
  if (changed) emit OnChange();
}

void TBandAcoustic::SetBandRangeMin(int value) {
  // With a maximum of 10, a minimum of 12 is cut to 10. To move both limits up, set the maximum
  // first; to move both down, the minimum.
  bandRangeMin_ = std::min(value, bandRangeMax_);
  if (bandRange_ < bandRangeMin_) SetBandRange(bandRange_);
}

void TBandAcoustic::SetBandRangeMax(int value) {
  bandRangeMax_ = std::max(value, bandRangeMin_);
  if (bandRange_ > bandRangeMax_) SetBandRange(bandRange_);
}

void TBandAcoustic::SetBandType(int type) {
  bandType_ = type;
  // In octave mode index 3 stays as it is, while 4 is not divisible by 3 and goes through
  // ApplyBandRange again.
  if (bandType_ == btOctave && bandRange_ % 3 != 0) SetBandRange(bandRange_);
}

QString TBandAcoustic::Filter(const QString& typed) const {
  return QString::fromStdString(FilterBandTyping(typed.toStdString()));
}

void TBandAcoustic::CommitText(const QString& text) {
  // A text that does not name a band leaves the last one shown.
  if (const auto band = BandFromText(text.toStdString())) SetBandRange(*band);
}

void TBandAcoustic::StepBy(int direction) {
  SetBandRange(StepBandRange(bandRange_, direction, bandType_));
}

}  // namespace phonix::ui
