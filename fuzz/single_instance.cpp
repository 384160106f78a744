// The parameter list a second start hands to the running program.

#include "app/single_instance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList parameters = phonix::TSingleInstance::Decode(block);
  // What is sent is what arrives, for any list without the separator in it.
  if (phonix::TSingleInstance::Decode(phonix::TSingleInstance::Encode(parameters)) != parameters)
    std::abort();
  return 0;
}
