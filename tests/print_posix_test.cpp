/*
 * Sends text through print_to into a real pipe, and to a descriptor that is not open, checking the
 * returned byte count and errno value. Each fixture test gets a fresh pipe. The whole text is
 * written before read_all starts draining, so it must fit in the pipe's buffer or the write would
 * block.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <string>

#include "platform/print.hpp"

namespace {

class Pipe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
    void TearDown() override {
        for (const int fd : fds_) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    std::string read_all() {
        // read reports the end only when no write end is open; without this close the loop would
        // wait forever.
        close(fds_[1]);
        // -1 tells TearDown that this end is already closed.
        fds_[1] = -1;
        std::string out;
        char buffer[256];
        ssize_t n = 0;
        while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    int fds_[2]{-1, -1};
};

TEST_F(Pipe, WritesTheBytesUnchanged) {
    const std::string text = std::string("%s %d \"q\" \\ \0 \xFF\xC3", 16) + "Тюленева";
    const platform::PrintResult result = platform::print_to(fds_[1], text);
    EXPECT_EQ(result.count, text.size());
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(read_all(), text);
}

TEST_F(Pipe, AnEmptyTextWritesNothing) {
    const platform::PrintResult result = platform::print_to(fds_[1], "");
    EXPECT_EQ(result.count, 0U);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(read_all(), "");
}

TEST_F(Pipe, AReaderThatHasGoneGivesAnErrorNotASignal) {
    // With no reader left, a write raises SIGPIPE, whose default action ends the process.
    close(fds_[0]);
    fds_[0] = -1;
    const platform::PrintResult result = platform::print_to(fds_[1], "abc");
    EXPECT_EQ(result.count, 0U);
    EXPECT_EQ(result.error, EPIPE);
}

TEST(Print, AClosedDescriptorGivesItsError) {
    const platform::PrintResult result = platform::print_to(-1, "abc");
    EXPECT_EQ(result.count, 0U);
    EXPECT_EQ(result.error, EBADF);
}

}  // namespace
