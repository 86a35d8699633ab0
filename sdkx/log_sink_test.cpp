/*
 * Checks that a null sink brings back the discarding one, using a sink that records its lines.
 */
#include "sdkx/log_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

struct RecordingSink : sdkx::ISdkxLogSink {
    std::vector<std::string> lines;
    void WriteLine(const std::string& line) override { lines.push_back(line); }
};

TEST(SdkxLogSink, NullRestoresTheDiscardingSink) {
    RecordingSink sink;
    SetSdkxLogSink(&sink);
    GetSdkxLogSink()->WriteLine("one");
    // Also drops the global pointer to the local sink before that sink is destroyed.
    SetSdkxLogSink(nullptr);
    ASSERT_NE(GetSdkxLogSink(), nullptr);
    GetSdkxLogSink()->WriteLine("two");
    EXPECT_THAT(sink.lines, ElementsAre("one"));
}

} // namespace
