// The flankfall executable: the engine in platform/app runs the game's content.
#include "platform/app/Application.h"
#include "scenes/GameContent.h"

int main(int argc, char** argv) { return ff::RunApplication(argc, argv, Flankfall::MakeGameContent()); }
