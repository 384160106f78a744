#pragma once
// The Qt side of the file dialogs: the save dialog (the file commands ask
// the overwrite question themselves), the open dialog with several files and
// its "Tylko do odczytu" box, and the pattern dialogs.

#include <QString>
#include <QStringList>

#include "app/file_commands.h"

class QWidget;

namespace phonix::ui {

struct TOpenChoice {
  QStringList files;
  bool readOnly = false;
};

class TQtFileDialogs : public TFileDialogs {
 public:
  TQtFileDialogs(QWidget* owner, const TFilePlaces& places) : owner_(owner), places_(places) {}

  void SetPlaces(const TFilePlaces& places) { places_ = places; }

  bool SaveAs(TSaveChoice& choice) override;
  bool ChoosePattern(std::uint64_t& position, bool& readOnly) override;
  bool NewPatternName(std::string& name) override;
  bool RenamePattern(const TData& root, std::string& name) override;

  // "Otwórz": false when cancelled.
  bool Open(const QString& folder, TOpenChoice& choice);
  // One existing file, with the title, folder and filter of `choice`.
  bool OpenOne(TSaveChoice& choice);

 private:
  bool AskPatternName(const QString& title, std::string& name);

  QWidget* owner_;
  TFilePlaces places_;
};

// The filter pairs of a "text|pattern|text|pattern" filter as Qt name filters.
QStringList QtNameFilters(const QString& filter);

// A path shortened in its middle ("/home/…/Dane pomiarowe/plik.apm") to fit
// `width` pixels of the owner's font.
QString ShortenPath(const QWidget* owner, const QString& path, int width);

}  // namespace phonix::ui
