#pragma once
// phonix-tool measure: a measurement of a data file against the instruments,
// run the way the program's start button runs it.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunMeasure(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
