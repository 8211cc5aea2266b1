// Stand-in: what the manual page of `pantry` says beyond its command tree.
#pragma once

#include "cairn/manual.hpp"

namespace pantry {

const cairn::ManualText& manualText();

} // namespace pantry
