#pragma once

#include <csignal>
#include <sys/resource.h>

// While alive, no file of this process can grow past limitBytes: a write beyond it fails with
// EFBIG, as on a full disk, through the same calls. The signal that would end the process is
// ignored, so the failure shows as an error code.
class FullDisk {
public:
    explicit FullDisk(rlim_t limitBytes = 0) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = limitBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
