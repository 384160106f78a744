#pragma once
// Shared by the file tests: a scratch folder, a byte builder that knows
// nothing of the program's writer (files are built field by field from the
// published layout), and filled measurement objects.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/tdata.h"

namespace phonix::test {

namespace fs = std::filesystem;

using TFileBytes = std::vector<std::uint8_t>;

class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "phonix-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TTempDir() {
    std::error_code error;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& Path() const { return path_; }
  // Names in the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
    return names;
  }

 private:
  fs::path path_;
};

inline TFileBytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return TFileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rewrites in place and then sets the size: truncating to nothing first makes
// ext4 flush the file to disk, which slows tables of thousands of files.
inline void WriteAll(const fs::path& path, const TFileBytes& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::resize_file(path, bytes.size());
}

// Little-endian fields appended one by one. Remembers where every byte count
// is, so tests can damage them.
struct THandBytes {
  TFileBytes bytes;
  std::vector<std::size_t> counts32;  // int32 counts (texts, extension, record length)
  std::vector<std::size_t> counts16;  // uint16 sizes and lengths
  std::vector<std::size_t> reals32;   // float32 fields
  std::vector<std::size_t> reals64;   // float64 fields (day counts)

  void Raw(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
  void I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  }
  void F32(float v) {
    reals32.push_back(bytes.size());
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    I32(static_cast<std::int32_t>(bits));
  }
  void F64(double v) {
    reals64.push_back(bytes.size());
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // Text already in cp1250 bytes.
  void Text(const std::string& cp1250) {
    counts32.push_back(bytes.size());
    I32(static_cast<std::int32_t>(cp1250.size()));
    Raw(cp1250);
  }
  void Block16(const TFileBytes& block) {
    counts16.push_back(bytes.size());
    U16(static_cast<std::uint16_t>(block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
  }
  void Append(const THandBytes& other) {
    const std::size_t base = bytes.size();
    for (std::size_t at : other.counts32) counts32.push_back(base + at);
    for (std::size_t at : other.counts16) counts16.push_back(base + at);
    for (std::size_t at : other.reals32) reals32.push_back(base + at);
    for (std::size_t at : other.reals64) reals64.push_back(base + at);
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
  }
};

inline const std::string kDataHeader = "Phonix Station DANE POMIAROWE ver. 4.2 ";
inline const std::string kPatternHeader = "Phonix Station WZORCE RSS ver. 4.2 ";

// A small record laid out by hand from the published table. The presence of
// optional fields is given explicitly, not derived from the version.
struct THandRecord {
  std::string version = "4.2";
  bool hasStandard = true;
  bool hasDims = true;
  bool hasBkgMax = true;
  bool hasCr = false;  // the three fields of ts60076_2017
  std::int32_t standard = 1;
  std::int32_t kind = 0;
  std::string patternName;
  std::int32_t areaType = 2;
  std::int32_t bandType = 0, bandCount = 0;
  std::int8_t bandMin = 0;
  std::int32_t channels = 2, time = 3, cycle = 1;
  std::int16_t rangeLow = 400, rangeHigh = 900;
  std::int32_t sampleCount = 1;
  std::uint8_t trueByte = 0xFF;
  bool reference = false, background = false, complete = false;
  std::int32_t extension = 4;
  TFileBytes extensionBytes = {0x0F, 0x00, 0x00, 0x00};  // UsedChannels 15
  std::uint32_t flags = 0;
  std::string description = "Spr\xEA\xBF" "arka";  // "Sprężarka" in cp1250

  THandBytes Bytes() const {
    THandBytes r;
    r.counts32.push_back(0);
    r.I32(0);  // length, set at the end
    r.Text(patternName);
    r.I32(kind);
    r.Text(version);
    if (hasStandard) r.I32(standard);
    r.I32(areaType);
    r.I32(bandType);
    r.I32(bandCount);
    r.U8(static_cast<std::uint8_t>(bandMin));
    r.I32(channels);
    r.I32(time);
    r.I32(cycle);
    r.F32(2.5f);
    if (hasDims) r.F32(3), r.F32(5), r.F32(1.5f);
    r.F32(2.0f);   // DevMax
    r.F32(6.0f);   // dLbkgMin
    if (hasBkgMax) r.F32(12.0f);
    if (hasCr) r.F32(3.5f), r.F32(8.5f), r.F32(2.5f);
    r.F32(4.0f);   // CorK2Max
    r.Text("1, 2");
    r.U16(static_cast<std::uint16_t>(rangeLow));
    r.U16(static_cast<std::uint16_t>(rangeHigh));
    r.I32(sampleCount);
    r.U8(trueByte);                    // HasData
    r.U8(complete ? trueByte : 0);     // Complete
    r.I32(915);                        // LwA 91.5
    r.U8(reference ? trueByte : 0);
    r.U8(background ? trueByte : 0);
    r.U8(0);                           // UseSingleChannel
    r.I32(1);                          // NumSingleChannel
    r.F64(45000.5);
    r.F64(45000.75);
    for (int i = 0; i < 32; ++i) r.U8(static_cast<std::uint8_t>(31 - i));
    for (std::int32_t v : {215, 10130, 455, 12, INT32_MIN, INT32_MIN, INT32_MIN}) r.I32(v);
    // Correction table: first band, spare, count, flags, 240 cells.
    r.U8(static_cast<std::uint8_t>(-16)), r.U8(0), r.U8(0), r.U8(0);
    r.I32(30);
    for (int row = 0; row < 8; ++row) r.U8(row == 3 || row == 5 ? 1 : 0);
    for (int cell = 0; cell < 240; ++cell) r.I32(cell == 100 ? -15 : INT32_MIN);
    // Store of 2 positions, A only, 1 sample: ceil(1.5 * 3 * 1 * 3) = 14 bytes.
    TFileBytes store(14, 0);
    store[9] = 0x4C, store[10] = 0x83;  // cell (-1, -1, 0) = 84.4 dB
    r.Block16(store);
    for (int array = 0; array < 3; ++array) {
      r.counts16.push_back(r.bytes.size());
      r.U16(2);
      r.U16(array == 0 ? 1 : 0);
      r.U8(array == 0 ? 1 : 0), r.U8(0);
    }
    r.counts32.push_back(r.bytes.size());
    r.I32(extension);
    r.bytes.insert(r.bytes.end(), extensionBytes.begin(), extensionBytes.end());
    r.I32(static_cast<std::int32_t>(flags));
    r.Block16({1, 2, 3});  // ExtraData
    r.Text(description);
    r.Text("Hala \xB3" "adunku");  // "Hala ładunku"
    r.Text("Nag\xB3\xF3wek");      // "Nagłówek"
    r.Text("");
    r.Text("Uwagi");
    const auto length = static_cast<std::int32_t>(r.bytes.size());
    for (int i = 0; i < 4; ++i) r.bytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
    return r;
  }
};

// An object of any kind and band type with levels, flags, scalars,
// corrections and texts, as a measurement and an edit would leave it.
inline void FillData(TData& data, int bandType, int bandCount, int bandMin) {
  data.SetLayout(bandType, bandCount, 4, 1, 3, bandMin);
  const int bands = bandType == 0 ? 1 : data.BandCount();
  int samples = 0, positions = 0, unused = 0;
  data.GetDims(positions, unused, samples);
  for (int s = 0; s < samples; ++s) {
    for (int ch = 0; ch < data.ChannelCount(); ++ch) {
      for (int b = 0; b < bands; ++b) {
        data.PutLevel(ch, bandType == 0 ? -1 : b, 60.0 + ch + 0.1 * b + s, s);
      }
    }
  }
  data.SetOverload(1, bandType == 0 ? -1 : 0, true, 0);
  data.PutLevel(-1, -1, 70.3, -1);
  data.SetIncluded(0, bandType == 0 ? -1 : 0, false, 0);
  data.SetTemperature(21.5);
  data.SetPressure(1013.2);
  data.SetK2A(1.1);
  data.SetLwA(88.8);
  data.SetCorrection(2, -4, -0.7);
  data.SetCorrectionUsed(2, true);
  data.SetCountedTwice("1, 3");
  data.SetChannelMap(0, 7);
  data.SetUsedChannels(0x3F);
  data.SetRangeLow(350);
  data.SetRangeHigh(1010);
  data.SetObjectDescription("Sprężarka śrubowa ŁÓDŹ");
  data.SetPlaceDescription("Hala 2\r\npiętro");
  data.SetReportUserText("Uwagi: ¦ ąę");
}

}  // namespace phonix::test
