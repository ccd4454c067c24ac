// A headless run of hours keeps only the latest sound requests, in order.
#include <string>

#include <gtest/gtest.h>

#include "RecordingAudio.h"

TEST(RecordingAudio, LongRunsKeepTheLatestRequestsInOrder) {
    engine::RecordingAudio audio;
    constexpr int kPlayed = 50000;
    for (int i = 0; i < kPlayed; ++i) audio.playEffect("e" + std::to_string(i));
    const auto& kept = audio.requests();
    ASSERT_GE(kept.size(), 8192u);
    ASSERT_LE(kept.size(), 16384u);
    EXPECT_EQ(kept.back().file, "e" + std::to_string(kPlayed - 1));
    const int first = kPlayed - static_cast<int>(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i].file, "e" + std::to_string(first + static_cast<int>(i))) << i;
}
