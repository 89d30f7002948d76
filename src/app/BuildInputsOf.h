#pragma once

#include "script/BuildInputs.h"
#include "settings/Session.h"

namespace quarzel {

// The values of the session that a build reads.
script::BuildInputs BuildInputsOf(const settings::Session& session);

}  // namespace quarzel
