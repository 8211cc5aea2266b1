// What the helper's manual page says beyond its command tree: what the reload does, the exit
// statuses, the environment, the files, examples and related pages.
#pragma once

#include <string_view>

#include "cairn/manual.hpp"

namespace app {

// The page's date is part of the source, so that the same source always gives the same page;
// it changes with the page's content.
inline constexpr std::string_view kManualDate = "2026-12-16";

// The manual text of the helper; its source names the version that the build gives.
cairn::ManualText manualText();

} // namespace app
