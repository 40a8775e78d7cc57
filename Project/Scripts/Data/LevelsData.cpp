#include "Scripts/Data/LevelsData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Scripts/Data/DataReporter.h"
#include "Scripts/Data/EmbeddedLevels.h"
#include "platform/core/Log.h"

namespace Vordane {
namespace {

using Json = nlohmann::json;

// Applied to x and z separately, so the accepted area is a square of 800 m a side.
constexpr float MaxCoordinate = 400.0f; // m from the car park's centre: the whole city
constexpr int MaxReward = 1'000'000;
constexpr int MaxMinutes = 30;

// Every problem is logged as "Levels: ..." and, when asked for, collected.
struct Reporter : DataReporter {
    explicit Reporter(std::vector<std::string>* problems) : DataReporter("Levels", problems) {}
};

// Writes `out` only on success, so whatever default the caller put there survives a missing or bad
// value. Both limits are accepted values.
bool Number(const Json& object, const char* key, float low, float high, float& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < low || v > high) return false;
    out = float(v);
    return true;
}

// A pose needs x and z; a missing yaw is 0.
bool ReadPose(const Json& object, LevelPose& pose) {
    if (!object.is_object()) return false;
    // x is stored before z is checked, so a false return can leave the pose half filled. The
    // callers discard the spec in that case.
    if (!Number(object, "x", -MaxCoordinate, MaxCoordinate, pose.x) || !Number(object, "z", -MaxCoordinate, MaxCoordinate, pose.z))
        return false;
    // A yaw that is present but unusable fails the whole pose; only a missing one counts as 0.
    if (object.contains("yaw") && !Number(object, "yaw", -720.0f, 720.0f, pose.yaw)) return false;
    return true;
}

// A missing key gives the fallback silently, a bad one with a warning. With limits 0 to 59 and
// fallback 59, a value of 75 becomes 59 because that is the fallback, not because it is clamped.
int ReadInt(const Json& object, const char* key, int low, int high, int fallback, const std::string& where, Reporter& report) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        report.Warning(where + ": " + key + " " + it->dump() + " is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + "; using " + std::to_string(fallback));
        return fallback;
    }
    return int(it->get<long long>());
}

// False means the checkpoint has no usable type or pose, and costs the level its course. Bad sizes
// and route hints only warn or keep their defaults.
bool ReadCheckpoint(const Json& c, CheckpointSpec& out, const std::string& where, Reporter& report) {
    // Anything that is not an object with a text type becomes "" and is turned away by the next
    // test, so the code after it can treat `c` as an object.
    const std::string type = c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
    if (type != "gate" && type != "bay") {
        report.Error(where + ": type must be \"gate\" or \"bay\"");
        return false;
    }
    out.kind = type == "gate" ? CheckpointKind::Gate : CheckpointKind::Bay;
    if (!ReadPose(c, out.pose)) {
        report.Error(where + ": needs x and z within " + std::to_string(int(MaxCoordinate)) + " m and a yaw in degrees");
        return false;
    }
    // Must come before the width is read: a bay with no width, or with a bad one such as 25, then
    // gets 3.2 m and not the gate's default of 7 m.
    if (out.kind == CheckpointKind::Bay) out.width = 3.2f;
    if (c.contains("width") && !Number(c, "width", 2.0f, 20.0f, out.width))
        report.Warning(where + ": width " + c["width"].dump() + " is not 2..20 m; using " + std::to_string(out.width));
    if (c.contains("length") && !Number(c, "length", 4.5f, 12.0f, out.length))
        report.Warning(where + ": length " + c["length"].dump() + " is not 4.5..12 m; using " + std::to_string(out.length));
    // Anything but a true boolean means driving in forwards, without a warning.
    if (c.contains("reverse")) out.reverse = c["reverse"].is_boolean() && c["reverse"].get<bool>();
    if (c.contains("via")) {
        if (!c["via"].is_array()) {
            report.Warning(where + ": via is not a list of [x, z] points; ignored");
        } else {
            for (const Json& p : c["via"]) {
                // Points are judged one by one: [3, 4, 90] is skipped for its third number, and
                // the others in the list stay in order.
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    report.Warning(where + ": via point " + p.dump() + " is not [x, z]; skipped");
                    continue;
                }
                out.via.push_back({p[0].get<float>(), p[1].get<float>(), 0.0f});
            }
        }
    }
    return true;
}

// nullopt covers an entry that is not an object as well as an unknown type; ReadLevel skips the
// obstacle for either.
std::optional<ObstacleKind> ObstacleKindOf(const Json& o) {
    if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) return std::nullopt;
    const std::string t = o["type"].get<std::string>();
    if (t == "cone") return ObstacleKind::Cone;
    if (t == "barrier") return ObstacleKind::Barrier;
    if (t == "car") return ObstacleKind::Car;
    return std::nullopt;
}

// What an unreadable entry plays: one gate 12 m ahead of the car park's south side.
LevelSpec StandIn(const std::string& name) {
    // Fields not set here keep LevelSpec's defaults: untimed, no reward and no obstacles.
    LevelSpec level;
    level.name = name;
    level.spawn = {0.0f, -24.0f, 0.0f};
    CheckpointSpec gate;
    gate.pose = {0.0f, -12.0f, 0.0f};
    level.checkpoints.push_back(gate);
    level.valid = false;
    return level;
}

LevelSpec ReadLevel(const Json& l, size_t index, Reporter& report) {
    const std::string where = "level " + std::to_string(index);
    // The substitute name counts from 1 and the log lines from 0, so "level 0" in the log is
    // "Level 1" to the player.
    const std::string name = l.is_object() && l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>()
                                                                                         : "Level " + std::to_string(index + 1);
    if (!l.is_object()) {
        report.Error(where + " is not an object; it plays a stand-in course");
        return StandIn(name);
    }
    LevelSpec level;
    level.name = name;
    if (!l.contains("spawn") || !ReadPose(l["spawn"], level.spawn)) {
        report.Error(where + ": spawn needs x, z and yaw; it plays a stand-in course");
        return StandIn(name);
    }
    level.timed = l.contains("timed") && l["timed"].is_boolean() && l["timed"].get<bool>();
    level.minutes = ReadInt(l, "minutes", 0, MaxMinutes, 0, where, report);
    // Missing seconds count as 59, not 0: a level that gives only 2 minutes runs for 2:59. A zero
    // limit therefore needs both an absent or zero minutes and an explicit 0 here.
    level.seconds = ReadInt(l, "seconds", 0, 59, 59, where, report);
    if (level.timed && level.minutes == 0 && level.seconds == 0) {
        report.Warning(where + ": a timed level with no time; it plays untimed");
        level.timed = false;
    }
    level.reward = ReadInt(l, "reward", 0, MaxReward, 0, where, report);
    // Together with the early return in the loop below, this keeps the promise that a level's
    // checkpoints are never empty.
    if (!l.contains("checkpoints") || !l["checkpoints"].is_array() || l["checkpoints"].empty()) {
        report.Error(where + ": no checkpoints; it plays a stand-in course");
        return StandIn(name);
    }
    for (size_t i = 0; i < l["checkpoints"].size(); ++i) {
        CheckpointSpec c;
        if (!ReadCheckpoint(l["checkpoints"][i], c, where + " checkpoint " + std::to_string(i), report)) {
            // The level read so far is thrown away except for its name: a course with one link of
            // its chain missing is not played.
            report.Error(where + ": a checkpoint cannot be read; it plays a stand-in course");
            return StandIn(name);
        }
        level.checkpoints.push_back(std::move(c));
    }
    // Obstacles are optional, so a missing list, or a value that is not a list, simply leaves the
    // course clear.
    if (l.contains("obstacles") && l["obstacles"].is_array()) {
        for (size_t i = 0; i < l["obstacles"].size(); ++i) {
            const Json& o = l["obstacles"][i];
            ObstacleSpec spec;
            const auto kind = ObstacleKindOf(o);
            if (!kind || !ReadPose(o, spec.pose)) {
                report.Warning(where + " obstacle " + std::to_string(i) + ": needs a type (cone, barrier, car), x and z; skipped");
                continue;
            }
            spec.kind = *kind;
            level.obstacles.push_back(spec);
        }
    }
    return level;
}

} // namespace

std::vector<LevelSpec> ParseLevels(std::string_view json, std::vector<std::string>* errors) {
    Reporter report(errors);
    // The first false turns exceptions off, so broken text comes back as a discarded value; the
    // second keeps comments in the file an error.
    const Json doc = Json::parse(json, nullptr, false, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty()) {
        report.Error("the file is not JSON with a non-empty \"levels\" list");
        return {};
    }
    std::vector<LevelSpec> levels;
    for (size_t i = 0; i < doc["levels"].size(); ++i) levels.push_back(ReadLevel(doc["levels"][i], i, report));
    return levels;
}

const std::vector<LevelSpec>& CareerLevels() {
    static const std::vector<LevelSpec> levels = [] {
        std::vector<LevelSpec> parsed = ParseLevels(EmbeddedLevelsJson());
        if (parsed.empty()) {
            Platform::Log::Error("Levels: the embedded levels cannot be read; the career has one stand-in level");
            parsed.push_back(StandIn("Level 1"));
        }
        return parsed;
    }();
    return levels;
}

} // namespace Vordane
