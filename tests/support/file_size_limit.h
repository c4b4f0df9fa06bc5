#pragma once

#include <sys/resource.h>
#include <csignal>

namespace mengenschau {

// Lowers the process's file size limit, so that writes fail part-way even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t savedHandler_ = SIG_DFL;
};

}  // namespace mengenschau
