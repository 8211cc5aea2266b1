// A higher rung that includes from below, as it may.
#pragma once
#include "cli/low/low.hpp"
