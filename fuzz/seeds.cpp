// Writes small valid inputs for every fuzz target into FOLDER/<target>/, made
// by the program's own writers and encoders: the fuzzers start from what the
// program and the instruments really exchange.
//   fuzz_seeds FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/single_instance.h"
#include "core/new_object_defaults.h"
#include "core/tdata.h"
#include "devices/bus/bus_frame.h"
#include "devices/kmx20/mplx_commands.h"
#include "devices/monitor/buf_file.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/svan/svan_commands.h"
#include "files/correction_library.h"
#include "files/defaults_file.h"
#include "files/pattern_file.h"
#include "files/tdata_file.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// Creates the target's folder with any missing parents and returns it. A folder that is already
// there is no error, so the seeds can be written again over an earlier set.
fs::path Folder(const fs::path& root, const std::string& target) {
  fs::create_directories(root / target);
  return root / target;
}

// Replaces the whole file, so a seed from an earlier run leaves no bytes behind a shorter new one.
void Write(const fs::path& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Blocks as the framer targets read them: a length byte before each.
TBytes AsBlocks(const std::vector<TBytes>& blocks) {
  TBytes out;
  for (const TBytes& block : blocks) {
    // The length has to fit one byte, so a block may hold at most 255 bytes. One of 300 would be
    // announced as 44, and the reader would take the remaining bytes for further blocks.
    out.push_back(static_cast<uint8_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// Gives the object a layout and then a level in each cell the loops reach, so that the record
// saved from it carries readings. The layout comes first because the loop bounds are read back
// from it.
void Measured(TData& data, int bandType, int bandCount) {
  data.SetLayout(bandType, bandCount, 2, 1, 2, 0);
  int positions = 0, bands = 0, samples = 0;
  data.GetDims(positions, bands, samples);
  // With btLevelA the band loop runs once, for b = -1; otherwise it covers 0 to bands - 1. The
  // levels differ from cell to cell: channel 1, band 3, second 2 gives 60 + 1 + 0.3 + 2 = 63.3.
  for (int s = 0; s < samples; ++s)
    for (int ch = 0; ch < data.ChannelCount(); ++ch)
      for (int b = bandType == btLevelA ? -1 : 0; b < (bandType == btLevelA ? 0 : bands); ++b)
        data.PutLevel(ch, b, 60.0 + ch + 0.1 * b + s, s);
  data.SetObjectDescription("Sprężarka");
}

void Files(const fs::path& root) {
  for (const int bandType : {btLevelA, btOctave, btThirdOctave}) {
    TData object(kindObject);
    Measured(object, bandType, bandType == btOctave ? 9 : 29);
    // The band type's number is part of the name, so each of the three layouts gets a file of its
    // own.
    const fs::path data = Folder(root, "data_file") / ("band" + std::to_string(bandType) + ".apm");
    SaveToFile(object, data.string(), true, 0);
    // The series goes into the same file after its object. It is saved as constructed, without a
    // layout or levels set here.
    TData series(kindSeries);
    SaveToFile(series, data.string(), false, 0);
  }
  // One buffer collects the reference object's record and then its child's; the pattern is written
  // from the two together.
  TBytes records;
  TData root2(kindObject);
  root2.SetReference(true);
  root2.SetDataName("RSS 1");
  Measured(root2, btOctave, 9);
  AppendRecord(root2, records);
  TData child(kindSeries);
  AppendRecord(child, records);
  TPatternFile patterns((Folder(root, "pattern_file") / "patterns.dat").string(), {});
  patterns.WritePattern(records, 0);
  patterns.WritePattern(records, 0);

  WriteDefaults((Folder(root, "defaults_file") / "defaults.dat").string(), TDefault{}, {});

  TCorrectionLibrary library((Folder(root, "correction_library") / "corrections.dat").string(), {});
  TCorrectionValues values{};
  // Values rise by 0.1 from -1, so index 0 gives -1.0 and index 3 gives -0.7: negative corrections
  // are covered and neighbours differ.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.1 * static_cast<double>(i) - 1;
  library.WriteCorrectionTable("Osłona A", values, 0);
  library.WriteCorrectionTable("Osłona B", values, 0);
}

void Frames(const fs::path& root) {
  // These two frames are kept because the bus_frame seeds further down send them again, wrapped in
  // blocks.
  const TBytes info = EncodeMplxInfo({{"KMX-20", "V1.02"}, 0xFFFFF});
  const TBytes state = EncodeMplxState({false, 3});
  const fs::path kmx = Folder(root, "kmx20_replies");
  Write(kmx / "info", info);
  Write(kmx / "state", state);
  Write(kmx / "channel", EncodeMplxChannel(5));
  Write(kmx / "calibration", EncodeMplxCalibrationMode(true));
  Write(kmx / "gain", EncodeMplxGainReply(mplxAdjustGainDone, 0));
  // This frame and the next are requests to the multiplexer, while those above are replies; the
  // target tries the decoders of both directions on each seed.
  Write(kmx / "select", MplxSelectChannelFrame(7));
  Write(kmx / "adjust", MplxAdjustGainFrame(-0.5f));

  TQlm5Status q5;
  q5.mode = 1;
  q5.bands.assign(9, 700);
  q5.total = 800;
  q5.level = 650;
  const TBytes status5 = EncodeQlm5Status(q5);
  const fs::path qlm5 = Folder(root, "qlm5_replies");
  Write(qlm5 / "status", status5);
  Write(qlm5 / "info", EncodeQlm5Info({"QLM-5", "VER 2.2.0018"}));
  Write(qlm5 / "config", EncodeQlm5Config({true, true}));
  Write(qlm5 / "error", EncodeQlm5Error(0x11, 2));
  Write(qlm5 / "set_parameter", Qlm5SetParameterFrame(4, 1));

  TQlm9Status q9;
  q9.mode = 2;
  // The same counts as in the data files above: 9 octave bands and 29 third-octave bands.
  q9.octaveBands.assign(9, 7000);
  q9.thirdBands.assign(29, 6500);
  const TBytes status9 = EncodeQlm9Status(q9);
  const fs::path qlm9 = Folder(root, "qlm9_replies");
  Write(qlm9 / "status", status9);
  Write(qlm9 / "info", EncodeQlm9Info({0, {true, false}, {"QLM-9", "1.04.7"}}));
  Write(qlm9 / "values", EncodeQlm9Values(1, 3, {1, 2, 300}));
  Write(qlm9 / "ack", EncodeQlm9WriteAck(1, 4));
  Write(qlm9 / "error", EncodeQlm9Error(0, 3));
  Write(qlm9 / "time", Qlm9WriteTimeFrame(60));

  // The level, the spectrum and the settings serve twice: each alone as a reply, and together as a
  // stream of blocks for svan_frame.
  const TBytes level = EncodeSvanLevel(SvanLevelWord(94.0, false));
  const TBytes spectrum = EncodeSvanSpectrum(kSvanResultsPresent, {700, 710, 720}, 800);
  const TBytes settings = SvanBytes("#1,X2,R2,r3,S2,M3,N12345,W1.2;");
  const fs::path svan = Folder(root, "svan_replies");
  Write(svan / "level", level);
  Write(svan / "last_level", EncodeSvanLevel(1880, true));
  Write(svan / "band_levels", spectrum);
  Write(svan / "settings", settings);
  Write(svan / "setup", SvanBytes(SvanApplySetupText(kSvanAnalyserSetup)));

  const fs::path bus = Folder(root, "bus_frame");
  Write(bus / "replies", AsBlocks({info, state, status5}));
  // One status frame cut after 40 bytes, so the framer must hold the first block until the second
  // completes it. The encoded status has to be at least 40 bytes long for both ranges to be valid.
  Write(bus / "split", AsBlocks({TBytes(status9.begin(), status9.begin() + 40),
                                 TBytes(status9.begin() + 40, status9.end())}));
  // Four bytes arrive in a block of their own ahead of the info frame, so the frame does not begin
  // at the first byte received.
  Write(bus / "noise", AsBlocks({{0x68, 0x02, 0x00, 0x16}, info}));
  // The last two blocks cut the text "#2;" after its first character, with an x in front and two
  // more bytes behind, so it only comes together across blocks.
  Write(Folder(root, "svan_frame") / "replies",
        AsBlocks({level, spectrum, settings, {'x', '#'}, {'2', ';', 0x10, 0x02}}));
  // A frame of the monitor's CRC format: marker, header end 12, flags, data
  // length 2, CRC, data, end. The CRCs are left for the fuzzer to find.
  Write(Folder(root, "crc_frame") / "frame",
        {0x10, 12, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0x11});

  // The path contains a space and a letter outside ASCII, and an option with its value follows it.
  const QByteArray handed =
      TSingleInstance::Encode({"/home/lab/Dane pomiarowe/sprężarka.apm", "--page", "Raport"});
  Write(Folder(root, "single_instance") / "files", TBytes(handed.begin(), handed.end()));
  const std::string line = "4711/94558737760\t/dev/ttyUSB0";
  Write(Folder(root, "port_announcement") / "line", TBytes(line.begin(), line.end()));
  // The length is given because the data holds a zero byte: from the pointer alone QByteArray
  // would stop there and keep 2 of the 4 bytes.
  const QByteArray buffer = BufFileBytes({{2, QByteArray("\x68\x02\x00\x16", 4)},
                                          {0, QByteArray("\x68\x05", 2)},
                                          {1, QByteArray("frame")}});
  Write(Folder(root, "monitor_buffer") / "records", TBytes(buffer.begin(), buffer.end()));
}

}  // namespace
}  // namespace phonix

int main(int argc, char* argv[]) {
  // Exactly one argument is accepted; otherwise nothing is written and the exit code is 2.
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds FOLDER\n";
    return 2;
  }
  phonix::Files(argv[1]);
  phonix::Frames(argv[1]);
  return 0;
}
