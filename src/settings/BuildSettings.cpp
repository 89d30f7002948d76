#include "settings/BuildSettings.h"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

#include "settings/TextForms.h"

namespace quarzel::settings {

namespace {

// The places of the table: a member of the session, an element of one of its arrays, or one
// button of an option group held as an optional enum.
template <auto Member>
auto& Field(Session& session) {
  return session.*Member;
}

template <auto Member, std::size_t Index>
CheckValue& Element(Session& session) {
  return (session.*Member)[Index];
}

template <auto Member>
GroupSelection GroupOf(const Session& session) {
  const auto& chosen = session.*Member;
  return chosen ? GroupSelection(static_cast<int>(*chosen)) : std::nullopt;
}

template <auto Member>
void SelectIn(Session& session, GroupSelection selected) {
  using Choice = typename std::remove_cvref_t<decltype(session.*Member)>::value_type;
  session.*Member = selected ? std::optional<Choice>(static_cast<Choice>(*selected)) : std::nullopt;
}

template <auto Member, int Position>
constexpr OptionPlace Button() {
  return {&GroupOf<Member>, &SelectIn<Member>, Position};
}

// A row as written down; its number is its position, its name and text form follow from it.
struct RowSource {
  SettingPlace place;
  SettingKind kind;
  std::string_view defaultText;
  std::string_view name = {};  // a fixed value name instead of the numbered one
};

using enum SettingKind;
using S = Session;

const RowSource kRows[] = {
    {&Element<&S::bspSwitches, 0>, Switch, "0"},
    {&Element<&S::bspSwitches, 1>, Switch, "0"},
    {&Element<&S::bspSwitches, 2>, Switch, "0"},
    {&Element<&S::bspSwitches, 3>, Switch, "0"},
    {&Element<&S::bspSwitches, 4>, Switch, "0"},
    {&Element<&S::bspSwitches, 5>, Switch, "0"},
    {&Element<&S::visSwitches, 0>, Switch, "0"},
    {&Element<&S::visSwitches, 1>, Switch, "0"},
    {&Element<&S::lightSwitches, 0>, Switch, "0"},
    {&Element<&S::lightSwitches, 1>, Switch, "0"},
    {&Element<&S::lightSwitches, 2>, Switch, "0"},
    {&Element<&S::lightSwitches, 3>, Switch, "0"},
    {&Element<&S::lightSwitches, 4>, Switch, "0"},
    {&Element<&S::lightSwitches, 5>, Switch, "0"},
    {TextPlace{&Field<&S::bspOwnText>}, OwnCommandLine, ""},
    {TextPlace{&Field<&S::visOwnText>}, OwnCommandLine, ""},
    {TextPlace{&Field<&S::lightOwnText>}, OwnCommandLine, ""},
    {TextPlace{&Field<&S::toolsDir>}, Directory, ""},
    {TextPlace{&Field<&S::gameDir>}, Directory, ""},
    {TextPlace{&Field<&S::mapSourceDir>}, Directory, ""},
    {CheckPlace{&Field<&S::pauseAfterBsp>}, Flag, "0"},
    {CheckPlace{&Field<&S::pauseAfterVis>}, Flag, "0"},
    {CheckPlace{&Field<&S::pauseAfterLight>}, Flag, "0"},
    {CheckPlace{&Field<&S::pauseAfterCompile>}, Flag, "0"},
    {CheckPlace{&Field<&S::copyBsp>}, Flag, "0"},
    {CheckPlace{&Field<&S::launchGame>}, Flag, "0"},
    {Button<&S::gameType, 0>(), GameType, "False"},
    {Button<&S::gameType, 1>(), GameType, "True"},
    {Button<&S::gameType, 2>(), GameType, "False"},
    // The designer marks Allied Assault, but a fresh store selects Breakthrough.
    {Button<&S::expansion, 0>(), Expansion, "0"},
    {Button<&S::expansion, 1>(), Expansion, "0"},
    {Button<&S::expansion, 2>(), Expansion, "1"},
    {LanguagePlace{&Field<&S::language>}, Language, "0"},
    // The Wine program and prefix of builds on POSIX; empty: wine on PATH, prefix chosen.
    {TextPlace{&Field<&S::wineProgram>}, Wine, "", "wine"},
    {TextPlace{&Field<&S::winePrefix>}, Wine, "", "wineprefix"},
    // Builds in a console window of their own instead of Quarzel's terminal.
    {CheckPlace{&Field<&S::ownConsole>}, Flag, "0", "console"},
    // The build output pane: whether a build opens it, and its height.
    {CheckPlace{&Field<&S::outputShown>}, Flag, "1", "output"},
    {NumberPlace{&Field<&S::outputHeight>}, Size, "0", "outputheight"},
    // The tools' output through a terminal as they write it, instead of pipes.
    {CheckPlace{&Field<&S::liveOutput>}, Flag, "0", "liveoutput"},
    // The tools at a lower priority, so that the editor stays responsive.
    {CheckPlace{&Field<&S::lowPriority>}, Flag, "1", "lowpriority"},
    // The compile profile last chosen ("" for "(custom)"); the profiles themselves are written
    // at each change (settings/ProfileStore.h), not here.
    {TextPlace{&Field<&S::activeProfile>}, Profile, "", "profile"},
    // "Build when the map is saved" and "Several maps: stop at the first that fails".
    {CheckPlace{&Field<&S::buildOnSave>}, Flag, "0", "buildonsave"},
    {CheckPlace{&Field<&S::queueStop>}, Flag, "0", "queuestop"},
    // The main window's place and size; a size of 0 before it was ever closed.
    {CoordinatePlace{&Field<&S::windowX>}, Position, "0", "windowx"},
    {CoordinatePlace{&Field<&S::windowY>}, Position, "0", "windowy"},
    {NumberPlace{&Field<&S::windowWidth>}, Size, "0", "windoww"},
    {NumberPlace{&Field<&S::windowHeight>}, Size, "0", "windowh"},
    // A desktop notice, and a sound, when a long build ends while Quarzel is in the background.
    {CheckPlace{&Field<&S::notifyAtEnd>}, Flag, "1", "notify"},
    {CheckPlace{&Field<&S::soundAtEnd>}, Flag, "1", "notifysound"},
};

std::vector<SettingRow> MakeRows() {
  std::vector<SettingRow> rows;
  rows.reserve(std::size(kRows));
  for (int number = 0; const RowSource& source : kRows) {
    rows.push_back({source.place, source.kind, number,
                    source.name.empty() ? ValueName(source.kind, number) : std::string(source.name),
                    TextFormOf(source.kind), source.defaultText});
    ++number;
  }
  return rows;
}

template <typename... Visitor>
struct Overloaded : Visitor... {
  using Visitor::operator()...;
};
// Spelled out for clang before 17, which deduces no aggregate's arguments.
template <class... Visitor>
Overloaded(Visitor...) -> Overloaded<Visitor...>;

// A number as the old runtime's Str() rendered it: a sign position, blank when not negative.
std::string WithSignPosition(int number) {
  const std::string digits = std::to_string(number);
  return number < 0 ? digits : " " + digits;
}

}  // namespace

std::string ValueName(SettingKind kind, int number) {
  switch (kind) {
    case Switch:
      return "stupid" + WithSignPosition(number);
    case Language:
      return "lang";
    default:
      return "stupid" + std::to_string(number);
  }
}

TextForm TextFormOf(SettingKind kind) {
  switch (kind) {
    case Switch:
    case Flag:
      return TextForm::CheckState;
    case OwnCommandLine:
    case Directory:
    case Wine:
    case Profile:
      return TextForm::Text;
    case GameType:
    case Expansion:
      return TextForm::OptionFlag;
    case Language:
      return TextForm::LanguageIndex;
    case Size:
      return TextForm::Pixels;
    case Position:
      return TextForm::Coordinate;
  }
  return TextForm::Text;
}

std::span<const SettingRow> BuildSettings() {
  static const std::vector<SettingRow> rows = MakeRows();
  return rows;
}

void AssignStoredText(Session& session, const SettingRow& row,
                      const std::optional<std::string>& stored) {
  const std::string_view text = stored ? std::string_view(*stored) : row.defaultText;
  std::visit(Overloaded{
                 [&](CheckPlace place) {
                   place(session) = CheckValueFromNumber(CheckStateOr(text, row.defaultText));
                 },
                 [&](TextPlace place) { place(session) = std::string(text); },
                 [&](const OptionPlace& place) {
                   place.select(session, AssignOption(place.selected(session), place.button,
                                                      OptionFlagOr(text, row.defaultText)));
                 },
                 [&](LanguagePlace place) { place(session) = stored; },
                 [&](NumberPlace place) { place(session) = PixelsOr(text, row.defaultText); },
                 [&](CoordinatePlace place) {
                   place.place(session) = CoordinateOr(text, row.defaultText);
                 },
             },
             row.place);
}

std::string StoredText(const Session& session, const SettingRow& row) {
  // The places give write access; reading through them leaves the session as it is.
  Session& places = const_cast<Session&>(session);
  return std::visit(
      Overloaded{
          [&](CheckPlace place) { return CheckStateText(Number(place(places))); },
          [&](TextPlace place) { return place(places); },
          [&](const OptionPlace& place) {
            return OptionFlagText(place.selected(session) == place.button);
          },
          [&](LanguagePlace place) { return place(places).value_or(std::string(row.defaultText)); },
          [&](NumberPlace place) { return PixelsText(place(places)); },
          [&](CoordinatePlace place) { return CoordinateText(place.place(places)); },
      },
      row.place);
}

std::string FullValueName(std::string_view valueName) {
  return std::string(kKeyPrefix) + std::string(valueName);
}

std::string ValueNameOf(std::string_view fullName) {
  if (!fullName.starts_with(kKeyPrefix)) return {};
  const std::string_view name = fullName.substr(kKeyPrefix.size());
  // A further backslash means a subkey; a slash would be one in the store's own syntax.
  if (name.find_first_of("\\/") != std::string_view::npos) return {};
  return std::string(name);
}

}  // namespace quarzel::settings
