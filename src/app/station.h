#pragma once
// TStation: everything below the window. It owns the workspace and the rest of
// the measuring station, the file commands and the report refresher, and
// announces their changes as signals any number of views follow, so no view
// sets a hook on another's object.

#include <QObject>
#include <functional>

#include "app/file_commands.h"
#include "app/measure_station.h"
#include "report/build_report.h"

namespace phonix {

class TFileDialogs;
class TStartDialogView;

class TStation : public QObject {
  Q_OBJECT
 public:
  // The file dialogs are made over the station's workspace and must outlive it.
  using TDialogsOf = std::function<TFileDialogs&(TWorkspace& workspace)>;
  TStation(TStartDialogView& startDialog, const TDialogsOf& dialogsOf, const TFilePlaces& places,
           QObject* parent = nullptr);
  ~TStation() override;

  TWorkspace& Workspace() { return measure_.workspace; }
  TMeasureStation& Measure() { return measure_; }
  TFileCommands& Files() { return files_; }

  // How the report text of an object whose results changed is rebuilt; until
  // it is given, results change without a report.
  void SetReportSettings(const TReportSettings& settings);

 signals:
  // The element joined the workspace at `index` of OpenElements.
  void ElementAdded(TData* element, int index);
  // The element left OpenElements and is not yet freed: let go of it now.
  void ElementRemoved(TData* element, int index);
  // The nodes of `file` show a new text or read-only state; null when only
  // files came or went.
  void TreeChanged(TData* file);
  // The state image of one node may have changed.
  void NodeStateChanged(TData* element);
  // The current element (and its object) changed.
  void CurrentChanged(TData* element, TData* object);
  // The current element's data changed under the views: they reload.
  void CurrentRefresh();
  // The settings category of the object is to show.
  void ObjectCategoryAsked();
  // The object's results changed; its report text is rebuilt already.
  void ResultsChanged(TData* object);
  // A sound power computation and a statistics update (the service counters).
  void PowerComputed();
  void StatisticsUpdated();
  // A measurement run started (true) or ended.
  void RunningChanged(bool running);
  // A service-mode word was among the start-up parameters.
  void ServiceModeAsked();

 private:
  void ResultsOf(TData* object);

  TMeasureStation measure_;
  TFileCommands files_;
  TNotifyEvent refreshReport_;
};

}  // namespace phonix
