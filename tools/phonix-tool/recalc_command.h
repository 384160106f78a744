#pragma once
// phonix-tool recalc FILE [-o OUT]: opens a data file as the program does,
// computes its sound power without questions, prints K1 and Lw per band and
// in total, and with -o saves the object as the program would.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunRecalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
