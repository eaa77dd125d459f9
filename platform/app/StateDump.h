#pragma once
// --dump: JSON Lines of the game state, one object per line.

#include <fstream>
#include <string>

namespace ff {

class World;
class Session;

class StateDump {
public:
    /// Opens (truncates) the file; false with a reason when it cannot be written.
    bool Open(const std::string& path, std::string& outError);
    bool isOpen() const { return m_out.is_open(); }
    /// Writes one line: frame, time and scene from the world; the match's fields from the session's state
    /// source; every field nobody fills is null.
    void Write(const World& world, const Session& session);
    void Close() { m_out.close(); }

private:
    std::ofstream m_out;
};

}  // namespace ff
