#include "recalc_session.h"

#include <filesystem>
#include <ostream>

#include "app/program_settings.h"
#include "app/results_json.h"
#include "files/pattern_file.h"
#include "report/build_report.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

std::string AbsolutePath(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

TFilePlaces PlacesFor(const std::string& path) {
  TFilePlaces places;
  places.createBackup = false;
  places.dataFolder = std::filesystem::absolute(path).parent_path().string();
  return places;
}

// The program's own pattern file, which the report of a pattern names; the
// session's places keep to the folder of the file on the command line.
std::string ProgramPatternFile() {
  return AbsolutePath(
      (std::filesystem::path(BaseFolder().toStdString()) / kPatternFileName).string());
}

}  // namespace

bool ParseFileAndOutput(const std::vector<std::string>& args, std::string& path,
                        std::string& target, bool& json) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "-o" && i + 1 < args.size()) {
      target = args[++i];
    } else if (path.empty() && args[i] != "-o") {
      path = args[i];
    } else {
      return false;
    }
  }
  return !path.empty();
}

TRecalcSession::TRecalcSession(std::ostream& err, const std::string& target)
    : console_(err), dialogs_(AbsolutePath(target)), commands_(workspace_, dialogs_, {}) {
  // As in the program's window: the report text follows the results into the saved file.
  power_.OnResultsChanged =
      ReportRefresher(workspace_, {.patternFile = ProgramPatternFile(), .sigmaR0 = StoredSigmaR0});
}

bool TRecalcSession::Open(const std::string& path) {
  commands_.SetPlaces(PlacesFor(path));
  root_ = commands_.OpenFile(AbsolutePath(path));
  if (!root_) return false;
  // A complete object is kept from changes once saved; recomputing it is the point here.
  workspace_.SetFileReadOnly(root_, false);
  return true;
}

TPowerCommandResult TRecalcSession::Compute() {
  return CalculateSoundPower(power_, root_, false);
}

void TRecalcSession::PrintJson(std::ostream& out) const {
  out << ResultsJson(workspace_, *root_, StoredSigmaR0()).toJson().toStdString();
}

}  // namespace phonix::tool
