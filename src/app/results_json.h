#pragma once
// The results of an object for other programs: its identity and settings, the
// meteorological values, the corrections and sound power per band and in
// total, C1, C2, U and the checks of the standard with their verdicts, as one
// JSON document. Numbers are in dB, °C, hPa, %, m, m² and s, to the tenth the
// report shows (the surface area whole); what is not set is null.

#include <QJsonDocument>

#include "core/uncertainty.h"

namespace phonix {

class TData;
class TWorkspace;

QJsonDocument ResultsJson(const TWorkspace& workspace, const TData& object,
                          const TSigmaR0& sigmaR0);

}  // namespace phonix
