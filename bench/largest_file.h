#pragma once
// The largest realistic data file (19 positions, 30 one-third-octave bands,
// 60 s, three cycles), filled as a run stores it and saved through the
// window's file commands, for the benchmarks that open it.

#include <QString>

#include "core/workspace.h"
#include "ui/window/main_window.h"

namespace phonix::bench {

// Saves the file at `path` and closes it again: the window is left empty.
inline void WriteLargestFile(ui::TFormPHNX& window, const QString& path) {
  TWorkspace& w = window.Workspace();
  const TDefault before = w.Defaults();
  TDefault defaults = before;
  defaults.ChannelCount = 19;
  defaults.NeedMeasureTime = 60;
  defaults.BandType = btThirdOctave;
  defaults.BandMin = kBandIndexMin;
  defaults.BandCount = 30;
  defaults.Cycle = 3;
  w.SetDefaults(defaults);
  TData* root = w.NewObject();
  for (TData* e : w.FileElements(root)) {
    if (e->Kind() == kindObject || (e->Kind() == kindSeries && !w.CyclesOf(e).empty())) continue;
    for (int s = 0; s < e->NeedMeasureTime(); ++s)
      for (int p = 0; p < e->ChannelCount(); ++p)
        for (int b = 0; b < e->BandCount(); ++b) e->PutLevel(p, b, 60 + (p + b + s) % 7, s);
  }
  root->SetDataName(path.toStdString());
  window.Files().SaveFile(root, false, false);
  w.CloseAll();
  w.SetDefaults(before);
}

}  // namespace phonix::bench
