#pragma once
// The question before unapplied page edits are lost, with the remembered
// context: the same situation asked again gets the remembered answer when it
// was "yes", or while a batch of files is opened past its first file.

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace phonix {

class TData;

struct TEditContext {
  const TData* element = nullptr;
  int filesAdded = 0;  // files added to the tree so far
  int mainIndex = -1;  // current category pair
  int subIndex = -1;
  std::array<int, 3> node{-1, -1, -1};  // object-tree place of the selection
  bool operator==(const TEditContext&) const = default;
};

class TPendingEditsGuard {
 public:
  // True to go on (and the edits are to be dropped when pending).
  // context: none when nothing is selected in the object tree.
  // ask: the question; called only when it must be asked.
  bool Confirm(const std::optional<TEditContext>& context, bool pending, bool batchPastFirst,
               const std::function<bool()>& ask);
  void Clear() { remembered_.reset(); }

 private:
  struct TRemembered {
    TEditContext context;
    bool answer;
  };
  std::optional<TRemembered> remembered_;
};

// The category pages whose typed edits wait for "Zastosuj" and are lost when
// the window leaves `category` while `current` is shown. They count only when
// the page left has edits of its own (the pages under "Warunki pomiaru:"
// always, "Dane obiektu" only on a pattern's root object); then every such
// page with edits drops them. Empty when nothing is to be asked.
// pending: the page of a category has unapplied edits.
std::vector<int> PendingEditPages(int category, const TData* current,
                                  const std::function<bool(int category)>& pending);

}  // namespace phonix
