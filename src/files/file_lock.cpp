#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>

#include "core/confirmation.h"

namespace phonix {

namespace {

constexpr std::chrono::milliseconds kRetryStep{10};

std::string FolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  return error ? folder.string() : canonical.string();
}

// The folders this thread holds locked. A second flock on another descriptor
// of the same folder would wait for the first one, that is for ever.
thread_local std::set<std::string> heldFolders;

}  // namespace

TFileLock::TFileLock(std::string path) : path_(std::move(path)), folder_(FolderOf(path_)) {}

TFileLock::~TFileLock() {
  if (fd_ < 0) return;
  heldFolders.erase(folder_);
  ::close(fd_);  // closing releases the lock
}

bool TFileLock::Acquire() {
  if (fd_ >= 0 || nested_) return true;
  if (heldFolders.count(folder_) != 0) {
    nested_ = true;
    return true;
  }
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A missing folder cannot take the new file either: the write itself fails
  // and its caller reports it.
  if (fd < 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      ShowMessage("Plik\r\n" + path_ + "\r\njest właśnie zmieniany przez inny program.\r\n" +
                      "Spróbuj ponownie za chwilę.",
                  "BŁĄD", styleExclamation);
      return false;
    }
    std::this_thread::sleep_for(kRetryStep);
  }
  fd_ = fd;
  heldFolders.insert(folder_);
  return true;
}

}  // namespace phonix
