/*
 * Offers the file kinds for a table or a chart, settles the file name with its extension and
 * writes the content. Save drives it: the remembered folder and kind fill the dialog,
 * ExportFileName is handed over as a callback that also settles the kind, and the content is
 * produced only once a target is chosen.
 */
#include "app/pages/measure_export.h"

#include <algorithm>
#include <filesystem>

#include "core/text_case.h"
#include "files/safe_file.h"

namespace phonix {

const std::vector<TExportKind>& ExportKinds(bool chart) {
  static const std::vector<TExportKind> table{{"Pliki tekstowe (*.txt)", ".txt"},
                                              {"Pliki CSV (*.csv)", ".csv"}};
  static const std::vector<TExportKind> pictures{{"Pliki map bitowych (*.bmp)", ".bmp"},
                                                 {"Obrazy PNG (*.png)", ".png"}};
  return chart ? pictures : table;
}

std::string ExportFileName(std::string chosen, const std::vector<TExportKind>& kinds, int& kind) {
  // One trailing dot goes first, so "wyniki." becomes "wyniki.txt" and not "wyniki..txt".
  if (!chosen.empty() && chosen.back() == '.') chosen.pop_back();
  const auto endsWith = [&chosen](const std::string& extension) {
    return chosen.size() > extension.size() &&
           SameTextIgnoreCase(std::string_view(chosen).substr(chosen.size() - extension.size()),
                              extension);
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (endsWith(kinds[i].extension)) {
      // A typed extension overrides the filter: "a.CSV" under the text filter sets kind to 1, and
      // Save then asks for CSV content.
      kind = static_cast<int>(i);
      return chosen;
    }
  }
  return chosen + kinds[kind].extension;
}

bool TMeasureExport::Save(bool chart, const std::string& proposedName,
                          const std::function<TBytes(int kind)>& content) {
  const std::vector<TExportKind>& kinds = ExportKinds(chart);
  int& remembered = chart ? chartKind_ : tableKind_;
  TSaveChoice choice;
  choice.folder = folder_;
  choice.fileName = proposedName;
  // The dialog counts its filters from 1, the remembered kind counts from 0; fileOf takes the 1
  // off again.
  choice.filterIndex = remembered + 1;
  choice.filter.clear();
  for (const TExportKind& k : kinds) {
    if (!choice.filter.empty()) choice.filter += "|";
    choice.filter += k.text + "|*" + k.extension;
  }
  std::string path;
  int kind = 0;
  const auto fileOf = [&kinds, &kind](const TSaveChoice& c) {
    kind = std::clamp(c.filterIndex - 1, 0, static_cast<int>(kinds.size()) - 1);
    return ExportFileName(c.fileName, kinds, kind);
  };
  if (!ChooseSaveTarget([this](TSaveChoice& c) { return dialogs_.SaveAs(c); }, choice, fileOf,
                        path)) {
    return false;
  }
  // Reached only with a settled target, so cancelling changes nothing, while a failed write still
  // leaves the new kind and folder remembered.
  remembered = kind;
  folder_ = std::filesystem::path(path).parent_path().string();
  return WriteFileShown(path, content(kind));
}

}  // namespace phonix
