#pragma once
// The career levels as designers write them (Data/levels.json, embedded in the game): per level a
// spawn pose, the chain of checkpoints (gates and parking bays), the obstacles, the time limit and the
// reward, in the car park's frame (origin at its centre, x east, z north, yaw in degrees from north).
//
// Bad data never stops the game and never moves a level: an entry that cannot be read keeps its index
// with a plain stand-in course (one gate ahead of the spawn) and `valid` false; a bad value keeps its
// default; each with a log line. Broken JSON or an empty list falls back to the embedded file.
#include <string>
#include <string_view>
#include <vector>

namespace Vordane {

struct LevelPose {
    float x = 0.0f, z = 0.0f, yaw = 0.0f;
};

enum class CheckpointKind { Gate, Bay };

struct CheckpointSpec {
    CheckpointKind kind = CheckpointKind::Gate;
    LevelPose pose;
    float width = 7.0f;   // gate: post to post; bay: painted width
    float length = 5.8f;  // bay only
    // Route hint for the autopilot: points to pass on the way, and whether a bay is backed into.
    std::vector<LevelPose> via;
    bool reverse = false;
};

enum class ObstacleKind { Cone, Barrier, Car };

struct ObstacleSpec {
    ObstacleKind kind = ObstacleKind::Cone;
    LevelPose pose;
};

struct LevelSpec {
    std::string name;
    LevelPose spawn;
    bool timed = false;
    int minutes = 0;
    int seconds = 59;
    int reward = 0; // dollars
    std::vector<CheckpointSpec> checkpoints; // never empty
    std::vector<ObstacleSpec> obstacles;
    bool valid = true; // false: the entry could not be read and plays a stand-in course
};

// Every problem found is logged and, when `errors` is given, appended to it as the same line.
std::vector<LevelSpec> ParseLevels(std::string_view json, std::vector<std::string>* errors = nullptr);

// The embedded levels, parsed at the first call and kept. Main thread only.
const std::vector<LevelSpec>& CareerLevels();

} // namespace Vordane
