#pragma once
// Flat ribbons laid on surfaces (skid marks): points joined into strips, kept in a ring so the oldest
// marks vanish once `capacity` points are in use. Points are in world space; the transform is ignored.
//
//   lastMark = skids.AddPoint(contact, groundNormal, 0.25f, 0.8f, lastMark); // each frame the wheel slips
//   lastMark = -1;                                                            // when it grips again
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registered.h"

namespace Platform {

class StripRenderer : public Component, public Registered<StripRenderer> {
public:
    explicit StripRenderer(int capacity = 2048);

    MaterialPtr material; // null: the renderer's default dark translucent marks
    float lift = 0.02f;   // metres above the surface along its normal, against z-fighting

    // Adds a point joined to `previous` (an index this returned earlier, or -1 to begin a strip) and
    // returns its index. A previous point that has since been overwritten starts a new strip.
    int AddPoint(Vector3 position, Vector3 normal, float width, float alpha = 1.0f, int previous = -1);
    void Clear();
    int Capacity() const { return int(points_.size()); }
    int PointCount() const { return count_; }
    int SegmentCount() const;

    // The ribbon as a mesh, rebuilt only after a change.
    const Mesh& GetMesh() const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

private:
    struct Point {
        Vector3 position;
        Vector3 normal;
        float width = 0.0f;
        float alpha = 0.0f;
        int previous = -1;
        uint64_t serial = 0;         // 0: free slot
        uint64_t previousSerial = 0; // the serial `previous` had when joined
    };
    bool Joined(const Point& p) const;

    std::vector<Point> points_;
    int next_ = 0;
    int count_ = 0;
    uint64_t serial_ = 0;
    mutable Mesh mesh_{"Strips"};
    mutable bool dirty_ = true;
};

} // namespace Platform
