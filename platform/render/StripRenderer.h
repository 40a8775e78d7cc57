#pragma once
// Flat ribbons laid on surfaces (skid marks): points joined into strips, kept in a ring so the oldest
// marks vanish once `capacity` points are in use. Points are in world space; the transform is ignored.
// With a fade set, each point keeps its alpha for `fadeDelay` seconds and then fades out over
// `fadeDuration`; the mesh follows the fade in steps of `fadeStep`, so a mark that lingers costs a
// rebuild a few times a second rather than every frame.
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
    Color color = Color::White(); // the vertices' colour; each point's alpha scales its alpha
    float fadeDelay = 0.0f;    // seconds at full alpha
    float fadeDuration = 0.0f; // seconds from full alpha to none; 0: marks never fade
    float fadeStep = 0.2f;     // seconds between rebuilds while a mark fades

    // Adds a point joined to `previous` (an index this returned earlier, or -1 to begin a strip) and
    // returns its index. A previous point that has since been overwritten starts a new strip.
    int AddPoint(Vector3 position, Vector3 normal, float width, float alpha = 1.0f, int previous = -1);
    void Clear();
    int Capacity() const { return int(points_.size()); }
    int PointCount() const { return count_; }
    int SegmentCount() const;

    // The ribbon as a mesh, rebuilt only after a change.
    const Mesh& GetMesh() const;
    // Moves the strips' clock on (Update does, by the game delta); points are stamped with it.
    void Advance(float seconds);
    double Clock() const { return clock_; }

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
    void Update() override;

private:
    struct Point {
        Vector3 position;
        Vector3 normal;
        float width = 0.0f;
        float alpha = 0.0f;
        int previous = -1;
        uint64_t serial = 0;         // 0: free slot
        uint64_t previousSerial = 0; // the serial `previous` had when joined
        double laid = 0.0;           // the clock when it was added
    };
    bool Joined(const Point& p) const;
    float Faded(const Point& p) const;

    std::vector<Point> points_;
    int next_ = 0;
    int count_ = 0;
    uint64_t serial_ = 0;
    double clock_ = 0.0;
    double newest_ = 0.0;     // when the newest point was laid
    double lastBuilt_ = 0.0;  // the clock at the last rebuild for the fade
    mutable Mesh mesh_{"Strips"};
    mutable bool dirty_ = true;
};

} // namespace Platform
