#pragma once
// What every closed-form narrowphase of ours shares: one persistent manifold per pair, no time of impact,
// and the shape order it was registered for (`swapped` when Bullet hands the pair as B, A). A pair type
// derives from ClosedFormPair<Itself> and writes only processCollision; RegisterClosedFormPair puts it in
// the dispatcher for both orders.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <new>
#include <vector>

namespace ff {

template <class Pair>
class ClosedFormPair : public btActivatingCollisionAlgorithm {
public:
    ClosedFormPair(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                   const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1), m_swapped(swapped) {
        m_manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    }
    ~ClosedFormPair() override {
        if (m_manifold) m_dispatcher->releaseManifold(m_manifold);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_manifold) manifolds.push_back(m_manifold);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Pair));
            return new (mem) Pair(ci, w0, w1, m_swapped);
        }
    };

protected:
    btPersistentManifold* m_manifold = nullptr;
    bool m_swapped;
};

/// Registers `Pair` for shapes (a, b) and, swapped, for (b, a); the create functions are kept in `keep`,
/// which must outlive the dispatcher's use of them.
template <class Pair>
void RegisterClosedFormPair(btCollisionDispatcher& dispatcher, int a, int b,
                            std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>>& keep) {
    auto straight = std::make_unique<typename Pair::CreateFunc>();
    auto swapped = std::make_unique<typename Pair::CreateFunc>();
    swapped->m_swapped = true;
    dispatcher.registerCollisionCreateFunc(a, b, straight.get());
    dispatcher.registerCollisionCreateFunc(b, a, swapped.get());
    keep.push_back(std::move(straight));
    keep.push_back(std::move(swapped));
}

}  // namespace ff
