#pragma once
// Waiting inside the program's logic while window messages, link events and
// timers go on: the Qt event loop runs in steps of at most 100 ms and the
// wait ends early when its stop condition turns true.

#include <functional>

namespace phonix {

constexpr int kEventWaitStepMs = 100;

// Waits up to ms milliseconds; true when the stop condition ended the wait.
bool EventWait(int ms, const std::function<bool()>& stop = nullptr);

// Waits, with no time limit, until the stop condition turns true.
void EventWaitUntil(const std::function<bool()>& stop);

}  // namespace phonix
