/*
 * Joins the measuring station and the file commands and turns their hooks into Qt signals. The
 * constructor sets the hooks, and the destructor clears those of the measuring side. Changed
 * results, whether from the power computation or the file commands, go through ResultsOf, which
 * refreshes the report before it emits.
 */
#include "app/station.h"

namespace phonix {

// files_ is built over measure_.workspace, so measure_ has to stay declared before files_ in the
// class.
TStation::TStation(TStartDialogView& startDialog, const TDialogsOf& dialogsOf,
                   const TFilePlaces& places, QObject* parent)
    : QObject(parent),
      measure_(startDialog),
      files_(measure_.workspace, dialogsOf(measure_.workspace), places) {
  TWorkspace& w = measure_.workspace;
  w.OnTreeChanged = [this](TData* file) { emit TreeChanged(file); };
  w.OnElementAdded = [this](TData* element, int index) { emit ElementAdded(element, index); };
  // Direct connections only: the element is freed when the signal returns.
  w.OnElementRemoved = [this](TData* element, int index) { emit ElementRemoved(element, index); };
  w.OnNodeStateChanged = [this](TData* element) { emit NodeStateChanged(element); };
  w.OnCurrentChanged = [this](TData* element, TData* object) {
    emit CurrentChanged(element, object);
  };
  w.OnCurrentRefresh = [this] { emit CurrentRefresh(); };
  w.OnSelectObjectCategory = [this] { emit ObjectCategoryAsked(); };
  measure_.power.OnResultsChanged = [this](TData* object) { ResultsOf(object); };
  measure_.power.OnComputed = [this] { emit PowerComputed(); };
  measure_.statistics.OnUpdated = [this] { emit StatisticsUpdated(); };
  measure_.sequencer.OnRunningChanged = [this](bool running) { emit RunningChanged(running); };
  files_.RefreshReportHook = [this](TData* object) { ResultsOf(object); };
  files_.StopMeasurementHook = [this] { measure_.sequencer.BtnSTOPClick(); };
  files_.ServiceModeHook = [this] { emit ServiceModeAsked(); };
}

// The members are destroyed only after this body has run, so the hooks are cleared here, while the
// objects that hold them still exist.
TStation::~TStation() {
  // What closes with the station reaches no view.
  TWorkspace& w = measure_.workspace;
  w.OnTreeChanged = nullptr;
  w.OnElementAdded = nullptr;
  w.OnElementRemoved = nullptr;
  w.OnNodeStateChanged = nullptr;
  w.OnCurrentChanged = nullptr;
  w.OnCurrentRefresh = nullptr;
  w.OnSelectObjectCategory = nullptr;
  measure_.power.OnResultsChanged = nullptr;
  measure_.power.OnComputed = nullptr;
  measure_.statistics.OnUpdated = nullptr;
  measure_.sequencer.OnRunningChanged = nullptr;
}

void TStation::SetReportSettings(const TReportSettings& settings) {
  refreshReport_ = ReportRefresher(measure_.workspace, settings);
}

// The order matters: emitting first would let views read the old report text. refreshReport_
// starts out empty, hence the test.
void TStation::ResultsOf(TData* object) {
  if (refreshReport_) refreshReport_(object);
  emit ResultsChanged(object);
}

}  // namespace phonix
