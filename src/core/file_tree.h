#pragma once
// The elements of one data file in tree order: the root, its series and the
// cycles of the object series.

#include <memory>
#include <string>
#include <vector>

namespace phonix {

class TData;

// A new series or cycle under parent, taking over the parent's settings,
// channel map, positions counted twice, meteorological values and correction
// table, with Cycle = 1. Background is set when asked and when the parent has
// it. The element ends unmodified.
std::unique_ptr<TData> NewChildElement(const TData& parent, int kind, const std::string& name,
                                       bool background);

// The root followed by its series ("tło", "obiekt+tło"; for ts60076_2017
// "tło#1", "obiekt+tło", "tło#2") and, when the root's Cycle > 1, the cycles
// "cykl#1".."cykl#n" under "obiekt+tło", which then takes the root's Cycle.
std::vector<std::unique_ptr<TData>> BuildFileTree(std::unique_ptr<TData> root);

}  // namespace phonix
