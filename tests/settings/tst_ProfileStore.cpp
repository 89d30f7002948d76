#include "settings/ProfileStore.h"

#include <QTest>

#include <string>

#include "StoreFixture.h"
#include "settings/SessionStore.h"

using quarzel::CheckValue;
using quarzel::Result;
using quarzel::settings::ChangeProfiles;
using quarzel::settings::LoadProfiles;
using quarzel::settings::LoadSession;
using quarzel::settings::Profile;
using quarzel::settings::ProfileList;
using quarzel::settings::ProfileSwitches;
using quarzel::test::ReadStored;
using quarzel::test::WriteStored;
namespace settings = quarzel::settings;

class ProfileStoreTest : public QObject {
  Q_OBJECT

 private slots:
  // A settings file of a Quarzel that knows no profiles opens as it was: its switches in use, no
  // profile named ("(custom)"), the shipped profiles listed.
  void oldSettingsOpenAsAnUnnamedProfile() {
    StoreFixture store;
    store.WriteFile("[General]\nstupid%201=1\nstupid%206=1\nstupid%2013=1\nstupid16=-bounce 2\n");
    const settings::Session session = LoadSession();
    QCOMPARE(session.bspSwitches[1], CheckValue::Ticked);
    QCOMPARE(session.visSwitches[0], CheckValue::Ticked);
    QCOMPARE(session.lightSwitches[5], CheckValue::Ticked);
    QCOMPARE(session.lightOwnText, std::string("-bounce 2"));
    QCOMPARE(session.activeProfile, std::string());
    const settings::StoredProfiles stored = LoadProfiles();
    QVERIFY(!stored.problem);
    QVERIFY(stored.list == settings::ShippedProfiles());
    QVERIFY(!settings::ActiveProfile(stored.list, session.activeProfile, session));
  }

  // What a new Quarzel writes, an old one reads as its own: the switches in use stay in the
  // values they always had, the profiles go under names of their own.
  void newSettingsStillOpenInAnOldQuarzel() {
    StoreFixture store;
    settings::Session session;
    settings::ApplySwitches(session, settings::ShippedProfiles()[2].switches);
    session.activeProfile = "Final";
    QVERIFY(settings::SaveSession(session).ok());
    QVERIFY(ChangeProfiles([](const ProfileList& list) {
              return settings::SaveProfileAs(list, "Mine", {});
            }).ok());
    QCOMPARE(ReadStored("stupid 9"), std::string("1"));   // -extra
    QCOMPARE(ReadStored("stupid 10"), std::string("1"));  // -final
    QCOMPARE(ReadStored("stupid 6"), std::string("0"));
    QCOMPARE(ReadStored("profile"), std::string("Final"));
    const QByteArray bytes = store.Bytes();
    QVERIFY(bytes.contains("profiles="));
    // No value of the old names holds anything of the list.
    for (const QByteArray& line : bytes.split('\n'))
      if (line.startsWith("stupid")) QVERIFY2(!line.contains("Quarzel profiles"), line.constData());
  }

  void namesOfEveryKindSurviveTheStore() {
    StoreFixture store;
    ProfileSwitches odd;
    odd.bspOwnText = "  -samplesize 8 \"x\" ; y  ";
    const ProfileList mine = {{"Über \"alles\" = [1]", odd}, {"spaced   out", {}}, {"夜 #2", odd}};
    QVERIFY(ChangeProfiles([&](const ProfileList& list) -> Result<ProfileList> {
              ProfileList changed = list;
              changed.insert(changed.end(), mine.begin(), mine.end());
              return changed;
            }).ok());
    const auto next = store.NextStart();
    const settings::StoredProfiles stored = LoadProfiles();
    QVERIFY(!stored.problem);
    QCOMPARE(stored.list.size(), std::size_t(6));
    for (std::size_t i = 0; i < mine.size(); ++i)
      QVERIFY2(stored.list[3 + i] == mine[i], stored.list[3 + i].name.c_str());
  }

  // Two Quarzel windows: each change is made to the list as stored at that moment, so neither
  // loses the other's new profile.
  void twoWindowsKeepEachOthersProfiles() {
    StoreFixture store;
    const ProfileList seenByB = LoadProfiles().list;  // B loaded before A's change
    QVERIFY(ChangeProfiles([](const ProfileList& list) {
              return settings::SaveProfileAs(list, "From A", {});
            }).ok());
    const Result<ProfileList> b = ChangeProfiles([](const ProfileList& list) {
      return settings::SaveProfileAs(list, "From B", {});
    });
    QVERIFY(b.ok());
    QVERIFY(settings::FindProfile(b.value(), "From A"));
    QVERIFY(!settings::FindProfile(seenByB, "From A"));
    // A deletes; B renames what is gone: told, and nothing is written back.
    QVERIFY(ChangeProfiles([](const ProfileList& list) {
              return settings::DeleteProfile(list, "From B");
            }).ok());
    const QByteArray before = store.Bytes();
    const Result<ProfileList> renamed = ChangeProfiles([](const ProfileList& list) {
      return settings::RenameProfile(list, "From B", "Other");
    });
    QVERIFY(!renamed.ok());
    QCOMPARE(renamed.error().key, std::string("profileGone"));
    QCOMPARE(store.Bytes(), before);
    QVERIFY(settings::FindProfile(LoadProfiles().list, "From A"));
  }

  // A stored list that cannot be read is said, and kept aside before the list is written anew.
  void damagedStoredListIsSaidAndKept() {
    StoreFixture store;
    QVERIFY(WriteStored("profiles", "Quarzel profiles 9\n[profile]\nname=Future\n"));
    const settings::StoredProfiles stored = LoadProfiles();
    QVERIFY(stored.problem);
    QCOMPARE(stored.problem->key, std::string("profilesUnreadable"));
    QVERIFY(stored.list == settings::ShippedProfiles());
    QVERIFY(ChangeProfiles([](const ProfileList& list) {
              return settings::SaveProfileAs(list, "Mine", {});
            }).ok());
    QCOMPARE(ReadStored("profiles-unreadable"),
             std::string("Quarzel profiles 9\n[profile]\nname=Future\n"));
    QVERIFY(!LoadProfiles().problem);
  }

  void lastProfilePerMapIsMergedWithTheStored() {
    StoreFixture store;
    QVERIFY(settings::StoreProfileForMap("/maps/a.map", "Final").ok());
    QVERIFY(settings::StoreProfileForMap("/maps/b.map", "Quick test").ok());  // another window
    QVERIFY(settings::StoreProfileForMap("/maps/a.map", "Lighting preview").ok());
    const settings::MapProfiles maps = settings::LoadMapProfiles();
    QCOMPARE(settings::ProfileForMap(maps, "/maps/a.map"), std::optional<std::string>("Lighting preview"));
    QCOMPARE(settings::ProfileForMap(maps, "/maps/b.map"), std::optional<std::string>("Quick test"));
  }
};

QTEST_GUILESS_MAIN(ProfileStoreTest)
#include "tst_ProfileStore.moc"
