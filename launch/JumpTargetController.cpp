/*
 * Runs Blue's aiming as a repeating cycle steered by two flags. Update shows the marker when the
 * catapult is ready and sets m_isTgtActivated; a live touch during play then sets m_isTargeting
 * and hands control to CoMoveJumpTarget. That routine feeds the finger's movement to the marker
 * frame by frame, throws on release and clears both flags, so Update can begin the next turn.
 */
#include "launch/JumpTargetController.h"

#include "framework/InputManager.h"
#include "framework/SceneData.h"
#include "framework/TouchInfo.h"
#include "launch/Catapult.h"
#include "launch/JumpTarget.h"
#include "match/FlankfallMaster.h"
#include "platform/input/Screen.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/World.h"

namespace Flankfall {

using BaseSystem::TouchState;

namespace {
// marker metres per screen height of drag
constexpr BaseSystem::Range DRAG_COEFFS{0.1, 1000};
}  // namespace

void JumpTargetController::Awake() {
    const BaseSystem::SceneData aim = BaseSystem::SceneData::Load(world(), "Scenes/Launch.json").Section("aim");
    aim.ReadOptional("dragCoeffX", m_cursorDragMoveCoeffX, DRAG_COEFFS);
    aim.ReadOptional("dragCoeffY", m_cursorDragMoveCoeffY, DRAG_COEFFS);
}

void JumpTargetController::Start() {
    m_myCatapult = Catapult::OfTeam(world(), ColorId::Blue);
}

void JumpTargetController::LinkJumpTarget(JumpTarget* jumpTarget) {
    m_jumpTarget = jumpTarget;
    if (jumpTarget) jumpTarget->Inactivate();
}

JumpTarget* JumpTargetController::jumpTarget() const { return m_jumpTarget.get(); }

// Takes the first positive height from the screen, then from the 2D drawing service, then the
// default, so drags still scale when neither service is present.
float JumpTargetController::screenHeight() const {
    if (const ff::Screen* screen = world().Get<ff::Screen>(); screen && screen->height() > 0)
        return float(screen->height());
    if (const ff::Draw2D* draw = world().Get<ff::Draw2D>(); draw && draw->screenHeight() > 0)
        return float(draw->screenHeight());
    return float(ff::Screen::DEFAULT_HEIGHT);
}

ff::Vec2 JumpTargetController::DragToMove(ff::Vec2 diff, float height) const {
    if (height <= 0.0f) return ff::Vec2(0.0f);
    // screen y grows downwards; up the screen is away from Blue's edge (+z)
    return ff::Vec2(diff.x / height * m_cursorDragMoveCoeffX, -diff.y / height * m_cursorDragMoveCoeffY);
}

void JumpTargetController::Update() {
    if (m_isTargeting) return;  // the drag routine owns the touch
    if (!m_myCatapult) m_myCatapult = Catapult::OfTeam(world(), ColorId::Blue);  // wired after our start-up
    Catapult* catapult = m_myCatapult.get();
    JumpTarget* marker = m_jumpTarget.get();
    if (!catapult || !marker) return;
    // A thrown marker stays active until its after-throw reaction hides it. Showing it again
    // sooner would let that pending reaction hide the new aim.
    if (!m_isTgtActivated && catapult->IsReadyToLaunch() && !marker->IsActive()) {
        m_isTgtActivated = true;
        marker->Activate();
    }
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !master->IsGamePlaying()) return;
    const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    if (!input) return;
    const BaseSystem::TouchInfo* touch = input->GetTouchInfo(0);
    // The touch need not be new: a finger already down when the marker appears starts a drag from
    // where it is now.
    if (touch && touch->state() != TouchState::Ended && touch->state() != TouchState::Illegal && m_isTgtActivated) {
        m_isTargeting = true;
        StartRoutine(CoMoveJumpTarget(touch));
    }
}

// The touch is read again on every frame of the drag, so touchInfo must outlive this routine.
ff::Routine JumpTargetController::CoMoveJumpTarget(const BaseSystem::TouchInfo* touchInfo) {
    ff::Vec2 lastPos = touchInfo->position();
    const int finger = touchInfo->id();
    co_await ff::NextFrame{};
    for (;;) {
        // a touch that vanished without an end (it reads Illegal) is a release too, not a drag to (0, 0)
        const TouchState state = touchInfo->state();
        const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
        // This test must precede the release branch, because a cancelled touch reads Ended or
        // Illegal too and would throw. m_isTgtActivated stays set, so the next touch goes on from
        // the same aim instead of the board edge.
        if ((state == TouchState::Ended || state == TouchState::Illegal) && input && input->WasCanceled(finger)) {
            // the drag was taken away (the game paused): no throw, the marker stays where it was aimed
            m_isTargeting = false;
            co_return;
        }
        if (state == TouchState::Ended || state == TouchState::Illegal) {
            JumpTarget* marker = m_jumpTarget.get();
            Catapult* catapult = m_myCatapult.get();
            if (marker && catapult && catapult->IsReadyToLaunch()) catapult->LaunchOne(marker->GetTargetPosition());
            co_await ff::NextFrame{};
            // The marker is fetched again because it may have gone during the frame's wait.
            if (JumpTarget* shown = m_jumpTarget.get()) shown->ReportLaunched();
            m_isTargeting = false;
            m_isTgtActivated = false;
            co_return;
        }
        if (FlankfallMaster::TeamDeltaTime(world(), ColorId::Blue) > 0.0f) {
            // Only the movement since the last frame is passed on, and Move clamps the result.
            // Dragging past the board's edge therefore builds up no excess, and reversing the
            // finger moves the marker back at once.
            if (JumpTarget* marker = m_jumpTarget.get())
                marker->Move(DragToMove(touchInfo->position() - lastPos, screenHeight()));
        }
        lastPos = touchInfo->position();  // also while paused: no jump follows the pause
        co_await ff::NextFrame{};
    }
}

}  // namespace Flankfall
