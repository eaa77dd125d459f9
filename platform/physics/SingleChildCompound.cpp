// A body whose one collider sits off its origin is a compound of one child. Bullet's compound algorithms
// would pair it through a child table, a pair cache of their own and AABB trees, each made afresh (on the
// heap) whenever the broadphase pair appears; for one child all of that is a transform. This algorithm
// takes the child's world pose and hands the pair to the child's own algorithm, as the compound one would,
// including the per-child filter. Compounds of several children keep Bullet's algorithms.
#include "platform/physics/PhysicsBackend.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"

namespace ff {

namespace {

bool IsSingleChildCompound(const btCollisionShape* s) {
    return s->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
           static_cast<const btCompoundShape*>(s)->getNumChildShapes() == 1;
}

class SingleChildCompoundAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SingleChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                 const btCollisionObjectWrapper* w1, bool swapped, ebtDispatcherQueryType query)
        : btActivatingCollisionAlgorithm(ci, w0, w1), m_sharedManifold(ci.m_manifold), m_query(query), m_swapped(swapped) {
        m_manifolds.initializeFromBuffer(m_manifoldBuffer, 0, MANIFOLD_BUFFER);
    }
    ~SingleChildCompoundAlgorithm() override { dropChild(); }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const btCollisionObjectWrapper* own = m_swapped ? w1 : w0;
        const btCollisionObjectWrapper* other = m_swapped ? w0 : w1;
        const auto* compound = static_cast<const btCompoundShape*>(own->getCollisionShape());
        if (compound->getNumChildShapes() != 1) {  // rebuilt bodies leave the world first; never paired here
            dropChild();
            return;
        }
        const btCollisionShape* childShape = compound->getChildShape(0);
        if (childShape != m_childShape) {
            dropChild();
            m_childShape = childShape;
        }
        // the compound algorithm refreshes its children's manifolds before it tests them again
        if (m_child) {
            m_manifolds.resize(0);
            m_child->getAllContactManifolds(m_manifolds);
            for (int m = 0; m < m_manifolds.size(); ++m) {
                if (!m_manifolds[m]->getNumContacts()) continue;
                out->setPersistentManifold(m_manifolds[m]);
                out->refreshContactPoints();
                out->setPersistentManifold(nullptr);
            }
            m_manifolds.resize(0);
        }
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape)) {
            // an ignored pair holds no contacts: none are left for the solver to push against
            dropChild();
            return;
        }
        const btTransform childPose = own->getWorldTransform() * compound->getChildTransform(0);
        btVector3 min0, max0, min1, max1;
        childShape->getAabb(childPose, min0, max0);
        const btVector3 extend(out->m_closestPointDistanceThreshold, out->m_closestPointDistanceThreshold,
                               out->m_closestPointDistanceThreshold);
        min0 -= extend;
        max0 += extend;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), min1, max1);
        if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) {
            dropChild();
            return;
        }
        btCollisionObjectWrapper childWrap(own, childShape, own->getCollisionObject(), childPose, -1, 0);
        if (!m_child) m_child = m_dispatcher->findAlgorithm(&childWrap, other, m_sharedManifold, m_query);
        if (!m_child) return;
        const btCollisionObjectWrapper* kept;
        const bool first = out->getBody0Internal() == own->getCollisionObject();
        if (first) {
            kept = out->getBody0Wrap();
            out->setBody0Wrap(&childWrap);
            out->setShapeIdentifiersA(-1, 0);
        } else {
            kept = out->getBody1Wrap();
            out->setBody1Wrap(&childWrap);
            out->setShapeIdentifiersB(-1, 0);
        }
        m_child->processCollision(&childWrap, other, info, out);
        if (first) {
            out->setBody0Wrap(kept);
        } else {
            out->setBody1Wrap(kept);
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_child) m_child->getAllContactManifolds(manifolds);
    }

    // Picks this algorithm when either side is a compound of one child, and the compound's own otherwise.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        ebtDispatcherQueryType query = BT_CONTACT_POINT_ALGORITHMS;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            const bool first = IsSingleChildCompound(w0->getCollisionShape());
            if (!first && !IsSingleChildCompound(w1->getCollisionShape())) {
                return fallback->CreateCollisionAlgorithm(ci, w0, w1);
            }
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildCompoundAlgorithm));
            return new (mem) SingleChildCompoundAlgorithm(ci, w0, w1, !first, query);
        }
    };

private:
    void dropChild() {
        if (!m_child) return;
        m_child->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_child);
        m_child = nullptr;
    }

    static constexpr int MANIFOLD_BUFFER = 4;
    btCollisionAlgorithm* m_child = nullptr;
    const btCollisionShape* m_childShape = nullptr;
    btPersistentManifold* m_sharedManifold;
    ebtDispatcherQueryType m_query;  // contacts for the step, closest points for a query's contact test
    btPersistentManifold* m_manifoldBuffer[MANIFOLD_BUFFER] = {};
    btManifoldArray m_manifolds;  // on m_manifoldBuffer: gathering a child's manifolds allocates nothing
    bool m_swapped;
};

}  // namespace

void PhysicsWorld::Impl::RegisterSingleChildCompounds() {
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
        for (const bool compoundFirst : {true, false}) {
            const int t0 = compoundFirst ? int(COMPOUND_SHAPE_PROXYTYPE) : other;
            const int t1 = compoundFirst ? other : int(COMPOUND_SHAPE_PROXYTYPE);
            if (!compoundFirst && other == COMPOUND_SHAPE_PROXYTYPE) continue;  // registered once
            auto f = std::make_unique<SingleChildCompoundAlgorithm::CreateFunc>();
            f->fallback = config->getCollisionAlgorithmCreateFunc(t0, t1);
            dispatcher->registerCollisionCreateFunc(t0, t1, f.get());
            createFuncs.push_back(std::move(f));
            auto q = std::make_unique<SingleChildCompoundAlgorithm::CreateFunc>();
            q->fallback = config->getClosestPointsAlgorithmCreateFunc(t0, t1);
            q->query = BT_CLOSEST_POINT_ALGORITHMS;
            dispatcher->registerClosestPointsCreateFunc(t0, t1, q.get());
            createFuncs.push_back(std::move(q));
        }
    }
}

}  // namespace ff
