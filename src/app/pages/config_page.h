#pragma once
// The logic of the new-object defaults page (TFrConfig, "Domyślny obiekt"):
// the default texts and the settings a new object takes. Every accepted
// change goes into the defaults at once; the defaults file is written only by
// "Zapisz...".

#include <string>

#include "app/file_commands.h"
#include "app/window/page.h"
#include "core/new_object_defaults.h"
#include "measure/settings_edits.h"

namespace phonix {

// What the combo "Kategoria:" shows.
enum TConfigCategory { ccObjectText, ccPlaceText, ccSettings, ccReportHeader };
// "Dane obiektu", "Dane stanowiska", "Obiekt", "Raport".
extern const char* const kConfigCategoryNames[4];

inline constexpr const char* kSettingsFilter =
    "Pliki ustawień (*.dat)|*.dat|Wszystkie pliki (*.*)|*.*";

class TConfigPageHost {
 public:
  virtual ~TConfigPageHost() = default;
  virtual TDefault& Defaults() = 0;
  // The base folder holds the defaults file; backups follow the settings.
  virtual TFilePlaces Places() = 0;
  // The open dialog: `choice.fileName` receives the file; false when cancelled.
  virtual bool ChooseOpenFile(TSaveChoice& choice) = 0;
  // The save dialog, without its own overwrite question.
  virtual TFileDialogs& Dialogs() = 0;
};

class TConfigPageView {
 public:
  virtual ~TConfigPageView() = default;
  // Texts, values and enabled states changed.
  virtual void ShowValues() = 0;
};

class TConfigPage : public TPage, public TSettingsEditor {
 public:
  TConfigPage(TConfigPageHost& host, TConfigPageView& view) : host_(host), view_(view) {}

  // LoadDefaultsPage: everything from the defaults.
  void LoadFromCurrent() override;
  void Refresh() override { view_.ShowValues(); }
  bool HasPendingEdits() const override { return false; }
  void DropEdits() override {}
  bool Holds(const TData*) const override { return false; }

  int Category() const { return category_; }
  void SetCategory(int category);
  // The memo of a text category; "Nagłówek raportu:" above the report header.
  const std::string& Text() const;
  std::string TextCaption() const;
  void TextEdited(const std::string& text);

  // --- The settings panel ----------------------------------------------------------------
  const TSettingsEdits& Edits() const override { return edits_; }
  bool BandChoiceEnabled() const { return StandardAllowsBands(edits_.Standard()); }
  bool BandsEnabled() const { return edits_.BandChoice() > 0; }
  int Channels() const { return channels_; }
  int Cycles() const { return cycles_; }
  int CyclesMax() const;
  int Time() const { return time_; }
  int TimeMax() const;
  std::string MaxTimeLabel() const;
  const std::string& CountedTwice() const { return countedTwice_; }

  void SetStandard(int index) override;
  bool SetAreaType(int areaType) override;
  void BeginDecimal(TDecimalField field) override { edits_.BeginDecimal(field); }
  void EndDecimal(TDecimalField field, const std::string& text) override;
  void CancelDecimal(TDecimalField field) override;
  void SetBandChoice(int choice) override;
  void SetBandMin(int band) override;
  void SetBandMax(int band) override;
  void SetTime(int seconds);
  void SetChannels(int value);
  void SetCycles(int value);
  // Leaving the list: normalised against the number of positions.
  void EndCountedTwice(const std::string& text);

  // --- "Otwórz..." and "Zapisz..." --------------------------------------------------------
  // "domyślny" and "z pliku": true when defaults were read.
  bool OpenDefault();
  bool OpenFromFile();
  // "jako domyślny" and "do pliku": true when written.
  bool SaveAsDefault();
  bool SaveToFile();
  // Where the open and save dialogs start.
  std::string DialogFolder() const;

 private:
  void LoadSettings();
  void Store();
  bool Take(const std::string& path);
  bool Write(const std::string& path);

  TConfigPageHost& host_;
  TConfigPageView& view_;
  int category_ = ccObjectText;
  TSettingsEdits edits_;
  int channels_ = 10;
  int cycles_ = 1;
  int time_ = 15;
  std::string countedTwice_;
  std::string folder_;  // of the last chosen file; empty: the base folder
};

}  // namespace phonix
