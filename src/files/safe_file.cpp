#include "files/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "core/confirmation.h"

namespace phonix {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::path resolved = target;
  // A bounded walk: a loop of links is left to fail at opening.
  for (int hop = 0; hop < 16 && std::filesystem::is_symlink(resolved, error); ++hop) {
    const std::filesystem::path link = std::filesystem::read_symlink(resolved, error);
    if (error) break;
    resolved = link.is_absolute() ? link : resolved.parent_path() / link;
  }
  return resolved;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

constexpr std::string_view kTempPrefix = ".phonix-";
constexpr std::string_view kTempSuffix = ".tmp";

std::string TempName(pid_t pid, unsigned serial) {
  return std::string(kTempPrefix) + std::to_string(pid) + "-" + std::to_string(serial) +
         std::string(kTempSuffix);
}

// The process id in a name of the form ".phonix-PID-N.tmp"; 0 for any other name.
pid_t TempOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix)) return 0;
  const char* const end = name.data() + name.size();
  pid_t pid = 0;
  unsigned serial = 0;
  auto parsed = std::from_chars(name.data() + kTempPrefix.size(), end, pid);
  if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != '-') return 0;
  parsed = std::from_chars(parsed.ptr + 1, end, serial);
  if (parsed.ec != std::errc() || pid <= 0) return 0;
  // Exactly the name a save gives: no sign, no leading zero, nothing more.
  return name == TempName(pid, serial) ? pid : 0;
}

// kill(pid, 0) rather than a look into /proc: it needs no /proc mounted, and
// with /proc mounted hidepid another user's live process is invisible there,
// while kill still tells it apart (EPERM) from a process that is gone (ESRCH).
bool ProcessGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A save cut short (the program killed, the machine down) leaves its
// temporary file behind; the next save into the folder takes it away. Only
// our own names, and only of processes that no longer exist: a live save of
// another instance keeps its file.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const pid_t owner = TempOwner(entries->path().filename().native());
    std::error_code vanished;
    if (owner == 0 || !std::filesystem::is_regular_file(entries->symlink_status(vanished))) {
      continue;
    }
    if (ProcessGone(owner)) ::unlink(entries->path().c_str());
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TSafeFile::TSafeFile(const std::filesystem::path& target) : target_(ResolveLinks(target)) {}

TSafeFile::~TSafeFile() {
  Discard();
}

bool TSafeFile::Open() {
  static std::atomic<unsigned> counter{0};
  Discard();
  const std::filesystem::path folder = target_.parent_path();
  RemoveStaleTemporaries(folder);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    // Hidden, short (the target's name may be as long as a name can be) and
    // unlike any name the program gives its files.
    temp_ = folder / TempName(::getpid(), counter++);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  ok_ = fd_ >= 0;
  if (!ok_) temp_.clear();
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return ok_;
}

bool TSafeFile::Write(const std::uint8_t* data, std::size_t size) {
  if (!ok_) return false;
  if (buffer_.size() + size > kBufferSize && !Flush()) return false;
  if (size >= kBufferSize) {
    ok_ = WriteAll(fd_, data, size);
  } else {
    buffer_.insert(buffer_.end(), data, data + size);
  }
  return ok_;
}

bool TSafeFile::Write(std::string_view bytes) {
  return Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool TSafeFile::Copy(std::istream& source, std::uint64_t count) {
  std::uint8_t block[4096];
  while (ok_ && count > 0) {
    const auto chunk = static_cast<std::streamsize>(std::min<std::uint64_t>(count, sizeof block));
    source.read(reinterpret_cast<char*>(block), chunk);
    if (source.gcount() != chunk) {
      ok_ = false;
      break;
    }
    Write(block, static_cast<std::size_t>(chunk));
    count -= static_cast<std::uint64_t>(chunk);
  }
  return ok_;
}

bool TSafeFile::Flush() {
  if (ok_ && !buffer_.empty()) ok_ = WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok_;
}

bool TSafeFile::Commit() {
  if (!Flush()) {
    Discard();
    return false;
  }
  struct stat previous {};
  if (::stat(target_.c_str(), &previous) == 0) {
    ::fchmod(fd_, previous.st_mode & 07777);
    // Only a privileged user can give a file away; otherwise the writer owns it.
    [[maybe_unused]] const int owned = ::fchown(fd_, previous.st_uid, previous.st_gid);
  }
  ok_ = ::fsync(fd_) == 0;
  ok_ = ::close(fd_) == 0 && ok_;
  fd_ = -1;
  if (ok_) ok_ = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok_) {
    Discard();
    return false;
  }
  temp_.clear();
  SyncFolder(target_.parent_path());
  return true;
}

void TSafeFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  ok_ = false;
}

bool ReplaceFileContent(const std::filesystem::path& target, const TBytes& bytes) {
  TSafeFile file(target);
  return file.Open() && file.Write(bytes) && file.Commit();
}

void ShowSaveError(const std::string& path) {
  ShowMessage("Wystąpił błąd podczas zapisu pliku \r\n" + path, "Błąd", styleExclamation);
}

bool WriteFileShown(const std::string& path, const TBytes& bytes) {
  if (!bytes.empty() && ReplaceFileContent(path, bytes)) return true;
  ShowSaveError(path);
  return false;
}

}  // namespace phonix
