// One language everywhere: with the shipped German chosen, every text a window shows (captions,
// titles, menus, hover texts, the build pane and its marks, the context menus of Qt's own text
// fields, the folder chooser) holds none of the known English captions.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "Render.h"
#include "StartedForm.h"
#include "StoreFixture.h"
#include "app/BuildPane.h"
#include "app/Form1.h"
#include "app/frmAbout.h"
#include "localisation/Form3.h"
#include "options/Form2.h"
#ifndef _WIN32
#include "paths/FolderChooserDialog.h"
#endif

using quarzel::Form1;
using quarzel::testing::Fixture;
using quarzel::testing::Run;
using quarzel::testing::ShippedProgramFolder;

namespace {

// English captions of Quarzel's windows and of Qt's own: a German window shows none of them.
// Names that both languages share (BSP, OK, Allied Assault, Single Player) are not here.
const char* const kEnglish[] = {
    "File", "Language", "Change language", "Close", "Compile settings", "Change",
    "More settings", "Pause after", "Copy", "copy", "Game type", "Directories", "Maps",
    "Refresh", "Build map", "Build output", "Continue", "Stop build", "Hide", "started at",
    "game", "Select All", "Undo", "Redo", "Cut", "Paste", "Delete", "Cancel", "Yes", "No",
    "Clear", "Choose", "About", "developers", "free software", "To report", "Run the build",
    "Program:", "Prefix:", "Browse", "Selection", "Building", "failed", "built in", "waits"};

void Store(const char* valueName, const QString& text) {
  QVERIFY(quarzel::test::WriteStored(valueName, text.toStdString()));
}

// Every text the widget and its children show, each with where it is.
QStringList TextsOf(QWidget& root) {
  QStringList texts;
  const auto add = [&texts](const QObject* where, const QString& text) {
    if (!text.isEmpty())
      texts << where->objectName() + QStringLiteral(": ") + QString(text).remove(QLatin1Char('&'));
  };
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    if (widget != &root && !widget->isVisibleTo(&root)) continue;
    if (widget->isWindow()) add(widget, widget->windowTitle());
    add(widget, widget->toolTip());
    add(widget, widget->accessibleName());
    if (auto* label = qobject_cast<QLabel*>(widget)) add(widget, label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(widget, button->text());
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) add(widget, frame->title());
    if (auto* field = qobject_cast<QLineEdit*>(widget)) add(widget, field->placeholderText());
    // Of a build's output only Quarzel's own lines, the stage marks: the rest is what the
    // tools and cmd printed (cmd's echo of "Copy").
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
      for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
        if (line.startsWith(QChar(0x25B6))) add(widget, line);
    if (auto* menu = qobject_cast<QMenu*>(widget)) add(widget, menu->title());
  }
  for (QAction* action : root.findChildren<QAction*>()) {
    add(action, action->text());
    if (action->menu()) add(action, action->menu()->title());
  }
  return texts;
}

QStringList EnglishIn(const QStringList& texts) {
  QStringList found;
  for (const char* word : kEnglish) {
    const QRegularExpression english(QStringLiteral("\\b%1\\b").arg(
        QRegularExpression::escape(QString::fromUtf8(word))));
    for (const QString& text : texts)
      if (text.section(QStringLiteral(": "), 1).contains(english))
        found << QStringLiteral("\"%1\" in %2").arg(word, text);
  }
  return found;
}

void CheckGerman(QWidget& window, const char* name) {
  const QStringList english = EnglishIn(TextsOf(window));
  QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("%1 shows English: %2")
                                             .arg(QLatin1String(name), english.join("; "))));
}

// The context menu Qt makes for a text field, with its own texts.
template <typename Field>
void CheckContextMenu(Field& field, const char* name) {
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QVERIFY(menu != nullptr);
  CheckGerman(*menu, name);
  QStringList actions;
  for (QAction* action : menu->actions()) actions << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
  QVERIFY2(actions.join(QLatin1Char('|')).contains(QStringLiteral("Kopieren")),
           qPrintable(actions.join(QLatin1Char('|'))));
}

}  // namespace

class OneLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_store = std::make_unique<StoreFixture>(); }
  void cleanup() { m_store.reset(); }

  void germanWindowsShowNoEnglish() {
    // German folder names, so no English word comes in through a path.
    const Fixture root({"Werkzeuge/Q3map.exe", "Werkzeuge/MOHlight.exe", "Spiel/MOHAA.exe",
                        "Karten/brücke.map"});
    Store("lang", "0");
    Store("stupid17", root.Path("Werkzeuge"));
    Store("stupid18", root.Path("Spiel"));
    Store("stupid19", root.Path("Karten"));
    Store("stupid24", "1");  // the copy: its step in the pane
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Command8->text(), QStringLiteral("Karte erstellen"));
    CheckGerman(form, "Form1");
    for (QMenu* menu : form.menuBar()->findChildren<QMenu*>()) CheckGerman(*menu, "a menu");

    form.OptionsDialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.OptionsDialog()));
    CheckGerman(form.OptionsDialog(), "Form2");
    CheckContextMenu(*form.OptionsDialog().Text1, "the own command line's context menu");
    form.OptionsDialog().hide();
    form.setEnabled(true);

    form.LanguageChooser().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.LanguageChooser()));
    CheckGerman(form.LanguageChooser(), "Form3");
    form.LanguageChooser().hide();
    form.setEnabled(true);

    form.about->trigger();
    QVERIFY(form.AboutBox() != nullptr);
    CheckGerman(*form.AboutBox(), "frmAbout");
    QVERIFY2(form.AboutBox()->lblDescription->text().contains(QStringLiteral("freie Software")),
             qPrintable(form.AboutBox()->lblDescription->text()));
    form.AboutBox()->cmdOK_Click();
    QTRY_VERIFY(form.AboutBox() == nullptr);

#ifndef _WIN32
    // The folder chooser, with the texts the window gives it (Windows has the shell's own).
    form.Command7_Click();
    QCOMPARE(run.services.browseTexts.size(), std::size_t(1));
    quarzel::paths::FolderChooserDialog chooser(run.services.browsePrompts.front(),
                                                root.Path("Werkzeuge"), nullptr,
                                                run.services.browseTexts.front());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    CheckGerman(chooser, "the folder chooser");
    chooser.reject();
#endif

    // A build: the pane with its marks, the copy's too, and the outcome.
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    QVERIFY2(run.services.messages.isEmpty(), qPrintable(run.services.messages.join('\n')));
    QCOMPARE(run.services.screens.size(), std::size_t(1));
    auto& screen = *run.services.screens.front();
    for (const auto& step : run.services.terminalScripts.front().steps)
      screen.Add("C:\\Karten>" + step.line);
    quarzel::BuildPane* pane = form.OutputPane();
    QVERIFY(pane != nullptr);
    QTRY_VERIFY2(pane->BuildOutput->toPlainText().contains(QStringLiteral("Kopie")),
                 qPrintable(pane->BuildOutput->toPlainText()));
    CheckGerman(form, "Form1 while it builds");
    CheckContextMenu(*pane->BuildOutput, "the pane's context menu");
    run.services.processes.front()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY2(!form.BuildRunning(), qPrintable(form.StatusLine->text()));
    CheckGerman(form, "Form1 after the build");
    QVERIFY(quarzel::test::SaveRender(form, QStringLiteral("Form1-German-after-build.png")));
  }

  // Back in English, Qt's own texts are English again: the translation goes with its language.
  void qtTextsFollowTheLanguage() {
    Store("lang", "0");
    Run run(ShippedProgramFolder());
    QPlainTextEdit text;
    std::unique_ptr<QMenu> german(text.createStandardContextMenu());
    QVERIFY(german->actions().size() > 0);
    QStringList texts;
    for (QAction* action : german->actions()) texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join('|')));

    quarzel::localisation::Form3& chooser = run.form->LanguageChooser();
    run.form->chlang->trigger();
    chooser.SetSelectedPosition(
        chooser.List1->row(chooser.List1->findItems("English", Qt::MatchExactly).value(0)));
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    std::unique_ptr<QMenu> english(text.createStandardContextMenu());
    texts.clear();
    for (QAction* action : english->actions()) texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("Select All")), qPrintable(texts.join('|')));
  }

 private:
  std::unique_ptr<StoreFixture> m_store;
};

QTEST_MAIN(OneLanguageTest)
#include "tst_OneLanguage.moc"
