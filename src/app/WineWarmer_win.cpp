/*
 * Windows stubs: nothing is warmed or learned, and KeepPrefixWarm gives a null pointer.
 */
#include "WinePlatform.h"

namespace quarzel {

std::unique_ptr<QObject> KeepPrefixWarm(std::function<script::BuildInputs()> currentInputs) {
  static_cast<void>(currentInputs);
  return nullptr;
}

void LearnShortNamesOffWindow(const script::BuildInputs& inputs) { static_cast<void>(inputs); }

}  // namespace quarzel
