// The clear-coat paint: its programs and the reflection map they read, baked again only when the
// sky or the room it shows changes.
#include "platform/render/RendererImpl.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/render/GlShaders.h"
#include "platform/render/ReflectionMap.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

constexpr GLint ReflectionUnit = 1;

// A fingerprint of what the map shows: the sky's colours and sun, or the room and its version.
uint64_t KeyOf(const EnvironmentSettings& env, const ReflectionRoom* room) {
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    };
    if (room) {
        const uint64_t version = room->Version();
        mix(&room, sizeof(room));
        mix(&version, sizeof(version));
        return key;
    }
    const float values[] = {env.skyZenith.r,   env.skyZenith.g,   env.skyZenith.b,   env.skyHorizon.r, env.skyHorizon.g,
                            env.skyHorizon.b,  env.skyGround.r,   env.skyGround.g,   env.skyGround.b,  env.ambientGround.r,
                            env.ambientGround.g, env.ambientGround.b, env.sunDirection.x, env.sunDirection.y,
                            env.sunDirection.z, env.sunColor.r,    env.sunColor.g,    env.sunColor.b,   env.sunDiscSize};
    mix(values, sizeof(values));
    return key;
}

} // namespace

bool Renderer::Impl::BuildPaintPrograms(const std::string& mips) {
    using namespace GlShaders;
    bool ok = true;
    // Variants by influence, then the fog-free twin of influence 0.
    for (int v = 0; v <= InfluenceCount; ++v) {
        const std::string defines = "#define LIT\n#define PAINT\n" + InfluenceDefines(v % InfluenceCount) +
                                    (v == InfluenceCount ? "#define NO_FOG\n" : "") + mips;
        GlProgram& program = v < InfluenceCount ? paint[v] : paintFogFree;
        ok = program.Build(MeshVertex(defines), MeshFragment(defines), "paint " + std::to_string(v)) && ok;
        if (!program.Valid()) continue;
        program.Use();
        const GLint map = program.Location("uReflectionMap");
        if (map >= 0) glUniform1i(map, ReflectionUnit);
    }
    return ok;
}

void Renderer::Impl::UpdateReflectionMap(const Runtime& runtime) {
    const ReflectionRoom* room = ReflectionRoom::Current(runtime);
    const uint64_t key = KeyOf(env, room);
    if (!reflectionMap) {
        reflectionMap = std::make_shared<Texture>(ReflectionMap::Width, ReflectionMap::Height);
        reflectionKey = key + 1;
    }
    if (key != reflectionKey) {
        reflectionKey = key;
        ReflectionMap::Bake(*reflectionMap, env, room);
    }
    reflectionBound = false;
}

void Renderer::Impl::BindReflectionMap() {
    if (reflectionBound) return;
    reflectionBound = true;
    // On its own unit, bound at the frame's first painted draw (a scene without paint never uploads
    // it); everything else samples unit 0.
    glActiveTexture(GL_TEXTURE0 + ReflectionUnit);
    cache.BindTexture(reflectionMap.get());
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Platform
