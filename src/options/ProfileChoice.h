#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"
#include "options/OptionStrings.h"
#include "settings/Profiles.h"
#include "settings/ProfileStore.h"
#include "settings/Session.h"

class QComboBox;

namespace quarzel::options {

// Where the profiles are kept; the settings store by default, a fake in tests.
struct ProfileStorage {
  std::function<settings::StoredProfiles()> load;
  std::function<Result<settings::ProfileList>(
      const std::function<Result<settings::ProfileList>(const settings::ProfileList&)>&)>
      change;
  std::function<settings::MapProfiles()> loadMaps;
  std::function<Status(std::string_view map, std::string_view name)> storeMap;
};
ProfileStorage SettingsStoreProfiles();

// The profiles as both windows show them, and the profile in use: choosing one puts its switches
// into the session, every change of the list goes to the storage at once. Holds no control.
class ProfileChoice final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ProfileChoice)

 public:
  ProfileChoice(settings::Session& session, ProfileStorage storage, QObject* parent = nullptr);

  // Reads the list from the storage (the start); what could not be read, for the user.
  std::optional<Message> Load();
  const settings::ProfileList& List() const { return m_list; }
  // The profile whose switches are in use, none for "(custom)".
  std::optional<std::string> Active() const;
  // Texts in the chosen language; a shipped profile shows its name in it.
  void SetSay(std::function<QString(const Message&)> say);
  QString Say(const Message& message) const;
  QString DisplayName(const std::string& name) const;
  QString CustomName() const;

  // Puts the profile's switches into the session (nothing else) and remembers it for the
  // selected map. False when there is no such profile.
  bool Choose(const std::string& name);
  // The operations of the options dialog, on the list read anew from the storage.
  Status SaveAs(const QString& name);
  Status Rename(const std::string& name, const QString& to);
  Status Duplicate(const std::string& name);
  // Deletes a profile of the user's own; resets a shipped one to how it comes.
  Status DeleteOrReset(const std::string& name);
  Status Export(const std::string& name, const std::filesystem::path& file) const;
  // The names the file's profiles came in under (none: all were there already).
  Result<std::vector<std::string>> Import(const std::filesystem::path& file);

  // The switches were changed by hand: the choice may now be "(custom)".
  void SwitchesEdited();
  // A map was selected (its full path, "" for none): its last profile comes back, unless the
  // switches in use are a set of the user's own that no profile holds.
  void MapSelected(const std::string& map);
  // The selected map was built with the switches in use: their profile is its profile now.
  void Built();
  // The option strings of the profile remembered for a map (its full path), none when none is
  // (or it is gone).
  std::optional<OptionStrings> OptionStringsForMap(const std::string& map) const;

 signals:
  // The list or the active profile changed: the lists in the windows show it anew.
  void changed();
  // A choice put other switches into the session: the windows show them and compose.
  void switchesChanged();

 private:
  Status Change(const std::function<Result<settings::ProfileList>(const settings::ProfileList&)>&
                    change);
  std::vector<std::string> Reserved() const;

  settings::Session& m_session;
  ProfileStorage m_storage;
  settings::ProfileList m_list = settings::ShippedProfiles();
  settings::MapProfiles m_maps;
  std::string m_map;
  std::function<QString(const Message&)> m_say;
};

// A list of the profiles that follows the choice: "(custom)" on top while no profile is in use;
// choosing an entry chooses its profile.
void BindProfileCombo(QComboBox& combo, ProfileChoice& choice);

}  // namespace quarzel::options
