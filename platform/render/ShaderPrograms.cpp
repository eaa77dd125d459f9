/*
 * Holds the GLSL sources of the lit, depth and stream programs and turns them into linked GL
 * programs with known uniform locations. Build goes through Link and Compile for each pair of
 * sources; a failure travels back up as a Result carrying the driver's log, and Release then
 * clears whatever was already linked. Driver time adds up in one file-wide total that
 * Renderer::shaderBuildSeconds reports. The attribute locations in the sources must agree with
 * AttribSlot, and the bits tested in uFlags with LitFlags. A GL context has to be current for both
 * Build and Release.
 */
#include "platform/render/ShaderPrograms.h"
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <chrono>
#include <optional>
#include <vector>

namespace ff {
namespace {

// Lit meshes, drawn as instances: the model matrix and the colour come per instance.
constexpr const char* LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
uniform float uNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // rotation times scale (no shear): dividing by the squared axis lengths is the inverse transpose, cheaply
    mat3 m = mat3(aModel);
    vec3 axis2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(axis2, vec3(1e-12))));
    vNormal = n;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vWorld = world.xyz;
    // pushing the lookup out along the normal keeps lit faces from shadowing themselves
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* LIT_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
in vec3 vWorld;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform int uFlags;
uniform vec3 uCameraPos;
uniform vec2 uShadowRange;
uniform float uShadowTexel;
out vec4 oColor;

float shadowVisibility() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
    float v = sum / 9.0;
    // fade out towards the shadow distance instead of a hard edge
    float d = distance(vWorld, uCameraPos);
    return mix(v, 1.0, smoothstep(uShadowRange.x, uShadowRange.y, d));
}

void main() {
    vec4 albedo = texture(uTex, vUv) * vColor;
    if ((uFlags & 1) != 0) {
        oColor = albedo;
        return;
    }
    vec3 n = normalize(vNormal);
    float lambert = max(dot(n, -uLightDir), 0.0);
    float vis = 1.0;
    if ((uFlags & 6) == 6 && lambert > 0.0) vis = shadowVisibility();
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 direct = uLightColor * lambert * (1.0 - uShadowStrength * (1.0 - vis));
    vec3 shaded = albedo.rgb * (ambient + direct);
    if ((uFlags & 8) != 0) {
        // a pale rim where the surface turns from the eye keeps a figure apart from ground of its own colour
        float facing = clamp(dot(n, normalize(uCameraPos - vWorld)), 0.0, 1.0);
        float rim = 1.0 - facing;
        shaded = mix(shaded, vec3(1.0), rim * rim * 0.7);
    }
    oColor = vec4(shaded, albedo.a);
}
)";

// Reads just the position and the model columns, at the same locations as the lit shader, so one
// instance layout serves both. In the shadow pass uViewProj receives the light's matrix.
constexpr const char* DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any shader output, but an ES 3.00 program does not link without a
// fragment shader, so an empty one is supplied.
constexpr const char* DEPTH_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Streamed triangles: ribbons, 3D text, sprites, particles in the world, and the 2D pass on the screen.
constexpr const char* STREAM_VS = R"(#version 300 es
layout(location = 0) in vec4 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * aPosition;
}
)";

// vColor varies per vertex while uTint scales a whole draw, alpha included.
constexpr const char* STREAM_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor * uTint; }
)";

// Seconds spent over every compile and link so far; it is only added to, so a second Build counts
// on top of the first.
double g_shaderBuildSeconds = 0.0;

// Times the driver's work from the call to the status query (which waits for a compile done off-thread).
struct DriverTimer {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Runs at the closing brace of the enclosing block, so the braces round a driver call and its
    // status query decide what is counted; reading the log falls outside.
    ~DriverTimer() { g_shaderBuildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
};

// On success the caller owns the returned shader; on failure it is deleted here once its log has
// been copied into the message. The name serves only that message.
Result<GLuint> Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    GLint ok = 0;
    {
        const DriverTimer timer;
        glCompileShader(shader);
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    }
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminator and is 0 when there is no log. One zeroed
        // char at least keeps data() a valid empty string.
        std::vector<char> log(size_t(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        Failure failure = Fail(std::string("shader ") + name + ": " + log.data());
        glDeleteShader(shader);
        return failure;
    }
    return shader;
}

Result<GLuint> Link(const char* vs, const char* fs, const char* name) {
    const Result<GLuint> v = Compile(GL_VERTEX_SHADER, vs, name);
    if (!v) return v;
    const Result<GLuint> f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!f) {
        // Compile has already deleted the fragment shader that failed, but the vertex shader is
        // still held here.
        glDeleteShader(*v);
        return f;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *v);
    glAttachShader(program, *f);
    GLint ok = 0;
    {
        const DriverTimer timer;
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
    }
    // Attached shaders are only marked for deletion and go away with the program. Doing this
    // before the status check covers both outcomes.
    glDeleteShader(*v);
    glDeleteShader(*f);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(length > 1 ? length : 1));
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        Failure failure = Fail(std::string("program ") + name + ": " + log.data());
        glDeleteProgram(program);
        return failure;
    }
    return program;
}

}  // namespace

double Renderer::shaderBuildSeconds() { return g_shaderBuildSeconds; }

// Links first, then looks up locations, then assigns texture units, since the later steps need
// linked programs. After a failure all three ids are 0. The ids are overwritten without being
// deleted, so call Release before building again.
Result<void> ShaderPrograms::Build() {
    // the first program that fails stops the rest, with its compiler's words
    std::optional<Failure> failed;
    // If depth fails, its id is 0 and stream gets 0 without reaching the driver, so the first
    // message is the one kept.
    auto link = [&failed](const char* vs, const char* fs, const char* name) -> GLuint {
        if (failed) return 0;
        const Result<GLuint> program = Link(vs, fs, name);
        if (!program) failed = program.failure();
        return program.valueOr(0);
    };
    lit.id = link(LIT_VS, LIT_FS, "lit");
    depth.id = link(DEPTH_VS, DEPTH_FS, "depth");
    stream.id = link(STREAM_VS, STREAM_FS, "stream");
    if (failed) {
        Release();
        return *failed;
    }
    // A uniform the linker dropped gives -1, and glUniform calls silently ignore that location.
    auto at = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    lit.viewProj = at(lit.id, "uViewProj");
    lit.lightViewProj = at(lit.id, "uLightViewProj");
    lit.texST = at(lit.id, "uTexST");
    lit.tex = at(lit.id, "uTex");
    lit.shadowMap = at(lit.id, "uShadowMap");
    lit.lightDir = at(lit.id, "uLightDir");
    lit.lightColor = at(lit.id, "uLightColor");
    lit.sky = at(lit.id, "uSky");
    lit.ground = at(lit.id, "uGround");
    lit.shadowStrength = at(lit.id, "uShadowStrength");
    lit.flags = at(lit.id, "uFlags");
    lit.cameraPos = at(lit.id, "uCameraPos");
    lit.shadowRange = at(lit.id, "uShadowRange");
    lit.shadowTexel = at(lit.id, "uShadowTexel");
    lit.normalOffset = at(lit.id, "uNormalOffset");
    depth.viewProj = at(depth.id, "uViewProj");
    stream.viewProj = at(stream.id, "uViewProj");
    stream.texST = at(stream.id, "uTexST");
    stream.tint = at(stream.id, "uTint");
    stream.tex = at(stream.id, "uTex");
    glUseProgram(lit.id);
    // Sampler values stay with the program, so once is enough. The two lit samplers differ in type
    // and must not share a unit, or draws fail; the colour texture takes unit 0 and the shadow map
    // unit 1.
    glUniform1i(lit.tex, 0);
    glUniform1i(lit.shadowMap, 1);
    glUseProgram(stream.id);
    glUniform1i(stream.tex, 0);
    glUseProgram(0);
    return Ok();
}

// Zeroing the ids makes a repeated call do nothing. The uniform locations keep their old values
// until the next successful Build.
void ShaderPrograms::Release() {
    for (unsigned int* p : {&lit.id, &depth.id, &stream.id}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
}

}  // namespace ff
