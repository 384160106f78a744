/*
 * Declares a field whose value, limits and interval live in model_. Getters read the model
 * directly, while setters are implemented elsewhere because the shown text has to follow. The
 * overridden hooks of the base class feed the model or raise signals.
 */
#pragma once
// The integer entry field (TIntEdit2): an edit between a down and an up arrow.

#include "core/int_edit_value.h"
#include "ui/widgets/arrow_edit.h"

namespace phonix::ui {

class TIntEdit2 : public TArrowEdit {
  Q_OBJECT

 public:
  explicit TIntEdit2(QWidget* parent = nullptr, const QString& caption = QString());

  int Value() const { return model_.Value(); }
  void SetValue(int value);
  int MinVal() const { return model_.MinVal(); }
  void SetMinVal(int value);
  int MinShowVal() const { return model_.MinShowVal(); }
  void SetMinShowVal(int value);
  int MaxVal() const { return model_.MaxVal(); }
  void SetMaxVal(int value);
  int ValInterval() const { return model_.ValInterval(); }
  void SetValInterval(int value);
  bool CheckRaster() const { return model_.CheckRaster(); }
  void SetCheckRaster(bool on);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool ShowValue() const { return model_.ShowValue(); }
  void SetShowValue(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  int WidthDigitNumber() const { return widthDigitNumber_; }
  void SetWidthDigitNumber(int digits);

  QSize sizeHint() const override;

 signals:
  void OnChange();
  // Raised after the commit, even if the text had not changed, so Value() is already current.
  void OnDownENTER();
  // Raised on each edit by the user with the filtered text; nothing is committed yet, so Value()
  // can still be the old one.
  void OnEditChange(const QString& text);

 protected:
  QString Filter(const QString& typed) const override;
  void CommitText(const QString& text) override;
  void StepBy(int direction) override;
  void Typed(const QString& text) override { emit OnEditChange(text); }
  void EnterPressed() override { emit OnDownENTER(); }
  void changeEvent(QEvent* event) override;

 private:
  // Shows the value and raises OnChange when `changed`.
  void Refresh(bool changed);
  void UpdateWidth();

  TIntEditValue model_;
  // Zero or less means no limit.
  int maxLength_ = 0;
  bool readOnly_ = false;
  int widthDigitNumber_ = 0;
  // The width sizeHint reports, 95 until UpdateWidth works out another.
  int width_ = 95;
};

}  // namespace phonix::ui
