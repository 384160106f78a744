/*
 * Holds the line settings being edited as a four-byte record and keeps the speed byte in step with
 * a position in the list of allowed speeds. ShowParams loads a record, the setters change single
 * bytes of it, and GetParams hands the result back. RecordOf and LineOf convert between the record
 * and the settings used by the link.
 */
#include "devices/links/com_param.h"

#include <algorithm>

namespace phonix {

TPortRecord RecordOf(const TLineSettings& line) {
  return {static_cast<std::uint8_t>(line.baudRate), static_cast<std::uint8_t>(line.parity),
          static_cast<std::uint8_t>(line.dataBits), static_cast<std::uint8_t>(line.stopBits)};
}

TLineSettings LineOf(const TPortRecord& record) {
  return {static_cast<TBaudRate>(record[0]), static_cast<TParityBit>(record[1]),
          static_cast<TDataBits>(record[2]), static_cast<TStopBits>(record[3])};
}

// These are enumeration values, not bit rates; BaudText turns them into what the list shows.
const std::vector<int> TComParamModel::kQlm9Speeds{br009600, br019200, br038400, br115200};

TComParamModel::TComParamModel(std::vector<int> allowed, const TPortRecord& defaults,
                               const TPortRecord& current)
    : allowed_(std::move(allowed)), defaults_(defaults) {
  ShowParams(current);
}

std::vector<std::string> TComParamModel::SpeedTexts() const {
  std::vector<std::string> texts;
  for (int speed : allowed_) texts.push_back(BaudText(static_cast<TBaudRate>(speed)));
  return texts;
}

const std::vector<std::string>& TComParamModel::ParityItems() {
  // A group's index is stored directly as the record byte, so the order of these texts must follow
  // the enumeration. The same holds for the two lists below.
  static const std::vector<std::string> items{"brak", "nieparzyste", "parzyste", "znacznik",
                                              "spacja"};
  return items;
}

const std::vector<std::string>& TComParamModel::DataBitsItems() {
  static const std::vector<std::string> items{"4", "5", "6", "7", "8"};
  return items;
}

const std::vector<std::string>& TComParamModel::StopBitsItems() {
  static const std::vector<std::string> items{"1", "1.5", "2"};
  return items;
}

void TComParamModel::ShowParams(const TPortRecord& record) {
  // The speed is looked up by its text among the list's entries.
  const std::vector<std::string> texts = SpeedTexts();
  const auto found =
      std::find(texts.begin(), texts.end(), BaudText(static_cast<TBaudRate>(record[0])));
  // The whole record is copied first, because SetSpeedIndex then overwrites its speed byte with
  // the entry chosen. For the QLM-9 defaults 38400 is found at position 2; a speed not in the list
  // changes the record to the first entry's.
  current_ = record;
  SetSpeedIndex(found == texts.end() ? 0 : static_cast<int>(found - texts.begin()));
}

void TComParamModel::SetSpeedIndex(int index) {
  // With no allowed speeds the record keeps the speed it was given. Otherwise the index is
  // clamped, so 9 in a list of four selects position 3.
  if (allowed_.empty()) return;
  speedIndex_ = std::clamp(index, 0, static_cast<int>(allowed_.size()) - 1);
  current_[0] = static_cast<std::uint8_t>(allowed_[static_cast<std::size_t>(speedIndex_)]);
}

TPortRecord TComParamModel::GetParams() const {
  return current_;
}

}  // namespace phonix
