#pragma once

// A write stopped part-way, as a full disk stops it, without root and
// without a disk to fill: the process's file-size limit (RLIMIT_FSIZE)
// lowered for the life of one object. SIGXFSZ is ignored meanwhile, so a
// write past the limit fails with "File too large" (EFBIG) instead of
// ending the process. Both are restored on destruction.

#include <gtest/gtest.h>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#endif

#include <cstdint>

namespace ferrano::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes)
    {
#if defined(__unix__)
        if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0) return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (sigaction(SIGXFSZ, &ignore, &m_previousAction) != 0) return;
        rlimit limit = m_previous;
        limit.rlim_cur = m_previous.rlim_max == RLIM_INFINITY || bytes < m_previous.rlim_max
                           ? static_cast<rlim_t>(bytes)
                           : m_previous.rlim_max;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == bytes;
        if (!m_active) Restore();
#else
        (void)bytes;
#endif
    }

    ~FileSizeLimit()
    {
        if (m_active) Restore();
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False where the limit cannot be set: the test should skip.
    bool Active() const
    {
        return m_active;
    }

private:
    void Restore()
    {
#if defined(__unix__)
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &m_previous), 0) << "file-size limit not restored";
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
#endif
    }

#if defined(__unix__)
    rlimit m_previous{};
    struct sigaction m_previousAction {};
#endif
    bool m_active = false;
};

} // namespace ferrano::test
