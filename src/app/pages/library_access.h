#pragma once
// The correction library and the pattern file as the pages and the library
// dialog use them. An entry is found again by its name right before it is
// used, under the writer lock when a change follows: a rename or removal
// (here or in another window) moves the entries behind it, so a byte position
// remembered from an earlier listing may point at another entry or into the
// middle of one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/correction_library.h"
#include "files/pattern_file.h"

namespace phonix {

class TData;

// The byte position of the table or pattern of that name now; nullopt when
// there is none.
std::optional<std::uint64_t> FindCorrectionTable(const TCorrectionLibrary& library,
                                                 const std::string& name);
std::optional<std::uint64_t> FindPattern(const TPatternFile& patterns, const std::string& name);

// Runs `use` on the position of the entry of that name with the file's writer
// lock held from the look-up to the end of `use`, so another program cannot
// move the entry in between. False when the lock is not had, the entry is
// gone or `use` fails.
bool WithCorrectionTable(const TCorrectionLibrary& library, const std::string& name,
                         const std::function<bool(std::uint64_t)>& use);
bool WithPattern(const TPatternFile& patterns, const std::string& name,
                 const std::function<bool(std::uint64_t)>& use);

// The message of a failed write: "Wystąpił błąd podczas zapisu pliku:" and the path.
void ShowWriteError(const std::string& path);

// A name the library files can hold: cp1250 has a byte for every character.
// Otherwise a message says so and the name is refused.
bool CheckLibraryName(const std::string& name);

// The pattern at `position` read into `pattern` (its root record; errors shown
// by the reader).
bool LoadPatternRoot(TData& pattern, const std::string& patternFile, std::uint64_t position);

}  // namespace phonix
