#pragma once
// The sea-front boulevard (CityLayout::boulevard): laid out after the edge, which it opens for its
// access road, and drawn as strips along its centre line.
#include "platform/city/CityLayout.h"
#include "platform/city/CityMeshWriter.h"

namespace Platform::CityDetail {

// Fills city.boulevard and city.stuntPlaza, cuts the gap for its access road into the south sea wall and adds a death
// zone over the water round the loop. Nothing when the settings ask for no boulevard.
void LayBoulevard(CityLayout& city);

// The carriageway and the access road (road atlas); the pavements and kerbs on both sides; the
// island's lawn; the low outer wall.
void AppendBoulevard(MeshWriter& road, MeshWriter& paving, MeshWriter& lawn, MeshWriter& wall, const CityLayout& city);

// The stunt plaza's paving (flush with the road); its painted lines and arrows; the drift pad's
// asphalt (road atlas). The ramps are built like the city's others (RampMesh).
void AppendStuntPlaza(MeshWriter& ground, MeshWriter& paint, MeshWriter& pad, const CityLayout& city);

} // namespace Platform::CityDetail
