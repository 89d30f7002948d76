#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Message.h"
#include "settings/Profiles.h"

// The profiles in the settings store, under value names of their own, so that a Quarzel that
// knows no profiles reads and writes its settings as before. The list is written at each change
// (not at the end of the run), read anew just before: a change made by another Quarzel window
// meanwhile is kept, only this change is applied to it.
namespace quarzel::settings {

inline constexpr std::string_view kProfilesValueName = "profiles";        // the list (file text)
inline constexpr std::string_view kMapProfilesValueName = "mapprofiles";  // map<TAB>profile lines
// A stored list that could not be read, kept before the list is written anew.
inline constexpr std::string_view kUnreadableProfilesValueName = "profiles-unreadable";

struct StoredProfiles {
  ProfileList list;              // the shipped ones always among them
  std::optional<Message> problem;  // the stored list could not be read
};
StoredProfiles LoadProfiles();

// Reads the stored list anew, applies `change` and writes the result; the new list, or why not
// (the change's own message, or the store's).
Result<ProfileList> ChangeProfiles(
    const std::function<Result<ProfileList>(const ProfileList&)>& change);

MapProfiles LoadMapProfiles();
// The map's profile into the stored table, read anew first.
Status StoreProfileForMap(std::string_view map, std::string_view name);

}  // namespace quarzel::settings
