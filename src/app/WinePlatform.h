#pragma once

// What the real services do with Wine, private to the app library: the work on POSIX, where the
// game's tools run under Wine, and nothing on Windows.

#include <QObject>

#include <functional>
#include <memory>

#include "script/BuildInputs.h"

namespace quarzel {

// Keeps the Wine prefix of the next build warm while the returned object lives; null where
// there is no Wine.
std::unique_ptr<QObject> KeepPrefixWarm(std::function<script::BuildInputs()> currentInputs);

// Asks Wine for the short forms a build with these inputs needs on a thread of its own, which
// nothing waits for (the program's end neither): the click then finds them known.
void LearnShortNamesOffWindow(const script::BuildInputs& inputs);

}  // namespace quarzel
