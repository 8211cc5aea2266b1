// Every public header of the layer, for a program that wants them all: the command tree's
// declarations, the typed handles of its values, the runs and their invocation, the outcomes a run
// reports, the entry, the checks of a tree's definition and the manual page.
#pragma once

#include "cairn/command.hpp"
#include "cairn/definition.hpp"
#include "cairn/entry.hpp"
#include "cairn/environment.hpp"
#include "cairn/invocation.hpp"
#include "cairn/manual.hpp"
#include "cairn/outcome.hpp"
#include "cairn/parse_error.hpp"
#include "cairn/parse_result.hpp"
#include "cairn/rendered_outcome.hpp"
#include "cairn/tree_check.hpp"
#include "cairn/values.hpp"
#include "cairn/write.hpp"
