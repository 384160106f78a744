/*
 * Recomputes the sound power of one data file and prints it as a tab-separated table or as JSON.
 * RunRecalc drives a TRecalcSession in a fixed order: open, compute, print, then save if a target
 * was named. Each failing step ends the run with its own exit code.
 */
#include "recalc_command.h"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "recalc_session.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

// Invalid is tested before unset, so a rejected value shows as "invalid" and not as "-".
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
  // An object with the A level only gets no band rows, just the heading and the total. Row 0 holds
  // K1 and row -1 holds Lw.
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
  bool json = false;
  if (!ParseFileAndOutput(args, path, target, json)) {
    err << "phonix-tool recalc FILE [-o OUT] [--json]\n";
    return exitUsage;
  }

  TRecalcSession session(err, target);
  if (!session.Open(path)) return exitRefused;
  TData* root = session.Root();
  switch (session.Compute()) {
    case TPowerCommandResult::Computed: break;
    case TPowerCommandResult::Incomplete:
      err << TerminalText(IncompleteSeriesMessage(session.Power(), *root)) << "\n";
      return exitFailed;
    default:
      err << "phonix-tool: the sound power of this object cannot be computed\n";
      return exitFailed;
  }
  if (json) {
    session.PrintJson(out);
  } else {
    PrintResults(out, *root);
  }
  // Saving comes after printing, so a failed save still leaves the results on the output and is
  // told by the exit code.
  if (!target.empty() && !session.Commands().SaveFile(root, true, true)) return exitFailed;
  return exitOk;
}

}  // namespace phonix::tool
