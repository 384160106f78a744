#pragma once
// The multiplexer calibration: with an acoustic calibrator on the microphone
// of one channel after the other, the multiplexer's gain of each channel is
// adjusted until the meter reads the required level within 0.05 dB, or the
// channels are only checked. Logic of the dialog TFormModeCAL; the dialog
// shows it through TCalibrationView and passes its controls' actions in.
//
// Channels are 1-based in the dialog's texts and its start channel, 0-based
// in the strip and the table rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices/panel/run_control.h"

namespace phonix {

class TMplx;
class TCalibrationInstruments;
class TCalibrationView;

constexpr int kCalibrateAll = -1;
constexpr int kCheckAll = -2;

// One row of the table SGCAL.
struct TCalibrationRow {
  std::string value;          // "Wartość pomiaru", e.g. "94,3dB"; empty until measured
  bool overload = false;      // value in red with the overload mark
  std::string deviation;      // "Odchyłka"
  bool deviationRed = false;  // not finished, or finished by a stuck gain
};

// The instrument layer reads its state and hands it readings and replies
// through TCalibrationControl.
class TMplxCalibration : public TCalibrationControl {
 public:
  TMplxCalibration(const TMplx& strip, TCalibrationInstruments& instruments,
                   TCalibrationView& view);

  // The correction was changed: it is kept as the program setting CalibrateCorrection.
  std::function<void(double correction)> OnCorrectionChanged;

  // Prepares the dialog for mode kCheckAll, kCalibrateAll or one channel
  // (0-based), with the calibrator's nominal level and correction in dB.
  void ShowCalibration(int mode, double nominal, double correction);
  // The dialog is closed: the multiplexer and the meter are restored.
  void Close();

  // --- TCalibrationControl: the instrument layer -----------------------------------------------
  bool CalibrationRunning() const override { return running_; }
  int CalibrationChannel() const override { return current_; }
  int ReferenceRange() const override { return rangeRef_; }
  // Taken only while running, not on hold, on the current channel and long
  // enough after the last switch or gain command.
  void AcceptCalibrationLevel(bool overload, double level) override;
  void AcceptMplxCalibrationReply(int code) override;
  void PressCalibrate() override { BtnCALClick(); }

  // --- Controls ---------------------------------------------------------------------------------
  void BtnCALClick();  // start, or stop while running
  // IntEditChannel changed to a 1-based channel.
  void SetStartChannel(int channel);
  void ClickRow(int row) { SetStartChannel(row + 1); }
  void SetOnlyOne(bool onlyOne);  // ChBOnlyOne
  void SetRangeRef(int index);    // CBRangeRef
  void SetCalMeterOff(bool off);  // ChBCalMeterOFF
  // Leaving EditCorr (or Enter); returns the text the edit shows now. Empty
  // or unreadable text leaves the correction as it was.
  std::string CommitCorrection(const std::string& text);
  // An up/down button: the pending text is committed first, then the step added.
  std::string StepCorrection(const std::string& text, double step);

  // --- What the dialog shows ------------------------------------------------------------------
  int Mode() const { return mode_; }
  bool Running() const { return running_; }  // *calibration running*
  // Set while a reading is handled and while the calibration is stopped.
  bool ResultsOnHold() const { return hold_; }
  bool CheckMode() const { return mode_ == kCheckAll; }
  int CurrentChannel() const { return current_; }   // 1-based
  int LastChannel() const { return lastChannel_; }  // 0-based; the table has LastChannel()+1 rows
  int RangeRef() const { return rangeRef_; }
  bool OnlyOne() const { return onlyOne_; }
  bool CalMeterOff() const { return calMeterOff_; }
  double Correction() const { return correction_; }
  double Required() const;
  std::string Caption(const std::string& mplxModel) const;
  std::string NominalText() const;
  std::string CorrectionText() const;
  std::string RequiredText() const;
  std::string StatusText() const;  // " Tryb: " + mode text + " "
  std::string ButtonCaption() const;
  std::string OnlyOneCaption() const;
  bool ChannelChoiceVisible() const { return mode_ < 0; }
  bool IdleControlsEnabled() const { return !running_; }
  bool CalMeterOffEnabled() const;
  int Rows() const { return static_cast<int>(rows_.size()); }
  const TCalibrationRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  bool RowUsed(int row) const;

 private:
  void Start();
  void Stop();
  bool PrepareInstruments();
  bool AskReady();
  void ResetChannelCounts();
  void FinishChannel();
  void MoveToNextChannel();
  void Adjust(double level);
  void ShowCalibrationError() const;
  void SetCorrection(double correction);
  bool SingleChannel() const { return mode_ >= 0 || onlyOne_; }
  int LastUsedChannel() const;
  bool Usable(int channel) const;  // 0-based, Used
  void Hold(bool hold) { hold_ = hold; }
  void Controls();
  bool Stopped() const { return !running_; }

  const TMplx& strip_;
  TCalibrationInstruments& instruments_;
  TCalibrationView& view_;

  int mode_ = kCalibrateAll;
  bool running_ = false;
  double nominal_ = 94.0;
  double correction_ = 0;
  int lastChannel_ = 0;
  int current_ = 1;
  bool onlyOne_ = false;
  int rangeRef_ = 0;
  bool calMeterOff_ = true;
  bool settingsChanged_ = true;
  bool restoreMeter_ = false;
  int meterModeAtOpening_ = 0;
  int rangeAtOpening_ = 0;
  bool askingReady_ = false;
  bool hold_ = false;

  std::int64_t lastAction_ = 0;
  int adjustCount_ = 0;
  int limitCount_ = 0;
  int limitCode_ = 0;
  bool stuck_ = false;
  std::vector<TCalibrationRow> rows_;
};

}  // namespace phonix
