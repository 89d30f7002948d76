#pragma once
#include "Deeper.h"
