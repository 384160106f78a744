#pragma once
// phonix-tool report FILE [-o OUT.txt|OUT.pdf]: opens a data file as the
// program does, computes its sound power without questions and builds its
// report as the program would; prints the report, or with -o saves it as a
// UTF-8 text file the way "Zachowaj" does, or as the printed pages in a PDF.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace phonix::tool
