#pragma once
// Turns a CityLayout into scene objects under one root named "City": merged render meshes (one per
// chunk of blocks and material, one per road strip, so the whole city draws in a few dozen calls),
// static colliders (mesh colliders for the ground, solid boxes just under it so nothing knocked hard
// ends beneath it, boxes for buildings, big trees and the sea wall),
// knockable props (lamps, small trees, bins, hydrants: bodies held by breakable joints, drawn in the
// merged meshes until they fall; see KnockableProp), the death-zone triggers and the spawn points
// "SpawnPoint", "SpawnPoint1", ...
//
// Works without a GL context or a physics service: renderers and colliders only hold data until
// the renderer or physics picks them up. Objects come alive together when the build ends.
#include "platform/city/CityLayout.h"
#include "platform/core/Scene.h"

namespace Platform {

struct CityBuildStats {
    int objects = 0;     // scene objects created, the root included
    int meshes = 0;      // render meshes (each one draw at most, before culling)
    int triangles = 0;   // in all render meshes
    int colliders = 0;
    int knockables = 0;  // props that fall when hit (bodies held by breakable joints)
};

GameObject& BuildCity(Scene& scene, const CityLayout& layout, CityBuildStats* stats = nullptr);

} // namespace Platform
