// A lower rung that reaches up: the layer check must refuse this include.
#pragma once
#include "cli/high/high.hpp"
