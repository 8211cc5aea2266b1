// What pantry's manual page says beyond its command tree: what the program is for, its exit
// statuses, its environment and examples.
#pragma once

#include "cairn/manual.hpp"

namespace pantry {

// The manual text of pantry; its source names the version that `pantry --version` shows.
cairn::ManualText manualText();

} // namespace pantry
