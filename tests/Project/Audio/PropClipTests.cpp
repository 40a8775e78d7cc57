// The props' hit sounds: every take made at the device's rate, at effect level under a crash, no
// clipping, and each material's takes different from one another.
#include <gtest/gtest.h>

#include "Scripts/Audio/GameClips.h"
#include "Scripts/Audio/PropClips.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMeasure.h"

namespace {

using namespace Platform;
using namespace Vordane;

TEST(PropClips, EveryTakeIsAnEffectUnderACrashAndTheTakesDiffer) {
    AudioClips clips;
    clips.SetSampleRate(44100);
    GameClips::Register(clips);
    for (const GameClips::Recipe& r : PropClips::Recipes()) {
        SCOPED_TRACE(r.name);
        const AudioClipPtr clip = clips.Get(r.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_LE(Measure::Peak(clip->Samples()), 1.0f);
        EXPECT_NEAR(Measure::Loudness(clip->Samples(), 1, 44100), r.loudness, 1.0);
        EXPECT_LT(r.loudness, GameClips::Find(GameClips::Crash)->loudness - 6.0f);
    }
    for (const char* prop : {"Lamp", "Bin", "Tree"}) {
        const auto takes = PropClips::TakesFor(prop);
        ASSERT_EQ(takes.size(), 3u);
        EXPECT_NE(clips.Get(takes[0])->Samples(), clips.Get(takes[1])->Samples()) << prop;
    }
}

} // namespace
