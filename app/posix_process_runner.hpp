// The product's process runner: posix_spawn, no shell, standard output sent to /dev/null.
#pragma once

#include <span>
#include <string_view>

#include "app/process_runner.hpp"

namespace app {

// Starts the executable directly with the given words and environment, standard input and
// error inherited and standard output on /dev/null, so that neither a child writing without end
// nor a background grandchild keeping that output open can hold up the wait. The child has
// descriptors 0, 1 and 2 only: every other descriptor the helper's caller left open is closed in
// it. The child starts with default signal dispositions and no blocked signal, whatever the
// helper inherited. A low limit on open descriptors changes none of this; only under a limit of
// one descriptor, where no descriptor 1 can be opened for it, the child starts with standard
// output closed.
class PosixProcessRunner final : public ProcessRunner {
public:
  ProcessEnd run(std::string_view path, std::span<const std::string_view> arguments,
                 std::span<const std::string_view> environment) override;
};

} // namespace app
