#pragma once
// The career's levels as this runtime plays them: the levels file's, unless a test or a tool put
// others in their place. Every part of the game that counts levels, builds them or finds the next
// one reads this one catalogue.
#include <memory>
#include <vector>

#include "Scripts/Data/LevelsData.h"

namespace Platform {
class Runtime;
}

namespace Vordane::Game {

class LevelCatalogue {
public:
    static LevelCatalogue& Of(const Platform::Runtime& runtime);

    const std::vector<LevelSpec>& Levels() const;
    // Null goes back to the levels file's.
    void Use(std::shared_ptr<const std::vector<LevelSpec>> levels) { levels_ = std::move(levels); }

    int Count() const { return int(Levels().size()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    // The level after `index`, or -1 past the last (the career is complete).
    int Next(int index) const;

private:
    std::shared_ptr<const std::vector<LevelSpec>> levels_;
};

} // namespace Vordane::Game
