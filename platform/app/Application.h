#pragma once
// The application: parses the command line, builds the world and the engine services, runs the frame
// loop until a quit, and returns the process exit status.

#include "platform/app/GameContent.h"

namespace ff {

/// 0 on an ordinary quit (including after --frames / --matches), 2 on a bad command line or input file.
int RunApplication(int argc, char** argv, const GameContent& content);

}  // namespace ff
