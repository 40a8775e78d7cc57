#pragma once
// What a car model is made of: its proportions and the look that comes with the model. Each model's
// builder (Hatchback.cpp, Sedan.cpp, ...) fills one; how the car drives, its paint and its price come
// from the roster file (Data/cars.json) as a CarTuning.
#include "platform/math/Color.h"

namespace Vordane {

struct CarShape {
    // Body, metres: the lower body's width, height and length; the cabin sits on top of it.
    float width = 1.74f;
    float bodyHeight = 0.56f;
    float length = 3.95f;
    float cabinHeight = 0.58f;
    float cabinLength = 2.1f;
    float cabinOffset = -0.25f;   // cabin centre behind the body centre (m)
    float cabinTaper = 0.86f;     // roof width as a fraction of the body width
    float rideHeight = 0.36f;     // ground to the underside of the body at rest (m)
    float wheelbase = 2.5f;
    float track = 1.64f;
    float wheelRadius = 0.31f;
    float wheelWidth = 0.26f;
    // Silhouette extras; every default leaves the plain two-box hatchback shape.
    float windscreenRake = 0.0f;  // how far the glass top's front edge sits behind its base (m)
    float rearWindowRake = 0.0f;  // the same at the back; both 0 give an upright glasshouse
    float bedLength = 0.0f;       // open load bed at the rear of the body (m); 0: none
    float bedWallHeight = 0.32f;  // the bed's side walls and tailgate above the body top (m)
    float archFlare = 0.0f;       // wheel-arch flares standing out of the body sides (m); 0: none
    bool spoiler = false;         // rear wing on two struts
    bool roofRails = false;       // rails along the roof edges with two cross bars
    bool bullBar = false;         // tube frame ahead of the front bumper
    bool spareWheel = false;      // spare wheel on the tailgate
    bool grille = false;          // dark grille on the nose
    bool mirrors = false;         // door mirrors at the windscreen's base
    // The lofted body's side view (CarBody.h).
    float hatchReach = 0.0f;      // how much farther back than the cabin the rear glass comes down (m; < 0 short of it)
    float deckRise = 0.04f;       // the boot deck above the body's top (m)
    float tailDrop = 0.05f;       // the tail's top edge below the deck (m)
    float noseDrop = 0.12f;       // the nose's top edge below the body's top (m)
    bool bPillar = true;          // a painted pillar splitting the side glass (four doors)
    float bPillarOffset = 0.0f;   // that pillar's place from the roof's middle, + forward (m)
    Platform::Color trimColor{0.12f, 0.12f, 0.14f}; // bumpers, grille, rails and other unpainted parts
    Platform::Color glass{0.25f, 0.35f, 0.45f, 0.55f};
    Platform::Color neon{0.2f, 0.9f, 1.0f};
    bool neonOn = false;
};

} // namespace Vordane
