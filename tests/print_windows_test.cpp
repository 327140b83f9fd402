/*
 * Checks print_to on an anonymous pipe and on handles that cannot be written to, then two
 * process-wide behaviours: the error mode and which console events end the run. Text goes in at
 * write_, and read_all closes that end before draining read_. Nothing reads during the write, so
 * the text has to fit in the pipe's buffer.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/print.hpp"
#include "platform/process.hpp"

namespace {

class Pipe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(CreatePipe(&read_, &write_, nullptr, 0), 0); }
    void TearDown() override {
        for (const HANDLE h : {read_, write_}) {
            if (h != nullptr) {
                CloseHandle(h);
            }
        }
    }
    std::string read_all() {
        // ReadFile fails once the pipe is empty and its write end closed, which ends the loop;
        // with the end still open it would block.
        CloseHandle(write_);
        write_ = nullptr;
        std::string out;
        char buffer[256];
        DWORD n = 0;
        while (ReadFile(read_, buffer, sizeof buffer, &n, nullptr) != 0 && n > 0) {
            out.append(buffer, n);
        }
        return out;
    }
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

TEST_F(Pipe, WritesTheBytesUnchanged) {
    const std::string text = std::string("%s %d \"q\" \\ \0 \xFF\xC3", 16) + "Тюленева";
    const platform::PrintResult result = platform::print_to(write_, false, text);
    EXPECT_EQ(result.count, text.size());
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(read_all(), text);
}

TEST_F(Pipe, AReaderThatHasGoneGivesAnError) {
    CloseHandle(read_);
    read_ = nullptr;
    const platform::PrintResult result = platform::print_to(write_, false, "abc");
    EXPECT_EQ(result.count, 0U);
    EXPECT_NE(result.error, 0);
}

TEST(Print, NoHandleWritesNothing) {
    // GetStdHandle can return either of these: null when the process has no such handle,
    // INVALID_HANDLE_VALUE on failure.
    for (const HANDLE h : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        const platform::PrintResult result = platform::print_to(h, false, "abc");
        EXPECT_EQ(result.count, 0U);
        EXPECT_EQ(result.error, static_cast<int>(ERROR_INVALID_HANDLE));
    }
}

TEST(StartUp, ErrorModeKeepsDialogsAway) {
    // Nothing here sets the mode, so it must be in place before the test body runs.
    const UINT mode = GetErrorMode();
    EXPECT_EQ(mode & platform::process::kErrorModeFlags, platform::process::kErrorModeFlags);
}

TEST(StartUp, OnlyCtrlCAndCtrlBreakEndTheRun) {
    struct Case {
        DWORD event;
        bool ends_run;
    };
    const Case cases[] = {
        {CTRL_C_EVENT, true},       {CTRL_BREAK_EVENT, true},     {CTRL_CLOSE_EVENT, false},
        {CTRL_LOGOFF_EVENT, false}, {CTRL_SHUTDOWN_EVENT, false},
    };
    // The decision is called directly and no event is raised, so the test process keeps running.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::process::control_event_ends_run(c.event), c.ends_run) << c.event;
    }
}

}  // namespace
