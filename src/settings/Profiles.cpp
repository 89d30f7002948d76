/*
 * Holds the rules for compile profiles: naming, editing, importing, and their text form, all
 * worked out in memory without touching a file or the store. The editing functions take the list
 * by const reference and return a changed copy or a message, so a failed edit leaves the caller's
 * list as it was. Names are looked up exactly but must differ by more than case, and new names
 * pass through CheckProfileName or FreeName to keep that so. Text written by ProfileFileText is
 * read back by ParseProfileFile, which takes a whole file or nothing. The map table is a list
 * ordered from the oldest entry to the newest.
 */
#include "settings/Profiles.h"

#include <algorithm>
#include <charconv>

#include "common/TextCase.h"

namespace quarzel::settings {

namespace {

constexpr std::string_view kVersionLine = "Quarzel profiles ";
constexpr std::string_view kProfileLine = "[profile]";
constexpr std::size_t kMostMaps = 500;

// The numbers are positions in the switch arrays and must lie within them, since the indexing is
// unchecked. Positions not named keep the value a new ProfileSwitches gives them.
ProfileSwitches Switches(std::initializer_list<int> bsp, std::initializer_list<int> vis,
                         std::initializer_list<int> light) {
  ProfileSwitches switches;
  for (int i : bsp) switches.bsp[static_cast<std::size_t>(i)] = CheckValue::Ticked;
  for (int i : vis) switches.vis[static_cast<std::size_t>(i)] = CheckValue::Ticked;
  for (int i : light) switches.light[static_cast<std::size_t>(i)] = CheckValue::Ticked;
  return switches;
}

// Takes off blanks and tabs only. The result is a view into the argument's text, so that text must
// outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) { return ToUpper(a) == ToUpper(b); }

// `except` is the present name of a profile being renamed. Leaving it out of the comparison lets
// "Fast" become "fast", which would otherwise clash with itself.
bool Taken(const ProfileList& list, std::string_view name, std::optional<std::string_view> except,
           const std::vector<std::string>& reserved) {
  for (const Profile& profile : list)
    if (SameName(profile.name, name) && !(except && profile.name == *except)) return true;
  for (const std::string& other : reserved)
    if (SameName(other, name) && !(except && SameName(other, *except))) return true;
  return false;
}

template <std::size_t N>
std::string StatesText(const std::array<CheckValue, N>& states) {
  std::string text;
  for (CheckValue value : states) text += static_cast<char>('0' + Number(value));
  return text;
}

// Needs exactly one digit from 0 to 2 for each switch. With N = 2, "02" is read, while "2", "020"
// and "03" are refused. After a refusal `states` may be partly filled, so the caller has to drop
// it.
template <std::size_t N>
bool ParseStates(std::string_view text, std::array<CheckValue, N>& states) {
  if (text.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (text[i] < '0' || text[i] > '2') return false;
    states[i] = CheckValueFromNumber(text[i] - '0');
  }
  return true;
}

Message Damaged(std::string_view source, std::size_t line) {
  return {"profileFileDamaged",
          "The profile file \"%1\" is damaged (line %2 cannot be read), so no profile was taken "
          "from it. Your profiles are unchanged. Ask for the file anew, or export it again.",
          {std::string(source), std::to_string(line)}};
}

// A cut name ends on a whole character.
std::string CutToFit(std::string_view name, std::size_t room) {
  if (name.size() <= room) return std::string(name);
  // The cut falls on the last character start that is not beyond `room`. For a name of 5 bytes
  // with characters starting at 0, 1 and 3, a room of 4 keeps 3 bytes and a room of 2 keeps 1.
  std::size_t end = 0;
  for (std::size_t start : CharacterStarts(name)) {
    if (start > room) break;
    end = start;
  }
  return std::string(name.substr(0, end));
}

}  // namespace

// The order matters: WithShipped uses a profile's position here as the place to put it back.
ProfileList ShippedProfiles() {
  // VIS -fast and LIGHT -fast for a quick look; -vertex lights the vertices only, enough to see
  // where the lights fall; -extra -final is the slow, best light for a release.
  return {{std::string(kQuickTest), Switches({}, {0}, {3})},
          {std::string(kLightingPreview), Switches({}, {}, {5})},
          {std::string(kFinal), Switches({}, {}, {1, 2})}};
}

bool IsShipped(std::string_view name) { return ShippedProfile(name).has_value(); }

std::optional<Profile> ShippedProfile(std::string_view name) {
  for (Profile& profile : ShippedProfiles())
    if (profile.name == name) return profile;
  return std::nullopt;
}

// Filled by position, so the order must match the members of ProfileSwitches; two own texts
// swapped would still compile. ApplySwitches has to cover the same fields, or a profile just
// applied would not compare equal in ActiveProfile.
ProfileSwitches SwitchesOf(const Session& session) {
  return {session.bspSwitches, session.visSwitches, session.lightSwitches,
          session.bspOwnText,  session.visOwnText,  session.lightOwnText};
}

void ApplySwitches(Session& session, const ProfileSwitches& switches) {
  session.bspSwitches = switches.bsp;
  session.visSwitches = switches.vis;
  session.lightSwitches = switches.light;
  session.bspOwnText = switches.bspOwnText;
  session.visOwnText = switches.visOwnText;
  session.lightOwnText = switches.lightOwnText;
}

// Adds only the shipped profiles whose names are missing; one that is there keeps its place and
// its changed switches. A list of just "A" becomes the three shipped ones followed by "A", because
// each goes in at its own index.
ProfileList WithShipped(ProfileList list) {
  const ProfileList shipped = ShippedProfiles();
  for (std::size_t i = 0; i < shipped.size(); ++i)
    if (!FindProfile(list, shipped[i].name))
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size())),
                  shipped[i]);
  return list;
}

std::optional<std::size_t> FindProfile(const ProfileList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return i;
  return std::nullopt;
}

// A profile counts as active only while the session's switches and own texts all equal the stored
// ones. One changed switch gives none, and changing it back gives the name again.
std::optional<std::string> ActiveProfile(const ProfileList& list, std::string_view activeName,
                                         const Session& session) {
  const std::optional<std::size_t> found = FindProfile(list, activeName);
  if (!found || list[*found].switches != SwitchesOf(session)) return std::nullopt;
  return list[*found].name;
}

Result<std::string> CheckProfileName(const ProfileList& list, std::string_view name,
                                     std::optional<std::string_view> renaming,
                                     const std::vector<std::string>& reserved) {
  if (!IsValidUtf8(name))
    return Message{"profileNameNotText",
                   "The profile name is not valid text. Type the name anew.", {}};
  // Trimming comes before the other tests, so a tab at either end is dropped while one inside the
  // name is refused. The length limit applies to the bytes of the trimmed name.
  const std::string_view kept = Trimmed(name);
  if (kept.empty())
    return Message{"profileNameEmpty", "A profile needs a name. Type one, then try again.", {}};
  // The cast matters where char is signed: the bytes of non-ASCII letters would be negative there
  // and count as control characters. A line break must not get through, because the file form
  // gives the name a single line.
  if (std::any_of(kept.begin(), kept.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return Message{"profileNameControl",
                   "The profile name holds a control character (a line break or tab). Type it "
                   "on one line, then try again.",
                   {}};
  if (kept.size() > kMostNameBytes)
    return Message{"profileNameTooLong",
                   "The profile name is too long: at most %1 letters. Choose a shorter one.",
                   {std::to_string(kMostNameBytes)}};
  if (Taken(list, kept, renaming, reserved))
    return Message{"profileNameTaken",
                   "There is a profile named \"%1\" already. Choose another name.",
                   {std::string(kept)}};
  return std::string(kept);
}

Result<ProfileList> SaveProfileAs(const ProfileList& list, std::string_view name,
                                  const ProfileSwitches& switches,
                                  const std::vector<std::string>& reserved) {
  Result<std::string> checked = CheckProfileName(list, name, std::nullopt, reserved);
  if (!checked.ok()) return checked.error();
  ProfileList changed = list;
  changed.push_back({checked.value(), switches});
  return changed;
}

Result<ProfileList> UpdateProfile(const ProfileList& list, std::string_view name,
                                  const ProfileSwitches& switches) {
  const std::optional<std::size_t> found = FindProfile(list, name);
  if (!found) return Message{"profileGone",
                             "The profile \"%1\" is not there any more (another Quarzel may have "
                             "deleted it). Save the switches under a new name.",
                             {std::string(name)}};
  ProfileList changed = list;
  changed[*found].switches = switches;
  return changed;
}

Result<ProfileList> RenameProfile(const ProfileList& list, std::string_view from,
                                  std::string_view to, const std::vector<std::string>& reserved) {
  if (IsShipped(from))
    return Message{"profileShippedRename",
                   "\"%1\" comes with Quarzel and keeps its name. Duplicate it and rename the "
                   "copy.",
                   {std::string(from)}};
  const std::optional<std::size_t> found = FindProfile(list, from);
  // The name is known to be missing here, so UpdateProfile is certain to fail and is called only
  // for its message.
  if (!found) return UpdateProfile(list, from, {}).error();
  Result<std::string> checked = CheckProfileName(list, to, from, reserved);
  if (!checked.ok()) return checked.error();
  ProfileList changed = list;
  changed[*found].name = checked.value();
  return changed;
}

// Gives a name that is not taken, numbering from 2: if "Fast" and "Fast (2)" exist, the result is
// "Fast (3)". It cannot fail, since an empty name falls back to "Profile" and the finite list must
// leave some number free.
std::string FreeName(const ProfileList& list, std::string_view name,
                     const std::vector<std::string>& reserved) {
  std::string base = CutToFit(Trimmed(name), kMostNameBytes);
  if (base.empty()) base = "Profile";
  if (!Taken(list, base, std::nullopt, reserved)) return base;
  for (int n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    // The base is cut anew for each suffix, because " (10)" needs one byte more than " (9)" and
    // the whole must stay within kMostNameBytes.
    const std::string candidate = CutToFit(base, kMostNameBytes - suffix.size()) + suffix;
    if (!Taken(list, candidate, std::nullopt, reserved)) return candidate;
  }
}

Result<ProfileList> DuplicateProfile(const ProfileList& list, std::string_view name,
                                     std::string* copyName,
                                     const std::vector<std::string>& reserved) {
  const std::optional<std::size_t> found = FindProfile(list, name);
  if (!found) return UpdateProfile(list, name, {}).error();
  std::string copy = FreeName(list, std::string(name) + " (copy)", reserved);
  ProfileList changed = list;
  // The copy goes directly behind its original, not to the end of the list.
  changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(*found) + 1,
                 {copy, list[*found].switches});
  if (copyName) *copyName = std::move(copy);
  return changed;
}

// A shipped profile cannot be removed: deleting it restores its shipped switches, or puts it back
// if the list lacks it.
Result<ProfileList> DeleteProfile(const ProfileList& list, std::string_view name) {
  const std::optional<std::size_t> found = FindProfile(list, name);
  ProfileList changed = list;
  if (const std::optional<Profile> shipped = ShippedProfile(name)) {
    if (found) changed[*found] = *shipped;
    return WithShipped(std::move(changed));
  }
  if (!found) return changed;  // gone already: what was asked for
  changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(*found));
  return changed;
}

ProfileList ImportProfiles(const ProfileList& list, const ProfileList& imported,
                           std::vector<std::string>* added,
                           const std::vector<std::string>& reserved) {
  ProfileList changed = list;
  for (const Profile& profile : imported) {
    // The comparison runs against the growing list, so a profile that occurs twice in `imported`
    // is also added once. The same name with other switches is no match and comes in under a
    // numbered name.
    const bool same = std::any_of(changed.begin(), changed.end(), [&](const Profile& p) {
      return SameName(p.name, profile.name) && p.switches == profile.switches;
    });
    if (same) continue;
    Profile copy = profile;
    copy.name = FreeName(changed, profile.name, reserved);
    if (added) added->push_back(copy.name);
    changed.push_back(std::move(copy));
  }
  return changed;
}

std::string ProfileFileText(const ProfileList& profiles) {
  std::string text = std::string(kVersionLine) + std::to_string(kProfileFileVersion) + "\n";
  for (const Profile& profile : profiles) {
    const ProfileSwitches& s = profile.switches;
    text += "\n" + std::string(kProfileLine) + "\n";
    text += "name=" + profile.name + "\n";
    text += "bsp=" + StatesText(s.bsp) + "\n";
    text += "vis=" + StatesText(s.vis) + "\n";
    text += "light=" + StatesText(s.light) + "\n";
    text += "bspown=" + s.bspOwnText + "\n";
    text += "visown=" + s.visOwnText + "\n";
    text += "lightown=" + s.lightOwnText + "\n";
  }
  return text;
}

// Reads the version line first, then blocks opened by "[profile]". Profiles are collected locally
// and returned only at the end, so an error in the last block also discards the good ones before
// it.
Result<ProfileList> ParseProfileFile(std::string_view text, std::string_view source) {
  const std::string where(source);
  if (text.size() > kMostProfileFileBytes)
    return Message{"profileFileTooLarge",
                   "The file \"%1\" is too large for a profile file (more than %2 KB), so it was "
                   "not read. Your profiles are unchanged. Choose the file that Export wrote.",
                   {where, std::to_string(kMostProfileFileBytes / 1024)}};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The text is tested as a whole before it is split, so there is no better line to report than
  // the first.
  if (!IsValidUtf8(text)) return Damaged(source, 1);

  ProfileList profiles;
  std::optional<Profile> current;
  bool seenVersion = false;
  std::size_t lineNumber = 0;
  // Marks which lines the current block has had. The first four, name, bsp, vis and light, are
  // required; own texts may be missing and then stay empty.
  bool seen[7] = {};
  // Closes the open block and must run both at the next "[profile]" and after the last line, or
  // the final profile would be lost. Without an open block it succeeds, so a file with only a
  // version line gives an empty list.
  const auto finish = [&]() -> bool {
    if (!current) return true;
    if (!seen[0] || !seen[1] || !seen[2] || !seen[3]) return false;
    // Checked against an empty list, so a repeated name is no damage here. FreeName then numbers
    // it: two blocks named "A" become "A" and "A (2)".
    Result<std::string> name = CheckProfileName({}, current->name);
    if (!name.ok()) return false;
    current->name = FreeName(profiles, name.value());
    profiles.push_back(std::move(*current));
    current.reset();
    return true;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!seenVersion) {
      if (Trimmed(line).empty()) continue;
      if (!line.starts_with(kVersionLine))
        return Message{"profileFileNotOurs",
                       "The file \"%1\" is no Quarzel profile file, so nothing was taken from it. "
                       "Your profiles are unchanged. Choose a file that Export wrote.",
                       {where}};
      const std::string_view number = line.substr(kVersionLine.size());
      int version = 0;
      const auto [ptr, error] =
          std::from_chars(number.data(), number.data() + number.size(), version);
      // from_chars stops at the first character that is no digit, so the end must be compared too;
      // otherwise "1x" would pass as version 1.
      if (error != std::errc() || ptr != number.data() + number.size() || version < 1)
        return Damaged(source, lineNumber);
      if (version > kProfileFileVersion)
        return Message{"profileFileNewer",
                       "The profile file \"%1\" was written by a newer Quarzel (format %2; this "
                       "one reads format %3), so nothing was taken from it. Your profiles are "
                       "unchanged. Update Quarzel, then import it again.",
                       {where, std::to_string(version), std::to_string(kProfileFileVersion)}};
      seenVersion = true;
      continue;
    }
    if (Trimmed(line).empty() || line.starts_with('#')) continue;
    if (line == kProfileLine) {
      // An incomplete block shows only when the next one starts, so the line reported is that of
      // the new header.
      if (!finish()) return Damaged(source, lineNumber);
      current = Profile{};
      std::fill(std::begin(seen), std::end(seen), false);
      continue;
    }
    // Only the first '=' divides the line, so an own text may contain more: "bspown=a=b" gives the
    // value "a=b".
    const std::size_t equals = line.find('=');
    if (!current || equals == std::string_view::npos) return Damaged(source, lineNumber);
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    ProfileSwitches& s = current->switches;
    bool ok = true;
    if (key == "name") {
      current->name = std::string(value);
      seen[0] = true;
    } else if (key == "bsp") {
      ok = ParseStates(value, s.bsp);
      seen[1] = true;
    } else if (key == "vis") {
      ok = ParseStates(value, s.vis);
      seen[2] = true;
    } else if (key == "light") {
      ok = ParseStates(value, s.light);
      seen[3] = true;
    } else if (key == "bspown") {
      s.bspOwnText = std::string(value);
    } else if (key == "visown") {
      s.visOwnText = std::string(value);
    } else if (key == "lightown") {
      s.lightOwnText = std::string(value);
    }  // another key: a later Quarzel's of the same format, left out
    if (!ok) return Damaged(source, lineNumber);
  }
  if (!seenVersion)
    return Message{"profileFileEmpty",
                   "The file \"%1\" is empty, so it holds no profile. Your profiles are "
                   "unchanged. Choose a file that Export wrote.",
                   {where}};
  if (!finish()) return Damaged(source, lineNumber);
  return profiles;
}

std::string MapProfilesText(const MapProfiles& maps) {
  std::string text;
  for (const auto& [map, name] : maps) text += map + "\t" + name + "\n";
  return text;
}

// Unlike the profile file, a bad line is skipped and the rest is kept. Going through
// RememberProfileForMap applies its rules here too: a later line for the same map replaces the
// earlier one, and the size limit holds.
MapProfiles ParseMapProfiles(std::string_view text) {
  MapProfiles maps;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) continue;
    RememberProfileForMap(maps, line.substr(0, tab), line.substr(tab + 1));
  }
  return maps;
}

std::optional<std::string> ProfileForMap(const MapProfiles& maps, std::string_view map) {
  for (const auto& [path, name] : maps)
    if (path == map) return name;
  return std::nullopt;
}

void RememberProfileForMap(MapProfiles& maps, std::string_view map, std::string_view name) {
  // The old entry goes first, whatever follows. An empty name therefore forgets the map, and a new
  // name moves it to the end as the newest.
  std::erase_if(maps, [&](const auto& entry) { return entry.first == map; });
  // Tabs and line breaks separate the fields and lines of the stored text, so a path or name
  // holding one is not recorded.
  if (map.empty() || name.empty() || map.find_first_of("\t\n\r") != std::string_view::npos ||
      name.find_first_of("\t\n\r") != std::string_view::npos)
    return;
  maps.emplace_back(map, name);
  // The front entry is the one set longest ago; adding map number 501 drops it.
  if (maps.size() > kMostMaps) maps.erase(maps.begin());
}

}  // namespace quarzel::settings
