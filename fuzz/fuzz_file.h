#pragma once
// The readers take file names: each input is written to one file per process
// in a memory-backed folder and read from there.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace phonix::fuzz {

inline std::string InputFile(const char* name) {
  const std::filesystem::path folder =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::filesystem::path own = folder / ("phonix-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(own);
  return (own / name).string();
}

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace phonix::fuzz
