#pragma once
// A hang-up (SIGHUP: the terminal closed, the session ended) quits the game the way a window close or
// SIGTERM does, through the ordinary quit, so the save is written. SDL turns SIGTERM and SIGINT into its
// quit event; it leaves SIGHUP alone, which would otherwise end the process on the spot. POSIX only: a port
// without signals leaves both out.

namespace ff {

/// Catches SIGHUP from now on, unless it is ignored (nohup): then it stays ignored.
void CatchHangup();
/// Whether a hang-up has come since CatchHangup.
bool HangupReceived();

}  // namespace ff
