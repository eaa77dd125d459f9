// The flankfall executable: everything lives in platform/app; main only hands over the command line.
#include "platform/app/Application.h"

int main(int argc, char** argv) { return ff::RunApplication(argc, argv); }
