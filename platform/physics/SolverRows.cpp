// The solver's innermost step, one constraint row against its two bodies, in SSE. The Bullet library this
// game links is built without its SIMD paths, so every row of every iteration ran on scalar floats; a crowd
// with its ragdolls solves some ten thousand rows a step. Each operation below is the one the scalar row
// does, in the same order and at the same precision (no fused multiply-add on this target), so the solve
// gives the same numbers bit for bit, only sooner.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ff {

#if defined(__SSE2__)

namespace {

// this Bullet is built without SIMD: its vectors are four floats with no 16-byte alignment
inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// x·x' + y·y' + z·z', summed left to right as btVector3::dot does
inline float Dot3(__m128 a, __m128 b) {
    const __m128 m = _mm_mul_ps(a, b);
    const __m128 y = _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, y), z));
}

// the fourth lane of a btVector3 is not part of it: the scalar row leaves it as it was
inline __m128 Xyz(__m128 v) {
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}

// btSolverBody::internalApplyImpulse: Δv += n·invMass·impulse·linearFactor, Δω += a·(impulse·angularFactor)
inline void ApplyImpulse(btSolverBody& body, __m128 normal, const btVector3& angular, float impulse) {
    if (!body.m_originalBody) return;
    const __m128 m = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(normal, Load(body.m_invMass)), m), Load(body.m_linearFactor));
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(m, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats, _mm_add_ps(Load(body.m_deltaLinearVelocity), Xyz(linear)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats, _mm_add_ps(Load(body.m_deltaAngularVelocity), Xyz(turn)));
}

// The impulse the row asks for before clamping: rhs − applied·cfm − (J·Δv)·(1 / J M⁻¹ Jᵀ).
inline float Unclamped(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c, __m128 n1, __m128 n2) {
    float delta = c.m_rhs - float(c.m_appliedImpulse) * c.m_cfm;
    const float along1 = Dot3(n1, Load(a.m_deltaLinearVelocity)) + Dot3(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const float along2 = Dot3(n2, Load(b.m_deltaLinearVelocity)) + Dot3(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    delta -= along1 * c.m_jacDiagABInv;
    delta -= along2 * c.m_jacDiagABInv;
    return delta;
}

// what the solver adds up, squared, as the iteration's residual
inline btScalar Residual(float delta, const btSolverConstraint& c) {
    return btScalar(double(delta) * (1.0 / double(c.m_jacDiagABInv)));
}

// One row: the impulse is clamped to the row's lower limit and, for joint rows and friction, to its upper
// one too (contact rows only push).
template <bool UPPER_LIMIT>
btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const __m128 n1 = Load(c.m_contactNormal1), n2 = Load(c.m_contactNormal2);
    float delta = Unclamped(a, b, c, n1, n2);
    const float sum = float(c.m_appliedImpulse) + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (UPPER_LIMIT && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    ApplyImpulse(a, n1, c.m_angularComponentA, delta);
    ApplyImpulse(b, n2, c.m_angularComponentB, delta);
    return Residual(delta, c);
}

}  // namespace

void UseVectorRows(btSequentialImpulseConstraintSolver& solver) {
    solver.setConstraintRowSolverGeneric(&Row<true>);
    solver.setConstraintRowSolverLowerLimit(&Row<false>);
}

#else

void UseVectorRows(btSequentialImpulseConstraintSolver&) {}

#endif

}  // namespace ff
