// The solver's SSE rows against Bullet's own scalar rows: the same rows on the same bodies give the same
// impulses, velocity changes and residuals bit for bit, with the limits clamping on either side and a body
// without a Bullet body (the fixed partner) left alone.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace ff {
namespace {

// Compares only x, y and z, leaving out the fourth float that btVector3 stores. Comparing bytes is
// stricter than ==: 0.0 and -0.0 count as different.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

TEST(SolverRows, GiveBulletsScalarResultsBitForBit) {
#if !defined(__SSE2__)
    // GTEST_SKIP returns from the test, so the check below that the two solvers use different
    // functions is not reached in such a build.
    GTEST_SKIP() << "the scalar rows are the ones in use here";
#endif
    btSequentialImpulseConstraintSolver scalar;
    btSequentialImpulseConstraintSolver vector;
    UseVectorRows(vector);
    // Without this, a UseVectorRows that changed nothing would leave the test comparing a function
    // with itself.
    ASSERT_NE(vector.getActiveConstraintRowSolverGeneric(), scalar.getActiveConstraintRowSolverGeneric());

    // Only its address is used, as a non-null m_originalBody; it is never added to a world or
    // stepped.
    btRigidBody owner(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));
    // The fixed seed repeats the same table on every run of one build. Another compiler or
    // standard library may draw other values, so a failing row number need not carry over.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f), positive(0.05f, 2.0f);
    auto vec = [&] { return btVector3(any(rng), any(rng), any(rng)); };
    auto body = [&](bool real) {
        btSolverBody b{};
        b.m_worldTransform.setIdentity();
        b.m_deltaLinearVelocity = vec();
        b.m_deltaAngularVelocity = vec();
        // A factor of 0 locks that axis, so the rows are also tried on bodies that may not turn
        // about y or move along z.
        b.m_angularFactor = btVector3(1, rng() % 2 ? 1.0f : 0.0f, 1);
        b.m_linearFactor = btVector3(1, 1, rng() % 2 ? 1.0f : 0.0f);
        b.m_invMass = btVector3(positive(rng), positive(rng), positive(rng));
        b.m_originalBody = real ? &owner : nullptr;
        return b;
    };

    // The lower limit is below zero and the upper above it, so a generic row lands in exactly one
    // of these counters.
    int clampedLow = 0, clampedHigh = 0, free = 0;
    for (int i = 0; i < 4000; ++i) {
        btSolverConstraint c{};
        c.m_relpos1CrossNormal = vec();
        c.m_contactNormal1 = vec();
        c.m_relpos2CrossNormal = vec();
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_angularComponentA = vec();
        c.m_angularComponentB = vec();
        // Drawn from -3 to 3 while the limits stay within 2 of zero, so a row may start outside
        // its own limits.
        c.m_appliedImpulse = any(rng);
        c.m_jacDiagABInv = positive(rng);
        c.m_rhs = any(rng) * 4.0f;
        c.m_cfm = i % 3 ? 0.0f : positive(rng) * 0.1f;
        c.m_lowerLimit = -positive(rng);
        c.m_upperLimit = positive(rng);
        // The first body is fixed on every seventh row and the second on every fifth, so on rows
        // such as 0 and 35 both are.
        const btSolverBody a = body(i % 7 != 0), b = body(i % 5 != 0);

        for (const bool lowerOnly : {false, true}) {
            // The row functions write to the bodies and the constraint, so each solver gets fresh
            // copies, and the second pass starts from the same input as the first.
            btSolverBody a0 = a, b0 = b, a1 = a, b1 = b;
            btSolverConstraint c0 = c, c1 = c;
            const btScalar r0 = lowerOnly ? scalar.getActiveConstraintRowSolverLowerLimit()(a0, b0, c0)
                                          : scalar.getActiveConstraintRowSolverGeneric()(a0, b0, c0);
            const btScalar r1 = lowerOnly ? vector.getActiveConstraintRowSolverLowerLimit()(a1, b1, c1)
                                          : vector.getActiveConstraintRowSolverGeneric()(a1, b1, c1);
            ASSERT_TRUE(SameBits(r0, r1)) << "row " << i << (lowerOnly ? " (contact)" : " (generic)");
            ASSERT_TRUE(SameBits(float(c0.m_appliedImpulse), float(c1.m_appliedImpulse))) << "row " << i;
            ASSERT_TRUE(SameBits(a0.m_deltaLinearVelocity, a1.m_deltaLinearVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(a0.m_deltaAngularVelocity, a1.m_deltaAngularVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(b0.m_deltaLinearVelocity, b1.m_deltaLinearVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(b0.m_deltaAngularVelocity, b1.m_deltaAngularVelocity)) << "row " << i;
            if (!lowerOnly) {
                // Exact equality works because a clamped impulse is set to the limit itself. With
                // limits -0.5 and 1.2, a sum of 1.7 ends at 1.2 and counts as high, while 0.7
                // counts as free.
                clampedLow += c0.m_appliedImpulse == c.m_lowerLimit;
                clampedHigh += c0.m_appliedImpulse == c.m_upperLimit;
                free += c0.m_appliedImpulse != c.m_lowerLimit && c0.m_appliedImpulse != c.m_upperLimit;
            }
        }
    }
    // the table reached every branch
    EXPECT_GT(clampedLow, 100);
    EXPECT_GT(clampedHigh, 100);
    EXPECT_GT(free, 100);
}

}  // namespace
}  // namespace ff
