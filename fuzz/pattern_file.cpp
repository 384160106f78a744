// The RSS pattern file: the list of patterns, then every record of each
// listed pattern loaded as the pattern library does.

#include "files/pattern_file.h"

#include "core/tdata.h"
#include "files/tdata_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = phonix::fuzz::InputFile(phonix::kPatternFileName);
  phonix::fuzz::WriteInput(path, data, size);
  const phonix::TPatternFile patterns(path, phonix::TBackupPolicy{});
  std::vector<phonix::TPatternEntry> list;
  patterns.ListPatterns(list);
  for (const phonix::TPatternEntry& entry : list) {
    for (int index = 0; index < 8; ++index) {
      phonix::TData pattern(phonix::kindObject);
      if (!phonix::LoadFromPattern(pattern, path, index, entry.Position)) break;
    }
  }
  return 0;
}
