#pragma once
// Ends the event loop on SIGINT and SIGTERM, so that the simulator closes its
// terminals and removes its links on the way out.

namespace phonix::sim {

void QuitOnSignals();

}  // namespace phonix::sim
