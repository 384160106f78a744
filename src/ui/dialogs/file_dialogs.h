#pragma once
// The Qt side of the file dialogs: the save dialog (the file commands ask
// the overwrite question themselves), the open dialog with several files and
// its "Tylko do odczytu" box, and the pattern dialogs.

#include <QString>
#include <QStringList>
#include <functional>

#include "app/file_commands.h"
#include "app/pages/choice_corr.h"

class QWidget;

namespace phonix::ui {

struct TOpenChoice {
  QStringList files;
  bool readOnly = false;
};

// Also the library dialog's host: the workspace's open patterns follow its
// renames and removals, and "Edytuj" opens the table editor.
class TQtFileDialogs : public TFileDialogs, public TChoiceCorrHost {
 public:
  TQtFileDialogs(QWidget* owner, TWorkspace& workspace, const TFilePlaces& places)
      : owner_(owner), workspace_(workspace), places_(places) {}

  void SetPlaces(const TFilePlaces& places) { places_ = places; }
  // The tree and the status line after open patterns changed.
  std::function<void()> OnPatternsChanged;

  // TChoiceCorrHost
  TWorkspace& Workspace() override { return workspace_; }
  const TFilePlaces& Places() override { return places_; }
  void EditTable(const std::string& name, const TCorrectionValues& values) override;
  void PatternsChanged() override;

  // The library dialog in modes 0..2 for the environment page: the chosen
  // entry's name, or the new name.
  bool ChooseLibraryEntry(int mode, std::string& name);
  // "Eksploruj": the library of tables (cmTables) or patterns (cmPatterns).
  void Explore(int mode);

  bool SaveAs(TSaveChoice& choice) override;
  bool ChoosePattern(std::uint64_t& position, bool& readOnly) override;
  bool NewPatternName(std::string& name) override;
  bool RenamePattern(const TData& root, std::string& name) override;

  // "Otwórz": false when cancelled.
  bool Open(const QString& folder, TOpenChoice& choice);
  // One existing file, with the title, folder and filter of `choice`.
  bool OpenOne(TSaveChoice& choice);

 private:
  QWidget* owner_;
  TWorkspace& workspace_;
  TFilePlaces places_;
};

// The filter pairs of a "text|pattern|text|pattern" filter as Qt name filters.
QStringList QtNameFilters(const QString& filter);

// A path shortened in its middle ("/home/…/Dane pomiarowe/plik.apm") to fit
// `width` pixels of the owner's font.
QString ShortenPath(const QWidget* owner, const QString& path, int width);

}  // namespace phonix::ui
