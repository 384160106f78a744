// Whole measurements through phonix-tool against the instrument simulator:
// the saved file, opened again, must give back the simulated source's sound
// power and the background correction the simulated background implies.
//
// Tolerance: the simulator changes every band every second at random with a
// standard deviation of 0.2 dB (--fluctuation, seeded). A sound power comes
// from the energy mean of at least 4 positions x 4 seconds = 16 such
// readings, so its random error has a standard deviation of about
// 0.2 / sqrt(16) = 0.05 dB, and the energy mean of the fluctuation adds a
// bias of (ln 10 / 20) x 0.2^2 = 0.005 dB: 0.2 dB leaves four standard
// deviations. Everything else of the chain is exact: the simulator's
// directivity offsets have an energy mean of 0 dB over its positions (as
// many as the object has), the second after a channel switch is not taken,
// and the backgrounds lie either 40 dB and more below the source or are
// corrected by K1.
//
// Time runs 8 times faster in the simulator and in the program's own waits:
// faster, a meter that reports every simulated second (QLM-5, SVAN) sends
// its replies closer together than the 50 ms of silence that end a received
// block, and its readings start to arrive late.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "app/file_commands.h"
#include "app/pages/envir_page.h"
#include "core/bands.h"
#include "core/number_format.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "core/workspace.h"
#include "devices/wait/event_wait.h"
#include "files/defaults_file.h"
#include "files/pattern_file.h"
#include "files/record_file.h"
#include "scripted_confirmation.h"
#include "sim_process.h"

namespace phonix {
namespace {

constexpr double kTolerance = 0.2;
constexpr int kPatienceMs = 180000;  // generous: CI runs on two loaded cores
const QString kTimeScale = "8";

// A-weighting of the simulator's bands below 25 Hz (10, 12.5, 16, 20 Hz);
// further down the source falls by 6 dB a band and adds nothing that counts.
constexpr double kLowAWeights[] = {-70.4, -63.4, -56.7, -50.5};

// Sound power of one one-third-octave band of the simulated source with a
// flat spectrum (--spectrum-slope 0) whose A-weighted total is lwa.
double SourceBandPower(double lwa) {
  double sum = 0;
  for (double a : kLowAWeights) sum += std::pow(10, 0.1 * a);
  for (int band = kBandIndexMin; band <= kBandIndexMax; ++band) {
    sum += std::pow(10, 0.1 * BandAWeighting(band));
  }
  return lwa - 10 * std::log10(sum);
}

double EnergySum(const std::vector<double>& levels) {
  double sum = 0;
  for (double level : levels) sum += std::pow(10, 0.1 * level);
  return 10 * std::log10(sum);
}

// K1 of a background Lbg under a source whose mean level alone is lp.
double ExpectedK1(double lp, double lbg) {
  const double dL = 10 * std::log10(std::pow(10, 0.1 * lp) + std::pow(10, 0.1 * lbg)) - lbg;
  return -10 * std::log10(1 - std::pow(10, -0.1 * dL));
}

// phonix-tool as a child process.
class TTool {
 public:
  explicit TTool(const QStringList& args) {
    process_.start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-tool", args);
  }
  bool Finish() {
    const bool done = process_.waitForFinished(kPatienceMs);
    out = QString::fromUtf8(process_.readAllStandardOutput()).toStdString();
    err = QString::fromUtf8(process_.readAllStandardError()).toStdString();
    exitCode = process_.exitCode();
    return done && process_.exitStatus() == QProcess::NormalExit;
  }
  bool Running() const { return process_.state() != QProcess::NotRunning; }

  int exitCode = -1;
  std::string out;
  std::string err;

 private:
  QProcess process_;
};

// A saved data file opened as the program opens it.
class TOpened {
 public:
  explicit TOpened(const std::string& path) : commands_(workspace_, dialogs_, Places(path)) {
    root = commands_.OpenFile(path);
  }
  TData* Series(const std::string& name) const {
    for (TData* series : workspace_.SeriesOf(root)) {
      if (series->DataName() == name) return series;
    }
    return nullptr;
  }
  std::vector<TData*> Cycles(const TData* series) const { return workspace_.CyclesOf(series); }

  TData* root = nullptr;

 private:
  class TNoDialogs : public TFileDialogs {
   public:
    bool SaveAs(TSaveChoice&) override { return false; }
    bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
    bool NewPatternName(std::string&) override { return false; }
    bool RenamePattern(const TData&, std::string&) override { return false; }
  };
  static TFilePlaces Places(const std::string& path) {
    TFilePlaces places;
    places.createBackup = false;
    places.baseFolder = places.dataFolder = std::filesystem::path(path).parent_path().string();
    return places;
  }

  TWorkspace workspace_;
  TLevelStatistics statistics_{workspace_};
  TSoundPower power_{workspace_, statistics_};
  TNoDialogs dialogs_;
  TFileCommands commands_;
};

class MeasureToolTest : public ::testing::Test {
 protected:
  // The tool reads the user's new-object defaults: a home of the test's own.
  void SetUp() override {
    test::EnsureApplication();
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
  }
  // "Domyślny obiekt.dat" where the program looks for it.
  void WriteUserDefaults(const TDefault& defaults) const {
    const std::filesystem::path base = (home.path() + "/Documents/Phonix Station").toStdString();
    std::filesystem::create_directories(base);
    ASSERT_TRUE(WriteDefaults((base / kDefaultsFileName).string(), defaults, {}));
  }
  void TearDown() override { sim.reset(); }

  std::string File(const char* name) const { return dir.filePath(name).toStdString(); }

  // The USB QLM-5 is the simulator's QLM-5 shown in a sysfs tree of the test.
  void StartSim(const QString& meter, const QStringList& options) {
    sim.reset();
    const bool usb = meter == "qlm5-usb";
    if (usb) qputenv("PHONIX_SYSFS_ROOT", dir.filePath("sys").toUtf8());
    sim = std::make_unique<test::TSimProcess>(
        QStringList{"--meter", usb ? "qlm5" : meter, "--time-scale", kTimeScale, "--seed", "3",
                    "--fluctuation", "0.2"} +
        (usb ? QStringList{"--usb-sysfs", dir.filePath("sys")} : QStringList{}) + options);
    ASSERT_TRUE(sim->Ready());
  }
  QStringList Instruments(const QString& meter) const {
    return {"--mplx",       sim->mplx,      "--meter",
            meter,          "--meter-port", meter == "qlm5-usb" ? "auto" : sim->meter,
            "--time-scale", kTimeScale};
  }
  // Measures with the simulator running now; the tool's exit code.
  int Measure(const std::string& file, const QString& meter, const QStringList& options) {
    TTool tool(QStringList{"measure", QString::fromStdString(file)} + Instruments(meter) + options);
    EXPECT_TRUE(tool.Finish()) << tool.err;
    last = std::move(tool.out);
    lastErr = std::move(tool.err);
    return tool.exitCode;
  }
  // The background series against a simulator with the source off, then the
  // rest against one with the source on.
  void MeasureObject(const std::string& file, const QString& meter, const QStringList& sim,
                     const QStringList& layout, const std::vector<QString>& backgrounds = {"tło"}) {
    for (const QString& background : backgrounds) {
      StartSim(meter, sim + QStringList{"--background"});
      ASSERT_EQ(Measure(file, meter, layout + QStringList{"--series", background}), 0) << lastErr;
    }
    StartSim(meter, sim);
    ASSERT_EQ(Measure(file, meter, layout), 0) << lastErr;
  }

  // Every band of the object within the tolerance of the source.
  static void ExpectBandPowers(const TData& root, double lwa) {
    const double third = SourceBandPower(lwa);
    const double band = root.BandType() == btOctave ? third + 10 * std::log10(3.0) : third;
    std::vector<double> expected;
    for (int i = 0; i < root.BandCount(); ++i) {
      const int index = BandIndexOf(root.BandType(), root.BandMin(), i);
      ASSERT_TRUE(root.IsCorrectionSet(-1, index)) << BandLabel(index);
      EXPECT_NEAR(root.GetCorrection(-1, index), band, kTolerance) << BandLabel(index);
      expected.push_back(band);
    }
    ASSERT_TRUE(root.HasLwA());
    EXPECT_NEAR(root.GetLwA(), EnergySum(expected), kTolerance);
  }

  QTemporaryDir dir;
  QTemporaryDir home;
  std::unique_ptr<test::TSimProcess> sim;
  std::string last;
  std::string lastErr;
};

TEST_F(MeasureToolTest, AOnlyHemisphereWithTheBackgroundCorrected) {
  // 90 dB on a hemisphere of 2 m (S = 25.1 m²): 76.0 dB at the positions,
  // 8.6 dB above a background of 68 dB.
  const std::string file = File("a.apm");
  const QStringList sim = {"--lwa", "90", "--radius", "2", "--background-level", "68"};
  MeasureObject(file, "qlm5", sim, {"--positions", "10", "--time", "3", "--radius", "2"});
  EXPECT_NE(last.find("total"), std::string::npos) << last;

  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_EQ(opened.root->BandType(), btLevelA);
  EXPECT_TRUE(opened.Series("obiekt+tło")->Complete());
  ASSERT_TRUE(opened.root->HasLwA());
  EXPECT_NEAR(opened.root->GetLwA(), 90, kTolerance);
  // The saved file carries the report of its results.
  EXPECT_NE(
      opened.root->ReportAutoText().find(" zakres A: " + FormatF1(opened.root->GetLwA()) + "dB"),
      std::string::npos)
      << opened.root->ReportAutoText();
  const double lp = 90 - 10 * std::log10(2 * std::numbers::pi * 4);
  ASSERT_TRUE(opened.root->HasK1A());
  EXPECT_NEAR(opened.root->GetK1A(), ExpectedK1(lp, 68), kTolerance);
}

// The QLM-5 on its USB cable is found in the device list and measures as on its serial line.
TEST_F(MeasureToolTest, Qlm5OverUsbGivesBackTheSoundPower) {
  const std::string file = File("usb.apm");
  MeasureObject(file, "qlm5-usb", {"--lwa", "90", "--radius", "2", "--positions", "4"},
                {"--positions", "4", "--time", "3", "--radius", "2"});
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  ASSERT_TRUE(opened.root->HasLwA());
  EXPECT_NEAR(opened.root->GetLwA(), 90, kTolerance);
  qunsetenv("PHONIX_SYSFS_ROOT");
}

TEST_F(MeasureToolTest, OctaveBoxWithQlm9) {
  // The simulator's box 2 x 1 x 1 m at 1 m is the program's 4 x 3 x 2 m box.
  const std::string file = File("octave.apm");
  MeasureObject(file, "qlm9",
                {"--lwa", "100", "--box", "2,1,1", "--distance", "1", "--positions", "4"},
                {"--bands", "octave", "--first-band", "63", "--last-band", "4000", "--positions",
                 "4", "--time", "4", "--box", "4,3,2"});
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_EQ(opened.root->BandCount(), 7);
  ExpectBandPowers(*opened.root, 100);
  for (int i = 0; i < opened.root->BandCount(); ++i) {
    EXPECT_NEAR(opened.root->GetCorrection(0, BandIndexOf(btOctave, -12, i)), 0, 0.05);
  }
}

// The QLM-5 tells its analyser options only after it has identified itself:
// a run must not start (nor fall back to level mode) before.
TEST_F(MeasureToolTest, Qlm5MeasuresOctavesAndOneThirdOctaves) {
  struct TCase {
    const char* bands;
    const char* first;
    const char* last;
    int count;
  };
  for (const TCase& c : {TCase{"octave", "125", "4000", 6}, TCase{"third", "100", "5000", 18}}) {
    SCOPED_TRACE(c.bands);
    const std::string file = File((std::string(c.bands) + ".apm").c_str());
    MeasureObject(file, "qlm5", {"--lwa", "100", "--radius", "2", "--positions", "4"},
                  {"--bands", c.bands, "--first-band", c.first, "--last-band", c.last,
                   "--positions", "4", "--time", "4", "--radius", "2"});
    const TOpened opened(file);
    ASSERT_NE(opened.root, nullptr);
    EXPECT_EQ(opened.root->BandCount(), c.count);
    ExpectBandPowers(*opened.root, 100);
  }
}

// A new object takes the user's new-object defaults (the band range too) and
// then the options; --from-position holds also where no start dialog is asked.
TEST_F(MeasureToolTest, NewObjectFromTheUsersDefaultsMeasuredFromAPosition) {
  TDefault defaults;
  defaults.ChannelCount = 4;
  defaults.NeedMeasureTime = 3;
  defaults.SphereRadius = 2;
  defaults.BandType = btOctave;
  defaults.BandMin = -6;  // 250 Hz
  defaults.BandCount = 4;
  defaults.ObjectDescription = "Sprężarka";
  WriteUserDefaults(defaults);
  const std::string file = File("defaults.apm");
  StartSim("qlm9", {"--lwa", "90", "--radius", "2", "--positions", "4", "--background"});
  ASSERT_EQ(
      Measure(file, "qlm9",
              {"--bands", "octave", "--time", "2", "--series", "tło", "--from-position", "3"}),
      0)
      << lastErr;
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_EQ(opened.root->ChannelCount(), 4);
  EXPECT_EQ(opened.root->NeedMeasureTime(), 2);
  EXPECT_EQ(opened.root->BandMin(), -6);
  EXPECT_EQ(opened.root->BandCount(), 4);
  EXPECT_EQ(opened.root->ObjectDescription(), "Sprężarka");
  const TData& series = *opened.Series("tło");
  for (int p = 0; p < 4; ++p) EXPECT_EQ(series.IsMeasured(p, 0, 1), p >= 2) << p;
}

// What cannot start is refused at once with the reason, before any
// instrument is waited for (no simulator runs for the first two).
TEST_F(MeasureToolTest, RunsThatCannotStartAreRefusedAtOnce) {
  struct TCase {
    QStringList options;
    bool instruments;
    const char* reason;
  };
  const TCase cases[] = {
      {{"--positions", "19", "--time", "2182"}, false, "above the maximum of 2181 s"},
      {{"--positions", "10", "--bands", "third", "--first-band", "100", "--last-band", "10000",
        "--time", "178"},
       false,
       "above the maximum of 177 s"},
      {{"--positions", "20", "--time", "2"},
       true,
       "Pozycja mikrofonu 20 nie ma kanału multipleksera."},
      {{"--positions", "4", "--time", "2", "--series", "tło", "--from-position", "5"},
       true,
       "--from-position 5 lies beyond the 4 positions"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = File(("refused" + std::to_string(++n) + ".apm").c_str());
    QStringList instruments = {"--mplx",       "/dev/null", "--meter",           "qlm9",
                               "--meter-port", "/dev/null", "--connect-timeout", "1"};
    if (c.instruments) {
      StartSim("qlm9", {"--positions", "4"});
      instruments = Instruments("qlm9");
    }
    TTool tool(QStringList{"measure", QString::fromStdString(file)} + instruments + c.options);
    ASSERT_TRUE(tool.Finish());
    EXPECT_NE(tool.exitCode, 0);
    EXPECT_NE(tool.err.find(c.reason), std::string::npos) << tool.err;
    EXPECT_EQ(tool.err.find("did not answer"), std::string::npos) << tool.err;
  }
}

TEST_F(MeasureToolTest, ThirdOctaveHemisphereOfThreeCyclesWithSvan) {
  const std::string file = File("third.apm");
  MeasureObject(file, "svan", {"--lwa", "100", "--radius", "2", "--positions", "4"},
                {"--bands", "third", "--first-band", "50", "--last-band", "10000", "--positions",
                 "4", "--time", "4", "--cycles", "3", "--radius", "2"});
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  const std::vector<TData*> cycles = opened.Cycles(opened.Series("obiekt+tło"));
  ASSERT_EQ(cycles.size(), 3u);
  for (const TData* cycle : cycles) EXPECT_TRUE(cycle->Complete());
  EXPECT_EQ(opened.root->BandCount(), 24);
  ExpectBandPowers(*opened.root, 100);
}

TEST_F(MeasureToolTest, TransformerStandardWithTwoBackgrounds) {
  const std::string file = File("60076.apm");
  const QStringList sim = {"--lwa", "90",          "--radius", "2", "--background-level",
                           "68",    "--positions", "4"};
  MeasureObject(file, "qlm5", sim,
                {"--standard", "60076-10-2017", "--surface", "7", "--radius", "2", "--positions",
                 "4", "--time", "4"},
                {"tło#1", "tło#2"});
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_TRUE(opened.Series("tło#2")->Complete());
  ASSERT_TRUE(opened.root->HasLwA());
  EXPECT_NEAR(opened.root->GetLwA(), 90, kTolerance);
  const double lp = 90 - 10 * std::log10(2 * std::numbers::pi * 4);
  ASSERT_TRUE(opened.root->HasK1A());
  EXPECT_NEAR(opened.root->GetK1A(), ExpectedK1(lp, 68), kTolerance);
}

TEST_F(MeasureToolTest, RssPatternGivesBackTheSourcePower) {
  const std::string file = File("rss.apm");
  MeasureObject(file, "qlm9", {"--lwa", "100", "--radius", "2", "--positions", "4"},
                {"--pattern", "--bands", "octave", "--first-band", "125", "--last-band", "2000",
                 "--positions", "4", "--time", "4", "--radius", "2"});
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_TRUE(opened.root->Reference());
  ExpectBandPowers(*opened.root, 100);
}

TEST_F(MeasureToolTest, LostMeterStopsTheRunAndARunFromAPositionCompletesTheObject) {
  const std::string file = File("resumed.apm");
  const QStringList layout = {"--positions", "6", "--time", "4", "--radius", "2"};
  const QStringList source = {"--lwa", "90", "--radius", "2", "--positions", "6"};
  StartSim("qlm5", source + QStringList{"--background"});
  ASSERT_EQ(Measure(file, "qlm5", layout + QStringList{"--series", "tło"}), 0) << lastErr;

  // The program's own waits at full length: three seconds between positions
  // to take the instruments away once the third position is saved.
  StartSim("qlm5", source);
  TTool tool(QStringList{"measure", QString::fromStdString(file), "--mplx", sim->mplx, "--meter",
                         "qlm5", "--meter-port", sim->meter} +
             layout);
  const auto positionsSaved = [&] {
    const TOpened saved(file);
    const TData* series = saved.root ? saved.Series("obiekt+tło") : nullptr;
    return series ? series->MeasuredCount() / series->NeedMeasureTime() : 0;
  };
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return positionsSaved() >= 3 || !tool.Running(); }));
  sim.reset();  // both terminals vanish
  ASSERT_TRUE(tool.Finish());
  EXPECT_NE(tool.exitCode, 0);
  EXPECT_NE(tool.err.find("stopped"), std::string::npos) << tool.err;
  {
    const TOpened saved(file);
    ASSERT_NE(saved.root, nullptr);
    const TData* series = saved.Series("obiekt+tło");
    for (int p = 0; p < 6; ++p) EXPECT_EQ(series->IsMeasured(p, -1, 0), p < 3) << p;
    EXPECT_FALSE(saved.root->HasLwA());
  }

  StartSim("qlm5", source);
  ASSERT_EQ(
      Measure(file, "qlm5", layout + QStringList{"--series", "obiekt+tło", "--from-position", "4"}),
      0)
      << lastErr;
  EXPECT_NE(lastErr.find("KONTYNUACJA POMIARÓW"), std::string::npos) << lastErr;
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  EXPECT_TRUE(opened.Series("obiekt+tło")->Complete());
  ASSERT_TRUE(opened.root->HasLwA());
  EXPECT_NEAR(opened.root->GetLwA(), 90, kTolerance);
}

// Unplugged in the middle of a position: the tool keeps every reading it
// took (its last progress line is what the file holds), says why the run
// ended and fails.
TEST_F(MeasureToolTest, PortVanishingMidPositionKeepsEveryReadingTaken) {
  for (const QString meter : {"qlm9", "svan"}) {
    SCOPED_TRACE(meter.toStdString());
    const std::string file = File(("vanished-" + meter + ".apm").toStdString().c_str());
    // Positions of 30 real seconds; the ports go in the first one.
    StartSim(meter, {"--positions", "2", "--vanish-after", "15"});
    EXPECT_NE(Measure(file, meter, {"--positions", "2", "--time", "240", "--series", "tło"}), 0);
    EXPECT_NE(lastErr.find("the measurement of 'tło' stopped\n" + sim->mplx.toStdString() +
                           ": Nie znaleziono portu\n" + sim->meter.toStdString() +
                           ": Nie znaleziono portu\n"),
              std::string::npos)
        << lastErr;
    const TOpened saved(file);
    ASSERT_NE(saved.root, nullptr) << lastErr;
    const TData& series = *saved.Series("tło");
    EXPECT_GT(series.MeasuredCount(), 0);
    EXPECT_LT(series.MeasuredCount(), series.NeedMeasureTime());
    const std::string progress =
        FormatF1(100.0 * series.MeasuredCount() / series.ExpectedCount()) + "%";
    EXPECT_NE(last.find("tło: " + progress), std::string::npos) << last;
  }
}

TEST_F(MeasureToolTest, SwitchedOffChannelIsSkippedAndPositionsCountedTwiceWeighTwice) {
  const std::string file = File("weights.apm");
  StartSim("qlm9", {"--lwa", "90", "--radius", "2", "--positions", "4"});
  ASSERT_EQ(Measure(file, "qlm9",
                    {"--positions", "4", "--time", "4", "--radius", "2", "--counted-twice", "2",
                     "--channels-off", "3", "--series", "obiekt+tło"}),
            0)
      << lastErr;
  EXPECT_NE(last.find("obiekt+tło: 75,0%"), std::string::npos) << last;

  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  const TData& series = *opened.Series("obiekt+tło");
  EXPECT_EQ(series.CountedTwice(), "2");
  for (int p = 0; p < 4; ++p) EXPECT_EQ(series.IsMeasured(p, -1, 0), p != 2) << p;
  // The mean over positions of every second: position 2 (index 1) twice.
  for (int s = 0; s < 4; ++s) {
    double sum = 0;
    int weights = 0;
    for (int p : {0, 1, 1, 3}) {
      sum += std::pow(10, 0.1 * series.GetLevel(p, -1, s));
      ++weights;
    }
    EXPECT_NEAR(series.GetLevel(-1, -1, s), 10 * std::log10(sum / weights), 0.1) << s;
  }
}

TEST_F(MeasureToolTest, CalibrationBringsEveryChannelToTheCalibratorLevel) {
  // A calibrator on every microphone and gain errors of up to 2 dB.
  StartSim("qlm9", {"--channels", "4", "--positions", "4", "--gain-error", "2", "--calibrator",
                    "all", "--fluctuation", "0"});
  TTool calibrate(QStringList{"calibrate"} + Instruments("qlm9").mid(0, 6));
  ASSERT_TRUE(calibrate.Finish());
  ASSERT_EQ(calibrate.exitCode, 0) << calibrate.out << calibrate.err;

  // Measured afterwards, every position reads the required 94.0 dB.
  const std::string file = File("calibrated.apm");
  ASSERT_EQ(Measure(file, "qlm9", {"--positions", "4", "--time", "3", "--series", "tło"}), 0)
      << lastErr;
  const TOpened opened(file);
  ASSERT_NE(opened.root, nullptr);
  const TData& series = *opened.Series("tło");
  for (int p = 0; p < 4; ++p) {
    ASSERT_TRUE(series.IsMeasured(p, -1, 2)) << p;
    EXPECT_NEAR(series.GetLevel(p, -1, -1), 94.0, 0.05 + 1e-9) << p;
  }
}

// The environment page and the pattern file of one workstation: a pattern is
// saved under a scripted name, and the library dialog picks it by name.
class TEnvironmentDesk : public TFileDialogs, public TEnvirPageHost, public TEnvirPageView {
 public:
  explicit TEnvironmentDesk(const std::string& folder) {
    places.createBackup = false;
    places.baseFolder = places.dataFolder = folder;
    commands = std::make_unique<TFileCommands>(workspace, *this, places);
  }

  bool SaveAs(TSaveChoice&) override { return false; }
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  bool NewPatternName(std::string& name) override {
    name = patternName;
    return true;
  }
  bool RenamePattern(const TData&, std::string&) override { return false; }

  TWorkspace& Workspace() override { return workspace; }
  TSoundPower& Power() override { return power; }
  const TFilePlaces& Places() override { return places; }
  bool ChooseLibraryEntry(int mode, std::string& name) override {
    name = patternName;
    return mode == lmChoosePattern;
  }
  void ObjectApplied(TData*) override {}
  void ShowPage() override {}
  void FocusK2A() override {}
  void FocusGrid() override {}

  // A measured file opened for editing.
  TData* Open(const std::string& path) {
    TData* root = commands->OpenFile(path);
    if (root) workspace.SetFileReadOnly(root, false);
    workspace.SetCurrentElement(root);
    return root;
  }

  std::string patternName = "Źródło wzorcowe";
  TFilePlaces places;
  TWorkspace workspace;
  TLevelStatistics statistics{workspace};
  TSoundPower power{workspace, statistics};
  std::unique_ptr<TFileCommands> commands;
  TEnvirPage page{*this, *this};
};

// A reference source of known power measured in the room shows the room's
// effect: here 2 dB above its calibrated power in every band. Kept as a
// pattern, it gives K2 for an object measured later in the same room, whose
// sound power then comes out 2 dB below what the room made of it.
TEST_F(MeasureToolTest, EnvironmentalCorrectionFromAnRssPattern) {
  test::TScriptedConfirmation script;
  const QStringList room = {"--radius", "2", "--positions", "4", "--background-level", "30"};
  const QStringList layout = {"--bands",     "octave", "--first-band", "125", "--last-band", "4000",
                              "--positions", "4",      "--time",       "4",   "--radius",    "2"};
  const double octave = 10 * std::log10(3.0);
  constexpr double kRoom = 2.0;
  const std::string rssFile = File("rss.apm");
  MeasureObject(rssFile, "qlm9", room + QStringList{"--lwa", "92"},
                layout + QStringList{"--pattern"});

  TEnvironmentDesk desk(dir.path().toStdString());
  TData* rss = desk.Open(rssFile);
  ASSERT_NE(rss, nullptr);
  ASSERT_TRUE(rss->Reference());
  const double rssBand = SourceBandPower(92) + octave;
  for (int i = 0; i < rss->BandCount(); ++i) {
    rss->SetCorrection(-2, BandIndexOf(btOctave, rss->BandMin(), i), rssBand - kRoom);
  }
  desk.power.RecalcResults(desk.workspace.SeriesOf(rss).front());
  script.Then(ansNo);  // keep the data file
  ASSERT_TRUE(desk.commands->SaveAsPattern());
  std::vector<TPatternEntry> patterns;
  ASSERT_TRUE(TPatternFile(desk.places.PatternFile(), {}).ListPatterns(patterns));
  ASSERT_EQ(patterns.size(), 1u);
  EXPECT_EQ(patterns[0].Name, desk.patternName);

  const std::string objectFile = File("object.apm");
  MeasureObject(objectFile, "qlm9", room + QStringList{"--lwa", "85"}, layout);
  TData* object = desk.Open(objectFile);
  ASSERT_NE(object, nullptr);
  std::vector<double> measured;
  for (int i = 0; i < object->BandCount(); ++i) {
    measured.push_back(object->GetCorrection(-1, BandIndexOf(btOctave, object->BandMin(), i)));
  }

  desk.page.LoadFromCurrent();
  desk.page.SelectCell(2, 0);
  desk.page.OpenFromPattern();
  ASSERT_TRUE(desk.page.Checked(2));
  desk.page.Apply();
  ASSERT_TRUE(object->GetCorrectionUsed(1));

  // Per band: Lw = Lp - K1 - K2 + 10 lg S, the measured power less K2.
  const double objectBand = SourceBandPower(85) + octave;
  std::vector<double> corrected;
  for (int i = 0; i < object->BandCount(); ++i) {
    const int index = BandIndexOf(btOctave, object->BandMin(), i);
    SCOPED_TRACE(BandLabel(index));
    ASSERT_TRUE(rss->IsCorrectionSet(-3, index));
    const double k2 = object->GetCorrection(1, index);
    EXPECT_DOUBLE_EQ(k2, rss->GetCorrection(-3, index));
    EXPECT_NEAR(k2, kRoom, kTolerance);
    const double lw = object->GetCorrection(-1, index);
    EXPECT_NEAR(lw, measured[static_cast<std::size_t>(i)] - k2, 0.051);
    EXPECT_NEAR(lw, objectBand - kRoom, 2 * kTolerance);
    corrected.push_back(lw);
  }
  ASSERT_TRUE(object->HasLwA());
  EXPECT_NEAR(object->GetLwA(), EnergySum(corrected), 0.051);
}

}  // namespace
}  // namespace phonix
