// The spectral correction library: its list, then every listed table.

#include "files/correction_library.h"

#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = phonix::fuzz::InputFile(phonix::kCorrectionLibraryName);
  phonix::fuzz::WriteInput(path, data, size);
  const phonix::TCorrectionLibrary library(path, phonix::TBackupPolicy{});
  std::vector<phonix::TCorrectionEntry> list;
  library.ListCorrectionTables(list);
  for (const phonix::TCorrectionEntry& entry : list) {
    phonix::TCorrectionValues values{};
    library.ReadCorrectionTable(entry.Position, values);
  }
  return 0;
}
