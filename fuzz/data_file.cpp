// Measurement data files (".apm"): every record the reader lets through is
// loaded into an object, as opening a file does.

#include "core/tdata.h"
#include "files/tdata_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = phonix::fuzz::InputFile("data.apm");
  phonix::fuzz::WriteInput(path, data, size);
  for (int index = 0; index < 16; ++index) {
    phonix::TData object(phonix::kindObject);
    if (!phonix::LoadFromFile(object, path, index)) break;
  }
  return 0;
}
