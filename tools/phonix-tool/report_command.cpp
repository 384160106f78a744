/*
 * Computes the sound power of a data file and delivers its report as terminal text, a text file, a
 * PDF or JSON. RunReport opens and computes through a TRecalcSession, then picks the output from
 * --json and the ending of the target name. The outputs are reached only with a computed result
 * and a non-empty report text.
 */
#include "report_command.h"

#include <QGuiApplication>
#include <memory>
#include <ostream>

#include "core/text_case.h"
#include "files/safe_file.h"
#include "print/report_print.h"
#include "recalc_session.h"
#include "report/build_report.h"
#include "report/report_document.h"
#include "tool_command.h"

namespace phonix::tool {

namespace {

bool IsPdf(const std::string& name) {
  // The length test keeps the subtraction from wrapping on short names. "a.PDF" counts as a PDF
  // too.
  return name.size() >= 4 &&
         SameTextIgnoreCase(std::string_view(name).substr(name.size() - 4), ".pdf");
}

// Fonts need a GUI application; the tool paints offscreen, with or without a display.
std::unique_ptr<QGuiApplication> GuiApplication() {
  // Qt allows one application object, so an existing one is used and the caller gets null.
  if (QCoreApplication::instance()) return nullptr;
  // Must be set before the application is constructed, which is when Qt picks its platform. A
  // value set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "phonix-tool";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path, target;
  bool json = false;
  // The JSON document goes to the terminal only: -o names a report file.
  if (!ParseFileAndOutput(args, path, target, json) || (json && !target.empty())) {
    err << "phonix-tool report FILE [-o OUT.txt|OUT.pdf | --json]\n";
    return exitUsage;
  }

  // The session gets no target, since the report is written below and the data file is not saved.
  TRecalcSession session(err, std::string());
  if (!session.Open(path)) return exitRefused;
  TData* root = session.Root();
  switch (session.Compute()) {
    case TPowerCommandResult::Computed: break;
    case TPowerCommandResult::Incomplete:
      err << TerminalText(NotCompleteMessage(root->GetDisplayName())) << "\n";
      return exitFailed;
    default:
      err << "phonix-tool: the sound power of this object cannot be computed\n";
      return exitFailed;
  }
  if (!root->HasLwA() || root->ReportAutoText().empty()) {
    err << "phonix-tool: the object has no sound power result to report\n";
    return exitFailed;
  }

  if (json) {
    session.PrintJson(out);
    return exitOk;
  }
  if (target.empty()) {
    out << TerminalText(ReportText(*root)) << "\n";
    return exitOk;
  }
  if (IsPdf(target)) {
    // Held in a local so that it outlives the PDF painting.
    const std::unique_ptr<QGuiApplication> app = GuiApplication();
    if (!WriteReportPdf(*root, target, ReportLogo())) {
      err << TerminalText("Wystąpił błąd podczas zapisu pliku \r\n" + target) << "\n";
      return exitFailed;
    }
    return exitOk;
  }
  // The name actually written may differ from the target, so the error message shows this one.
  const std::string file = ReportFileName(target);
  const std::string content = ReportFileContent(*root);
  if (!ReplaceFileContent(file, TBytes(content.begin(), content.end()))) {
    err << TerminalText("Wystąpił błąd podczas zapisu pliku \r\n" + file) << "\n";
    return exitFailed;
  }
  return exitOk;
}

}  // namespace phonix::tool
