/*
 * Fills, clears and copies one touch sample. Setup derives the screen and app positions from the
 * platform position, so all three describe the same point.
 */
#include "framework/TouchInfo.h"

#include "framework/RenderManager.h"
#include "framework/SystemManager.h"

namespace BaseSystem {

void TouchInfo::Initialize() {
    m_id = -1;
    m_state = TouchState::Illegal;
    m_time = 0.0f;
    m_position = ff::Vec2(0.0f);
    m_appPosition = ff::Vec2(0.0f);
    m_nativePosition = ff::Vec2(0.0f);
}

void TouchInfo::Copy(const TouchInfo& src) {
    m_id = src.m_id;
    m_state = src.m_state;
    m_time = src.m_time;
    m_position = src.m_position;
    m_appPosition = src.m_appPosition;
    m_nativePosition = src.m_nativePosition;
}

void TouchInfo::Setup(int id, TouchState state, ff::Vec2 pos, float gameTime) {
    m_id = id;
    m_state = state;
    m_time = gameTime;
    m_nativePosition = pos;
    // On a screen 1080 pixels high, a native y of 200 becomes 880. The flip comes first because
    // the app mapping takes the flipped position.
    m_position = ff::Vec2(pos.x, SystemManager::ScreenSize().y - pos.y);
    const ff::Vec3 app = RenderManager::ScreenToAppPosition(ff::Vec3(m_position.x, m_position.y, 0.0f));
    m_appPosition = ff::Vec2(app.x, app.y);
}

}  // namespace BaseSystem
