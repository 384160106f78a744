/*
 * Measures the series of a data file from the command line, creating the object first when the
 * file does not exist. RunMeasure parses the options and sets up the surroundings;
 * TMeasureRun::Run then opens the object, checks every selected series, connects, measures them
 * one by one, saves, and recalculates once the object is complete. The sequencer works on the
 * workspace's current element, so that shared state is set before each check, start or progress
 * query. Failures are written to the error stream and carried back as exit codes.
 */
#include "measure_command.h"

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/program_settings.h"
#include "app/station.h"
#include "core/confirmation.h"
#include "devices/links/link_status.h"
#include "devices/wait/event_wait.h"
#include "files/defaults_file.h"
#include "files/record_file.h"
#include "instrument_options.h"
#include "measure/measure_time.h"
#include "measure/option_start_dialog.h"
#include "measure/start_choice.h"
#include "measure_options.h"
#include "recalc_command.h"
#include "target_dialogs.h"
#include "tool_command.h"

namespace phonix::tool {
namespace {

namespace fs = std::filesystem;

class TMeasureRun {
 public:
  // The options are kept by reference and must outlive this object. A negative fromPosition means
  // that no start position was asked for; the start dialog then answers with all positions, and
  // the 0 passed along is only a filler.
  TMeasureRun(const TMeasureOptions& options, const std::string& path, std::ostream& out,
              std::ostream& err)
      : options_(options),
        path_(path),
        out_(out),
        err_(err),
        dialog_({options.fromPosition < 0 ? TStartPositions::All : TStartPositions::From,
                 std::max(options.fromPosition, 0)}),
        dialogs_(path),
        hub_(
            dialog_, [this](TWorkspace&) -> TFileDialogs& { return dialogs_; }, Places(path)) {}

  int Run() {
    int code = exitOk;
    TData* root = Open(code);
    if (!root) return code;
    Prepare();
    std::vector<TData*> series = station_.workspace.SeriesOf(root);
    if (!options_.series.isEmpty()) {
      // The name must match exactly. An unknown one leaves the list empty and is reported as wrong
      // usage, not as a run with nothing to do.
      std::erase_if(series, [&](const TData* s) {
        return QString::fromStdString(s->DataName()) != options_.series;
      });
      if (series.empty()) {
        err_ << "phonix-tool: the object has no series '" << options_.series.toStdString() << "'\n";
        return exitUsage;
      }
    }
    // What no instrument can change is refused before connecting.
    for (TData* element : series) {
      station_.workspace.SetCurrentElement(element);
      // All selected series are checked before the first is measured, so a refusal of the third
      // does not come only after two long measurements.
      if (!station_.sequencer.CheckStart(false)) {
        err_ << TerminalText(station_.sequencer.RefusalText()) << "\n";
        return exitFailed;
      }
    }
    if (!ConnectInstruments(station_, options_.instruments)) {
      err_ << "phonix-tool: the instruments did not answer\n";
      return exitFailed;
    }
    for (TData* element : series) {
      // Measuring every series continues the object: complete ones stay.
      if (options_.series.isEmpty() && station_.power.SeriesComplete(*element)) continue;
      // A series named with --series is measured even if it is complete. The first failure ends
      // the run and bypasses the save below; Measure itself has by then saved what a stopped run
      // left behind.
      if (const int code = Measure(*element); code != exitOk) return code;
    }
    // An object that did not change is not written again, for example when all its series were
    // complete already.
    if (root->Modified() && !Save(*root)) return exitFailed;
    const std::vector<TData*> all = station_.workspace.SeriesOf(root);
    // This looks at all series of the object, not just the selected ones: measuring one of three
    // empty series ends with exitOk and no recalculation. RunRecalc reads the file from disk,
    // which is why the save comes first.
    const bool complete = std::all_of(
        all.begin(), all.end(), [&](const TData* s) { return station_.power.SeriesComplete(*s); });
    return complete ? RunRecalc({path_}, out_, err_) : exitOk;
  }

 private:
  // Points the station's data and base folders at the folder of FILE: for "/data/run/a.dat" both
  // become "/data/run". The path has to be absolute, since a bare file name has an empty parent.
  static TFilePlaces Places(const std::string& path) {
    TFilePlaces places;
    places.createBackup = false;
    places.dataFolder = fs::path(path).parent_path().string();
    places.baseFolder = places.dataFolder;
    return places;
  }

  // A pattern would go to the pattern file; here it stays in FILE.
  bool Save(TData& root) { return commands_.SaveFile(&root, root.Reference(), false); }

  // The file, or a new object from the user's new-object defaults and the
  // layout options; null with the exit code when neither can be had.
  TData* Open(int& code) {
    // An existing file returns from this branch, so the layout options below shape only a new
    // object.
    if (fs::exists(path_)) {
      TData* root = commands_.OpenFile(path_);
      if (!root) code = exitRefused;
      return root;
    }
    TDefault defaults;
    // Read into a separate object, so that a failed read cannot leave half-filled values in the
    // built-in defaults.
    if (TDefault stored; ReadDefaults(DefaultsPath(), stored)) defaults = stored;
    QString error;
    const std::optional<TDefault> layout = ApplyLayout(options_.layout, defaults, error);
    if (!layout) {
      err_ << "phonix-tool: " << error.toStdString() << "\n";
      code = exitUsage;
      return nullptr;
    }
    // The limit depends on the numbers of positions and bands, so it can be tested only after the
    // layout options have been applied.
    const int maximum = MaxMeasureTime(layout->ChannelCount, layout->BandCount);
    if (layout->NeedMeasureTime > maximum) {
      err_ << "phonix-tool: a measuring time of " << layout->NeedMeasureTime
           << " s is above the maximum of " << maximum << " s for " << layout->ChannelCount
           << " positions and " << layout->BandCount << " bands\n";
      code = exitUsage;
      return nullptr;
    }
    // Must precede the creation of the pattern or object, which takes its layout from the
    // workspace's defaults.
    station_.workspace.SetDefaults(*layout);
    return options_.pattern ? station_.workspace.NewPattern() : station_.workspace.NewObject();
  }

  // The defaults file the program reads at start-up.
  static std::string DefaultsPath() {
    return (fs::path(BaseFolder().toStdString()) / kDefaultsFileName).string();
  }

  void Prepare() {
    std::uint32_t used = 0xFFFFFFFF;
    // Each channel is one bit, counted from 0: switching off channels 0 and 3 turns 0xFFFFFFFF
    // into 0xFFFFFFF6. A channel number has to lie between 0 and 31 for the shift to be defined.
    for (int channel : options_.channelsOff) used &= ~(1u << channel);
    station_.strip.SetUsedMask(used);
    station_.sequencer.SetTimeScale(options_.timeScale);
    // Automatic saving is always on here, and the sequencer's saves go through Save like the
    // others. The callback holds this object's pointer, which stays valid because the sequencer
    // belongs to the station held in hub_.
    station_.sequencer.AutoSave = [] { return true; };
    station_.sequencer.SaveObject = [this](TData& root) { Save(root); };
    // As in the program's window: the report text follows the results into the saved file.
    hub_.SetReportSettings(
        {.patternFile = commands_.Places().PatternFile(), .sigmaR0 = StoredSigmaR0});
  }

  // As a user would: once the instruments have answered, select the series
  // and press start, then wait for the run to end.
  int Measure(TData& series) {
    TSequencer& sequencer = station_.sequencer;
    station_.workspace.SetCurrentElement(&series);
    // Identification at connecting is not enough, since a link may have dropped during an earlier
    // series. Each series gets the full connect time again, not what the first connection left
    // over.
    const bool linked = EventWait(options_.instruments.connectTimeout * 1000, [&] {
      return station_.panel.Mplx().State().linkOK && station_.panel.Meter().State().linkOK;
    });
    if (!linked || !sequencer.CheckStart(true)) {
      err_ << TerminalText(sequencer.RefusalText()) << "\n";
      return exitFailed;
    }
    TStartRequest request = startChoice_.RequestStart(&series);
    // A request that was not accepted skips the position check and still goes to StartRun; the
    // test after it then reports that nothing started.
    if (request.Accepted && !FromPosition(request)) return exitUsage;
    sequencer.StartRun(request);
    // StartRun's outcome is read from the sequencer's state. The choices the start dialog offered
    // are added because they may show which option is needed.
    if (!sequencer.MeasurementRunning()) {
      err_ << "phonix-tool: no measurement of '" << series.DataName() << "' started\n";
      if (!dialog_.Offered().empty()) err_ << "The start dialog offers:\n" << dialog_.Offered();
      return exitFailed;
    }
    // Ends on a finished run and on a stopped one alike, so the progress line is printed for both;
    // RunCompleted then tells them apart.
    EventWaitUntil([&] { return !sequencer.MeasurementRunning(); });
    out_ << series.DataName() << ": " << Progress(series) << "\n";
    if (sequencer.RunCompleted()) return exitOk;
    // What the run measured stays, as the program keeps it after a stop.
    if (TData* root = station_.workspace.RootOf(&series); root && root->Modified()) Save(*root);
    err_ << "phonix-tool: the measurement of '" << series.DataName() << "' stopped\n";
    // Why: the status of each link that is not connected, named by its port,
    // which the panel no longer shows once a vanished port left the list.
    TDevicePanel& panel = station_.panel;
    // The two links have different types, hence the cast to their common base. The meter's link
    // may be null and is then skipped.
    for (TComm32PX* link : {static_cast<TComm32PX*>(&panel.Mplx().Link()), panel.Meter().Link()}) {
      if (!link || link->LastStatus() == lsConnected) continue;
      // The USB link is recognised by its address, because its status codes have their own texts.
      const QString text = link == &panel.Meter().Qlm5UsbLink()
                               ? UsbLinkStatusText(link->LastStatus(), 0)
                               : LinkStatusText(link->LastStatus(), 0);
      err_ << link->COMPort().toStdString() << ": " << text.toStdString() << "\n";
    }
    return exitFailed;
  }

  // --from-position also where the start needs no dialog: a series without
  // data starts at that position. False, with the reason, where it cannot.
  bool FromPosition(TStartRequest& request) {
    const int position = options_.fromPosition;
    // Nothing to do without the option, or when the start dialog has already put a position into
    // the request.
    if (position < 0 || request.FromPosition) return true;
    const std::string name = request.Element->GetDisplayName();
    if (request.OnePosition) {
      err_ << "phonix-tool: --from-position does not apply: '" << name
           << "' is measured at one position only\n";
      return false;
    }
    // Positions count from 0 here but from 1 in the message: with 10 positions, index 9 is the
    // last one allowed and index 10 is refused as position 11.
    if (position >= request.Element->ChannelCount()) {
      err_ << "phonix-tool: --from-position " << position + 1 << " lies beyond the "
           << request.Element->ChannelCount() << " positions of '" << name << "'\n";
      return false;
    }
    request.FromPosition = true;
    request.Position = position;
    return true;
  }

  // ProgressText describes the current element, so the series is made current for the call and the
  // previous one is restored afterwards.
  std::string Progress(TData& element) {
    TData* previous = station_.workspace.CurrentElement();
    station_.workspace.SetCurrentElement(&element);
    std::string text = station_.sequencer.ProgressText();
    station_.workspace.SetCurrentElement(previous);
    return text;
  }

  const TMeasureOptions& options_;
  std::string path_;
  std::ostream& out_;
  std::ostream& err_;
  // The order of these members matters, as they are initialised from top to bottom: hub_ is given
  // both dialog objects, and station_ and commands_ refer to parts of hub_.
  TOptionStartDialog dialog_;
  TTargetDialogs dialogs_;
  TStation hub_;
  TMeasureStation& station_ = hub_.Measure();
  TFileCommands& commands_ = hub_.Files();
  TStartChoice startChoice_{station_.workspace, dialog_};
};

}  // namespace

int RunMeasure(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  // Tested before parsing, so help appears even when required options are missing.
  if (arguments.contains("--help")) {
    out << MeasureUsage().toStdString();
    return exitOk;
  }
  QString error;
  const std::optional<TMeasureOptions> options = ParseMeasureOptions(arguments, error);
  if (!options) {
    err << "phonix-tool: " << error.toStdString() << "\n" << MeasureUsage().toStdString();
    return exitUsage;
  }
  // The event loop, port list and console confirmation must be ready before TMeasureRun builds its
  // station.
  const auto application = EnsureApplication();
  ListPorts(options->instruments);
  TConsoleConfirmation console(err);
  TScopedConfirmation scoped(&console);
  // Works on the text of the path without needing the file to exist, as it may be created by this
  // run: "/data/x/../a.dat" becomes "/data/a.dat".
  const std::string path = fs::absolute(options->file.toStdString()).lexically_normal().string();
  return TMeasureRun(*options, path, out, err).Run();
}

}  // namespace phonix::tool
