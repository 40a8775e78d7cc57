/*
 * Compiles a vertex and a fragment shader, links them and looks up the uniform locations the
 * renderer sets. The object owns the program: Build replaces it only after a successful link and
 * the destructor deletes it, so both need the GL context. A failed Build leaves the earlier
 * program and its locations in place.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace Platform {
namespace {

// Returns 0 on failure with the shader already deleted, so the caller cleans up only non-zero
// results.
GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log; at least one
    // zeroed byte keeps log.data() a valid C string.
    std::vector<char> log(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    Log::Error("shader \"" + name + "\" (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& vertex, const std::string& fragment, const std::string& name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    // Both stages are compiled before this test, so one Build reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders alive until their program is deleted, so this only marks them, and
    // neither path below has shaders left to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        Log::Error("shader program \"" + name + "\" does not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    auto at = [&](const char* n) { return glGetUniformLocation(program, n); };
    u.viewProjection = at("uViewProjection");
    u.inverseViewProjection = at("uInverseViewProjection");
    u.mainTexST = at("uMainTexST");
    u.lodParams = at("uLodParams");
    u.mainTex = at("uMainTex");
    u.cameraPos = at("uCameraPos");
    u.cameraForward = at("uCameraForward");
    u.fogColor = at("uFogColor");
    u.fogParams = at("uFogParams");
    u.additive = at("uAdditive");
    u.skyZenith = at("uSkyZenith");
    u.skyHorizon = at("uSkyHorizon");
    u.skyGround = at("uSkyGround");
    u.sunDir = at("uSunDir");
    u.sunColor = at("uSunColor");
    u.sunDisc = at("uSunDisc");
    u.ambientSky = at("uAmbientSky");
    u.ambientEquator = at("uAmbientEquator");
    u.ambientGround = at("uAmbientGround");
    u.smoothness = at("uSmoothness");
    // For an array, the plain name gives the location of element 0, from which the whole array can
    // be set in one call.
    u.lightPosRange = at("uLightPosRange");
    u.lightColor = at("uLightColor");
    u.lightSpot = at("uLightSpot");
    u.projectorMatrix = at("uProjectorMatrix");
    u.projectorColor = at("uProjectorColor");
    u.projectorInfo = at("uProjectorInfo");
    u.screenSize = at("uScreenSize");
    u.texture = at("uTexture");
    u.color = at("uColor");
    // Every texture is on unit 0.
    glUseProgram(program);
    // glUniform1i writes to the program in use, hence the glUseProgram before it; the new program
    // stays bound when Build returns.
    if (u.mainTex >= 0) glUniform1i(u.mainTex, 0);
    if (u.texture >= 0) glUniform1i(u.texture, 0);
    return true;
}

} // namespace Platform
