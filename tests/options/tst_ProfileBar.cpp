/*
 * Tests the profile bar of the options dialog together with the ProfileChoice behind it, using a
 * store in memory and prepared answers in place of dialogs. For each test init resets session,
 * store and user, builds the choice on the session and the store, loads it, shows it in a new
 * Form2 and hands the bar the user's answers. A test then picks a profile in the combo box or
 * calls the bar's click methods, and checks the combo box, the switches, the stored list and the
 * messages told. Some tests change the stored list directly, which is how a second window's
 * changes reach the bar.
 */
#include "options/ProfileBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "Render.h"
#include "options/Form2.h"
#include "options/ProfileChoice.h"

using quarzel::Result;
using quarzel::Status;
using quarzel::options::Form2;
using quarzel::options::ProfileBar;
using quarzel::options::ProfileChoice;
using quarzel::options::ProfileStorage;
using quarzel::settings::ProfileList;
namespace settings = quarzel::settings;

namespace {

// The store as another Quarzel window may change it between two changes of this one.
struct MemoryStore {
  // Begins with the three shipped profiles. The tests may change it directly, without the choice
  // being told.
  ProfileList stored = settings::ShippedProfiles();
  settings::MapProfiles maps;
  // Counts successful changes of the list only; remembering a profile for a map is not counted.
  int writes = 0;
  // The functions keep the address of this store, so it must stay in place and outlive each user
  // of the storage.
  ProfileStorage Storage() {
    ProfileStorage storage;
    storage.load = [this] { return settings::StoredProfiles{stored, std::nullopt}; };
    // The change is applied to the list as it is stored now, not to the one the caller loaded, so
    // profiles added in between survive. When it fails, the stored list and the count stay as they
    // are and the error goes back to the caller.
    storage.change = [this](const auto& change) -> Result<ProfileList> {
      Result<ProfileList> changed = change(stored);
      if (changed.ok()) {
        stored = changed.value();
        ++writes;
      }
      return changed;
    };
    storage.loadMaps = [this] { return maps; };
    storage.storeMap = [this](std::string_view map, std::string_view name) -> Status {
      settings::RememberProfileForMap(maps, map, name);
      return {};
    };
    return storage;
  }
};

// The user's answers, in turn; what the bar told.
struct User {
  QStringList names;  // typed in turn; none left: cancelled
  QString saveFile;
  QString openFile;
  QStringList told;
  ProfileBar::Asks Asks() {
    ProfileBar::Asks asks;
    // Each question uses up one answer. Once they run out it returns nullopt, which ends a save
    // that would otherwise go on asking after refused names.
    asks.name = [this](QWidget*, const QString&, const QString&, const QString&) {
      std::optional<QString> name;
      if (!names.isEmpty()) name = names.takeFirst();
      return name;
    };
    asks.saveFile = [this](QWidget*, const QString&, const QString&) { return saveFile; };
    asks.openFile = [this](QWidget*, const QString&) { return openFile; };
    // Keeps the texts in order, so a test can check what was said as well as how often.
    asks.tell = [this](QWidget*, const QString& text, bool) { told << text; };
    return asks;
  }
};

}  // namespace

class ProfileBarTest : public QObject {
  Q_OBJECT

 private slots:
  // Store and user are replaced before their functions are handed out, since those functions point
  // to the two members. The choice is loaded before the form shows it.
  void init() {
    m_session = {};
    m_store = MemoryStore{};
    m_user = User{};
    m_choice = std::make_unique<ProfileChoice>(m_session, m_store.Storage());
    QVERIFY(!m_choice->Load());
    m_form = std::make_unique<Form2>(m_session);
    m_form->ShowProfiles(*m_choice);
    m_form->Profiles->SetAsks(m_user.Asks());
  }
  // The form shows the choice by reference, so it has to go first.
  void cleanup() {
    m_form.reset();
    m_choice.reset();
  }

  void choosingShowsTheSwitchesAndEditingMakesItCustom() {
    ProfileBar& bar = *m_form->Profiles;
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("(custom)"));
    // The three shipped profiles and "(custom)".
    QCOMPARE(bar.ComboProfile->count(), 4);
    QVERIFY(!bar.ProfileRename->isEnabled());
    QVERIFY(!bar.ProfileExport->isEnabled());
    Choose(QStringLiteral("Lighting preview"));
    QVERIFY(m_form->Check1[5]->isChecked());
    QVERIFY(!m_form->Check2[0]->isChecked());
    QCOMPARE(bar.ComboProfile->count(), 3);  // "(custom)" gone
    QCOMPARE(bar.ProfileDelete->text(), QStringLiteral("R&eset"));
    QVERIFY(!bar.ProfileRename->isEnabled());  // a shipped one keeps its name
    // The own text is part of a profile too, so changing it alone is enough to leave "Lighting
    // preview".
    m_form->Text3->setText(QStringLiteral("-bounce 4"));
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("(custom)"));
    QCOMPARE(m_store.writes, 0);  // choosing writes no list
  }

  // Save as asks until the name can be taken; the others' new profiles stay.
  void saveAsRenameDuplicateDelete() {
    ProfileBar& bar = *m_form->Profiles;
    m_form->Check3[2]->setChecked(true);
    // Goes into the store after the choice has loaded its list, so it survives the save only if
    // the change is made on the stored list.
    m_store.stored.push_back({"From the other window", {}});
    // The empty name is refused, "final" clashes with the shipped "Final" whatever its case, and
    // the third is taken once the blanks around it are cut off. That makes two messages and one
    // new profile.
    m_user.names = {QStringLiteral(""), QStringLiteral("final"), QStringLiteral("  Mein \"Test\" ü ")};
    bar.SaveAs_Click();
    QCOMPARE(m_user.told.size(), 2);
    QVERIFY2(m_user.told[0].contains("needs a name"), qPrintable(m_user.told[0]));
    QVERIFY2(m_user.told[1].contains("\"final\" already"), qPrintable(m_user.told[1]));
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("Mein \"Test\" ü"));
    QVERIFY(settings::FindProfile(m_store.stored, "From the other window"));
    QVERIFY(settings::FindProfile(m_store.stored, "Mein \"Test\" ü"));
    QVERIFY(bar.ComboProfile->findText(QStringLiteral("From the other window")) >= 0);

    m_user.names = {QStringLiteral("Renamed")};
    bar.Rename_Click();
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("Renamed"));
    // The copy is made, but "Renamed" stays the chosen one, so the Delete_Click below removes the
    // original.
    bar.Duplicate_Click();
    QVERIFY(settings::FindProfile(m_store.stored, "Renamed (copy)"));
    QCOMPARE(bar.ProfileDelete->text(), QStringLiteral("&Delete"));
    bar.Delete_Click();
    QVERIFY(!settings::FindProfile(m_store.stored, "Renamed"));
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("(custom)"));
    QVERIFY(m_form->Check3[2]->isChecked());  // the switches in use stay
    // Still the two messages from saving: renaming, duplicating and deleting had nothing to tell.
    QCOMPARE(m_user.told.size(), 2);
  }

  void resetGivesAShippedOneBack() {
    ProfileBar& bar = *m_form->Profiles;
    Choose(QStringLiteral("Final"));
    // Only the store changes here; the bar has not seen it when the button is pressed.
    m_store.stored[2].switches.bsp[0] = quarzel::CheckValue::Ticked;  // changed elsewhere
    // For a shipped profile the same button resets instead of deleting, so "Final" stays chosen
    // and the list equals the shipped one again.
    bar.Delete_Click();
    QVERIFY(m_store.stored == settings::ShippedProfiles());
    QCOMPARE(bar.ComboProfile->currentText(), QStringLiteral("Final"));
    QVERIFY(!m_form->Check3[0]->isChecked());
  }

  void exportAndImport() {
    QTemporaryDir temp;
    ProfileBar& bar = *m_form->Profiles;
    m_form->Check2[1]->setChecked(true);
    m_user.names = {QStringLiteral("Team ü")};
    bar.SaveAs_Click();
    m_user.saveFile = QDir(temp.path()).filePath("team.qprofile");
    bar.Export_Click();
    QCOMPARE(m_user.told, QStringList());
    QVERIFY(QFile::exists(m_user.saveFile));

    // Back in: nothing new; in another Quarzel without it: it comes in.
    m_user.openFile = m_user.saveFile;
    bar.Import_Click();
    // value(0) gives an empty string when nothing was told, so the check fails with a message
    // instead of reading past the end of the list.
    QVERIFY2(m_user.told.value(0).contains("no profile that is not here"), qPrintable(m_user.told.value(0)));
    bar.Delete_Click();
    bar.Import_Click();
    // The list of messages was not emptied since the first import, so the second one's message is
    // at index 1.
    QCOMPARE(m_user.told.value(1), QStringLiteral("Imported: \"Team ü\"."));
    QVERIFY(settings::FindProfile(m_store.stored, "Team ü"));

    // A damaged, a huge and a newer file: said, and the list stays as it was.
    const ProfileList before = m_store.stored;
    // Each row gives a file name, its content and a part of the message expected. The huge file is
    // ten bytes over the limit.
    const struct {
      const char* name;
      QByteArray bytes;
      const char* said;
    } bad[] = {
        {"damaged.qprofile", "Quarzel profiles 1\n[profile]\nname=x\nbsp=zz\n", "damaged"},
        {"huge.qprofile", QByteArray(settings::kMostProfileFileBytes + 10, 'x'), "too large"},
        {"newer.qprofile", "Quarzel profiles 7\n", "newer Quarzel"},
        {"missing.qprofile", {}, "could not be read"},
    };
    for (const auto& file : bad) {
      const QString path = QDir(temp.path()).filePath(file.name);
      // The row without bytes writes no file, which makes it the missing one. For the others, out
      // is closed at the end of this block, so the content is on disk before the import reads it.
      if (!file.bytes.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
      }
      m_user.openFile = path;
      // Emptied for each file, so the count of one below belongs to this import alone.
      m_user.told.clear();
      bar.Import_Click();
      QCOMPARE(m_user.told.size(), 1);
      QVERIFY2(m_user.told[0].contains(file.said), qPrintable(m_user.told[0]));
      QVERIFY(m_store.stored == before);
    }
    // An export that cannot be written says so.
    m_user.saveFile = QDir(temp.path()).filePath("no/such/folder/x.qprofile");
    m_user.told.clear();
    // Export needs a named profile, as its button is disabled at "(custom)".
    Choose(QStringLiteral("Final"));
    bar.Export_Click();
    QCOMPARE(m_user.told.size(), 1);
    QVERIFY(m_user.told[0].contains("could not be written"));
  }

  // A map comes back with the profile it was last chosen or built with.
  void eachMapKeepsItsLastProfile() {
    m_choice->MapSelected("/maps/a.map");
    Choose(QStringLiteral("Final"));
    QCOMPARE(settings::ProfileForMap(m_store.maps, "/maps/a.map"), std::optional<std::string>("Final"));
    m_choice->MapSelected("/maps/b.map");  // none of its own yet: the one in use stays
    QCOMPARE(m_choice->Active(), std::optional<std::string>("Final"));
    // Building records the profile in use for the selected map, so b gets "Final" without anyone
    // having chosen it there.
    m_choice->Built();
    QCOMPARE(settings::ProfileForMap(m_store.maps, "/maps/b.map"), std::optional<std::string>("Final"));
    // Map b is still selected, so this replaces the "Final" remembered for b, while a keeps its
    // own.
    Choose(QStringLiteral("Quick test"));
    m_choice->MapSelected("/maps/a.map");
    QCOMPARE(m_choice->Active(), std::optional<std::string>("Final"));
    QVERIFY(m_form->Check1[2]->isChecked());
    // Asks for b while a is selected: the answer comes from b's remembered "Quick test" and not
    // from the active "Final". A map with no remembered profile, such as c, gives nothing.
    QCOMPARE(m_choice->OptionStringsForMap("/maps/b.map")->vis, std::string(" -fast"));
    QVERIFY(!m_choice->OptionStringsForMap("/maps/c.map"));
  }

  void render() {
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    Choose(QStringLiteral("Final"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form2-profiles.png")));
  }

 private:
  // Setting the index from code does not send activated, which Qt keeps for the user's own choice,
  // so it is emitted by hand. A failing QVERIFY marks the test as failed but leaves only this
  // helper, and the calling test runs on.
  void Choose(const QString& name) {
    QComboBox& combo = *m_form->Profiles->ComboProfile;
    const int index = combo.findText(name);
    QVERIFY(index >= 0);
    combo.setCurrentIndex(index);
    emit combo.activated(index);
  }

  // Members are destroyed in reverse order, so form and choice go before the user, store and
  // session they work with.
  quarzel::settings::Session m_session;
  MemoryStore m_store;
  User m_user;
  std::unique_ptr<ProfileChoice> m_choice;
  std::unique_ptr<Form2> m_form;
};

// Defines main, so these tests make up a program of their own.
QTEST_MAIN(ProfileBarTest)
#include "tst_ProfileBar.moc"
