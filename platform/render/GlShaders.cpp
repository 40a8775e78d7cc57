/*
 * Builds the complete GLSL ES source text for the renderer's programs: meshes, sky, 2D overlay,
 * contact shadows and flat fills. The fixed pieces are raw strings, and the functions at the end
 * join them behind a common version line and precision block, with no shared state and no GL
 * context needed. Mesh sources also take preprocessor defines, which pick the attributes, varyings
 * and lighting steps to compile in. Much of the shading is done per vertex and handed on through
 * varyings, so the two stages of a program must agree on their names, types and defines.
 */
#include "platform/render/GlShaders.h"

namespace Platform::GlShaders {
namespace {

// GLSL wants the version directive ahead of everything but white space and comments, so this leads
// every joined source. ES 3.00 has no implicit conversion from int to float, so constants in float
// arithmetic must keep their decimal point: p * 2.0 compiles, p * 2 does not.
constexpr const char* Version = "#version 300 es\n";
// Fragment shaders in GLSL ES have no default float precision, so without this they would not
// compile, and their ints would drop to mediump. Both stages get the same block because a uniform
// declared in both, such as uCameraPos or uLodParams, must have the same precision in each or the
// program fails to link.
constexpr const char* Precision = "precision highp float;\nprecision highp int;\n";

// Sky colour along a world direction, shared by the sky dome and the glass reflection.
constexpr const char* SkyFunction = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;      // towards the sun, unit
uniform vec3 uSunColor;    // colour times intensity
uniform float uSunDisc;    // sun size, radians; 0 hides its glow

vec3 SkyColor(vec3 dir) {
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(clamp(y, 0.0, 1.0), 0.55))
                      : mix(uSkyHorizon, uSkyGround, clamp(-y * 5.0, 0.0, 1.0));
    if (uSunDisc > 0.0) {
        // A soft glow, broad enough to stay smooth when worked out per dome vertex.
        float s = max(dot(dir, uSunDir), 0.0);
        c += uSunColor * (pow(s, 24.0) * 0.45 + pow(s, 4.0) * 0.1) * clamp(uSunDisc * 40.0, 0.0, 1.0);
    }
    return c;
}
)";

// Every mesh program. Instances feed the model matrix rows, colour and emission.
constexpr const char* MeshVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aInstanceColor;
layout(location = 8) in vec4 aInstanceEmission;

uniform mat4 uViewProjection;
uniform vec4 uMainTexST;    // xy scale, zw offset
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;

// Few varyings: a software rasteriser interpolates every one of them for every pixel.
out vec4 vColor;            // material, instance and vertex colour
out vec4 vLightFog;         // rgb: light to multiply by (1 unlit), a: distance along the view (fog)
out vec4 vAdd;              // rgb: light to add (emission, highlight); a: "_Alpha"
#ifdef TEXTURED
out vec2 vUv;
#endif
#if defined(TEXTURED) && defined(EXPLICIT_LOD)
layout(location = 9) in float aUvDensity; // log2 texture units per model metre
// x: log2 texels per texture unit (size and scale), y: log2 metres per pixel at a view depth of 1 m
// (orthographic: at any depth), z: 1 perspective, 0 orthographic.
uniform vec4 uLodParams;
#if defined(WINDOWS) || defined(PAVING) || defined(ROAD)
out float vLodScale; // a worked-out surface's filter width less what the pixel's depth adds: 2^vLodBias
#else
out float vLodBias; // the mip level less what the pixel's depth adds
#endif
#endif
#if defined(LIT) || (defined(TEXTURED) && defined(EXPLICIT_LOD))
#define NEEDS_NORMAL
#endif
#if defined(LIGHTS) || defined(GLASS)
out vec3 vWorldPos;
#endif
#if defined(LIGHTS) || defined(PROJECTORS) || defined(GLASS)
out vec3 vNormal;
#endif
#ifdef PROJECTORS
// PROJECTORS is the draw's count of them. Their clip positions are linear in the world position, so
// interpolated they are exact, and no pixel pays for a matrix product.
uniform mat4 uProjectorMatrix[PROJECTORS];
out vec4 vProjected[PROJECTORS];
#endif

#ifdef LIT
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform float uSmoothness;
#endif
#ifdef PAINT
// The surroundings, latitude-longitude (ReflectionMap.h), prefiltered: read once a vertex, so the
// coat costs a pixel nothing.
uniform sampler2D uReflectionMap;
#endif

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vColor = aColor * aInstanceColor;
    vAdd = aInstanceEmission;
    // View depth, not distance: it is linear across a triangle, so even a huge ground slab fogs right.
    vLightFog = vec4(1.0, 1.0, 1.0, dot(world - uCameraPos, uCameraForward));
#ifdef TEXTURED
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#endif
#ifdef NEEDS_NORMAL
    vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
    vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
    vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
    // Cofactor matrix: the normal matrix up to scale, without an inverse.
    float det = dot(c0, cross(c1, c2));
    vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    n = normalize(det < 0.0 ? -n : n);
#endif
#if defined(TEXTURED) && defined(EXPLICIT_LOD)
    // As the GPU picks it from derivatives: log2 of the texels a pixel spans along its longer
    // side, which at depth d and with the surface turned away by a is texels/m * m/pixel(d) / cos a.
    // Perspective: 1 / cos a = distance / height of the eye over the face's plane, the height is
    // the same at every corner of a flat face, and the pixel's depth stands in for its distance;
    // so only 2 log2(depth) is left to each pixel.
    float facing = uLodParams.z > 0.5 ? abs(dot(n, uCameraPos - world)) : abs(dot(n, uCameraForward));
    float lodBias = uLodParams.x + aUvDensity - log2(max(abs(det), 1e-18)) / 3.0 + uLodParams.y - log2(max(facing, 1e-4));
#if defined(WINDOWS) || defined(PAVING) || defined(ROAD)
    // Constant across a flat face, so its power interpolates as exactly as the level: the pixel
    // then only multiplies by its depth squared, instead of paying a log2 and an exp2.
    vLodScale = exp2(lodBias);
#else
    vLodBias = lodBias;
#endif
#endif
#ifdef LIT
#if defined(LIGHTS) || defined(GLASS)
    vWorldPos = world;
#endif
#if defined(LIGHTS) || defined(PROJECTORS) || defined(GLASS)
    vNormal = n;
#endif
#ifdef PROJECTORS
    for (int i = 0; i < PROJECTORS; ++i) vProjected[i] = uProjectorMatrix[i] * vec4(world, 1.0);
#endif
    // Faces are flat, so the light at a face's corners is the light across it: pixels are spared it.
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vec3 light = ambient + uSunColor * ndl;
    // A soft shoulder instead of a hard clip, so sunlit pale surfaces keep their shading.
    vec3 over = max(light - 0.8, 0.0);
    vLightFog.rgb = min(light, 0.8) + over / (1.0 + 5.0 * over);
    if (uSmoothness > 0.0 && ndl > 0.0) {
        vec3 h = normalize(uSunDir + normalize(uCameraPos - world));
        vAdd.rgb += uSunColor * (pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness * 0.8);
    }
#endif
#ifdef PAINT
    // Clear coat: the colour under it dims as the reflection gains towards grazing angles.
    vec3 toEye = normalize(uCameraPos - world);
    vec3 r = reflect(-toEye, n);
    vec2 envUv = vec2(atan(r.z, r.x) * 0.1591549 + 0.5, acos(clamp(r.y, -1.0, 1.0)) * 0.3183099);
    float coat = aColor.a * mix(0.07, 0.8, pow(1.0 - max(dot(n, toEye), 0.0), 4.0));
    vLightFog.rgb *= 1.0 - coat;
    vAdd.rgb += textureLod(uReflectionMap, envUv, 0.0).rgb * coat;
    vColor.a = aInstanceColor.a;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The order of steps in main matters: albedo times the vertex stage's light, then the point and
// spot lights, projectors, glass reflection, vAdd and fog. vAdd follows the light so that emission
// shows in the dark, and precedes the fog so that distance hides it too. A light with a range of
// 10 m has w = 0.01: at 5 m, fall is 1 - 25 * 0.01 = 0.75, squared to 0.56, and it is zero from
// the range outwards. A point light's -2 makes its spot term at least (-1 + 2) * 12, which clamps
// to 1 in every direction.
constexpr const char* MeshFragmentSource = R"(
in vec4 vColor;
in vec4 vLightFog;
in vec4 vAdd;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#if defined(TEXTURED) && defined(EXPLICIT_LOD) && (defined(WINDOWS) || defined(PAVING) || defined(ROAD))
in float vLodScale;
uniform vec4 uLodParams;
#elif defined(TEXTURED) && defined(EXPLICIT_LOD)
in float vLodBias;
uniform vec4 uLodParams;
#endif
#if defined(LIGHTS) || defined(GLASS)
in vec3 vWorldPos;
uniform vec3 uCameraPos;
#endif
#if defined(LIGHTS) || defined(PROJECTORS) || defined(GLASS)
in vec3 vNormal;
#endif

uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, 1 / (end - start), 1 when on
uniform float uAdditive;     // 1: blended by adding, so fog fades it out instead of tinting it

#ifdef LIGHTS
// Unused slots have a zero colour. A fixed count unrolls; a software rasteriser runs every path anyway.
uniform vec4 uLightPosRange[2];  // xyz position, w 1 / range^2
uniform vec4 uLightColor[2];     // rgb colour times intensity
uniform vec4 uLightSpot[2];      // xyz direction, w cos of the half angle (-2 for a point light)
#endif
#ifdef PROJECTORS
in vec4 vProjected[PROJECTORS];
uniform vec4 uProjectorColor[PROJECTORS]; // rgb colour, a strength
uniform vec4 uProjectorInfo[PROJECTORS];  // xyz direction the projector faces, w: 1 adds light, 0 tints

// A soft oval filling the projector's frame, fading out towards its far plane; no branches.
vec3 Projector(vec3 color, vec3 albedo, vec3 n, vec4 q, vec4 pc, vec4 info) {
    vec3 c = q.xyz / q.w;
    float mask = clamp(1.0 - dot(c.xy, c.xy), 0.0, 1.0);
    mask *= clamp(1.2 - 1.2 * c.z, 0.0, 1.0) * step(-1.0, c.z);
    mask *= clamp(-2.0 * dot(n, info.xyz), 0.0, 1.0) * pc.a;
    return info.w > 0.5 ? color + pc.rgb * (mask * (0.45 + 0.55 * albedo)) : color * mix(vec3(1.0), pc.rgb, mask);
}
#endif

#if defined(WINDOWS) || defined(PAVING) || defined(ROAD)
// City textures worked out instead of fetched (a software rasteriser pays more for the fetch than
// for this), in the texture's texels and box-filtered over the pixel's footprint of w texels (the
// mip level's width), so with distance they settle on the texture's mean as the mipmaps did.
// Per lane, for the band [a, b) repeating every period: the share of [x - w/2, x + w/2] inside it,
// from the difference of the band's running integral at both ends.
vec4 BandCover(vec4 x, float w, vec4 a, vec4 b, vec4 period) {
    vec4 len = b - a;
    vec4 lo = x - 0.5 * w, hi = x + 0.5 * w;
    vec4 kl = floor(lo / period), kh = floor(hi / period);
    vec4 fl = kl * len + clamp(lo - kl * period - a, vec4(0.0), len);
    vec4 fh = kh * len + clamp(hi - kh * period - a, vec4(0.0), len);
    return (fh - fl) / w;
}
#endif
#ifdef WINDOWS
// The city's window cell (CityTextures::Window).
const float Cell = 32.0;
vec3 WindowCell(vec2 t, float w) {
    // As wide as the texture's filter: bilinear over texels of the nearest level (2^lod), which
    // blurs about as much as a box 1.4 of them wide; never less than its magnification.
    w = 1.41 * max(w, 1.0);
    // Bands: frame, sill, glass, mullion across; frame, sill, glass, upper glass (the glint) up.
    vec4 cx = BandCover(vec4(t.x), w, vec4(7.0, 6.0, 8.0, 15.0), vec4(25.0, 26.0, 24.0, 17.0), vec4(Cell));
    vec4 cy = BandCover(vec4(t.y), w, vec4(6.0, 5.0, 7.0, 15.0), vec4(28.0, 6.0, 27.0, 27.0), vec4(Cell));
    vec2 local = t - Cell * floor(t / Cell);
    float up = mix(clamp((local.y - 7.5) / 19.0, 0.0, 1.0), 0.5, clamp(w / Cell, 0.0, 1.0));
    vec3 frame = vec3(226.0, 226.0, 228.0) / 255.0, sill = vec3(200.0, 200.0, 204.0) / 255.0;
    vec3 glass = (vec3(62.0, 92.0, 132.0) + vec3(50.0, 56.0, 60.0) * up) / 255.0;
    vec3 mullion = vec3(214.0, 214.0, 218.0) / 255.0;
    // A diagonal glint, three texels wide, across the upper panes.
    float d = local.x - local.y + 5.0;
    float glint = clamp((min(d + 0.5 * w, 1.5) - max(d - 0.5 * w, -1.5)) / w, 0.0, 1.0) * (cx.z - cx.w) * cy.w;
    // Each layer lies inside the one before (the sill beside the frame), so the covers add exactly.
    float glassCover = cx.z * cy.z;
    vec3 c = vec3(1.0) + (frame - 1.0) * (cx.x * cy.x) + (sill - 1.0) * (cx.y * cy.y) + (glass - frame) * glassCover;
    return c + (mullion - glass) * (cx.w * cy.z) + vec3(40.0 / 255.0) * glint;
}
#define PATTERN WindowCell
#endif
#ifdef PAVING
// The city's paving (CityTextures::Paving) worked out the same way: slabs of Slab texels, a joint
// one texel wide along each slab's low edges, every slab a shade of its own.
const float Cell = 64.0;
const float Slab = 16.0;
vec3 PavingCell(vec2 t, float w) {
    w = 1.41 * max(w, 1.0); // as wide as the texture's filter (see WindowCell)
    vec2 j = BandCover(t.xyxy, w, vec4(0.0), vec4(1.0), vec4(Slab)).xy;
    float joint = j.x + j.y - j.x * j.y;
    // The texture's sixteen slab shades a cell, by its formula; averaged away once a pixel spans
    // many slabs. (Its speckle within a slab, a few levels, is left out.)
    vec2 slab = mod(floor(t / Slab), 4.0);
    float shade = (mod(slab.x * 7.0 + slab.y * 13.0 + slab.x * slab.y * 11.0, 16.0) - 8.0) / 255.0 * min(1.0, Slab / w);
    vec3 stone = vec3(214.0, 210.0, 202.0) / 255.0 + shade;
    return mix(stone, vec3(172.0, 168.0, 162.0) / 255.0, joint);
}
#define PATTERN PavingCell
#endif
#ifdef ROAD
// The road atlas (CityTextures::RoadAtlas) worked out: a carriageway, the zebra and bare asphalt
// across, one period of the dashes along; the asphalt's speckle is smooth noise of the same size.
const vec2 Cell = vec2(256.0, 32.0);
// A value a texel: two multiply-and-wrap steps, far cheaper than a sine here.
float Speckle(vec2 p) {
    return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}
vec3 RoadCell(vec2 t, float w) {
    w = 1.41 * max(w, 1.0); // as wide as the texture's filter (see WindowCell)
    // Across: both edge lines, the centre line, the zebra's extent.
    vec4 cx = BandCover(vec4(t.x), w, vec4(4.0, 122.0, 63.0, 130.0), vec4(6.0, 124.0, 65.0, 190.0), vec4(Cell.x));
    // The dashes, the first half of each period along; the zebra's bars, five texels of every eight.
    vec2 marks = BandCover(vec4(t.y, t.x - 130.0, 0.0, 0.0), w, vec4(0.0), vec4(16.0, 5.0, 1.0, 1.0),
                           vec4(Cell.y, 8.0, 1.0, 1.0)).xy;
    float paint = cx.x + cx.y + cx.z * marks.x + cx.w * marks.y;
    vec2 c = t - 0.5, f = fract(c), i = c - f;
    float n = mix(mix(Speckle(i), Speckle(i + vec2(1.0, 0.0)), f.x), mix(Speckle(i + vec2(0.0, 1.0)), Speckle(i + 1.0), f.x), f.y);
    vec3 asphalt = vec3(92.0, 95.0, 102.0) / 255.0 + (14.0 * n - 7.0) / 255.0 * min(1.0, 1.41 / w);
    return mix(asphalt, vec3(233.0, 233.0, 227.0) / 255.0, clamp(paint, 0.0, 1.0));
}
#define PATTERN RoadCell
#endif

out vec4 fragColor;

void main() {
#if defined(PATTERN) && defined(EXPLICIT_LOD)
    float depth = max(vLightFog.a, 1e-3);
    vec4 albedo = vColor * vec4(PATTERN(vUv * Cell, vLodScale * mix(1.0, depth * depth, uLodParams.z)), 1.0);
#elif defined(PATTERN)
    vec2 texels = vUv * Cell;
    vec4 albedo = vColor * vec4(PATTERN(texels, max(length(dFdx(texels)), length(dFdy(texels)))), 1.0);
#elif defined(TEXTURED) && defined(EXPLICIT_LOD)
    vec4 albedo = vColor * textureLod(uMainTex, vUv, vLodBias + uLodParams.z * 2.0 * log2(max(vLightFog.a, 1e-3)));
#elif defined(TEXTURED)
    vec4 albedo = vColor * texture(uMainTex, vUv);
#else
    vec4 albedo = vColor;
#endif
    float alpha = albedo.a;
    vec3 color = albedo.rgb * vLightFog.rgb;
#if defined(LIGHTS) || defined(PROJECTORS) || defined(GLASS)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#ifdef LIGHTS
    vec3 lit = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        vec3 l = uLightPosRange[i].xyz - vWorldPos;
        float d2 = dot(l, l);
        float fall = clamp(1.0 - d2 * uLightPosRange[i].w, 0.0, 1.0);
        l *= inversesqrt(d2 + 1e-6);
        float spot = clamp((dot(-l, uLightSpot[i].xyz) - uLightSpot[i].w) * 12.0, 0.0, 1.0);
        lit += uLightColor[i].rgb * (fall * fall * spot * (0.25 + 0.75 * max(dot(n, l), 0.0)));
    }
    color += albedo.rgb * lit;
#endif
#ifdef PROJECTORS
    for (int i = 0; i < PROJECTORS; ++i) color = Projector(color, albedo.rgb, n, vProjected[i], uProjectorColor[i], uProjectorInfo[i]);
#endif
#ifdef GLASS
    vec3 v = normalize(uCameraPos - vWorldPos);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 reflection = SkyColor(reflect(-v, n));
    color = mix(color, reflection, 0.2 + 0.6 * fresnel);
    alpha = clamp(alpha + (1.0 - alpha) * vAdd.a, 0.0, 1.0);
    alpha = max(alpha, 0.6 * fresnel);
#endif
    color += vAdd.rgb;
#ifndef NO_FOG // NO_FOG: drawn only where the fog is nothing
    float fog = clamp((vLightFog.a - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
    // Blended by adding, fog fades towards black; no branch, which a software rasteriser runs both ways.
    color = mix(color, uFogColor * (1.0 - uAdditive), fog);
#endif
    fragColor = vec4(color, alpha);
}
)";

// Tile corners in NDC at the far plane, coloured by the view direction through them (from the near
// plane to the far one, so orthographic views work too).
constexpr const char* SkyVertexSource = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewProjection;
out vec3 vColor;
void main() {
    vec4 near = uInverseViewProjection * vec4(aPosition, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(aPosition, 1.0, 1.0);
    vColor = SkyColor(normalize(far.xyz / far.w - near.xyz / near.w));
    // Just inside the far plane, so everything drawn before it stays in front.
    gl_Position = vec4(aPosition, 0.99999, 1.0);
}
)";

// Writes the interpolated colour as it is, opaque and without fog. SkyColor has already run at the
// tile corners, so the gradient and glow are only as fine as the tiles: larger tiles would flatten
// the glow's curve into visible facets.
constexpr const char* SkyFragmentSource = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Maps pixels to clip space: on a 1280 x 720 screen, (640, 180) becomes (0.5, 0.25) and then (0,
// -0.5). There is no flip of y, because the overlay and GL clip space both run upwards from the
// bottom-left. uScreenSize must be set, and non-zero on both axes, before drawing, since the
// position is divided by it.
constexpr const char* OverlayVertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel scales the vertex colour channel by channel, alpha included, so a white vertex shows
// the texture unchanged. The result's rgb is not multiplied by its alpha here, which matters when
// choosing blend factors.
constexpr const char* OverlayFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Overlay triangles whose texels are all opaque white: their colour alone, no fetch.
constexpr const char* OverlayPlainFragmentSource = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Contact shadows: one quad per instance lying on the ground, darkening what is under it by the
// blurred distance to a rounded rectangle (worked out here: cheaper than a texture fetch in software).
constexpr const char* ShadowVertexSource = R"(
layout(location = 0) in vec2 aCorner;      // -1..1 across the quad
layout(location = 1) in vec4 aCenterAlpha; // xyz centre, w darkening
layout(location = 2) in vec4 aRight;       // xyz unit, w half extent (m)
layout(location = 3) in vec4 aForward;     // xyz unit, w half extent (m)
layout(location = 4) in vec4 aShape;       // footprint half width and length, corner radius, blur (m)
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uFogParams;
out vec3 vLocalAlpha;                      // xy metres from the centre, z darkening faded by fog
flat out vec4 vShape;
void main() {
    vec2 local = aCorner * vec2(aRight.w, aForward.w);
    vec3 world = aCenterAlpha.xyz + aRight.xyz * local.x + aForward.xyz * local.y;
    float fog = clamp((dot(world - uCameraPos, uCameraForward) - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
    vLocalAlpha = vec3(local, aCenterAlpha.w * (1.0 - fog));
    vShape = aShape;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Signed distance to the rounded rectangle, negative inside, turned into darkness by a smoothstep.
// With half size 1 x 2, radius 0.5 and blur 0.4, the point (1, 0) gives q = (0.5, -1.5), d = 0 and
// x = 0.5, so half the darkness falls on the footprint's edge. It is full 0.2 m inside and gone
// 0.2 m outside. The quad must therefore reach at least half the blur past the footprint, or the
// soft edge is cut off. The blur must be above zero because d is divided by it. The output is
// black with the darkness in alpha, so it needs alpha blending.
constexpr const char* ShadowFragmentSource = R"(
in vec3 vLocalAlpha;
flat in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocalAlpha.xy) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float x = clamp(0.5 - d / vShape.w, 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, vLocalAlpha.z * x * x * (3.0 - 2.0 * x));
}
)";

// One triangle over the whole target in a flat colour (no vertex buffer: bind an empty VAO).
constexpr const char* FillVertexSource = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour goes out exactly as set, alpha included, so the blend state decides whether it
// replaces or tints the target. GL starts uniforms at zero, so until uColor is set this writes
// transparent black.
constexpr const char* FillFragmentSource = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

} // namespace

// LIGHTS, PROJECTORS and GLASS need LIT beside them: vWorldPos, vNormal and vProjected are written
// only inside the LIT block and would otherwise reach the pixels undefined. PROJECTORS carries a
// number and must be left out when there are none, since a value of 0 still passes its ifdef and
// would declare arrays of size zero. The light's shoulder starts at 0.8: a sum of 1.2 has over =
// 0.4 and gives 0.8 + 0.4 / 3 = 0.93, and larger sums approach 1 without passing it.
std::string MeshVertex(const std::string& defines) {
    // The defines come before the text that tests them, and each must end in its own newline.
    // Without one, #define LIT would run into the precision line and define a macro called
    // LITprecision, leaving LIT unset. SkyFunction is kept out here because the mesh text declares
    // uSunDir and uSunColor itself under LIT, and a second declaration would not compile.
    return std::string(Version) + defines + Precision + MeshVertexSource;
}
// Takes the same defines as its MeshVertex, since reading an input that the vertex stage does not
// declare stops the link. At most one of WINDOWS, PAVING and ROAD may be set, as each defines its
// own Cell, and they need TEXTURED for vUv. BandCover by numbers, for the band [7, 25) repeating
// every 32 texels: at x = 8 with w = 4 the pixel spans 6 to 10, the integrals at its ends are 0
// and 3, and the cover is 3 / 4. At w = 32 it is 18 / 32 wherever x lies, the band's mean.
std::string MeshFragment(const std::string& defines) {
    // SkyFunction must come before the mesh text, because GLSL wants a function declared before
    // its use. It goes into every variant though only GLASS calls it; a uniform left unread may
    // report location -1, which glUniform ignores. With EXPLICIT_LOD in perspective, a depth of 4
    // m adds 2 * log2(4) = 4 mip levels, or multiplies a worked-out pattern's width by 4 * 4 = 16,
    // the same step since 2^4 = 16.
    return std::string(Version) + defines + Precision + SkyFunction + MeshFragmentSource;
}
// The inverse matrix yields homogeneous points, so the near and far points are each divided by
// their own w before subtracting; without that the view direction would be wrong in perspective.
std::string SkyVertex() { return std::string(Version) + Precision + SkyFunction + SkyVertexSource; }
// Leaves SkyFunction out because this stage only passes a colour on, so the sky uniforms are read
// in the vertex stage alone.
std::string SkyFragment() { return std::string(Version) + Precision + SkyFragmentSource; }
// Serves both overlay fragment sources. Its inputs at locations 0 to 2 follow the field order of
// Vertex2D, so a change to either must be matched in the vertex attribute setup.
std::string OverlayVertex() { return std::string(Version) + Precision + OverlayVertexSource; }
// A plain-colour command has no texture of its own, so with this program it needs a white one
// bound; OverlayPlainFragment draws it without.
std::string OverlayFragment() { return std::string(Version) + Precision + OverlayFragmentSource; }
// Pairs with OverlayVertex as well: that stage still writes vUv, and GLSL lets an output go
// unread.
std::string OverlayPlainFragment() { return std::string(Version) + Precision + OverlayPlainFragmentSource; }
// A corner of (1, -1) with half extents 1.2 and 2.4 lands 1.2 m along right and 2.4 m back along
// forward from the centre. Fog lowers the darkness instead of tinting it: an alpha of 0.6 half way
// into the fog becomes 0.3, so a distant shadow does not show as a dark patch on fogged ground.
std::string ShadowVertex() { return std::string(Version) + Precision + ShadowVertexSource; }
// vShape must stay flat in both stages, as the qualifiers have to match for the link. Nothing is
// lost by it, because the shape is the same at all the corners of one instance.
std::string ShadowFragment() { return std::string(Version) + Precision + ShadowFragmentSource; }
// Draw three vertices starting at 0. IDs 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which map
// to (-1, -1), (3, -1) and (-1, 3): one triangle whose overhang is clipped away, with no diagonal
// seam across the target.
std::string FillVertex() { return std::string(Version) + Precision + FillVertexSource; }
std::string FillFragment() { return std::string(Version) + Precision + FillFragmentSource; }

} // namespace Platform::GlShaders
