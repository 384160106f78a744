#pragma once
// Saving the measurement table and chart ("Wyniki" menu and the hover
// buttons of the measurement page): the file kinds offered, the extension put
// right before the overwrite question, and the write through a temporary file.

#include <functional>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "files/byte_io.h"

namespace phonix {

// One kind of file the save dialog offers: its filter text and extension.
struct TExportKind {
  std::string text;       // "Pliki tekstowe (*.txt)"
  std::string extension;  // ".txt"
};

// The table: text with tabs (the first) or CSV; the chart: BMP (the first) or PNG.
const std::vector<TExportKind>& ExportKinds(bool chart);

// The chosen name with the extension of the chosen kind, unless it ends with
// the extension of another offered kind already. kind: 0-based.
std::string ExportFileName(std::string chosen, const std::vector<TExportKind>& kinds, int& kind);

class TMeasureExport {
 public:
  explicit TMeasureExport(TFileDialogs& dialogs) : dialogs_(dialogs) {}

  // Asks for the file, asks before replacing one, and writes what content
  // gives for the kind chosen (0-based). False when cancelled or not written;
  // a failed write is reported.
  bool Save(bool chart, const std::string& proposedName,
            const std::function<TBytes(int kind)>& content);

 private:
  TFileDialogs& dialogs_;
  std::string folder_;
  int tableKind_ = 0;
  int chartKind_ = 0;
};

}  // namespace phonix
