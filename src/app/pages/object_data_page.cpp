/*
 * Fills the table of band rows plus a total row with display texts from the workspace's current
 * object, and writes typed nominal levels back to it. Load rebuilds the rows, then the
 * meteorological column and the uncertainty texts, and has the view redraw. EditNominal changes
 * only the row texts and sets modified_; Apply parses those texts into the object, has the results
 * recalculated and loads again. The row texts are thus the edit buffer, and NominalValue must be
 * able to read what DbText writes.
 */
#include "app/pages/object_data_page.h"

#include <cmath>

#include "core/bands.h"
#include "core/element_kind.h"
#include "core/meteo_corrections.h"
#include "core/number_format.h"
#include "core/power_command.h"
#include "core/sound_power.h"
#include "core/tdata.h"
#include "core/tenths.h"
#include "core/workspace.h"

namespace phonix {

namespace {

constexpr const char* kTotalLabel = "zakres A";

std::string DbText(double value) {
  return FormatFixed(value, 1) + " dB";
}

// An unset value gives an empty cell, which keeps it apart from a real 0.0 dB.
std::string CellText(const TData& object, int row, int band) {
  return object.IsCorrectionSet(row, band) ? DbText(object.GetCorrection(row, band)) : "";
}

// 10·lg of the energy sum, 0.1 dB steps; nothing without a value.
std::optional<double> EnergySumOf(const std::vector<double>& levels) {
  // An empty sum would take the logarithm of 0 and yield minus infinity.
  if (levels.empty()) return std::nullopt;
  double sum = 0;
  for (double level : levels) sum += std::pow(10.0, level / 10);
  // Two levels of 80 dB add up to 2e8, so 83.01, returned as 83.0.
  return std::round(10 * std::log10(sum) * 10) / 10;
}

}  // namespace

// Skips whatever is not part of the number, so the cell's own "85.3 dB" reads back as 85.3. The
// first comma or point becomes the decimal point; after it only digits count, so "1.234,5" gives
// 1.2345. A minus is kept anywhere before the separator, and ParseDecimal decides whether the
// result is a number.
std::optional<double> NominalValue(const std::string& text) {
  std::string number;
  bool separator = false;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (separator) {
      if (digit) number += c;
    } else if (digit || c == '-') {
      number += c;
    } else if (c == ',' || c == '.') {
      number += '.';
      separator = true;
    }
  }
  return ParseDecimal(number);
}

std::string GridBandLabel(int band) {
  std::string label = BandLabel(band);
  // "kHz" is looked for first: in "1kHz" a search for "Hz" alone would split the label as "1k Hz"
  // instead of "1 kHz".
  const std::size_t unit = label.find(label.find("kHz") != std::string::npos ? "kHz" : "Hz");
  if (unit == std::string::npos) return label;
  return label.substr(0, unit).append(1, ' ').append(label, unit);
}

TObjectPage::TObjectPage(TWorkspace& workspace, TSoundPower& power, TObjectPageHost& host,
                         TObjectPageView& view)
    : workspace_(workspace), power_(power), host_(host), view_(view) {}

void TObjectPage::LoadFromCurrent() {
  // Unapplied edits survive a reload of the same object; loading would overwrite them with the
  // stored values. A different current object is loaded regardless.
  if (modified_ && object_ == workspace_.CurrentObject()) {
    RefreshStates();
    return;
  }
  Load();
}

void TObjectPage::Load() {
  object_ = workspace_.CurrentObject();
  // Fresh rows also drop the colours and meteo texts of the previous object. Without an object
  // just the labels remain.
  rows_.assign(kTotalRow + 1, {});
  for (int i = 0; i < kTotalRow; ++i)
    rows_[static_cast<std::size_t>(i)].band = GridBandLabel(kBandIndexMin + i);
  rows_[kTotalRow].band = kTotalLabel;
  if (object_) {
    const TData& o = *object_;
    const double limit = std::abs(o.CorK2Max());
    for (int i = 0; i < kTotalRow; ++i) {
      const int band = kBandIndexMin + i;
      TPowerRow& row = rows_[static_cast<std::size_t>(i)];
      row.computed = CellText(o, -1, band);
      // The nominal and correction columns and their colours exist only for a reference source.
      if (!Pattern()) continue;
      row.nominal = CellText(o, -2, band);
      row.correction = CellText(o, -3, band);
      // Band indexes divisible by 3 are the octave rows. With octave data the others are greyed
      // and never turn red.
      const bool octaveRow = band % 3 == 0;
      row.grey = o.BandType() == btOctave && !octaveRow;
      row.red = o.IsCorrectionSet(-3, band) && std::abs(o.GetCorrection(-3, band)) > limit &&
                (o.BandType() != btOctave || octaveRow);
    }
    TPowerRow& total = rows_[kTotalRow];
    total.computed = o.HasLwA() ? DbText(o.GetLwA()) : "";
    if (Pattern()) {
      total.nominal = o.HasRssLwA() ? DbText(o.GetRssLwA()) : "";
      total.correction = o.HasRssDiffA() ? DbText(o.GetRssDiffA()) : "";
      total.red = o.HasRssDiffA() && std::abs(o.GetRssDiffA()) > limit;
    }
  }
  // Writes into rows_, so it has to follow the filling above.
  LoadMeteo();
  LoadUncertainty();
  modified_ = false;
  view_.ShowValues();
  RefreshStates();
}

void TObjectPage::LoadMeteo() {
  meteoText_.clear();
  meteoShown_ = false;
  if (!object_) return;
  const TData& o = *object_;
  const std::optional<TMeteoCorrections> c = MeteoCorrectionsOf(o);
  if (!c) {
    meteoText_ = "C1, C2: " + MeteoMissingText(o);
    return;
  }
  // One sum shifts the total and each band alike: with a sum of 0.4 dB, 90.0 dB becomes 90.4 dB.
  const double sum = ShownSum(*c);
  meteoShown_ = true;
  meteoText_ = "C1 = " + DbText(c->C1) + ", C2 = " + DbText(c->C2);
  if (o.HasLwA()) meteoText_ += ", LwA + C1 + C2 = " + DbText(o.GetLwA() + sum);
  for (int i = 0; i < kTotalRow; ++i) {
    const int band = kBandIndexMin + i;
    if (o.IsCorrectionSet(-1, band))
      rows_[static_cast<std::size_t>(i)].meteo = DbText(o.GetCorrection(-1, band) + sum);
  }
  if (o.HasLwA()) rows_[kTotalRow].meteo = DbText(o.GetLwA() + sum);
}

void TObjectPage::LoadUncertainty() {
  uncertaintyText_.clear();
  uncertaintyNote_.clear();
  if (!object_) return;
  const TData& o = *object_;
  const std::optional<TUncertainty> u = UncertaintyOf(o, host_.SigmaR0());
  if (!u) {
    uncertaintyText_ = "U: " + UncertaintyMissingText(o.Standard());
    return;
  }
  // Without a total level there is nothing to attach the uncertainty to, and both texts stay
  // empty.
  if (!o.HasLwA()) return;
  uncertaintyText_ = UncertaintyLine(o.GetLwA(), u->U);
  uncertaintyNote_ = "σR0 = " + DbText(u->sigmaR0) + ", σomc " +
                     (u->sigmaOmc ? "= " + DbText(*u->sigmaOmc) : std::string(kSigmaOmcMissing));
}

void TObjectPage::RefreshStates() {
  view_.ShowStates();
}

std::string TObjectPage::DescriptionHeader() const {
  return Pattern() ? "opis źródła dźwięku odniesienia:" : "opis badanego obiektu:";
}

std::string TObjectPage::Description() const {
  return object_ ? object_->ObjectDescription() : std::string();
}

void TObjectPage::SetDescription(const std::string& text) {
  if (object_) object_->SetObjectDescription(text);
}

// True implies that object_ is set; Load, EditNominal and Apply rely on this before dereferencing
// it.
bool TObjectPage::Pattern() const {
  return object_ && object_->Reference();
}

bool TObjectPage::BandGridEnabled() const {
  return object_ && object_->BandType() != btLevelA;
}

bool TObjectPage::TotalRowEnabled() const {
  return object_ && object_->BandType() == btLevelA;
}

bool TObjectPage::CalculateEnabled() const {
  return object_ && object_->Kind() == kindObject && !object_->ReadOnly() && !host_.Busy();
}

void TObjectPage::EditNominal(int row, const std::string& text) {
  if (!Pattern() || row < 0 || row > kTotalRow) return;
  TPowerRow& cell = rows_[static_cast<std::size_t>(row)];
  const std::optional<double> value = NominalValue(text);
  std::string shown = cell.nominal;
  // Blank text clears the cell. Unreadable text, a value above kNoLevel or a read-only object
  // keeps the old text.
  if (!object_->ReadOnly()) {
    if (text.find_first_not_of(' ') == std::string::npos) {
      shown.clear();
    } else if (value && *value <= kNoLevel) {
      shown = DbText(*value);
    }
  }
  // Compares the formatted texts, so retyping the same value does not count as a modification.
  if (shown != cell.nominal) {
    cell.nominal = shown;
    modified_ = true;
    if (row != kTotalRow) ShowNominalTotal();
  }
  // Redrawn even when nothing changed, so that the view shows the kept text in place of a refused
  // entry.
  view_.ShowValues();
  view_.ShowStates();
}

// While bands are typed, the total shows their energy sum.
void TObjectPage::ShowNominalTotal() {
  std::vector<double> levels;
  for (int i = 0; i < kTotalRow; ++i) {
    if (const auto v = NominalValue(rows_[static_cast<std::size_t>(i)].nominal))
      levels.push_back(*v);
  }
  const std::optional<double> sum = EnergySumOf(levels);
  rows_[kTotalRow].nominal = sum ? DbText(*sum) : "";
}

void TObjectPage::Apply() {
  if (!modified_ || !Pattern() || object_->ReadOnly()) return;
  TData& o = *object_;
  // Brings a cell's text to a storable level: capped at kNoLevel and rounded to 0.1 dB, or no
  // value when it can't be read.
  const auto level = [](const std::string& text) -> std::optional<double> {
    const std::optional<double> v = NominalValue(text);
    if (!v) return std::nullopt;
    return std::round(std::min(*v, kNoLevel) * 10) / 10;
  };
  std::optional<double> total;
  // A-level objects take the typed total and leave the bands alone; otherwise the total is
  // recomputed from the bands and a typed one is ignored.
  if (o.BandType() == btLevelA) {
    total = level(rows_[kTotalRow].nominal);
  } else {
    std::vector<double> levels;
    for (int i = 0; i < kTotalRow; ++i) {
      const std::optional<double> v = level(rows_[static_cast<std::size_t>(i)].nominal);
      // An emptied cell must overwrite the old nominal value, hence the unset marker.
      o.SetCorrection(-2, kBandIndexMin + i, v ? *v : static_cast<double>(kTenthsUnset));
      if (v) levels.push_back(*v);
    }
    total = EnergySumOf(levels);
  }
  o.SetRssLwA(total ? *total : static_cast<double>(kTenthsUnset));
  host_.ObjectChanged(&o);
  // Runs after the nominal levels and their total are stored; the Load that follows shows the
  // outcome and clears modified_.
  power_.RecalcResultsIfComplete(&o);
  Load();
}

void TObjectPage::Calculate() {
  if (!CalculateEnabled()) return;
  CalculateSoundPower(power_, object_);
  Load();
}

}  // namespace phonix
