// phonix-tool on files the program's own commands wrote: record listings,
// recomputed sound power, saving the result, and files it must refuse.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

#include "app/file_commands.h"
#include "core/number_format.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "files/defaults_file.h"
#include "files/record_file.h"
#include "files/tdata_file.h"
#include "private_home.h"
#include "report/build_report.h"
#include "report/text_width.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// What one run of the tool gave back. The defaults remain when the tool does not start or does not
// end in time, so exitCode -1 with empty texts fails the checks made on a run. The tests expect 0
// for success, 1 for arguments that are refused, 2 for a file that cannot be read and 3 for a
// result that cannot be computed or saved.
struct TRun {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

// `fileSizeLimit` bytes: the tool runs as under "ulimit -f", with the signal
// such a limit raises left at its default, which ends a process that does
// not ignore it.
TRun RunTool(const QStringList& args,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
             rlim_t fileSizeLimit = RLIM_INFINITY) {
  // The build's binary folder comes from the environment; with the variable unset the tool is
  // looked for in the current folder.
  const char* bin = std::getenv("PHONIX_BIN_DIR");
  QProcess process;
  process.setProcessEnvironment(environment);
  // This runs in the child between fork and exec, so neither the limit nor the signal setting
  // touches the test process. Resetting the signal matters because an ignored signal stays ignored
  // across exec. The limit is captured by value, and the soft and hard limits are set alike.
  process.setChildProcessModifier([fileSizeLimit] {
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL);
  });
  process.start(QString::fromUtf8(bin ? bin : ".") + "/phonix-tool", args);
  TRun run;
  // False covers both a tool that could not be started and one still running after 60 s; in the
  // second case the QProcess destructor kills it.
  if (!process.waitForFinished(60000)) return run;
  // exitCode() means something after a normal exit only, so a death by signal is kept apart in its
  // own flag.
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// Reads the bytes as UTF-8, which keeps the Polish letters in the test file names intact.
QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

// The recalc table and the JSON numbers are compared in this form, with a decimal point under the
// default C++ locale. The report's text has a decimal comma, as in "-0,1dB", so its checks go
// through FormatF1 instead.
std::string OneDecimal(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

// Line breaks as a terminal shows them.
std::string Lf(std::string text) {
  // Only the \r of each pair is erased and the search goes on from the \n left in its place:
  // "a\r\nb" is found at 1 and becomes "a\nb". A \r without a \n after it stays.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

// Stands in for the user at the file dialogs. SaveAs accepts with whatever `path` holds at that
// moment, so a test sets `path` before each save that is to go to a new name.
class TSaveTo : public TFileDialogs {
 public:
  std::string path;
  bool SaveAs(TSaveChoice& choice) override {
    choice.fileName = path;
    return true;
  }
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  // Accepts the name that was proposed, and counts an empty one as a cancelled dialog.
  bool NewPatternName(std::string& name) override { return !name.empty(); }
  bool RenamePattern(const TData&, std::string&) override { return false; }
};

// Google Test builds a new fixture for each test, so each has its own temporary folder and empty
// workspace, and the folder goes away with the fixture. Tests measure and save an object in this
// process, run the tool on the file, and compare its output with the object still in the
// workspace.
class PhonixToolTest : public ::testing::Test {
 protected:
  PhonixToolTest() {
    places.baseFolder = dir.path().toStdString();
    places.dataFolder = places.baseFolder;
    places.createBackup = false;
    // `commands` was constructed before this body filled in the folders, so they are handed over
    // again here.
    commands.SetPlaces(places);
  }

  // An octave object of two cycles, measured and computed, saved as `name`.
  std::string SaveMeasured(const std::string& name, bool complete = true) {
    // Four positions, five octave bands and 3 s make 4 * 5 * 3 = 60 readings for each measured
    // part, the "60 of 60" that info lists. BandMin -12 is the 63 Hz band, so five octaves end at
    // 1 kHz.
    TDefault defaults;
    defaults.ChannelCount = 4;
    defaults.NeedMeasureTime = 3;
    defaults.Cycle = 2;
    defaults.BandType = btOctave;
    defaults.BandMin = -12;
    defaults.BandCount = 5;
    workspace.SetDefaults(defaults);
    TData* root = workspace.NewObject();
    for (TData* series : workspace.SeriesOf(root)) {
      std::vector<TData*> parts = workspace.CyclesOf(series);
      // A series without cycles holds its readings itself, so it is treated as its own single
      // part.
      if (parts.empty()) parts.push_back(series);
      for (TData* part : parts) {
        // For an incomplete object the last part of each series gets one second instead of three:
        // of two cycles, the first has seconds 0 to 2 and the second has second 0 alone. The file
        // is still well formed; it just cannot be computed.
        const int seconds = complete || part != parts.back() ? part->NeedMeasureTime() : 1;
        for (int s = 0; s < seconds; ++s) {
          for (int ch = 0; ch < part->ChannelCount(); ++ch) {
            for (int b = 0; b < part->BandCount(); ++b) {
              // Each position adds 1 dB, each band 1.5 dB and each second 0.3 dB, and the
              // background lies 12 dB below the source throughout. Position 1, band 2, second 1
              // gives 62 + 1 + 3 + 0.3 = 66.3 dB, against 54.3 dB of background.
              part->PutLevel(ch, b, (series->Background() ? 50.0 : 62.0) + ch + 1.5 * b + 0.3 * s,
                             s);
            }
          }
        }
      }
    }
    dialogs.path = places.dataFolder + "/" + name;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return
    // the path. The saved object stays in the workspace, where tests find it through Roots().
    EXPECT_TRUE(commands.SaveFile(root, false, true));
    return dialogs.path;
  }

  test::TScriptedConfirmation script;
  QTemporaryDir dir;
  TFilePlaces places;
  // Members are constructed in this order and destroyed in reverse. `workspace` has to stand
  // before `statistics`, `power` and `commands`, which are constructed with it, as do `dialogs`
  // and `places` before `commands`.
  TWorkspace workspace;
  TLevelStatistics statistics{workspace};
  TSoundPower power{workspace, statistics};
  TSaveTo dialogs;
  TFileCommands commands{workspace, dialogs, places};
};

TEST_F(PhonixToolTest, InfoListsEveryRecord) {
  const std::string path = SaveMeasured("sprężarka.apm");
  const TRun run = RunTool({"info", Q(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* expected :
       {"record 0 at byte 39\n  kind: object\n  version: 4.2\n", "record 4 at byte",
        "  kind: cycle\n", "octave, 5 bands from 63Hz, 4 positions, 3 s, 2 cycles",
        "  measured: 60 of 60 (complete)\n", " LwA=", "  corrections in use: 0\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
  // The object makes five records, numbered 0 to 4, so a sixth would mean reading past the last
  // one.
  EXPECT_EQ(run.out.find("record 5"), std::string::npos);
}

// info and the program agree: a file cut after a whole record is refused by
// both, a whole file with bytes after it is opened by both.
TEST_F(PhonixToolTest, InfoJudgesAsTheProgramReads) {
  const std::string whole = SaveMeasured("cały.apm");
  const std::uintmax_t size = fs::file_size(whole);
  TDataRecord last;
  // The last record is loaded into an element because RecordSize takes an element; its size tells
  // where that record begins in the file.
  ASSERT_EQ(TryReadRecord(whole, 4, TFileKind::Data, 0, last), rcOk);
  TData lastElement(kindCycle);
  LoadFromRecord(lastElement, last);

  const std::string cut = places.dataFolder + "/ucięty.apm";
  fs::copy_file(whole, cut);
  // Cuts exactly at a record boundary. Records 0 to 3 stay whole, so what gives the file away is
  // the absent record and not a broken one.
  fs::resize_file(cut, size - RecordSize(lastElement));
  const std::string padded = places.dataFolder + "/dopełniony.apm";
  fs::copy_file(whole, padded);
  // The temporary stream is closed at the end of this statement, so the 100 zero bytes are in the
  // file before anything reads it.
  std::ofstream(padded, std::ios::binary | std::ios::app) << std::string(100, '\0');

  const struct {
    std::string path;
    int exitCode;
    const char* lastListed;
  } cases[] = {{cut, 2, "record 3 at byte"}, {padded, 0, "record 4 at byte"}};
  for (const auto& c : cases) {
    // Each file is opened into an empty workspace, so objects from SaveMeasured or the previous
    // case play no part.
    workspace.CloseAll();
    // A refusal is the reader's message, answered with "Spróbuj ponownie" unticked.
    if (c.exitCode != 0) script.Then(ansYes);
    EXPECT_EQ(commands.OpenFile(c.path) != nullptr, c.exitCode == 0) << c.path;

    const TRun run = RunTool({"info", Q(c.path)});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.path << "\n" << run.err;
    // The records that could be read are listed even when the file is refused: the cut file ends
    // with exit code 2, yet record 3 is in the output.
    EXPECT_NE(run.out.find(c.lastListed), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("record 5"), std::string::npos) << run.out;
  }
  const TRun padded_run = RunTool({"info", Q(padded)});
  // Bytes left over are a remark on standard output with exit code 0, while a missing record is an
  // error on standard error.
  EXPECT_NE(padded_run.out.find("100 bytes after the last record are not read"), std::string::npos);
  const TRun cut_run = RunTool({"info", Q(cut)});
  EXPECT_NE(cut_run.err.find("Wystąpił błąd podczas odczytu pliku:\n" + cut), std::string::npos)
      << cut_run.err;
}

TEST_F(PhonixToolTest, RecalcPrintsAndSavesTheSoundPower) {
  const std::string path = SaveMeasured("pomiar.apm");
  TData* root = workspace.Roots().front();
  ASSERT_TRUE(root->HasLwA());
  const TRun run = RunTool({"recalc", Q(path), "-o", Q(places.dataFolder + "/wynik.apm")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("band\tK1\tLw\n63Hz\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n1kHz\t"), std::string::npos) << run.out;
  // Index of the object's first band, 63 Hz. GetCorrection takes it with position 0 for the K1
  // column and with -1 for the Lw column of the printed row.
  const int lowest = BandIndexOf(btOctave, -12, 0);
  EXPECT_NE(run.out.find("63Hz\t" + OneDecimal(root->GetCorrection(0, lowest)) + "\t" +
                         OneDecimal(root->GetCorrection(-1, lowest)) + "\n"),
            std::string::npos)
      << run.out;
  // Band data has K1 per band only.
  EXPECT_NE(run.out.find("total\t" + (root->HasK1A() ? OneDecimal(root->GetK1A()) : "-") + "\t" +
                         OneDecimal(root->GetLwA()) + "\n"),
            std::string::npos)
      << run.out;

  TDataRecord record;
  ASSERT_EQ(TryReadRecord(places.dataFolder + "/wynik.apm", 0, TFileKind::Data, 0, record), rcOk);
  // Compared as whole tenths of a decibel, so no rounding of doubles enters into it.
  EXPECT_EQ(record.Scalars[scLwA], root->ScalarTenths(scLwA));
  // The report goes with the results, as the program's window saves them.
  const std::string& report = record.Texts.ReportAutoText;
  EXPECT_NE(report.find("RAPORT Z POMIARU MOCY AKUSTYCZNEJ"), std::string::npos) << report;
  EXPECT_NE(report.find(" zakres A \t" + FormatF1(root->GetLwA()) + "dB"), std::string::npos)
      << report;
  // Record 4 must be readable too: the result file keeps the cycles and not just the object with
  // its results.
  ASSERT_EQ(TryReadRecord(places.dataFolder + "/wynik.apm", 4, TFileKind::Data, 0, record), rcOk);
}

// --json prints the results as one document another program parses: recalc
// and report give the same one, with the file's numbers.
TEST_F(PhonixToolTest, JsonResultsOfRecalcAndReport) {
  const std::string path = SaveMeasured("pomiar.apm");
  TData* root = workspace.Roots().front();
  const TRun recalc = RunTool({"recalc", "--json", Q(path)});
  ASSERT_EQ(recalc.exitCode, 0) << recalc.err;
  // The option stands after the file name here and before it in the recalc run; both orders have
  // to work.
  const TRun report = RunTool({"report", Q(path), "--json"});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(recalc.out, report.out);

  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(report.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << report.out;
  const QJsonObject json = document.object();
  EXPECT_EQ(json["object"]["file"].toString().toStdString(), path);
  EXPECT_EQ(json["settings"]["cycles"].toInt(), 2);
  const QJsonObject results = json["results"].toObject();
  EXPECT_EQ(OneDecimal(results["LwA"].toDouble()), OneDecimal(root->GetLwA()));
  const QJsonArray bands = results["bands"].toArray();
  // Has to hold before bands[0] is read below, hence ASSERT.
  ASSERT_EQ(bands.size(), 5);
  const int lowest = BandIndexOf(btOctave, -12, 0);
  EXPECT_EQ(bands[0]["band"].toString().toStdString(), BandLabel(lowest));
  EXPECT_EQ(OneDecimal(bands[0]["Lw"].toDouble()), OneDecimal(root->GetCorrection(-1, lowest)));
  EXPECT_TRUE(results["C1"].isNull());  // no temperature nor pressure in the file

  // The JSON goes to the terminal; with a report file named it is refused.
  const TRun both = RunTool({"report", Q(path), "--json", "-o", Q(places.dataFolder + "/r.txt")});
  EXPECT_EQ(both.exitCode, 1);
  // Refused before anything is printed, so a program reading the output does not take half a
  // document for a result.
  EXPECT_TRUE(both.out.empty());
}

TEST_F(PhonixToolTest, RefusedAndIncompleteFiles) {
  const std::string incomplete = SaveMeasured("niepełny.apm", false);
  TRun run = RunTool({"recalc", Q(incomplete)});
  // The file reads without error but lacks readings, which is code 3; code 2 is kept for files
  // that cannot be read.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("Obliczenie mocy akustycznej nie jest możliwe."), std::string::npos)
      << run.err;

  const std::string damaged = places.dataFolder + "/uszkodzony.apm";
  fs::copy_file(incomplete, damaged);
  // Seven bytes less leaves the last record broken in the middle. The copy is also incomplete as a
  // measurement, yet recalc must answer 2 and not 3, since reading comes before computing.
  fs::resize_file(damaged, fs::file_size(damaged) - 7);
  for (const char* command : {"info", "recalc"}) {
    run = RunTool({command, Q(damaged)});
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_NE(run.err.find("Wystąpił błąd podczas odczytu pliku:\n" + damaged), std::string::npos)
        << command << ": " << run.err;
  }

  const std::string text = places.dataFolder + "/notatki.txt";
  std::ofstream(text) << "To nie są dane pomiarowe, tylko notatki z pomiaru.";
  run = RunTool({"info", Q(text)});
  EXPECT_EQ(run.exitCode, 2);
  // The whole of standard error is compared: a file of another kind gets its own message, not the
  // read error of a damaged one.
  EXPECT_EQ(run.err, "Phonix Station: " + text + "\nnie jest plikiem danych pomiarowych.\n");

  run = RunTool({"recalc"});
  EXPECT_EQ(run.exitCode, 1);
  run = RunTool({"nieznane"});
  EXPECT_EQ(run.exitCode, 1);
}

// Options that cannot make one object are refused before any port is
// opened (the ports named here do not exist) and no file is made.
TEST_F(PhonixToolTest, ContradictoryMeasureOptions) {
  const std::string file = places.dataFolder + "/nowy.apm";
  const QStringList instruments{"--mplx", "/nonexistent/mplx", "--meter",
                                "qlm9",   "--meter-port",      "/nonexistent/meter"};
  // `error` is the beginning of the message that follows the tool's fixed prefix. The first two
  // cases hold the same contradiction with the options in opposite order, so the check cannot
  // depend on which one is parsed first.
  const struct {
    QStringList options;
    const char* error;
  } cases[] = {
      {{"--standard", "3746-2011", "--bands", "octave", "--first-band", "125", "--last-band",
        "4000"},
       "--standard 3746-2011 takes the A-weighted level only"},
      {{"--bands", "third", "--first-band", "100", "--last-band", "1000", "--standard",
        "3746-2011"},
       "--standard 3746-2011 takes the A-weighted level only"},
      {{"--first-band", "125", "--last-band", "4000"}, "--first-band and --last-band need"},
      {{"--bands", "a", "--last-band", "4000"}, "--first-band and --last-band need"},
      {{"--radius", "2", "--box", "1,1,1"}, "--radius and --box name different surfaces"},
      {{"--surface", "4", "--radius", "2"}, "surface 4 is sized by --box"},
      {{"--surface", "1", "--box", "2,2,1"}, "surface 1 is sized by --radius"},
  };
  for (const auto& c : cases) {
    const TRun run = RunTool(QStringList{"measure", Q(file)} + instruments + c.options);
    // The line break put before the text below lets the search demand the start of a line even
    // when the refusal is the very first line.
    EXPECT_EQ(run.exitCode, 1) << c.error;
    // Qt may warn about the environment first; the refusal is the tool's own line.
    EXPECT_NE(
        ("\n" + run.err).find(std::string("\nphonix-tool: Contradictory options: ") + c.error),
        std::string::npos)
        << run.err;
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PhonixToolTest, InfoOnPatternAndDefaultsFiles) {
  SaveMeasured("wzorzec.apm");
  TDefault defaults;
  ASSERT_TRUE(WriteDefaults(places.DefaultsFile(), defaults, {}));
  TRun run = RunTool({"info", Q(places.DefaultsFile())});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("  kind: defaults\n"), std::string::npos) << run.out;

  workspace.Roots().front()->SetReference(true);
  workspace.Roots().front()->SetDataName("Wzorzec 1");
  // With the second argument false, an object marked as a reference goes to the program's pattern
  // file. Tests that pass true get a file at dialogs.path instead, even for a reference.
  ASSERT_TRUE(commands.SaveFile(workspace.Roots().front(), false, true));
  run = RunTool({"info", Q(places.PatternFile())});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The first record starts at byte 35 here and at byte 39 in a data file, so the offset shows
  // which kind of file was recognised.
  EXPECT_NE(run.out.find("record 0 at byte 35\n  kind: object\n  pattern: Wzorzec 1\n"),
            std::string::npos)
      << run.out;
}

// The report the tool prints is the one the program builds for the object
// it measured; -o saves it as text under the name "Zachowaj" would use.
TEST_F(PhonixToolTest, ReportOfASavedFile) {
  const std::string path = SaveMeasured("sprężarka.apm");
  TData* root = workspace.Roots().front();
  // The settings keep a pointer to this object, so it must live until BuildReport has returned.
  const TMonospaceWidth width;
  TReportSettings settings;
  settings.width = &width;
  ASSERT_TRUE(BuildReport(workspace, root, false, settings));
  const std::string& built = root->ReportAutoText();
  // From this heading to the end the text must match in full; the lines before it, which name the
  // object and its file, are checked on their own. Without the heading substr throws and the test
  // fails.
  const std::string conditions = built.substr(built.find("WARUNKI POMIARU: "));

  TRun run = RunTool({"report", Q(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // rfind with start position 0 can match at the beginning only, so this tests for a prefix
  // without searching the whole text.
  EXPECT_EQ(run.out.rfind("\n\nRAPORT Z POMIARU MOCY AKUSTYCZNEJ \t", 0), 0u) << run.out;
  for (const std::string& line :
       {std::string("\nObiekt badań: \t\tsprężarka\nPlik dyskowy danych: \t") + path + "\n",
        std::string("\n").append(Lf(conditions))}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n---\n" << run.out;
  }
  EXPECT_NE(run.out.find("\n zakres A \t" + FormatF1(root->GetLwA()) + "dB\n"), std::string::npos);

  const std::string saved = places.dataFolder + "/raport";
  // The name ends in a bare dot: "raport." must be saved as "raport.txt", without a doubled dot.
  run = RunTool({"report", "-o", Q(saved + "."), Q(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(saved + ".txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // The file has CRLF line ends and the terminal output has LF; apart from that the two must be
  // equal.
  EXPECT_EQ(Lf(text), RunTool({"report", Q(path)}).out);
}

// The lines after the results: C1, C2 from the conditions kept in the file,
// and U with the lab's σR0 from the program settings of the user running the tool.
TEST_F(PhonixToolTest, ReportPrintsMeteoCorrectionsAndUncertainty) {
  SaveMeasured("pomiar.apm");
  TData* root = workspace.Roots().front();
  root->SetTemperature(23);
  root->SetPressure(1013.3);
  dialogs.path = places.dataFolder + "/warunki.apm";
  // Saved again under a new name, because the temperature and pressure were set after SaveMeasured
  // had written the first file.
  ASSERT_TRUE(commands.SaveFile(root, true, true));
  const QString home = dir.filePath("dom");
  QProcessEnvironment environment = test::PrivateHome(home);
  {
    // The inner block ends the life of the store, whose destructor writes the settings to disk,
    // before the tool is started to read them.
    QSettings store(home + "/.config/VELARIS/Phonix Station.ini", QSettings::IniFormat);
    const double sigma = 0.4;
    // The setting is kept as the eight raw bytes of the double in the machine's own byte order,
    // not as a number in text.
    store.setValue("SigmaR0_3744_2011", QByteArray(reinterpret_cast<const char*>(&sigma), 8));
  }

  const TRun run = RunTool({"report", Q(dialogs.path)}, environment);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // C1 = -0,126, C2 = 0,003 dB: together -0,1 dB as printed.
  const std::string lwa = FormatF1(root->GetLwA());
  const std::string corrected = FormatF1(root->GetLwA() - 0.1);
  for (const std::string& line :
       {std::string("\n C1: \t\t-0,1dB\n C2: \t\t0,0dB\n Lw + C1 + C2: \n"),
        "\n LwA + C1 + C2: \t" + corrected + "dB\n", "\n zakres A \t" + lwa + "dB\n",
        std::string("\n odchylenie standardowe odtwarzalności: \t0,4dB\n")}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n---\n" << run.out;
  }
  // Two cycles: σomc is the object's own; U follows from both.
  const double omc = root->GetLevel(-1, -1, -2);
  // U is twice the root of the summed squares of both deviations. With 0.4 from the settings, an
  // object's own 0.3 would give 2 * sqrt(0.16 + 0.09) = 1.0 dB.
  EXPECT_NE(run.out.find("\n LwA = " + lwa + " dB, U = " +
                         FormatF1(2 * std::sqrt(0.4 * 0.4 + omc * omc)) + " dB (k = 2)\n"),
            std::string::npos)
      << run.out;
}

// A pattern kept in a data file: its report names the program's pattern file,
// in the user's documents, by its full path.
TEST_F(PhonixToolTest, ReportOfAPatternNamesThePatternFileInFull) {
  SaveMeasured("pomiar.apm");
  TData* root = workspace.Roots().front();
  root->SetReference(true);
  root->SetDataName("Wzorzec 1");
  dialogs.path = places.dataFolder + "/wzorzec.apm";
  ASSERT_TRUE(commands.SaveFile(root, true, true));
  const QString home = dir.filePath("dom");
  QProcessEnvironment environment = test::PrivateHome(home);
  // With the variable gone, the documents folder expected below is "Documents" in the private
  // home, whatever the machine running the test has set.
  environment.remove("XDG_DOCUMENTS_DIR");

  const TRun run = RunTool({"report", Q(dialogs.path)}, environment);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string named =
      "\nObiekt badań: \t\tWzorzec 1 (wzorcowe źródło dźwięku)\n"
      "Plik dyskowy danych: \t" +
      home.toStdString() + "/Documents/Phonix Station/Wzorce RSS.dat\n";
  EXPECT_NE(run.out.find(named), std::string::npos) << run.out;
}

// -o OUT.pdf writes the printed pages: a PDF whose text is the report's.
TEST_F(PhonixToolTest, ReportAsPdf) {
  const std::string path = SaveMeasured("sprężarka.apm");
  const std::string pdf = places.dataFolder + "/raport.pdf";
  TRun run = RunTool({"report", Q(path), "-o", Q(pdf)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  // The line break after "/Page" matters: without it the page tree's "/Type /Pages" would match as
  // well, even with no page in the file.
  EXPECT_NE(bytes.find("/Type /Page\n"), std::string::npos);
  // With poppler's tools at hand the text is read back.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const std::string text = places.dataFolder + "/raport.txt";
  // -layout keeps words of one line together as they stand on the page. The quotes guard the paths
  // from the shell.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
  std::ifstream in(text, std::ios::binary);
  const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* part : {"RAPORT Z POMIARU MOCY AKUSTYCZNEJ", "Obiekt badań:", "sprężarka",
                           "OBLICZONA MOC AKUSTYCZNA:", "zakres A"})
    EXPECT_NE(read.find(part), std::string::npos) << part << "\n---\n" << read;
  // The chart page follows the text; its captions stand upright in the strips,
  // which the plain reading order keeps whole.
  const std::string plain = places.dataFolder + "/wykresy.txt";
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + plain + "'").c_str()), 0);
  std::ifstream charts(plain, std::ios::binary);
  const std::string chartText((std::istreambuf_iterator<char>(charts)),
                              std::istreambuf_iterator<char>());
  // Captions are searched from this heading on, so the same words earlier in the report do not
  // count as the chart page.
  const std::size_t results = chartText.find("NIEPEWNOŚĆ ROZSZERZONA:");
  ASSERT_NE(results, std::string::npos) << chartText;
  for (const char* caption : {"poziom mocy akustycznej Lw [dB]",
                              "poziom dźwięku A na pozycjach [dB]", "śr: średnia na powierzchni"})
    EXPECT_NE(chartText.find(caption, results), std::string::npos) << caption << "\n" << chartText;

  // The folder "brak" is not there, and the tool must report the failed save instead of creating
  // it.
  const std::string nowhere = places.dataFolder + "/brak/raport.pdf";
  run = RunTool({"report", Q(path), "-o", Q(nowhere)});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("Wystąpił błąd podczas zapisu pliku \n" + nowhere), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(PhonixToolTest, ReportRefusesWhatCannotBeReported) {
  const std::string incomplete = SaveMeasured("niepełny.apm", false);
  TRun run = RunTool({"report", Q(incomplete)});
  EXPECT_EQ(run.exitCode, 3);
  // The object is named after its file without the extension, so "niepełny.apm" appears as
  // 'niepełny'.
  EXPECT_NE(run.err.find("Pomiary ciśnienia akustycznego obiektu: 'niepełny'\nnie zostały "
                         "zakończone. \nNie można sporządzić RAPORTU."),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.out.empty());

  const std::string damaged = places.dataFolder + "/uszkodzony.apm";
  fs::copy_file(incomplete, damaged);
  fs::resize_file(damaged, fs::file_size(damaged) - 7);
  run = RunTool({"report", Q(damaged)});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Wystąpił błąd podczas odczytu pliku:\n" + damaged), std::string::npos)
      << run.err;

  // Measures a second, complete object, so the failure that follows comes from the output path and
  // not from missing readings.
  const std::string complete = SaveMeasured("pełny.apm");
  const std::string nowhere = places.dataFolder + "/brak/raport.txt";
  run = RunTool({"report", Q(complete), "-o", Q(nowhere)});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("Wystąpił błąd podczas zapisu pliku \n" + nowhere), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_EQ(RunTool({"report"}).exitCode, 1);
}

// Under a file size limit a save fails as on a full disk: the tool says so
// and ends with its failure code, the previous file stays byte for byte and
// no temporary file is left.
TEST_F(PhonixToolTest, FileSizeLimitFailsTheSaveAndKeepsThePreviousFile) {
  const std::string path = SaveMeasured("pomiar.apm");
  // The limit applies to regular files and not to pipes, so the tool's messages still reach the
  // test in full.
  const rlim_t limit = 1024;  // less than either result
  const std::string previous = "poprzednia wersja";
  for (const char* command : {"recalc", "report"}) {
    // The comparison goes through std::string because == on two char pointers compares addresses,
    // not text.
    const std::string target =
        places.dataFolder + "/wynik" + (command == std::string("recalc") ? ".apm" : ".txt");
    std::ofstream(target) << previous;
    const TRun run = RunTool({command, Q(path), "-o", Q(target)},
                             QProcessEnvironment::systemEnvironment(), limit);
    // By default the signal for an exceeded limit ends a process. A normal exit therefore shows
    // that the tool itself turns it into a failed write it can report.
    EXPECT_FALSE(run.crashed) << command;
    EXPECT_EQ(run.exitCode, 3) << command;
    EXPECT_NE(run.err.find("Wystąpił błąd podczas zapisu pliku \n" + target), std::string::npos)
        << command << ": " << run.err;
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), previous) << command;
  }
  // Looks through the folder after both commands, so a leftover from either one is found.
  for (const auto& entry : fs::directory_iterator(places.dataFolder)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

}  // namespace
}  // namespace phonix
