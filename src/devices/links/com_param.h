#pragma once
// The serial parameters dialog's model: the line settings as one packed
// 4-byte record (speed, parity, data bits and stop bits as their ordinals,
// the layout of the stored Qlm9PortParam) and the choices of its controls.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/links/serial_settings.h"

namespace phonix {

using TPortRecord = std::array<std::uint8_t, 4>;

TPortRecord RecordOf(const TLineSettings& line);
// The record's bytes are in range (checked where it was read).
TLineSettings LineOf(const TPortRecord& record);

class TComParamModel {
 public:
  // The QLM-9's choices on the device panel: 9600, 19200, 38400 and 115200 bit/s.
  static const std::vector<int> kQlm9Speeds;
  // 38400 bit/s, no parity, 8 data bits, 1 stop bit.
  static constexpr TPortRecord kQlm9Default{br038400, pbNone, dbEight, sbOne};

  // allowed: TBaudRate ordinals in the order the speed list shows them.
  TComParamModel(std::vector<int> allowed, const TPortRecord& defaults, const TPortRecord& current);

  // The items of the speed list ("9600bps", ...) and the three radio groups.
  std::vector<std::string> SpeedTexts() const;
  static const std::vector<std::string>& ParityItems();
  static const std::vector<std::string>& DataBitsItems();
  static const std::vector<std::string>& StopBitsItems();

  // A speed not among the allowed ones is shown as the first allowed.
  void ShowParams(const TPortRecord& record);
  void SetDefault() { ShowParams(defaults_); }  // "Domyślne"
  TPortRecord GetParams() const;

  // The controls' selections: the speed list position and the group indexes.
  int SpeedIndex() const { return speedIndex_; }
  int Parity() const { return current_[1]; }
  int DataBits() const { return current_[2]; }
  int StopBits() const { return current_[3]; }
  void SetSpeedIndex(int index);
  void SetParity(int index) { current_[1] = static_cast<std::uint8_t>(index); }
  void SetDataBits(int index) { current_[2] = static_cast<std::uint8_t>(index); }
  void SetStopBits(int index) { current_[3] = static_cast<std::uint8_t>(index); }

 private:
  std::vector<int> allowed_;
  TPortRecord defaults_;
  TPortRecord current_{};
  int speedIndex_ = 0;
};

}  // namespace phonix
