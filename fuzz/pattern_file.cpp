// The RSS pattern file: the list of patterns, then the records of the first
// listed patterns loaded as the pattern library does.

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
  // Each load opens the file anew: the first patterns stand for the rest.
  for (std::size_t p = 0; p < list.size() && p < 4; ++p) {
    for (int index = 0; index < 8; ++index) {
      phonix::TData pattern(phonix::kindObject);
      if (!phonix::LoadFromPattern(pattern, path, index, list[p].Position)) break;
    }
  }
  return 0;
}
