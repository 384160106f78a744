/*
 * Turns an entry's name into its present byte position by listing the library or pattern file
 * afresh, and can run a callback on that position under the file's lock. Both kinds of file share
 * the two templates; the public functions supply only the matching listing or finder. The messages
 * for a failed write and for an unsuitable name are built here too.
 */
#include "app/pages/library_access.h"

#include <algorithm>
#include <vector>

#include "core/confirmation.h"
#include "core/cp1250.h"
#include "files/file_lock.h"
#include "files/tdata_file.h"

namespace phonix {

namespace {

// With duplicate names the first entry in list order wins.
template <typename TEntry>
std::optional<std::uint64_t> PositionOf(const std::vector<TEntry>& list, const std::string& name) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&name](const TEntry& e) { return e.Name == name; });
  if (found == list.end()) return std::nullopt;
  return found->Position;
}

template <typename TFile, typename TFind>
bool UnderLock(const TFile& file, const std::string& name, TFind find,
               const std::function<bool(std::uint64_t)>& use) {
  // The lock has to come before `find`, and when it is not had neither `find` nor `use` runs.
  TFileLock lock(file.Path());
  if (!lock.Acquire()) return false;
  const std::optional<std::uint64_t> at = find(file, name);
  // This tests whether an entry was found, not whether its position is non-zero: an entry at byte
  // 0 still reaches `use`.
  return at && use(*at);
}

}  // namespace

std::optional<std::uint64_t> FindCorrectionTable(const TCorrectionLibrary& library,
                                                 const std::string& name) {
  std::vector<TCorrectionEntry> list;
  library.ListCorrectionTables(list);
  return PositionOf(list, name);
}

std::optional<std::uint64_t> FindPattern(const TPatternFile& patterns, const std::string& name) {
  std::vector<TPatternEntry> list;
  patterns.ListPatterns(list);
  return PositionOf(list, name);
}

bool WithCorrectionTable(const TCorrectionLibrary& library, const std::string& name,
                         const std::function<bool(std::uint64_t)>& use) {
  return UnderLock(library, name, FindCorrectionTable, use);
}

bool WithPattern(const TPatternFile& patterns, const std::string& name,
                 const std::function<bool(std::uint64_t)>& use) {
  return UnderLock(patterns, name, FindPattern, use);
}

void ShowWriteError(const std::string& path) {
  ShowMessage("Wystąpił błąd podczas zapisu pliku:\r\n" + path, "BŁĄD", styleExclamation);
}

bool CheckLibraryName(const std::string& name) {
  // A character without a cp1250 byte does not survive the trip there and back, so the result then
  // differs from the name.
  if (Cp1250ToUtf8(Utf8ToCp1250(name)) == name) return true;
  ShowMessage("Nazwa '" + name + "' zawiera znaki, których nie można zapisać w pliku.\r\n" +
                  "Podaj inną nazwę.",
              "BŁĄD", styleExclamation);
  return false;
}

bool LoadPatternRoot(TData& pattern, const std::string& patternFile, std::uint64_t position) {
  return LoadFromPattern(pattern, patternFile, 0, position);
}

}  // namespace phonix
