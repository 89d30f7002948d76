#pragma once
// Standard C++ only; includes its partner, which includes it back.
#include <string>

#include "own/Partner.h"
