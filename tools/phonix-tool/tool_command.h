#pragma once
// A subcommand of phonix-tool. Each one lives in its own file and is listed
// once in the table of main.cpp.

#include <iosfwd>
#include <string>
#include <vector>

namespace phonix::tool {

// Exit codes shared by the subcommands.
enum TExitCode : int {
  exitOk = 0,
  exitUsage = 1,    // wrong arguments
  exitRefused = 2,  // the file reader refused the file
  exitFailed = 3,   // the work itself could not be done
};

struct TToolCommand {
  const char* name;
  const char* usage;  // arguments after the name
  const char* summary;
  // Arguments after the name; writes results to `out`, messages to `err`.
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// One command-line option of a subcommand; valueName is null for a switch.
struct TOptionSpec {
  const char* name;
  const char* help;
  const char* valueName;
};

// A message of the program as a terminal shows it: "\r\n" becomes a new line.
std::string TerminalText(const std::string& text);

}  // namespace phonix::tool
