/*
 * Joins ticked captions and own text into one option string per stage, through a single template
 * that keeps no state.
 */
#include "options/OptionStrings.h"

#include <cstddef>

#include "common/CheckValue.h"

namespace quarzel::options {

namespace {

// N ties the two arrays together: a stage with more captions than states does not compile.
template <std::size_t N>
std::string ComposeStage(const std::array<CheckValue, N>& states,
                         const std::array<std::string_view, N>& captions,
                         const std::string& ownText) {
  std::string result;
  for (std::size_t i = 0; i < N; ++i) {
    // Each caption brings its own blank, so BSP switches 0 and 2 give " -v -nohint".
    if (IsSet(states[i])) result += captions[i];
  }
  if (!ownText.empty()) {
    // The captions all begin with a blank; the own text is joined the same way.
    if (ownText.front() != ' ') result += ' ';
    result += ownText;
  }
  return result;
}

}  // namespace

OptionStrings ComposeOptionStrings(const SwitchStates& switches, const OwnTexts& ownTexts) {
  // The order must follow the fields of OptionStrings; all are strings, so a swap would still
  // compile.
  return {ComposeStage(switches.bsp, kBspSwitchCaptions, ownTexts.bsp),
          ComposeStage(switches.vis, kVisSwitchCaptions, ownTexts.vis),
          ComposeStage(switches.light, kLightSwitchCaptions, ownTexts.light)};
}

}  // namespace quarzel::options
