// The spectral correction library: its list, then the first listed tables
// (each read opens the file anew, as the program does for the one it needs).

#include "files/correction_library.h"

#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = phonix::fuzz::InputFile(phonix::kCorrectionLibraryName);
  phonix::fuzz::WriteInput(path, data, size);
  const phonix::TCorrectionLibrary library(path, phonix::TBackupPolicy{});
  std::vector<phonix::TCorrectionEntry> list;
  library.ListCorrectionTables(list);
  for (std::size_t i = 0; i < list.size() && i < 8; ++i) {
    phonix::TCorrectionValues values{};
    library.ReadCorrectionTable(list[i].Position, values);
  }
  return 0;
}
