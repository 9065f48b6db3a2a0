/*
 * Each test gets a fresh directory under the test framework's temporary folder. Its name joins the
 * process id, suite name and test name, so concurrent runs and different tests never share one.
 * SetUp creates it and TearDown deletes it with everything inside.
 */
#pragma once

// A fixture with an empty folder of the test's own, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace ferrano::test {

class ScratchDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        m_directory = std::filesystem::path(testing::TempDir())
                    / ("ferrano-" + std::to_string(::getpid()) + "-"
                       + testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-"
                       + testing::UnitTest::GetInstance()->current_test_info()->name());
        // This clears anything left by an earlier run that crashed with the same process id and
        // test name, so the test always starts empty.
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
    }
    void TearDown() override { std::filesystem::remove_all(m_directory); }

    std::filesystem::path m_directory;
};

} // namespace ferrano::test
