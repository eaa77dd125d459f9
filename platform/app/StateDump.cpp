#include "platform/app/StateDump.h"

#include "platform/app/Session.h"
#include "platform/scene/World.h"

namespace ff {

bool StateDump::Open(const std::string& path, std::string& outError) {
    m_out.open(path, std::ios::out | std::ios::trunc);
    if (!m_out) {
        outError = "cannot write the dump file '" + path + "'";
        return false;
    }
    return true;
}

void StateDump::Write(const World& world, const Session& session) {
    if (!m_out) return;
    nlohmann::json state = {
        {"frame", world.time().frameCount()},
        {"time", world.time().time()},
        {"scene", world.sceneName()},
        {"mode", nullptr},
        {"playing", nullptr},
        {"timeLeft", nullptr},
        {"endReason", nullptr},
        {"winner", nullptr},
        {"board", nullptr},
        {"tileScore", nullptr},
        {"soldiers", nullptr},
        {"winningCount", nullptr},
        {"opponent", nullptr},
        {"units", nullptr},
        {"markers", nullptr},
        {"items", nullptr},
        {"paused", nullptr},
        {"reviewRequests", nullptr},
    };
    session.FillState(state);
    m_out << state.dump() << '\n';
    m_out.flush();  // a crash later must not lose the lines so far
}

}  // namespace ff
