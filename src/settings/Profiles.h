#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CheckValue.h"
#include "common/Message.h"
#include "settings/Session.h"

// Compile profiles: a name and everything the compile options dialog holds (the 14 switches and
// the three own command lines). The session's switches stay the ones in use; a profile is a set
// of them kept under a name, shared as a small text file of our own.
namespace quarzel::settings {

// What a profile holds: the dialog's switches and own texts, nothing else.
struct ProfileSwitches {
  std::array<CheckValue, 6> bsp{};
  std::array<CheckValue, 2> vis{};
  std::array<CheckValue, 6> light{};
  std::string bspOwnText;
  std::string visOwnText;
  std::string lightOwnText;
  friend bool operator==(const ProfileSwitches&, const ProfileSwitches&) = default;
};

struct Profile {
  std::string name;
  ProfileSwitches switches;
  friend bool operator==(const Profile&, const Profile&) = default;
};

using ProfileList = std::vector<Profile>;

// The three that come with Quarzel, in this order; all three stages always run.
inline constexpr std::string_view kQuickTest = "Quick test";
inline constexpr std::string_view kLightingPreview = "Lighting preview";
inline constexpr std::string_view kFinal = "Final";
ProfileList ShippedProfiles();
bool IsShipped(std::string_view name);
// The shipped one of that name as it comes; none for any other name.
std::optional<Profile> ShippedProfile(std::string_view name);

// The session's switches, and the session with a profile's switches (nothing else changes).
ProfileSwitches SwitchesOf(const Session& session);
void ApplySwitches(Session& session, const ProfileSwitches& switches);

// The list with every shipped profile that is missing put back at its place in front: a shipped
// one can be reset, never lost.
ProfileList WithShipped(ProfileList list);
// The position of the profile of that name, none when there is none.
std::optional<std::size_t> FindProfile(const ProfileList& list, std::string_view name);
// The profile the session's switches are: the active name when its switches are the session's,
// else none (the switches were changed since, or by an older Quarzel): "(custom)".
std::optional<std::string> ActiveProfile(const ProfileList& list, std::string_view activeName,
                                         const Session& session);

// Longest name taken, in bytes.
inline constexpr std::size_t kMostNameBytes = 80;
// The name as it will be kept (blanks at both ends dropped), or why it cannot be: empty, too
// long, a control character, not valid text, or taken (letter case aside) by another profile
// than `renaming`, or one of `reserved` (the names the windows show for the shipped ones).
Result<std::string> CheckProfileName(const ProfileList& list, std::string_view name,
                                     std::optional<std::string_view> renaming = std::nullopt,
                                     const std::vector<std::string>& reserved = {});

// The operations of the options dialog; each gives the new list or why not. The shipped ones
// keep their names: they cannot be renamed, and deleting one resets it.
Result<ProfileList> SaveProfileAs(const ProfileList& list, std::string_view name,
                                  const ProfileSwitches& switches,
                                  const std::vector<std::string>& reserved = {});
// Overwrites the switches of an existing profile (a shipped one too).
Result<ProfileList> UpdateProfile(const ProfileList& list, std::string_view name,
                                  const ProfileSwitches& switches);
Result<ProfileList> RenameProfile(const ProfileList& list, std::string_view from,
                                  std::string_view to,
                                  const std::vector<std::string>& reserved = {});
// A copy named "<name> (copy)", "<name> (copy 2)", …; the new name is `copyName`.
Result<ProfileList> DuplicateProfile(const ProfileList& list, std::string_view name,
                                     std::string* copyName = nullptr,
                                     const std::vector<std::string>& reserved = {});
Result<ProfileList> DeleteProfile(const ProfileList& list, std::string_view name);

// A name not yet taken: `name`, else "<name> (2)", "<name> (3)", … (cut to fit kMostNameBytes).
std::string FreeName(const ProfileList& list, std::string_view name,
                     const std::vector<std::string>& reserved = {});

// Profiles read from a file added to the list: one of a name already taken with the same
// switches is left out, with other switches it comes in under a free name. `added` gets the
// names they came in under.
ProfileList ImportProfiles(const ProfileList& list, const ProfileList& imported,
                           std::vector<std::string>* added = nullptr,
                           const std::vector<std::string>& reserved = {});

// The text of a profile file (and of the stored list): a version line, then one block per
// profile. Lines end in LF; a reader takes CR LF too.
inline constexpr int kProfileFileVersion = 1;
// A larger file is no profile file of ours: read no further.
inline constexpr std::size_t kMostProfileFileBytes = 1024 * 1024;
std::string ProfileFileText(const ProfileList& profiles);
// The profiles of such a text, or why it cannot be read: empty, not a profile file, damaged
// (with the line), too large, or written by a newer Quarzel. `source` names it in the message.
Result<ProfileList> ParseProfileFile(std::string_view text, std::string_view source);

// The profile last used for each map (its full path), stored as lines "path<TAB>name".
using MapProfiles = std::vector<std::pair<std::string, std::string>>;
std::string MapProfilesText(const MapProfiles& maps);
// Lines that do not parse are left out; a later line for the same map wins.
MapProfiles ParseMapProfiles(std::string_view text);
// The profile remembered for the map, none when none is.
std::optional<std::string> ProfileForMap(const MapProfiles& maps, std::string_view map);
// The map's profile set (an empty name forgets it); the most recent last, at most 500 kept.
void RememberProfileForMap(MapProfiles& maps, std::string_view map, std::string_view name);

}  // namespace quarzel::settings
