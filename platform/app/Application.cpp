/*
 * Defines a two-argument RunApplication that ignores its arguments and returns 0.
 */
#include "platform/app/Application.h"

namespace ff {

int RunApplication(int, char**) { return 0; }

}  // namespace ff
