#pragma once
// Detaches an element's OnSetMeasure and OnCloseResAver for the life of a
// scope, so that a computation writing many cells raises neither, and puts
// them back afterwards, also when the computation fails.

#include <utility>

#include "core/tdata.h"

namespace phonix {

class TDetachedHandlers {
 public:
  explicit TDetachedHandlers(TData& element)
      : element_(element),
        setMeasure_(std::exchange(element.OnSetMeasure, nullptr)),
        closeResAver_(std::exchange(element.OnCloseResAver, nullptr)) {}
  ~TDetachedHandlers() {
    element_.OnSetMeasure = std::move(setMeasure_);
    element_.OnCloseResAver = std::move(closeResAver_);
  }
  TDetachedHandlers(const TDetachedHandlers&) = delete;
  TDetachedHandlers& operator=(const TDetachedHandlers&) = delete;

 private:
  TData& element_;
  TNotifySetMeasure setMeasure_;
  TNotifyEvent closeResAver_;
};

}  // namespace phonix
