#pragma once
// A data file opened as the program opens it, with its sound power computed
// without questions: where recalc and report start. Messages of the program
// go to the terminal; its questions (replace a file, create a folder when
// saving to the path of the command line) are answered yes.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "core/confirmation.h"
#include "core/power_command.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "instrument_options.h"
#include "target_dialogs.h"

namespace phonix::tool {

// FILE [-o OUT] [--json], in any order; false when the arguments are something else.
bool ParseFileAndOutput(const std::vector<std::string>& args, std::string& path,
                        std::string& target, bool& json);

class TRecalcSession {
 public:
  // `target`: where "save as" writes (recalc -o), empty for none.
  TRecalcSession(std::ostream& err, const std::string& target);

  // Opens the file; false when the reader refused it (its message has been shown).
  bool Open(const std::string& path);
  // Computes the sound power of the opened object.
  TPowerCommandResult Compute();

  TData* Root() const { return root_; }
  TWorkspace& Workspace() { return workspace_; }
  TSoundPower& Power() { return power_; }
  TFileCommands& Commands() { return commands_; }
  // The results of the opened object as one JSON document, for other programs.
  void PrintJson(std::ostream& out) const;

 private:
  TConsoleConfirmation console_;
  TScopedConfirmation scoped_{&console_};
  TWorkspace workspace_;
  TLevelStatistics statistics_{workspace_};
  TSoundPower power_{workspace_, statistics_};
  TTargetDialogs dialogs_;
  TFileCommands commands_;
  TData* root_ = nullptr;
};

}  // namespace phonix::tool
