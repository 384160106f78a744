// Two processes writing the shared files: the writer lock keeps every change,
// and a writer that waits too long is told so while readers go on.
#include "files/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "file_test_support.h"
#include "files/correction_library.h"
#include "files/pattern_file.h"
#include "files/tdata_file.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

// Makes other processes and a second thread compete for the writer lock on the pattern file and
// the correction library. The fixture puts both files in one scratch folder, and a forked child
// works on the same paths through its own copy of the objects. A child's memory is separate, so
// its results come back only as an exit code, as bytes in a pipe or in the files themselves.
// TFileLock::Patience, the time a writer waits, is static: tests shorten it and the fixture's
// destructor puts it back.
constexpr int kWrites = 25;

TBytes PatternRecords(const std::string& name) {
  TData root(kindObject);
  root.SetReference(true);
  root.SetDataName(name);
  TBytes records;
  AppendRecord(root, records);
  return records;
}

// Runs `work` in a child process; its exit code says whether it succeeded.
pid_t Spawn(const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  // The child leaves through _exit, so no destructors run in it; otherwise its copy of the fixture
  // would delete the scratch folder while the parent still uses it.
  if (pid == 0) ::_exit(work() ? 0 : 1);
  return pid;
}

bool Succeeded(pid_t pid) {
  int status = 0;
  // A child killed by a signal has no exit code, so WIFEXITED is asked before WEXITSTATUS is
  // trusted.
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FileLockTest : public ::testing::Test {
 protected:
  ~FileLockTest() override { TFileLock::Patience = patience_; }

  const std::chrono::milliseconds patience_ = TFileLock::Patience;
  test::TTempDir dir;
  TPatternFile patterns{dir / kPatternFileName, {}};
  TCorrectionLibrary library{dir / kCorrectionLibraryName, {}};
};

TEST_F(FileLockTest, TwoProcessesWritingKeepEveryChange) {
  const auto writer = [&](const std::string& who) {
    // `who` is copied because the parameter ends when writer returns, while the inner function
    // runs later; the fixture and kWrites outlive it.
    return [&, who] {
      TCorrectionValues values;
      values.fill(1.5);
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = who + " " + std::to_string(i);
        if (!patterns.WritePattern(PatternRecords(name), 0)) return false;
        if (!library.WriteCorrectionTable(name, values, 0)) return false;
      }
      return true;
    };
  };
  const pid_t other = Spawn(writer("drugi"));
  EXPECT_TRUE(writer("pierwszy")());
  EXPECT_TRUE(Succeeded(other));

  std::vector<TPatternEntry> patternList;
  std::vector<TCorrectionEntry> tableList;
  ASSERT_TRUE(patterns.ListPatterns(patternList));
  ASSERT_TRUE(library.ListCorrectionTables(tableList));
  std::set<std::string> patternNames, tableNames;
  for (const TPatternEntry& e : patternList) patternNames.insert(e.Name);
  for (const TCorrectionEntry& e : tableList) tableNames.insert(e.Name);
  // 25 writes by each process under different names give 50. A writer that rewrote a file from a
  // stale copy would lose names of the other. Sets are compared because the order depends on
  // scheduling.
  EXPECT_EQ(patternNames.size(), 2u * kWrites);
  EXPECT_EQ(tableNames, patternNames);
}

TEST_F(FileLockTest, SecondWriterWaitsThenIsToldWhileReadersGoOn) {
  test::TScriptedConfirmation script;
  ASSERT_TRUE(patterns.WritePattern(PatternRecords("A"), 0));
  const test::TFileBytes before = test::ReadAll(patterns.Path());

  int held[2], release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  // The child takes the lock, reports 'y' or 'n' through `held`, then blocks on `release`. The
  // lock is local to this function, so it ends when the function returns, before _exit.
  const pid_t holder = Spawn([&] {
    TFileLock lock(patterns.Path());
    char byte = lock.Acquire() ? 'y' : 'n';
    if (::write(held[1], &byte, 1) != 1) return false;
    return ::read(release[0], &byte, 1) == 1;  // holds until told
  });
  char byte = 0;
  // Waits for the child's report, so that no write below can start before the lock is held.
  ASSERT_EQ(::read(held[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  TFileLock::Patience = std::chrono::milliseconds(100);
  script.Then(ansYes).Then(ansYes).Then(ansYes);  // three messages
  std::vector<TPatternEntry> list;
  EXPECT_TRUE(patterns.ListPatterns(list));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(patterns.WritePattern(PatternRecords("B"), 0));
  EXPECT_EQ(script.Last().text, "Plik\r\n" + patterns.Path() +
                                    "\r\njest właśnie zmieniany przez inny program.\r\n"
                                    "Spróbuj ponownie za chwilę.");
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  EXPECT_FALSE(patterns.SetPatternNameAt("C", list[0].Position));
  // The child locked the pattern file's path, yet the library in the same folder is refused too:
  // one lock covers both files.
  EXPECT_FALSE(library.WriteCorrectionTable("tabela", {}, 0));
  EXPECT_EQ(script.Asked().size(), 3u);
  EXPECT_EQ(test::ReadAll(patterns.Path()), before);

  ASSERT_EQ(::write(release[1], "x", 1), 1);
  EXPECT_TRUE(Succeeded(holder));
  TFileLock::Patience = patience_;
  EXPECT_TRUE(patterns.WritePattern(PatternRecords("B"), 0));
  for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
}

// A writer looks an entry up and changes it under one lock: the change takes
// the lock again at once, and its end does not let another writer in.
TEST_F(FileLockTest, TheHolderTakesItsLockAgainWhileOthersStillWait) {
  test::TScriptedConfirmation script;
  TFileLock outer(patterns.Path());
  ASSERT_TRUE(outer.Acquire());
  EXPECT_TRUE(patterns.WritePattern(PatternRecords("A"), 0));
  EXPECT_TRUE(library.WriteCorrectionTable("tabela", {}, 0));
  EXPECT_TRUE(script.Asked().empty());

  TFileLock::Patience = std::chrono::milliseconds(100);
  script.Then(ansYes);
  bool otherGotIt = true;
  // Another thread counts as another writer even inside the holder's process. The two writes above
  // have already ended, so this also shows that their release left `outer` holding the lock.
  std::thread([&] { otherGotIt = TFileLock(library.Path()).Acquire(); }).join();
  EXPECT_FALSE(otherGotIt);
}

}  // namespace
}  // namespace phonix
