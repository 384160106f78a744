#pragma once
// phonix-tool info FILE: every record of a data, pattern or defaults file.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
