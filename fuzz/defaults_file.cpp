// The new-object defaults file.

#include "files/defaults_file.h"

#include "core/new_object_defaults.h"
#include "files/record_file.h"
#include "fuzz_file.h"

// Each call overwrites the one input file and reads it into a newly built TDefault, so no value
// carries over from an earlier input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = phonix::fuzz::InputFile(phonix::kDefaultsFileName);
  phonix::fuzz::WriteInput(path, data, size);
  phonix::TDefault defaults;
  phonix::ReadDefaults(path, defaults);
  return 0;
}
