/*
 * Reads environment variables and the terminal width from the running process, afresh at each
 * call.
 */
#include "cli/model/environment.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace cli {

Environment Environment::process() {
  return {
      [](std::string_view name) -> std::optional<std::string> {
        // The copy supplies the terminating null that `getenv` needs and a view may lack.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      []() -> std::optional<long long> {
        struct winsize size {};
        // Fails when standard output is no terminal, such as a pipe.
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
        return static_cast<long long>(size.ws_col);
      },
  };
}

} // namespace cli
