// Writing whole texts to descriptors of every kind, and the status that a failed write leaves.
#include "cli/exit/write.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/interrupting_timer.hpp"
#include "tests/support/temporary_folder.hpp"

namespace {

// Exercises the writing routines on real descriptors: pipes, device files and a file under a size
// limit. The small classes here each hold a descriptor pair or change a setting of the whole
// process, and undo it in their destructors, so a test's scopes decide how long a change lasts.
// Tests that provoke failed writes first ignore the signals that would end the process, then
// compare error numbers, statuses and what reached standard error. Captured text is read back
// through a pipe, which works only once every copy of its writing end is closed.
class Pipe {
public:
  Pipe() {
    if (pipe(ends_.data()) != 0) ADD_FAILURE() << "pipe failed";
  }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }
  // May be called twice for the same end: the -1 marks it closed, so the destructor can't close a
  // number that has since been given to another descriptor.
  void closeEnd(int which) {
    if (ends_[which] >= 0) close(ends_[which]);
    ends_[which] = -1;
  }
  // Everything left in the pipe once its writing end is closed.
  std::string drain() {
    // Without this the read below would never see the end of the data and would block once the
    // pipe is empty.
    closeEnd(1);
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    // Zero means the end of the data and a negative count an error; both stop the loop.
    while ((count = read(ends_[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(count));
    return text;
  }

private:
  // Starting at -1 keeps the destructor from closing descriptors 0 when the pipe could not be
  // made.
  std::array<int, 2> ends_{-1, -1};
};

// The signals of failed writes ignored while the object lives (`ignoreWriteSignals`), as the exit
// routine has them when it writes.
class WriteSignalsIgnored {
public:
  WriteSignalsIgnored() {
    // With a null new action, sigaction only reports the current one. Both must be saved before
    // the next call replaces them.
    sigaction(SIGPIPE, nullptr, &pipe_);
    sigaction(SIGXFSZ, nullptr, &fileSize_);
    cairn::ignoreWriteSignals();
  }
  ~WriteSignalsIgnored() {
    sigaction(SIGPIPE, &pipe_, nullptr);
    sigaction(SIGXFSZ, &fileSize_, nullptr);
  }
  WriteSignalsIgnored(const WriteSignalsIgnored&) = delete;
  WriteSignalsIgnored& operator=(const WriteSignalsIgnored&) = delete;

private:
  struct sigaction pipe_ {};
  struct sigaction fileSize_ {};
};

// The size of the files this process writes limited to `bytes` while the object lives.
class FileSizeLimited {
public:
  explicit FileSizeLimited(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Lowers just the soft limit. The hard limit stays, so the destructor can raise the soft one
    // again without privileges. A request for RLIM_INFINITY becomes the hard limit.
    limited.rlim_cur = std::min(bytes, previous_.rlim_max);
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "setrlimit";
  }
  ~FileSizeLimited() { setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimited(const FileSizeLimited&) = delete;
  FileSizeLimited& operator=(const FileSizeLimited&) = delete;

private:
  rlimit previous_{};
};

// Standard error sent into a pipe while the object lives; `text` gives what arrived.
class StandardErrorCaptured {
public:
  // The pipe is declared before the saved descriptor and so exists before standard error is
  // redirected into it.
  StandardErrorCaptured() : saved_(dup(STDERR_FILENO)) { dup2(pipe_.writeEnd(), STDERR_FILENO); }
  ~StandardErrorCaptured() { restore(); }
  StandardErrorCaptured(const StandardErrorCaptured&) = delete;
  StandardErrorCaptured& operator=(const StandardErrorCaptured&) = delete;

  std::string text() {
    // Standard error is itself a copy of the pipe's writing end, so it must be put back first;
    // otherwise draining would wait forever.
    restore();
    return pipe_.drain();
  }

private:
  void restore() {
    // Makes a second call harmless, since both reading the text and the destructor come through
    // here.
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  Pipe pipe_;
  int saved_;
};

// The numbered lines make a lost, repeated or reordered stretch show up in the comparison.
std::string largeText() {
  std::string text;
  for (int line = 0; text.size() < 1'000'000; ++line)
    text += "line " + std::to_string(line) + " of a text far larger than a pipe holds\n";
  return text;
}

TEST(WriteFully, DeliversEveryByteToAReaderThatTakesItsTime) {
  const std::string text = largeText();
  struct Case {
    const char* name;
    bool nonBlocking; // a full pipe says "try again" and the writer waits in poll
    bool interrupted; // a handled signal interrupts the blocked write or poll, again and again
  };
  const Case cases[] = {
      {"a non-blocking pipe", true, false},
      {"a non-blocking pipe, the wait interrupted", true, true},
      {"a blocking pipe, the write interrupted", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    // Adds the flag to those already set, and only on the writing end; the reader still blocks.
    if (c.nonBlocking) fcntl(pipe.writeEnd(), F_SETFL, fcntl(pipe.writeEnd(), F_GETFL) | O_NONBLOCK);
    std::string received;
    std::optional<testing_support::InterruptingTimer> timer;
    if (c.interrupted) timer.emplace();
    std::thread reader([&] {
      testing_support::InterruptingTimer::blockInThisThread();
      // The reader starts late, so that the writer blocks on the full pipe first.
      std::this_thread::sleep_for(std::chrono::milliseconds(c.interrupted ? 100 : 0));
      char buffer[4096];
      ssize_t count = 0;
      do {
        // At 4096 bytes a read, a million bytes take at least 245 reads and so some 49 ms, which
        // keeps the pipe full and the writer waiting again and again.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        count = read(pipe.readEnd(), buffer, sizeof buffer);
        if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
      } while (count > 0 || (count < 0 && errno == EINTR));
    });
    int error = cairn::writeFully(pipe.writeEnd(), text);
    // Must come before the join: the reader stops only at the end of the data, which it sees once
    // this end is closed.
    pipe.closeEnd(1);
    reader.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received.size(), text.size());
    // Compared outside EXPECT_EQ so that a failure doesn't print two texts of a megabyte each.
    EXPECT_TRUE(received == text);
    if (timer) {
      // Shows that the interruptions really happened; without them the case would pass while
      // testing nothing new.
      EXPECT_GT(timer->caught(), 0);
    }
  }
}

TEST(WriteFully, GivesTheErrorNumberOfAFailure) {
  // Writing to the pipe without a reader would otherwise raise SIGPIPE and end the test process
  // instead of giving EPIPE.
  WriteSignalsIgnored ignored;
  Pipe abandoned;
  abandoned.closeEnd(0);
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
  Pipe closed;
  // Keeps the number after the close. Nothing may open a descriptor between here and the write, or
  // the number could be in use again.
  int closedDescriptor = closed.writeEnd();
  closed.closeEnd(1);
  struct Case {
    const char* name;
    int descriptor;
    int error;
  };
  const Case cases[] = {
      {"a reader that went away", abandoned.writeEnd(), EPIPE},
      {"a closed descriptor", closedDescriptor, EBADF},
      {"a descriptor open for reading", readOnly, EBADF},
      {"a full disk", full, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.descriptor < 0) continue; // no /dev/full on this system
    EXPECT_EQ(cairn::writeFully(c.descriptor, "text\n"), c.error);
  }
  if (full >= 0) close(full);
  close(readOnly);
}

TEST(WriteLineFully, WritesThePartsAndANewline) {
  const std::string large(5000, 'x');
  struct Case {
    std::vector<std::string_view> parts;
    std::string line;
  };
  const Case cases[] = {
      {{"Error", ": ", "Cannot allocate memory"}, "Error: Cannot allocate memory\n"},
      {{"", "", "bare"}, "bare\n"},
      {{}, "\n"},
      // Longer than one composed write holds: written part by part.
      {{"Error", ": ", large}, "Error: " + large + "\n"},
  };
  for (const Case& c : cases) {
    Pipe pipe;
    // Nothing reads until the write returns, so the longest line, 7 + 5000 + 1 = 5008 bytes, has
    // to fit in the pipe.
    EXPECT_EQ(cairn::writeLineFully(pipe.writeEnd(), c.parts), 0);
    EXPECT_EQ(pipe.drain(), c.line);
  }
}

TEST(Deliver, ReportsAFailureOtherThanAGoneReaderAndEndsWithAFailureStatus) {
  WriteSignalsIgnored ignored;
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "this system has no /dev/full";
  Pipe abandoned;
  abandoned.closeEnd(0);
  Pipe reading;
  testing_support::TemporaryFolder folder;
  const std::string path = folder.write("limited", "");
  // Both size-limit rows share this descriptor and its offset. The first writes "te" and stops at
  // the limit of 2; the second starts at offset 2 and can add nothing.
  int limitedFile = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  struct Case {
    const char* name;
    int descriptor;
    std::string_view label;
    int intended;
    int status;
    std::string report;
    rlim_t fileSizeLimit = RLIM_INFINITY;
  };
  // A failed write turns an intended 0 into 1 but leaves 64 alone, so the first failure keeps its
  // status. A reader that went away changes neither the status nor standard error.
  const Case cases[] = {
      {"written", reading.writeEnd(), "Error", 0, 0, ""},
      {"a reader that went away", abandoned.writeEnd(), "Error", 0, 0, ""},
      {"a reader that went away from a failure", abandoned.writeEnd(), "Error", 64, 64, ""},
      {"a full disk", full, "Error", 0, 1, "Error: No space left on device\n"},
      {"a full disk under a failure", full, "Error", 64, 64, "Error: No space left on device\n"},
      {"a full disk, no label", full, "", 0, 1, "No space left on device\n"},
      // The file takes the first two bytes; no signal ends the process.
      {"a file over the size limit", limitedFile, "Error", 0, 1, "Error: File too large\n", 2},
      {"a file over the size limit under a failure", limitedFile, "Error", 64, 64, "Error: File too large\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandardErrorCaptured captured;
    int status = 0;
    {
      // The limit holds for the whole process, so the inner block lifts it before the checks run.
      FileSizeLimited limited(c.fileSizeLimit);
      status = cairn::deliver(c.descriptor, "text\n", c.label, c.intended, 1);
    }
    EXPECT_EQ(captured.text(), c.report);
    EXPECT_EQ(status, c.status);
  }
  // Neither limited row may leave more than the two bytes that fit.
  EXPECT_EQ(folder.read("limited"), "te");
  close(full);
  close(limitedFile);
}

} // namespace
