#pragma once
// What a soldier's blow or flying kick can hit besides another soldier: an object that takes the push of a
// blow (the bomb, items/Bomberman.h). The soldier finds it on what its sphere cast touched and knows nothing
// more of it.

#include "platform/math/Types.h"

namespace Flankfall {

class BlowTarget {
public:
    /// A blow along `forceDir` with `forceValue` (the blow's power less one).
    virtual void PutDamage(ff::Vec3 forceDir, float forceValue) = 0;

protected:
    BlowTarget() = default;
    ~BlowTarget() = default;
};

}  // namespace Flankfall
