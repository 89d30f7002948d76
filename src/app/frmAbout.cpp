#include "app/frmAbout.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "app/ProgramIcon.h"
#include "app/Version.h"
#include "options/DesignerLayout.h"

namespace quarzel {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(x, y, w, h);
  return label;
}

}  // namespace

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Info zu meiner Anwendung"));
  setWindowIcon(ProgramIcon());
  setFont(options::DesignerFont());
  setFixedSize(options::Twips(5295), options::Twips(3405));

  const QFont decorative =
      options::NearestFont({QStringLiteral("NATURALBORN")}, 18, QFont::Decorative);

  Picture1 = MakeLabel(this, "Picture1", 16, 16, 32, 32);
  Picture1->setPixmap(ProgramIcon32());

  lblTitle = MakeLabel(this, "lblTitle", 64, 10, 273, 34);
  lblTitle->setText(QString::fromLatin1(kApplicationTitle));
  lblTitle->setFont(decorative);

  lblVersion = MakeLabel(this, "lblVersion", 64, 46, 273, 16);
  lblVersion->setText(QStringLiteral("Version 1.0"));

  Label1 = MakeLabel(this, "Label1", 64, 64, 273, 24);
  Label1->setText(QStringLiteral("Quarzel developers"));
  QFont author = decorative;
  author.setPointSize(12);
  Label1->setFont(author);

  lblDescription = MakeLabel(this, "lblDescription", 64, 94, 273, 92);
  lblDescription->setFont(options::NearestFont(
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
       QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans Condensed")},
      8, QFont::SansSerif));
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblDescription->setText(QStringLiteral(
      "Quarzel writes the build script that compiles your Allied Assault, Spearhead and "
      "Breakthrough maps with Q3map and MOHlight, and starts it.\n\n"
      "Quarzel is free software by the Quarzel developers. Please report problems on the "
      "Quarzel issue tracker."));

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(264, 194, 81, 25);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
  setWindowTitle(QStringLiteral("Info zu ") + QString::fromLatin1(kApplicationTitle));
  lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                          .arg(kVersionMajor)
                          .arg(kVersionMinor)
                          .arg(kVersionRevision));
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::reject() { cmdOK_Click(); }

}  // namespace quarzel
