// A program on the library that reaches past the public headers into a rung: the layer check must
// refuse the second include and take the first.
#pragma once
#include "cairn/entry.hpp"
#include "cli/entry/command_line.hpp"
