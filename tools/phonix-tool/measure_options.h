#pragma once
// The options of "phonix-tool measure": the instruments, the layout of a new
// object, and what to measure.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/new_object_defaults.h"
#include "instrument_options.h"

namespace phonix::tool {

struct TMeasureOptions {
  QString file;
  TInstrumentOptions instruments;
  // Applied to the new-object defaults when the file does not exist.
  TDefault defaults;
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

// Parses the arguments after "measure"; an error text when they are wrong.
std::optional<TMeasureOptions> ParseMeasureOptions(const QStringList& arguments, QString& error);

// The options text for the tool's help.
QString MeasureUsage();

}  // namespace phonix::tool
