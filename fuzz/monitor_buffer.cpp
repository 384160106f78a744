// A ".buf" file of the communication monitor. What it reads must write back
// as a file that reads the same.

#include <cstdlib>

#include "devices/monitor/buf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const phonix::TBufContents read = phonix::ParseBufFile(
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (read.result != phonix::TBufRead::Ok) return 0;
  const phonix::TBufContents again =
      phonix::ParseBufFile(phonix::BufFileBytes(read.records, read.version));
  if (again.result != phonix::TBufRead::Ok || again.records != read.records) std::abort();
  return 0;
}
