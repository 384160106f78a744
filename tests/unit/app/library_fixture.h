#pragma once
// A base folder of its own with the correction library and the pattern file,
// on top of the core's workspace fixture.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "core/tenths.h"
#include "files/correction_library.h"
#include "files/pattern_file.h"
#include "files/tdata_file.h"
#include "power_fixture.h"

namespace phonix::test {

class LibraryFixture : public PowerFixture {
 protected:
  LibraryFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("phonix-library-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    places.baseFolder = folder.string();
    places.createBackup = false;
  }
  ~LibraryFixture() override { std::filesystem::remove_all(folder); }

  TCorrectionLibrary Library() const { return {places.CorrectionFile(), places.Backup()}; }
  TPatternFile PatternFile() const { return {places.PatternFile(), places.Backup()}; }

  // A table with `value` in every band (kUnsetValue: none).
  void AddTable(const std::string& name, double value) {
    TCorrectionValues values;
    values.fill(value);
    ASSERT_TRUE(Library().WriteCorrectionTable(name, values, 0));
  }
  std::vector<std::string> TableNames() const {
    std::vector<TCorrectionEntry> list;
    Library().ListCorrectionTables(list);
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.Name);
    return names;
  }
  std::vector<std::string> PatternNames() const {
    std::vector<TPatternEntry> list;
    PatternFile().ListPatterns(list);
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.Name);
    return names;
  }

  // A pattern of that layout appended to the pattern file; `fill` sets what
  // it should carry. It stays in the workspace only with `keepOpen`.
  TData* AddPattern(const std::string& name, const TLayout& layout,
                    const std::function<void(TData&)>& fill = {}, bool keepOpen = false) {
    TData* root = NewObject(layout, true);
    root->SetDataName(name);
    if (fill) fill(*root);
    TBytes records;
    for (const TData* e : ws.FileElements(root)) AppendRecord(*e, records);
    EXPECT_TRUE(PatternFile().WritePattern(records, 0));
    for (TData* e : ws.FileElements(root)) {
      e->SetLoadedFromFile(true);
      e->SetModified(false);
    }
    if (keepOpen) return root;
    ws.RemoveFile(root);
    return nullptr;
  }

  std::filesystem::path folder;
  TFilePlaces places;
};

}  // namespace phonix::test
