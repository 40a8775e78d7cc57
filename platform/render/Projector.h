#pragma once
// Casts its material on the surfaces in front of it (along its transform's forward), like a slide
// projector: the car's neon under-glow points one straight down. It casts a soft oval filling its
// frame. The material's "_Color" gives the colour (alpha scales the strength) and "_Intensity" a
// multiplier. An Additive material adds light (glow); any other blend darkens or tints towards the
// colour (a blob shadow). Switch it on and off with the component's enabled flag.
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Registered.h"

namespace Platform {

class Projector : public Component, public Registered<Projector> {
public:
    MaterialPtr material;
    bool orthographic = true;
    float orthographicSize = 1.0f; // half the projected height in metres
    float aspectRatio = 1.0f;      // width / height of the projected area
    float fieldOfView = 60.0f;     // perspective only, degrees
    float nearClipPlane = 0.05f;   // metres in front of the projector
    float farClipPlane = 2.0f;     // the glow fades out towards here

    // World to projector clip space (x, y, z all -1..1 inside the projected volume).
    Matrix4x4 WorldToProjectorClip() const;
    // Box around the projected volume, for picking the surfaces it reaches.
    Bounds WorldBounds() const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
};

} // namespace Platform
