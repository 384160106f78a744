// The serial parameters dialog's model: the packed record shown in the
// controls and read back, unknown speeds, the default record.

#include "devices/links/com_param.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

// Fixes the speed list and the default, so the tests differ only in the record they start from.
TComParamModel Qlm9(const TPortRecord& current) {
  return TComParamModel(TComParamModel::kQlm9Speeds, TComParamModel::kQlm9Default, current);
}

TEST(ComParamModel, RecordShownAndReturned) {
  struct Case {
    TPortRecord record;
    std::string speed;
    int parity, dataBits, stopBits;
    // Kept apart from record because a speed outside the list does not come back as it went in.
    TPortRecord returned;
  };
  const Case cases[] = {
      {{0x0A, 2, 4, 2}, "115200bps", 2, 4, 2, {0x0A, 2, 4, 2}},
      {{0x05, 0, 3, 0}, "9600bps", 0, 3, 0, {0x05, 0, 3, 0}},
      // Speeds outside the list are shown, and returned, as the first allowed.
      {{0x0D, 1, 4, 1}, "9600bps", 1, 4, 1, {0x05, 1, 4, 1}},
      {{0x00, 4, 0, 0}, "9600bps", 4, 0, 0, {0x05, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    const TComParamModel model = Qlm9(c.record);
    // The index counts within SpeedTexts(), so the text it leads to is compared instead of a bare
    // number.
    EXPECT_EQ(model.SpeedTexts()[static_cast<std::size_t>(model.SpeedIndex())], c.speed);
    EXPECT_EQ(model.Parity(), c.parity);
    EXPECT_EQ(model.DataBits(), c.dataBits);
    EXPECT_EQ(model.StopBits(), c.stopBits);
    EXPECT_EQ(model.GetParams(), c.returned);
  }
}

TEST(ComParamModel, ControlsChangeTheRecordAndDefaultRestores) {
  TComParamModel model = Qlm9({0x0A, 2, 4, 2});
  EXPECT_EQ(model.SpeedTexts(),
            (std::vector<std::string>{"9600bps", "19200bps", "38400bps", "115200bps"}));
  model.SetSpeedIndex(1);
  model.SetParity(1);
  model.SetDataBits(3);
  model.SetStopBits(1);
  // Index 1 is 19200bps, and the record holds its speed code 0x07, not the index.
  EXPECT_EQ(model.GetParams(), (TPortRecord{0x07, 1, 3, 1}));
  model.SetDefault();
  // The default is 38400bps, code 0x08. It is not the first entry, 9600bps, which replaces an
  // unlisted speed.
  EXPECT_EQ(model.SpeedIndex(), 2);
  EXPECT_EQ(model.GetParams(), (TPortRecord{0x08, 0, 4, 0}));
}

TEST(ComParamModel, RecordAndLineSettingsAgree) {
  const TLineSettings line{br019200, pbEven, dbSeven, sbTwo};
  // 19200 has the code 0x07 here as well, so the dialog and the line settings can exchange
  // records.
  EXPECT_EQ(RecordOf(line), (TPortRecord{0x07, 2, 3, 2}));
  const TLineSettings back = LineOf(RecordOf(line));
  EXPECT_EQ(back.baudRate, line.baudRate);
  EXPECT_EQ(back.parity, line.parity);
  EXPECT_EQ(back.dataBits, line.dataBits);
  EXPECT_EQ(back.stopBits, line.stopBits);
}

}  // namespace
}  // namespace phonix
