#pragma once
// Internal to the renderer: the three GLSL ES 3.00 programs and where their uniforms are.

#include "platform/core/Result.h"

namespace ff {

/// Vertex attribute slots shared by every program and vertex layout.
enum AttribSlot : unsigned int {
    ATTR_POSITION = 0,
    ATTR_NORMAL = 1,
    ATTR_UV = 2,
    ATTR_MODEL0 = 3,  // 3..6: the instance's model matrix columns
    ATTR_INSTANCE_COLOR = 7,
    ATTR_COLOR = 8,   // per-vertex colour of streamed triangles
};

struct LitProgram {
    unsigned int id = 0;
    int viewProj = -1, lightViewProj = -1, texST = -1, tex = -1, shadowMap = -1, lightDir = -1, lightColor = -1,
        sky = -1, ground = -1, shadowStrength = -1, flags = -1, cameraPos = -1, shadowRange = -1,
        shadowTexel = -1, normalOffset = -1;
};
struct DepthProgram {
    unsigned int id = 0;
    int viewProj = -1;
};
struct StreamProgram {
    unsigned int id = 0;
    int viewProj = -1, texST = -1, tint = -1, tex = -1;
};

/// Bits of LitProgram::flags.
enum LitFlags : int { LIT_UNLIT = 1, LIT_RECEIVE_SHADOWS = 2, LIT_SHADOWS_ON = 4, LIT_RIM = 8 };

struct ShaderPrograms {
    LitProgram lit;
    DepthProgram depth;
    StreamProgram stream;
    /// Compiles and links all three on the current context. The compiler's words on failure.
    Result<void> Build();
    void Release();
};

}  // namespace ff
