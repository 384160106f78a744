#pragma once
// The only file dialog the tool needs: "save as" the path named on its command line.

#include <string>
#include <utility>

#include "app/file_commands.h"

namespace phonix::tool {

class TTargetDialogs : public TFileDialogs {
 public:
  explicit TTargetDialogs(std::string target) : target_(std::move(target)) {}
  bool SaveAs(TSaveChoice& choice) override {
    choice.fileName = target_;
    choice.filterIndex = 2;  // the name is taken as given
    return true;
  }
  bool ChoosePattern(std::uint64_t&, bool&) override { return false; }
  bool NewPatternName(std::string&) override { return false; }
  bool RenamePattern(const TData&, std::string&) override { return false; }

 private:
  std::string target_;
};

}  // namespace phonix::tool
