#pragma once
// What one played level came to, made once by its judge at the end and read by everything after it:
// the result pop-ups, the career record that saves it, the analytics. A level ends by its finish (in
// time or not) or fails by its collisions.
#include <cstdint>

// What a level pays, all of it when it is won (the doubling video adds `level` once more).
struct LevelRewardParts {
    int level = 0;   // dollars: the level's reward in full for a finish in time, half (rounded down) otherwise
    // The bonuses of a finish in time (0 otherwise):
    int time = 0;    // dollars: minutes left × 100 + seconds left × 10 (timed levels only)
    int clean = 0;   // dollars: (3 − counted collisions) × 100 × the clean-driving multiplier, at least 0

    int Total() const { return level + time + clean; }
};

struct LevelResult {
    int index = 0;              // the level's index in the career
    bool finished = false;      // crossed the finish; false: failed by collisions
    bool inTime = false;        // finished with time left on its clock (always, on an untimed level)
    int stars = 0;              // 0..3
    double seconds = 0.0;       // driven since "GO!"
    int64_t remainingMs = 0;    // on the clock at the end (0 on an untimed level)
    int hits = 0;               // counted collisions
    LevelRewardParts reward;

    bool Success() const { return finished && inTime; }
};
