#include "StandInForms.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace quarzel::localisation::test {

namespace {

enum class Kind { Frame, Button, Check, Option, Label };

struct Control {
  Kind kind;
  const char* name;
  const char* caption;
};

// Designer captions of the main window's controls, those the language sets and those it keeps.
const Control kForm1Controls[] = {
    {Kind::Frame, "Frame1", "Compilierungs Einstellungen"},
    {Kind::Frame, "Frame2", "BSP"},
    {Kind::Frame, "Frame3", "VIS"},
    {Kind::Frame, "Frame4", "LIGHT"},
    {Kind::Frame, "Frame5", "Verzeichnisse:"},
    {Kind::Frame, "Frame6", "Karten"},
    {Kind::Frame, "Frame7", "erweiterte Einstellungen"},
    {Kind::Frame, "Frame8", "Spieltyp"},
    {Kind::Button, "Command1", "\u00c4ndern"},
    {Kind::Button, "Command2", "\u00c4ndern"},
    {Kind::Button, "Command3", "\u00c4ndern"},
    {Kind::Button, "Command4", "\u00c4ndern"},
    {Kind::Button, "Command5", "\u00c4ndern"},
    {Kind::Button, "Command6", "Kartenliste aktualisieren"},
    {Kind::Button, "Command7", "\u00c4ndern"},
    {Kind::Button, "Command8", "Karte erstellen"},
    {Kind::Check, "Check1", "Pause nach BSP"},
    {Kind::Check, "Check2", "Pause nach VIS"},
    {Kind::Check, "Check3", "Pause nach LIGHT"},
    {Kind::Check, "Check4", "Pause nach der Compilierung"},
    {Kind::Check, "Check5", "Kopiere BSP ins Kartenverzeichnis (sortiert nach Gametyp)"},
    {Kind::Check, "Check6", "Starte MOH nach der Compilierung"},
    {Kind::Option, "Option1(0)", "Allied Assault"},
    {Kind::Option, "Option1(1)", "Spearhead"},
    {Kind::Option, "Option1(2)", "Breakthrough"},
    {Kind::Option, "Option2", "Single Player"},
    {Kind::Option, "Option3", "Free 4 All/Team DM/Round Based"},
    {Kind::Option, "Option4", "Objective"},
    {Kind::Label, "Label1", ""},
    {Kind::Label, "Label2", ".."},
    {Kind::Label, "Label3", ".."},
    {Kind::Label, "Label4", ".."},
    {Kind::Label, "Label6", "MOHAA-Tools"},
    {Kind::Label, "Label12", "MOHAA Hauptverzeichnis:"},
    {Kind::Label, "Label13", "Erweiterung: AA/SH/BT"},
    {Kind::Label, "Label14", "Kartenquellverzeichnis:"},
};

const Control kForm2Controls[] = {
    {Kind::Frame, "Frame2", "BSP"},
    {Kind::Frame, "Frame3", "VIS"},
    {Kind::Frame, "Frame4", "LIGHT"},
    {Kind::Check, "Check3(0)", " -v"},
    {Kind::Label, "Label1", "(verbose)"},
    {Kind::Label, "Label2", "Eigene Kommandobefehle:"},
    {Kind::Label, "Label3", "Eigene Kommandobefehle:"},
    {Kind::Label, "Label4", "Eigene Kommandobefehle:"},
    {Kind::Button, "Command4", "S\u00e4ubern"},
    {Kind::Button, "Command1", "OK"},
    {Kind::Button, "Command2", "Abbrechen"},
};

void AddControls(QWidget* parent, const Control* begin, const Control* end) {
  for (const Control* c = begin; c != end; ++c) {
    const QString caption = QString::fromUtf8(c->caption);
    QWidget* w = nullptr;
    switch (c->kind) {
      case Kind::Frame:
        w = new QGroupBox(caption, parent);
        break;
      case Kind::Button:
        w = new QPushButton(caption, parent);
        break;
      case Kind::Check:
        w = new QCheckBox(caption, parent);
        break;
      case Kind::Option:
        w = new QRadioButton(caption, parent);
        break;
      case Kind::Label:
        w = new QLabel(caption, parent);
        break;
    }
    w->setObjectName(QString::fromUtf8(c->name));
  }
}

QMenu* AddMenu(QMainWindow* window, const char* name, const char* title, const char* itemName,
               const char* itemText) {
  QMenu* menu = window->menuBar()->addMenu(QString::fromUtf8(title));
  menu->setObjectName(QString::fromUtf8(name));
  QAction* item = menu->addAction(QString::fromUtf8(itemText));
  item->setObjectName(QString::fromUtf8(itemName));
  return menu;
}

}  // namespace

StandInForms::StandInForms()
    : form1(std::make_unique<QMainWindow>()),
      form2(std::make_unique<QWidget>()),
      form3(std::make_unique<Form3>(session)) {
  form1->setObjectName(QStringLiteral("Form1"));
  form1->setWindowTitle(QStringLiteral("Quarzel"));
  AddMenu(form1.get(), "file", "File", "closee", "Close");
  AddMenu(form1.get(), "langee", "language", "chlang", "change language");
  AddMenu(form1.get(), "h", "?", "about", "About ...");
  auto* central = new QWidget(form1.get());
  form1->setCentralWidget(central);
  AddControls(central, std::begin(kForm1Controls), std::end(kForm1Controls));

  form2->setObjectName(QStringLiteral("Form2"));
  form2->setWindowTitle(QStringLiteral("Compilier Einstellungen"));
  AddControls(form2.get(), std::begin(kForm2Controls), std::end(kForm2Controls));
}

StandInForms::~StandInForms() = default;

QString CaptionOf(const LanguageForms& forms, std::string_view form, std::string_view control) {
  QWidget* window = form == "Form1" ? forms.form1 : form == "Form2" ? forms.form2 : forms.form3;
  if (window == nullptr) return {};
  if (control.empty()) return window->windowTitle();
  QObject* o = window->findChild<QObject*>(
      QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
  if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
  if (auto* a = qobject_cast<QAction*>(o)) return a->text();
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  return {};
}

const std::vector<FixedCaption> kFixedCaptions = {
    {"Form1", "", "Quarzel"},         {"Form1", "h", "?"},
    {"Form1", "about", "About ..."},  {"Form1", "Frame2", "BSP"},
    {"Form1", "Frame3", "VIS"},       {"Form1", "Frame4", "LIGHT"},
    {"Form1", "Label1", ""},          {"Form1", "Label2", ".."},
    {"Form1", "Label3", ".."},        {"Form1", "Label4", ".."},
    {"Form2", "Command1", "OK"},      {"Form2", "Frame2", "BSP"},
    {"Form2", "Label1", "(verbose)"}, {"Form2", "Check3(0)", " -v"},
    {"Form3", "Command1", "ok"},
};

}  // namespace quarzel::localisation::test
