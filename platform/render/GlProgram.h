#pragma once
// A linked GL program and the locations of the uniforms the renderer sets. Internal to the renderer;
// needs a current GL context.
#include <epoxy/gl.h>

#include <string>

namespace Platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Logs the compiler's message and returns false on failure.
    bool Build(const std::string& vertex, const std::string& fragment, const std::string& name);
    bool Valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* name) const { return glGetUniformLocation(id_, name); }

    // Uniform locations (-1 when the program has no such uniform).
    struct Uniforms {
        GLint viewProjection = -1, inverseViewProjection = -1, mainTexST = -1, mainTex = -1, cameraPos = -1;
        GLint cameraForward = -1;
        GLint fogColor = -1, fogParams = -1, additive = -1;
        GLint skyZenith = -1, skyHorizon = -1, skyGround = -1, sunDir = -1, sunColor = -1, sunDisc = -1;
        GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1, smoothness = -1;
        GLint lightPosRange = -1, lightColor = -1, lightSpot = -1;
        GLint projectorMatrix = -1, projectorColor = -1, projectorInfo = -1;
        GLint screenSize = -1, texture = -1, color = -1, lodParams = -1;
    } u;

private:
    GLuint id_ = 0;
};

} // namespace Platform
