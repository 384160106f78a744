#include "recalc_command.h"

#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/file_commands.h"
#include "core/confirmation.h"
#include "core/power_command.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "target_dialogs.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

// Messages go to the terminal. A read error is not tried again; questions,
// which only saving to the file named on the command line asks (replace it,
// create its folder), are answered yes.
class TConsoleConfirmation : public TConfirmation {
 public:
  explicit TConsoleConfirmation(std::ostream& err) : err_(err) {}
  TConfirmReply Ask(const TConfirmRequest& request) override {
    err_ << TerminalText(request.text) << "\n";
    return {ansYes, false};
  }

 private:
  std::ostream& err_;
};

std::string Level(const TData& root, int row, int band) {
  if (root.IsCorrectionInvalid(row, band)) return "invalid";
  if (!root.IsCorrectionSet(row, band)) return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << root.GetCorrection(row, band);
  return text.str();
}

std::string Scalar(bool has, bool invalid, double value) {
  if (invalid) return "invalid";
  if (!has) return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

void PrintResults(std::ostream& out, const TData& root) {
  out << "band\tK1\tLw\n";
  for (int b = 0; root.BandType() != btLevelA && b < root.BandCount(); ++b) {
    const int band = BandIndexOf(root.BandType(), root.BandMin(), b);
    out << BandLabel(band) << "\t" << Level(root, 0, band) << "\t" << Level(root, -1, band) << "\n";
  }
  out << "total\t" << Scalar(root.HasK1A(), root.IsK1AInvalid(), root.GetK1A()) << "\t"
      << Scalar(root.HasLwA(), false, root.GetLwA()) << "\n";
}

}  // namespace

int RunRecalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path, target;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      target = args[++i];
    } else if (path.empty() && args[i] != "-o") {
      path = args[i];
    } else {
      path.clear();
      break;
    }
  }
  if (path.empty()) {
    err << "phonix-tool recalc FILE [-o OUT]\n";
    return exitUsage;
  }

  TConsoleConfirmation console(err);
  TScopedConfirmation scoped(&console);
  TWorkspace workspace;
  TLevelStatistics statistics(workspace);
  TSoundPower power(workspace, statistics);
  TTargetDialogs dialogs(target.empty() ? target
                                        : std::filesystem::absolute(target).lexically_normal().string());
  TFilePlaces places;
  places.createBackup = false;
  places.dataFolder = std::filesystem::absolute(path).parent_path().string();
  TFileCommands commands(workspace, dialogs, places);

  TData* root = commands.OpenFile(std::filesystem::absolute(path).lexically_normal().string());
  if (!root) return exitRefused;
  // A complete object is kept from changes once saved; recomputing it is the point here.
  workspace.SetFileReadOnly(root, false);
  switch (CalculateSoundPower(power, root, false)) {
    case TPowerCommandResult::Computed:
      break;
    case TPowerCommandResult::Incomplete:
      err << TerminalText(IncompleteSeriesMessage(power, *root)) << "\n";
      return exitFailed;
    default:
      err << "phonix-tool: the sound power of this object cannot be computed\n";
      return exitFailed;
  }
  PrintResults(out, *root);
  if (!target.empty() && !commands.SaveFile(root, true, true)) return exitFailed;
  return exitOk;
}

}  // namespace phonix::tool
