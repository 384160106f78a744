/*
 * Holds the page that edits the defaults a new object starts with. A change to a setting lands in
 * the page's own copies first, then Store writes them all to the host's TDefault, fits them to the
 * store limits and reads them back, so the page shows what was really kept. Texts skip that round
 * trip and go straight into the defaults. Opening a file replaces the defaults as a whole and
 * reloads the page; saving writes the defaults as they stand.
 */
#include "app/pages/config_page.h"

#include <algorithm>
#include <filesystem>

#include "core/bands.h"
#include "core/confirmation.h"
#include "core/counted_twice.h"
#include "core/surfaces.h"
#include "files/defaults_file.h"
#include "files/record_file.h"
#include "files/safe_file.h"
#include "measure/settings_rules.h"

namespace phonix {

namespace fs = std::filesystem;

const char* const kConfigCategoryNames[4] = {"Dane obiektu", "Dane stanowiska", "Obiekt", "Raport"};

void TConfigPage::LoadFromCurrent() {
  LoadSettings();
  view_.ShowValues();
}

void TConfigPage::LoadSettings() {
  const TDefault& d = host_.Defaults();
  // The defaults keep a first band and a count, but the editor takes a last band: it is the one at
  // index BandCount - 1, counted from BandMin. The A level has no bands and passes 0.
  const int bandMax =
      d.BandType == btLevelA ? 0 : BandIndexOf(d.BandType, d.BandMin, d.BandCount - 1);
  edits_.Load(d.Standard, d.AreaType, {d.SphereRadius, d.Dim_X, d.Dim_Y, d.Dim_Z}, d.DevMax,
              d.BandType, d.BandMin, bandMax);
  channels_ = d.ChannelCount;
  cycles_ = d.Cycle;
  time_ = d.NeedMeasureTime;
  countedTwice_ = d.CountedTwice;
}

// Every accepted change goes into the defaults at once, with the time and the
// cycles the stores hold: a time beyond them would stop every new object's run.
void TConfigPage::Store() {
  TDefault& d = host_.Defaults();
  // The requirement limits follow a change of standard only: a defaults file may hold others.
  if (edits_.Standard() != d.Standard) d.SetStandard(edits_.Standard());
  d.AreaType = edits_.AreaType();
  // A field without a value keeps what the defaults already hold, so an empty size never reaches
  // them.
  const auto value = [this](TDecimalField f, float previous) {
    return static_cast<float>(edits_.DecimalValue(f).value_or(previous));
  };
  // The dfRadius field has two uses: the radius for surfaces that have one, the X dimension for
  // the others. Sizes of the kind not in use stay untouched in the defaults.
  if (edits_.UsesRadius()) {
    d.SphereRadius = value(dfRadius, d.SphereRadius);
  } else {
    d.Dim_X = value(dfRadius, d.Dim_X);
    d.Dim_Y = value(dfDimY, d.Dim_Y);
    d.Dim_Z = value(dfDimZ, d.Dim_Z);
  }
  d.DevMax = edits_.DecimalValue(dfDevMax).value_or(d.DevMax);
  d.BandType = edits_.BandChoice();
  // In octave mode the first band has to be an octave band, so the edited one is moved to the
  // nearest.
  d.BandMin = d.BandType == btOctave ? NearestOctave(edits_.BandMin()) : edits_.BandMin();
  d.BandCount = edits_.BandCount();
  d.ChannelCount = channels_;
  d.Cycle = cycles_;
  d.NeedMeasureTime = time_;
  d.CountedTwice = countedTwice_;
  // Fitting may change values just written, so it comes before the reload; otherwise the page
  // would go on showing the unfitted ones.
  FitDefaultsToStore(d);
  LoadSettings();
  view_.ShowValues();
}

void TConfigPage::SetCategory(int category) {
  // The range test relies on ccObjectText being the first category and ccReportHeader the last.
  if (category < ccObjectText || category > ccReportHeader) return;
  category_ = category;
  view_.ShowValues();
}

const std::string& TConfigPage::Text() const {
  const TDefault& d = host_.Defaults();
  switch (category_) {
    case ccPlaceText: return d.PlaceDescription;
    case ccReportHeader: return d.ReportHeader;
    default: return d.ObjectDescription;
  }
}

std::string TConfigPage::TextCaption() const {
  return category_ == ccReportHeader ? "Nagłówek raportu:" : "";
}

void TConfigPage::TextEdited(const std::string& text) {
  TDefault& d = host_.Defaults();
  switch (category_) {
    case ccObjectText: d.ObjectDescription = text; break;
    case ccPlaceText: d.PlaceDescription = text; break;
    case ccReportHeader: d.ReportHeader = text; break;
    // The settings category has no text of its own, so a late edit from the memo is dropped here.
    default: break;
  }
}

// --- The settings panel --------------------------------------------------------------------

int TConfigPage::CyclesMax() const {
  return MaxCyclesFor(channels_, edits_.BandCount());
}

int TConfigPage::TimeMax() const {
  return MaxTimeFor(channels_, edits_.BandCount());
}

std::string TConfigPage::MaxTimeLabel() const {
  return MaxTimeText(TimeMax());
}

void TConfigPage::SetStandard(int index) {
  if (edits_.SetStandard(index)) Store();
}

bool TConfigPage::SetAreaType(int areaType) {
  if (!edits_.AreaTypeAllowed(areaType)) {
    // The control already shows the refused choice; redrawing puts the kept one back.
    view_.ShowValues();
    return false;
  }
  if (edits_.SetAreaType(areaType)) Store();
  return true;
}

void TConfigPage::EndDecimal(TDecimalField field, const std::string& text) {
  if (edits_.EndDecimal(field, text)) {
    Store();
    return;
  }
  view_.ShowValues();
}

void TConfigPage::CancelDecimal(TDecimalField field) {
  edits_.CancelDecimal(field);
  view_.ShowValues();
}

void TConfigPage::SetBandChoice(int choice) {
  if (edits_.SetBandChoice(choice)) Store();
}

void TConfigPage::SetBandMin(int band) {
  if (edits_.SetBandMin(band)) Store();
}

void TConfigPage::SetBandMax(int band) {
  if (edits_.SetBandMax(band)) Store();
}

void TConfigPage::SetTime(int seconds) {
  time_ = seconds;
  Store();
}

void TConfigPage::SetChannels(int value) {
  // Clamped before Store, because CyclesMax and TimeMax are computed from this count; 0 becomes 1.
  channels_ = std::clamp(value, 1, kMaxPositions);
  Store();
}

void TConfigPage::SetCycles(int value) {
  cycles_ = value;
  Store();
}

void TConfigPage::EndCountedTwice(const std::string& text) {
  // Taken as typed; the reload at the end of Store brings back the list as the defaults keep it.
  countedTwice_ = text;
  Store();
}

// --- Files ----------------------------------------------------------------------------------

std::string TConfigPage::DialogFolder() const {
  return folder_.empty() ? host_.Places().baseFolder : folder_;
}

bool TConfigPage::Take(const std::string& path) {
  // Reading into a local object leaves the current defaults whole when the file can't be read.
  TDefault defaults;
  if (!ReadDefaults(path, defaults)) return false;
  FitDefaultsToStore(defaults);
  host_.Defaults() = defaults;
  LoadFromCurrent();
  return true;
}

bool TConfigPage::Write(const std::string& path) {
  if (WriteDefaults(path, host_.Defaults(), host_.Places().Backup())) return true;
  ShowSaveError(path);
  return false;
}

bool TConfigPage::OpenDefault() {
  const std::string path = host_.Places().DefaultsFile();
  if (Take(path)) return true;
  ShowMessage("Nie odnaleziono pliku\r\n" + path, "BŁĄD", styleExclamation);
  return false;
}

bool TConfigPage::OpenFromFile() {
  TSaveChoice choice;
  choice.title = "Otwórz";
  choice.folder = DialogFolder();
  choice.filter = kSettingsFilter;
  if (!host_.ChooseOpenFile(choice)) return false;
  // Remembered before the read, so the next dialog starts in this folder even if the file turns
  // out unreadable.
  folder_ = fs::path(choice.fileName).parent_path().string();
  return Take(choice.fileName);
}

bool TConfigPage::SaveAsDefault() {
  return Write(host_.Places().DefaultsFile());
}

bool TConfigPage::SaveToFile() {
  TSaveChoice choice;
  choice.folder = DialogFolder();
  choice.fileName = kDefaultsFileName;
  choice.filter = kSettingsFilter;
  std::string path;
  if (!ChooseSavePath(host_.Dialogs(), choice, ".dat", path)) return false;
  folder_ = fs::path(path).parent_path().string();
  return Write(path);
}

}  // namespace phonix
