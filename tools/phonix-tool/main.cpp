// phonix-tool: looks into and recomputes the program's files, and measures
// and calibrates with the instruments, from the command line.
// Usage: phonix-tool <command> [arguments]; "help" lists them.
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>

#include "calibrate_command.h"
#include "info_command.h"
#include "measure_command.h"
#include "recalc_command.h"
#include "report_command.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

// Every subcommand, in the order "help" lists them.
const TToolCommand kCommands[] = {
    {"info", "FILE", "a data, pattern or defaults file as the program reads it", RunInfo},
    {"recalc", "FILE [-o OUT] [--json]",
     "sound power of a data file; -o saves the result, --json prints it for other programs",
     RunRecalc},
    {"measure", "FILE --mplx PORT --meter TYPE --meter-port PORT [options]",
     "measures a data file against the instruments; \"measure --help\" lists the options",
     RunMeasure},
    {"report", "FILE [-o OUT.txt|OUT.pdf | --json]",
     "report of a data file as the program builds it; -o saves it as text or printed pages, "
     "--json prints its results for other programs",
     RunReport},
    {"calibrate", "--mplx PORT --meter TYPE --meter-port PORT [options]",
     "calibrates (or with --check checks) the multiplexer channels", RunCalibrate},
};

int Help(std::ostream& out) {
  out << "phonix-tool <command> [arguments]\n";
  for (const TToolCommand& command : kCommands) {
    out << "  " << command.name << " " << command.usage << "\n      " << command.summary << "\n";
  }
  return exitOk;
}

}  // namespace
}  // namespace phonix::tool

int main(int argc, char** argv) {
  using namespace phonix::tool;
  // Past a file size limit a write then fails like one to a full disk, and
  // is reported, instead of ending the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
    Help(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? exitUsage : exitOk;
  }
  for (const TToolCommand& command : kCommands) {
    if (std::strcmp(argv[1], command.name) == 0) {
      return command.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }
  }
  std::cerr << "phonix-tool: unknown command '" << argv[1] << "'\n";
  Help(std::cerr);
  return exitUsage;
}
