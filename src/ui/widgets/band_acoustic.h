#pragma once
// The band selector (TBandAcoustic): the band's label between a left and a
// right arrow; typing a frequency selects its band.

#include "core/bands.h"
#include "ui/widgets/arrow_edit.h"

namespace phonix::ui {

class TBandAcoustic : public TArrowEdit {
  Q_OBJECT

 public:
  explicit TBandAcoustic(QWidget* parent = nullptr, const QString& caption = QString());

  TTypeBandRange BandRange() const { return bandRange_; }
  void SetBandRange(int value);
  TTypeBandRange BandRangeMin() const { return bandRangeMin_; }
  void SetBandRangeMin(int value);
  TTypeBandRange BandRangeMax() const { return bandRangeMax_; }
  void SetBandRangeMax(int value);
  int BandType() const { return bandType_; }
  void SetBandType(int type);

 signals:
  void OnChange();

 protected:
  QString Filter(const QString& typed) const override;
  void CommitText(const QString& text) override;
  void StepBy(int direction) override;

 private:
  TTypeBandRange bandRange_ = 0;
  TTypeBandRange bandRangeMin_ = kBandIndexMin;
  TTypeBandRange bandRangeMax_ = kBandIndexMax;
  int bandType_ = btOctave;
};

}  // namespace phonix::ui
