/*
 * Keeps the profile list and the map-to-profile table as text values in the settings store,
 * leaving their formats to the parsing and writing functions of Profiles. Nothing is cached, so
 * each call reads the store again. A list that is missing or unreadable is replaced by the shipped
 * profiles, and one that parses has absent shipped profiles put back.
 */
#include "settings/ProfileStore.h"

#include "settings/BuildSettings.h"
#include "settings/Registry.h"

namespace quarzel::settings {

namespace {

// No stored text can hold a NUL, so this default tells a missing value apart.
const std::string kAbsent(1, '\0');

// Takes the place of a file name in the parser's messages.
constexpr std::string_view kStoreName = "the settings";

}  // namespace

StoredProfiles LoadProfiles() {
  const std::string stored = ReadRegValue(FullValueName(kProfilesValueName), kAbsent);
  if (stored == kAbsent) return {ShippedProfiles(), std::nullopt};
  Result<ProfileList> parsed = ParseProfileFile(stored, kStoreName);
  if (!parsed.ok())
    return {ShippedProfiles(),
            Message{"profilesUnreadable",
                    "The stored profiles could not be read (%1), so only the three that come "
                    "with Quarzel are listed. The stored text is kept as \"%2\" in the settings "
                    "once you change a profile.",
                    {parsed.error().Text(), std::string(kUnreadableProfilesValueName)}}};
  return {WithShipped(std::move(parsed).value()), std::nullopt};
}

Result<ProfileList> ChangeProfiles(
    const std::function<Result<ProfileList>(const ProfileList&)>& change) {
  const std::string stored = ReadRegValue(FullValueName(kProfilesValueName), kAbsent);
  // Unreadable text goes out in the same write as the new list. If `change` fails, neither value
  // is written and the old text stays where it was.
  std::vector<RegValue> values;
  ProfileList list = ShippedProfiles();
  if (stored != kAbsent) {
    Result<ProfileList> parsed = ParseProfileFile(stored, kStoreName);
    if (parsed.ok())
      list = WithShipped(std::move(parsed).value());
    else
      values.push_back({FullValueName(kUnreadableProfilesValueName), stored});
  }
  Result<ProfileList> changed = change(list);
  if (!changed.ok()) return changed;
  values.push_back({FullValueName(kProfilesValueName), ProfileFileText(changed.value())});
  if (Status saved = WriteRegValues(values); !saved.ok()) return saved.error();
  return changed;
}

MapProfiles LoadMapProfiles() {
  return ParseMapProfiles(ReadRegValue(FullValueName(kMapProfilesValueName), ""));
}

Status StoreProfileForMap(std::string_view map, std::string_view name) {
  MapProfiles maps = LoadMapProfiles();
  // A map without an entry counts as having the empty name, so clearing an unknown map writes
  // nothing.
  if (ProfileForMap(maps, map).value_or(std::string()) == name) return {};
  RememberProfileForMap(maps, map, name);
  return WriteRegValues({{FullValueName(kMapProfilesValueName), MapProfilesText(maps)}});
}

}  // namespace quarzel::settings
