// A process that can open no more descriptors: while a `NoFreeDescriptor` lives, the limit on open
// descriptors is the lowest free one, so that every open fails with EMFILE.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

class NoFreeDescriptor {
public:
  NoFreeDescriptor() {
    if (getrlimit(RLIMIT_NOFILE, &previous_) != 0) ADD_FAILURE() << "getrlimit";
    const int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowest < 0) {
      ADD_FAILURE() << "no descriptor free to begin with";
      return;
    }
    close(lowest);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(lowest);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) ADD_FAILURE() << "setrlimit";
  }
  ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &previous_); }
  NoFreeDescriptor(const NoFreeDescriptor&) = delete;
  NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;

private:
  rlimit previous_{};
};

} // namespace testing_support
