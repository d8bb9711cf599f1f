#pragma once
// A disk that fills up, in-process: while a LimiteTaille lives, no file of
// this process can grow past `octets` bytes, and a write past it fails with
// EFBIG instead of killing the process. Files already larger stay readable.
#include <csignal>
#include <sys/resource.h>

class LimiteTaille
{
public:
    explicit LimiteTaille(rlim_t octets)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_avant);
        rlimit r = m_avant;
        r.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteTaille()
    {
        setrlimit(RLIMIT_FSIZE, &m_avant);
        std::signal(SIGXFSZ, m_signal);
    }
    LimiteTaille(const LimiteTaille &) = delete;
    LimiteTaille &operator=(const LimiteTaille &) = delete;

private:
    rlimit m_avant{};
    void (*m_signal)(int) = SIG_DFL;
};
