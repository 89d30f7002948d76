#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/CheckValue.h"

namespace quarzel::options {

// Switch captions of the compile options dialog, in index order. They are the switch texts
// themselves, leading blank included, and are never translated.
inline constexpr std::array<std::string_view, 6> kBspSwitchCaptions{
    " -v", " -nocurves", " -nohint", " -nodetail", " -fulldetail", " -onlyents"};
inline constexpr std::array<std::string_view, 2> kVisSwitchCaptions{" -fast", " -verbos"};
inline constexpr std::array<std::string_view, 6> kLightSwitchCaptions{
    " -verbose", " -extra", " -final", " -fast", " -notrace", " -vertex"};

// The switch check boxes of the three stages.
struct SwitchStates {
  std::array<CheckValue, 6> bsp{};    // Check3(0..5)
  std::array<CheckValue, 2> vis{};    // Check2(0..1)
  std::array<CheckValue, 6> light{};  // Check1(0..5)
};

// The free texts under "Eigene Kommandobefehle:", one per stage, as typed.
struct OwnTexts {
  std::string bsp;    // Text1
  std::string vis;    // Text2
  std::string light;  // Text3
};

// The three option strings of the main window (Text1, Text2, Text3).
struct OptionStrings {
  std::string bsp;
  std::string vis;
  std::string light;
  friend bool operator==(const OptionStrings&, const OptionStrings&) = default;
};

// Per stage: the captions of the ticked switches (value 1 only) in index order, then the
// stage's own text, with one blank before it unless it begins with one. Empty when nothing is
// ticked and the own text is empty.
OptionStrings ComposeOptionStrings(const SwitchStates& switches, const OwnTexts& ownTexts = {});

}  // namespace quarzel::options
