/*
 * Derives the elements of a data file from its root, which must not be null. BuildFileTree makes
 * each series from the root and each cycle from the object series through NewChildElement, then
 * moves them all into one flat vector that owns them. The order of creation differs from the order
 * in the vector, which is set only by the final moves.
 */
#include "core/file_tree.h"

#include "core/element_kind.h"
#include "core/standards.h"
#include "core/tdata.h"

namespace phonix {

std::unique_ptr<TData> NewChildElement(const TData& parent, int kind, const std::string& name,
                                       bool background) {
  auto child = std::make_unique<TData>(kind);
  TData& e = *child;
  e.SetReference(parent.Reference());
  e.SetLayout(parent.BandType(), parent.BandCount(), parent.NeedMeasureTime(), 1,
              parent.ChannelCount(), parent.BandMin());
  e.SetBackground(background || parent.Background());
  // Asks the child, not the argument, so that a child of a background parent also takes the
  // single-channel settings when background is false.
  if (e.Background()) {
    e.SetUseSingleChannel(parent.UseSingleChannel());
    e.SetNumSingleChannel(parent.NumSingleChannel());
  }
  e.LoadChannelMap(parent.ChannelMap());
  e.SetStandard(parent.Standard());
  e.SetAreaType(parent.AreaType());
  e.SetSphereRadius(parent.SphereRadius());
  e.SetDim_X(parent.Dim_X());
  e.SetDim_Y(parent.Dim_Y());
  e.SetDim_Z(parent.Dim_Z());
  e.SetDevMax(parent.DevMax());
  e.SetCountedTwice(parent.CountedTwice());
  for (TScalar scalar : {scTemperature, scPressure, scHumidity}) {
    e.LoadScalarTenths(scalar, parent.ScalarTenths(scalar));
  }
  const TCorrectionTable::TBlock block = parent.Corrections().Block();
  e.LoadCorrectionBlock(block);
  e.SetDataName(name);
  // Comes after the setters, so that a modified mark left by them is cleared.
  e.SetModified(false);
  return child;
}

std::vector<std::unique_ptr<TData>> BuildFileTree(std::unique_ptr<TData> root) {
  std::vector<std::unique_ptr<TData>> tree;
  const TData& parent = *root;
  const bool secondBackground = StandardHasSecondBackground(parent.Standard());
  std::unique_ptr<TData> firstBackground = NewChildElement(
      parent, kindSeries, secondBackground ? BackgroundName(1) : SeriesName(true), true);
  std::unique_ptr<TData> objectSeries =
      NewChildElement(parent, kindSeries, SeriesName(false), false);
  std::vector<std::unique_ptr<TData>> cycles;
  // A count of 1 adds no cycle elements. With 3 cycles the tree holds the root, the background,
  // the object series and three cycles, and under ts60076_2017 the second background at the end: 7
  // elements.
  if (parent.Cycle() > 1) {
    // The cycles copy the series before it takes the cycle count.
    for (int i = 0; i < parent.Cycle(); ++i) {
      cycles.push_back(NewChildElement(*objectSeries, kindCycle, CycleName(i), false));
    }
    objectSeries->SetCycle(parent.Cycle());
    // NewChildElement cleared the mark before SetCycle ran, so it is cleared once more.
    objectSeries->SetModified(false);
  }
  std::unique_ptr<TData> secondBackgroundSeries =
      secondBackground ? NewChildElement(parent, kindSeries, BackgroundName(2), true) : nullptr;

  tree.push_back(std::move(root));
  tree.push_back(std::move(firstBackground));
  tree.push_back(std::move(objectSeries));
  for (auto& cycle : cycles) tree.push_back(std::move(cycle));
  if (secondBackgroundSeries) tree.push_back(std::move(secondBackgroundSeries));
  return tree;
}

}  // namespace phonix
