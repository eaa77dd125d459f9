/*
 * Splits a quad into triangles a b c and a c d, which share a diagonal and winding; uvMax.y goes
 * to corners a and b.
 */
#include "platform/render/RenderQueue.h"

namespace ff {

void RenderQueue::WriteQuad(WorldVertex* out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvMin, Vec2 uvMax, Color color) {
    const WorldVertex va{a, {uvMin.x, uvMax.y}, color}, vb{b, {uvMax.x, uvMax.y}, color},
        vc{c, {uvMax.x, uvMin.y}, color}, vd{d, {uvMin.x, uvMin.y}, color};
    out[0] = va;
    out[1] = vb;
    out[2] = vc;
    out[3] = va;
    out[4] = vc;
    out[5] = vd;
}

}  // namespace ff
