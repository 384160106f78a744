#pragma once
// Ctrl+C or a kill (SIGINT, SIGTERM) while the tool holds the instruments:
// they are released as at a normal end (the USB meter's release is told to
// the other instances, the ports and their locks are let go), then the tool
// ends with 128 + the signal number.

namespace phonix {
class TDevicePanel;
}

namespace phonix::tool {

// For the life of the panel; later signals end the tool as they would anyway.
void ReleaseOnSignals(TDevicePanel& panel);

}  // namespace phonix::tool
