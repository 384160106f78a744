#pragma once
// The options of "phonix-tool measure": the instruments, the layout of a new
// object, and what to measure.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/new_object_defaults.h"
#include "instrument_options.h"

namespace phonix::tool {

// The layout a new object takes over the user's new-object defaults; unset
// fields keep the defaults.
struct TLayoutOptions {
  std::optional<TStandard> standard;
  std::optional<int> positions;
  std::optional<int> time;
  std::optional<int> cycles;
  std::optional<int> surface;
  std::optional<float> radius;
  std::optional<std::array<float, 3>> box;
  std::optional<std::string> countedTwice;
  std::optional<int> bandType;
  // One-third-octave indexes of the first and last band.
  std::optional<int> firstBand;
  std::optional<int> lastBand;
};

struct TMeasureOptions {
  QString file;
  TInstrumentOptions instruments;
  // Applied to the new-object defaults when the file does not exist.
  TLayoutOptions layout;
  // The new object is an RSS pattern.
  bool pattern = false;
  // Only this series ("tło", "obiekt+tło", "tło#1", ...); empty: every series.
  QString series;
  // 0-based; -1 measures all positions.
  int fromPosition = -1;
  // 0-based multiplexer channels switched off on the strip.
  std::vector<int> channelsOff;
  // The program's own waits are divided by this (a speeded-up simulator).
  double timeScale = 1;
};

// The defaults with the layout options applied; band limits not given keep
// the defaults' band range. An error text when the bands do not fit.
std::optional<TDefault> ApplyLayout(const TLayoutOptions& layout, TDefault defaults,
                                    QString& error);

// Parses the arguments after "measure"; an error text when they are wrong.
std::optional<TMeasureOptions> ParseMeasureOptions(const QStringList& arguments, QString& error);

// The options text for the tool's help.
QString MeasureUsage();

}  // namespace phonix::tool
