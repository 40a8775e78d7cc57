#pragma once
// The career as it is saved: the one writer of a level's progress keys ("Completed"+i, "Star"+i,
// "Minutes"+i and "Seconds"+i, the totals) and of the level to play ("LevelID"), and the one place
// that decides what comes after a level (the next one, or the career complete). It works on the
// runtime's store each time; nothing is cached.
#include <optional>
#include <string>

#include "Career/LevelResult.h"

namespace Platform {
class Runtime;
}

namespace Vordane::Game {

struct BestTime {
    float minutes = 0.0f;
    float seconds = 0.0f;
};

class CareerRecord {
public:
    // The levels counted into "LevelsInProgress" (the race-type window's share of the career).
    static constexpr int ProgressLimit = 20;

    explicit CareerRecord(const Platform::Runtime& runtime) : runtime_(&runtime) {}

    // A level's end, as its judge made it: a finish marks the level done, keeps its stars (three less
    // the hits, when it has any), its time when in time and the fastest so far, counts a pass, moves
    // "LevelsInProgress" and pays the whole reward, all in one transaction (nothing earned waits for a
    // pop-up's button); a failure counts a failure. Counters stop at the 32-bit limit.
    void Ended(const LevelResult& result) const;
    // One counted collision, into the lifetime total.
    void CollisionCounted() const;

    // The level the player chose or goes on to (0 when none was saved yet).
    int LevelToPlay() const;
    void SetLevelToPlay(int index) const;
    // Goes on from `index`: saves the next level and returns true, or, past the last level, marks the
    // career complete for the garage and returns false.
    bool Advance(int index) const;

    // The level's best time; none when it has none or its saved pair is damaged (one warning).
    std::optional<BestTime> Best(int index) const;
    // The stars saved for the level, 0..3; 0 when none are saved or the saved value is out of range.
    int Stars(int index) const;
    // Saves and returns "LevelsInProgress": one more than the levels done from the first without a gap.
    int LevelsInProgress() const;

private:
    const Platform::Runtime* runtime_;
};

} // namespace Vordane::Game
