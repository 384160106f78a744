#pragma once
// phonix-tool info FILE: a data, pattern or defaults file judged by the
// program's own reader (the exit code says whether the program opens it), and
// every record it reads; of a refused file, the records that read.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
