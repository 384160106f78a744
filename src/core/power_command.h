#pragma once
// The command "Oblicz moc akustyczną": recomputes K1 and the sound power of
// an object from its complete series, after saying what is missing and
// asking before results that exist are overwritten.

#include <string>

namespace phonix {

class TData;
class TSoundPower;

enum class TPowerCommandResult {
  Computed,    // the computation ran (the object's results show what came out)
  NotAllowed,  // not an object root, or read-only
  Incomplete,  // a series (or a cycle of it) is not complete
  Declined,    // the user kept the results there were
};

// Why the object's sound power cannot be computed yet ("" when it can).
std::string IncompleteSeriesMessage(const TSoundPower& power, const TData& object);

// With ask = false nothing is shown or asked (the command line tool): an
// incomplete object returns Incomplete, existing results are overwritten.
TPowerCommandResult CalculateSoundPower(TSoundPower& power, TData* object, bool ask = true);

}  // namespace phonix
