/*
 * Stands between the profile storage, the session and the windows, holding the last known list and
 * the profile remembered for each map. The profile in use is worked out on demand from the list,
 * the session's profile name and its switches, so editing a switch needs no bookkeeping beyond a
 * signal. Changes to the list run through Change, which lets the storage apply them, adopts the
 * resulting list and emits changed. MapSelected sets the map that Choose and Built then remember a
 * profile for. Until Load is called, the list holds just the shipped profiles.
 */
#include "options/ProfileChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "common/Text.h"

namespace quarzel::options {

namespace {

using settings::ProfileList;

const Message kCustom{"profileCustom", "(custom)", {}};

// Shipped profiles are known by fixed names, and only their display is translated. None means the
// name is the user's own and is shown as it stands.
std::optional<Message> ShippedName(std::string_view name) {
  if (name == settings::kQuickTest) return Message{"profileQuickTest", "Quick test", {}};
  if (name == settings::kLightingPreview)
    return Message{"profileLightingPreview", "Lighting preview", {}};
  if (name == settings::kFinal) return Message{"profileFinal", "Final", {}};
  return std::nullopt;
}

}  // namespace

ProfileStorage SettingsStoreProfiles() {
  // The order must match the members of ProfileStorage: load, change, loadMaps, storeMap.
  return {&settings::LoadProfiles, &settings::ChangeProfiles, &settings::LoadMapProfiles,
          &settings::StoreProfileForMap};
}

ProfileChoice::ProfileChoice(settings::Session& session, ProfileStorage storage, QObject* parent)
    : QObject(parent), m_session(session), m_storage(std::move(storage)) {}

std::optional<Message> ProfileChoice::Load() {
  settings::StoredProfiles stored = m_storage.load();
  m_list = std::move(stored.list);
  m_maps = m_storage.loadMaps();
  // Emitted even when there was a problem: the windows show the list that came back, and the
  // caller tells the user the rest.
  emit changed();
  return stored.problem;
}

std::optional<std::string> ProfileChoice::Active() const {
  return settings::ActiveProfile(m_list, m_session.activeProfile, m_session);
}

void ProfileChoice::SetSay(std::function<QString(const Message&)> say) {
  m_say = std::move(say);
  emit changed();
}

QString ProfileChoice::Say(const Message& message) const {
  // Before SetSay is called, the message's own text is used.
  return m_say ? m_say(message) : QString::fromStdString(message.Text());
}

QString ProfileChoice::DisplayName(const std::string& name) const {
  if (const std::optional<Message> shipped = ShippedName(name)) return Say(*shipped);
  return QString::fromStdString(name);
}

QString ProfileChoice::CustomName() const { return Say(kCustom); }

// The names the list shows for shipped profiles and for "(custom)", handed to the name checks so
// that an own profile does not look like one of them. They depend on the language, so they are
// gathered anew for each operation.
std::vector<std::string> ProfileChoice::Reserved() const {
  std::vector<std::string> names;
  for (const settings::Profile& profile : settings::ShippedProfiles())
    names.push_back(DisplayName(profile.name).toStdString());
  names.push_back(CustomName().toStdString());
  return names;
}

bool ProfileChoice::Choose(const std::string& name) {
  const std::optional<std::size_t> found = settings::FindProfile(m_list, name);
  if (!found) return false;
  settings::ApplySwitches(m_session, m_list[*found].switches);
  // Switches and name are both set before the signals below, because listeners call Active(),
  // which reads the two together.
  m_session.activeProfile = name;
  if (!m_map.empty()) {
    // The copy in memory is updated first, so the choice is remembered for this run even if
    // storing it fails.
    settings::RememberProfileForMap(m_maps, m_map, name);
    static_cast<void>(m_storage.storeMap(m_map, name));  // a lost memory is no harm
  }
  emit switchesChanged();
  emit changed();
  return true;
}

// The given function works on the list the storage passes in, not on m_list, which may be older.
// On failure m_list stays as it was and no signal is sent.
Status ProfileChoice::Change(
    const std::function<Result<ProfileList>(const ProfileList&)>& change) {
  Result<ProfileList> changed = m_storage.change(change);
  if (!changed.ok()) return changed.error();
  m_list = std::move(changed).value();
  // The local variable hides the signal of the same name, hence this->.
  emit this->changed();
  return {};
}

Status ProfileChoice::SaveAs(const QString& name) {
  const std::vector<std::string> reserved = Reserved();
  const settings::ProfileSwitches switches = settings::SwitchesOf(m_session);
  // Checked up front to get the name in the form that is kept, which is needed again for the
  // session once the save has succeeded.
  Result<std::string> checked =
      settings::CheckProfileName(m_list, name.toStdString(), std::nullopt, reserved);
  if (!checked.ok()) return checked.error();
  const Status saved = Change([&](const ProfileList& list) {
    return settings::SaveProfileAs(list, checked.value(), switches, reserved);
  });
  if (saved.ok()) {
    // Change has already emitted changed, but with the former profile name in the session. The
    // second signal lets the lists show the new profile as the one in use.
    m_session.activeProfile = checked.value();
    emit changed();
  }
  return saved;
}

Status ProfileChoice::Rename(const std::string& name, const QString& to) {
  const std::vector<std::string> reserved = Reserved();
  // Must be asked before the change, since afterwards the list no longer has the old name. With
  // "(custom)" in use Active() is none, which equals no name.
  const bool wasActive = Active() == name;
  const Result<std::string> kept =
      settings::CheckProfileName(m_list, to.toStdString(), name, reserved);
  const Status renamed = Change([&](const ProfileList& list) {
    return settings::RenameProfile(list, name, to.toStdString(), reserved);
  });
  if (renamed.ok() && wasActive && kept.ok()) {
    m_session.activeProfile = kept.value();
    emit changed();
  }
  return renamed;
}

Status ProfileChoice::Duplicate(const std::string& name) {
  const std::vector<std::string> reserved = Reserved();
  return Change([&](const ProfileList& list) {
    return settings::DuplicateProfile(list, name, nullptr, reserved);
  });
}

Status ProfileChoice::DeleteOrReset(const std::string& name) {
  // Also asked before the change: a reset alters the profile's switches, and the session's may
  // then no longer match them. Deleting an own profile leaves the session's switches alone.
  const bool wasActive = Active() == name;
  const Status done = Change(
      [&](const ProfileList& list) { return settings::DeleteProfile(list, name); });
  // A reset profile in use puts its switches back in use too.
  if (done.ok() && wasActive && settings::IsShipped(name)) Choose(name);
  return done;
}

Status ProfileChoice::Export(const std::string& name, const std::filesystem::path& file) const {
  const std::optional<std::size_t> found = settings::FindProfile(m_list, name);
  // Called just for its error: the name is not in the list, so this gives the same message as
  // other operations on a missing profile.
  if (!found) return settings::UpdateProfile(m_list, name, {}).error();
  const std::string text = settings::ProfileFileText({m_list[*found]});
  // Written beside the file first: a failed export leaves an older file as it was.
  std::filesystem::path scratch = file;
  // Appended to the whole name, so "a.qprofile" is written as "a.qprofile.saving". Being in the
  // same folder, it can take the final name by a plain rename.
  scratch += ".saving";
  bool written = false;
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    // The flush brings out write errors, such as a full disk, before the rename. The block ends
    // here to close the stream, as Windows does not rename a file held open this way.
    written = out && out.write(text.data(), static_cast<std::streamsize>(text.size())) &&
              out.flush();
  }
  std::error_code error;
  if (written) std::filesystem::rename(scratch, file, error);
  if (!written || error) {
    // The error code is reused only because this overload needs one; whether the removal worked
    // does not change the message.
    std::filesystem::remove(scratch, error);
    return Message{"profileNotExported",
                   "The profile could not be written to \"%1\". Check that the folder exists and "
                   "that you may write there, then export again.",
                   {PathToUtf8(file)}};
  }
  return {};
}

Result<std::vector<std::string>> ProfileChoice::Import(const std::filesystem::path& file) {
  const std::string shown = PathToUtf8(file);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in)
    return Message{"profileFileUnreadable",
                   "The file \"%1\" could not be read. Check that it exists and that you may "
                   "read it, then import again.",
                   {shown}};
  std::string text;
  if (size > settings::kMostProfileFileBytes) {
    // One byte over the limit is enough for the parser to meet a text that is too large, without
    // loading the file into memory.
    text.assign(settings::kMostProfileFileBytes + 1, ' ');  // read no further: too large
  } else {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Result<ProfileList> parsed = settings::ParseProfileFile(text, shown);
  if (!parsed.ok()) return parsed.error();
  std::vector<std::string> added;
  const std::vector<std::string> reserved = Reserved();
  const Status imported = Change([&](const ProfileList& list) -> Result<ProfileList> {
    // Should the storage run this function more than once, names from an earlier run do not stay
    // in the answer.
    added.clear();
    return settings::ImportProfiles(list, parsed.value(), &added, reserved);
  });
  if (!imported.ok()) return imported.error();
  return added;
}

void ProfileChoice::SwitchesEdited() { emit changed(); }

void ProfileChoice::MapSelected(const std::string& map) {
  // Set before Choose can run, so that the profile is remembered for the new map and not for the
  // one selected before.
  m_map = map;
  if (map.empty()) return;
  const std::optional<std::string> remembered = settings::ProfileForMap(m_maps, map);
  // Nothing happens when the map has no remembered profile, when the switches are "(custom)", or
  // when the remembered profile is already in use. With Final remembered and Quick test in use,
  // Final is chosen.
  if (!remembered || !Active() || *remembered == *Active()) return;
  // The remembered profile may be gone from the list; the switches then stay as they are.
  if (settings::FindProfile(m_list, *remembered)) Choose(*remembered);
}

void ProfileChoice::Built() {
  const std::optional<std::string> active = Active();
  // Skips the write when the map already has this profile. A map with none remembered compares as
  // different and is stored.
  if (m_map.empty() || !active || settings::ProfileForMap(m_maps, m_map) == active) return;
  settings::RememberProfileForMap(m_maps, m_map, *active);
  static_cast<void>(m_storage.storeMap(m_map, *active));
}

// Composes from the profile itself and leaves the session and the profile in use untouched, so it
// can be asked for maps that are not selected.
std::optional<OptionStrings> ProfileChoice::OptionStringsForMap(const std::string& map) const {
  const std::optional<std::string> remembered = settings::ProfileForMap(m_maps, map);
  if (!remembered) return std::nullopt;
  const std::optional<std::size_t> found = settings::FindProfile(m_list, *remembered);
  if (!found) return std::nullopt;
  const settings::ProfileSwitches& s = m_list[*found].switches;
  return ComposeOptionStrings({s.bsp, s.vis, s.light},
                              {s.bspOwnText, s.visOwnText, s.lightOwnText});
}

void BindProfileCombo(QComboBox& combo, ProfileChoice& choice) {
  const auto fill = [&combo, &choice] {
    // Clearing and filling would otherwise emit currentIndexChanged for passing states of the
    // list.
    const QSignalBlocker quiet(combo);
    combo.clear();
    const std::optional<std::string> active = choice.Active();
    if (!active) combo.addItem(choice.CustomName(), QString());
    for (const settings::Profile& profile : choice.List())
      combo.addItem(choice.DisplayName(profile.name), QString::fromStdString(profile.name));
    // Without a profile in use, index 0 is the "(custom)" entry added above. Otherwise that entry
    // is absent and the profile is found by its stored name, not by its translated one.
    combo.setCurrentIndex(active ? combo.findData(QString::fromStdString(*active)) : 0);
  };
  fill();
  QObject::connect(&choice, &ProfileChoice::changed, &combo, fill);
  // activated comes only from the user's own choice, so setting the index in fill does not choose
  // a profile. "(custom)" carries empty data and is ignored here.
  QObject::connect(&combo, &QComboBox::activated, &choice, [&combo, &choice](int index) {
    const QString name = combo.itemData(index).toString();
    if (!name.isEmpty()) choice.Choose(name.toStdString());
  });
}

}  // namespace quarzel::options
