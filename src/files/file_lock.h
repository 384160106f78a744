#pragma once
// The writer lock of a shared file (the pattern file, the correction library):
// an advisory lock (flock) held for a whole read-modify-write, so that two
// program instances, or the program and phonix-tool, never lose each other's
// change. Readers take no lock: a file is only ever replaced whole.
//
// The file itself is replaced by renaming, which would leave a lock on the old
// file behind; the lock is therefore taken on the file's folder (no lock file
// is left lying about). Shared files of one folder share the lock.
//
// A thread that holds the lock may take it again (a look-up and the change it
// leads to under one lock): the inner lock is granted at once and the folder
// stays locked until the outer one ends.

#include <chrono>
#include <string>

namespace phonix {

class TFileLock {
 public:
  explicit TFileLock(std::string path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Waits up to Patience for another writer to finish; false, after the
  // message "... jest właśnie zmieniany ..." (caption "BŁĄD"), when it does not.
  bool Acquire();

  // How long a second writer waits.
  static inline std::chrono::milliseconds Patience{3000};

 private:
  std::string path_;
  std::string folder_;
  int fd_ = -1;
  bool nested_ = false;
};

}  // namespace phonix
