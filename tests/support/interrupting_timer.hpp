// Signals that interrupt blocked calls: while an `InterruptingTimer` lives, SIGALRM has a handler
// installed without SA_RESTART and a timer raises it every few milliseconds, so that a write, poll
// or wait that blocks meanwhile returns early with EINTR.
#pragma once

#include <signal.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <csignal>

namespace testing_support {

class InterruptingTimer {
public:
  InterruptingTimer() {
    caught_ = 0;
    struct sigaction handler {};
    handler.sa_handler = [](int) { caught_ = caught_ + 1; };
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0; // no SA_RESTART: the interrupted call returns EINTR
    if (sigaction(SIGALRM, &handler, &previous_) != 0) ADD_FAILURE() << "sigaction";
    itimerval every{{0, kPeriodMicroseconds}, {0, kPeriodMicroseconds}};
    if (setitimer(ITIMER_REAL, &every, nullptr) != 0) ADD_FAILURE() << "setitimer";
  }
  ~InterruptingTimer() {
    itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
    // Ignoring the signal discards one still pending, which the previous action could not take.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGALRM, &ignore, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  InterruptingTimer(const InterruptingTimer&) = delete;
  InterruptingTimer& operator=(const InterruptingTimer&) = delete;

  // How many times the signal was caught so far.
  int caught() const { return caught_; }

  // Keeps the signal away from the calling thread (a helper thread of the test), so that it
  // interrupts the thread under test.
  static void blockInThisThread() {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  }

private:
  static constexpr suseconds_t kPeriodMicroseconds = 5000;
  static inline volatile std::sig_atomic_t caught_ = 0;
  struct sigaction previous_ {};
};

} // namespace testing_support
