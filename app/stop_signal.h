#pragma once
// SIGINT and SIGTERM end a run at the next frame, in every mode, so the store is closed
// cleanly and the trace and record end on a whole line. A second one ends the process at once
// (the default action), for a run stuck in a long frame.

namespace app {

// Before the engine starts: SDL would otherwise take the signals and turn them into a quit
// event that only a window ever polls.
void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace app
