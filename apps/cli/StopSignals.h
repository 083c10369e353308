// The signals that stop a server program (SIGINT, SIGTERM and SIGHUP, a closed terminal), taken by sigwait on
// the main thread, so no handler and no global flag are needed.
#pragma once

#include <csignal>

namespace moorwake::apps {

// Blocks the stop signals for this thread and every thread it starts afterwards (call it before any), and
// ignores SIGPIPE so a peer that closes its socket never ends the program.
sigset_t BlockStopSignals();

// Waits for one of the signals BlockStopSignals blocked; returns its number.
int WaitForStopSignal(const sigset_t& signals);

} // namespace moorwake::apps
