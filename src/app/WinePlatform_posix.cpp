/*
 * Implements both Wine hooks for POSIX, handing one to a WineWarmer object and the other to
 * LearnShortNamesInBackground.
 */
#include "WinePlatform.h"

#include "app/WineWarmer.h"

namespace quarzel {

std::unique_ptr<QObject> KeepPrefixWarm(std::function<script::BuildInputs()> currentInputs) {
  return std::make_unique<WineWarmer>(std::move(currentInputs));
}

void LearnShortNamesOffWindow(const script::BuildInputs& inputs) {
  LearnShortNamesInBackground(inputs);
}

}  // namespace quarzel
