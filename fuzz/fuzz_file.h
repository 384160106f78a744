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

// The process's folder, removed when the fuzzer ends.
class TInputFolder {
 public:
  TInputFolder() {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    path_ = base / ("phonix-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~TInputFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TInputFolder(const TInputFolder&) = delete;
  TInputFolder& operator=(const TInputFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string InputFile(const char* name) {
  static const TInputFolder folder;
  return (folder.Path() / name).string();
}

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace phonix::fuzz
