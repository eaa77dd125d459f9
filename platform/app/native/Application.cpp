#include "platform/app/Application.h"

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"

#include <iostream>
#include <string>
#include <vector>

namespace ff {

int RunApplication(int argc, char** argv, const GameContent& content) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Result<LaunchOptions> parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "flankfall: " << parsed.error() << '\n';
        return 2;
    }
    if (parsed->help) {
        std::cout << UsageText();
        return 0;
    }
    Engine engine(content);
    if (Result<void> started = engine.Start(*parsed); !started) {
        std::cerr << "flankfall: " << started.error() << '\n';
        return 2;
    }
    engine.Run();
    if (Result<void> finished = engine.Finish(); !finished) {
        // a run that could not do what it was asked (write its dump, recording or screenshot) says why
        std::cerr << "flankfall: " << finished.error() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ff
