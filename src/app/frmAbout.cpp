/*
 * Builds the About dialog: the constructor makes the controls, fonts and layout once, and the
 * wording is filled in last. Form_Load and then SayTexts run at its end because both write to
 * labels that must already exist, and that first call gives the English texts. SayTexts can run
 * again with another lookup to change the language without rebuilding the box. Closing goes
 * through cmdOK_Click, whose accept() makes QDialog emit finished, passed on as enableMainWindow.
 */
#include "app/frmAbout.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProgramIcon.h"
#include "app/Version.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"

namespace quarzel {

namespace {

const Message kTitle{"abouttitle", "About Quarzel", {}};
const Message kAuthor{"aboutauthor", "Quarzel developers", {}};
// Where the licence text is, as each form of Quarzel ships it.
#ifdef _WIN32
const Message kLicencePlace{"aboutlicencewindows", "%1 beside quarzel.exe", {QUARZEL_LICENCE_FILE}};
#else
// The key differs from the Windows one, so a language file can word the two places separately.
const Message kLicencePlace{"aboutlicenceposix", "%1; LICENSE in the source", {QUARZEL_LICENCE_FILE}};
#endif
const Message kOk{"buttonok", "OK", {}};

}  // namespace

frmAbout::frmAbout()
    : QDialog(nullptr, widgets::kDialogFlags) {
  setObjectName(QStringLiteral("frmAbout"));
  // Qt deletes the box once it has closed, so it has to be created with new, and a plain pointer
  // to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Info zu meiner Anwendung"));
  setWindowIcon(ProgramIcon());
  widgets::UseDesignerLook(*this);

  const QFont decorative =
      widgets::NearestFont({QStringLiteral("NATURALBORN")}, 18, QFont::Decorative);

  Picture1 = widgets::MakeLabel(this, "Picture1", "");
  Picture1->setPixmap(ProgramIcon32());
  Picture1->setFixedSize(32, 32);

  lblTitle = widgets::MakeLabel(this, "lblTitle", kApplicationTitle);
  lblTitle->setFont(decorative);

  lblVersion = widgets::MakeLabel(this, "lblVersion", "Version 1.0");

  Label1 = widgets::MakeLabel(this, "Label1", "");
  // A copy, so that the smaller size stays off lblTitle, which keeps its 18 points.
  QFont author = decorative;
  author.setPointSize(12);
  Label1->setFont(author);

  lblDescription = widgets::MakeLabel(this, "lblDescription", "");
  lblDescription->setFont(widgets::NearestFont(
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
       QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans Condensed")},
      8, QFont::SansSerif));
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  cmdOK = widgets::MakeButton(this, "cmdOK", "");
  cmdOK->setMinimumWidth(widgets::Twips(1215));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(this, &QDialog::finished, this, &frmAbout::enableMainWindow);

  // The icon at the left, beside it the texts one below the other, OK at the bottom right.
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  for (QLabel* label : {lblTitle, lblVersion, Label1, lblDescription}) texts->addWidget(label);
  texts->addStretch(1);
  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(Picture1, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 8, 8);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  widgets::SizeWindow(*this, widgets::TwipsSize(5295, 3405), false);

  Form_Load();
  SayTexts([](const Message& message) { return QString::fromStdString(message.Text()); });
}

frmAbout::~frmAbout() = default;

// Needs lblVersion to exist. The title set here lasts only until SayTexts replaces it. Version
// numbers 2, 0 and 5 would show as "Version 2.0.5".
void frmAbout::Form_Load() {
  setWindowTitle(QStringLiteral("Info zu ") + QString::fromLatin1(kApplicationTitle));
  lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                          .arg(kVersionMajor)
                          .arg(kVersionMinor)
                          .arg(kVersionRevision));
}

void frmAbout::SayTexts(const std::function<QString(const Message&)>& say) {
  setWindowTitle(say(kTitle));
  Label1->setText(say(kAuthor));
  // The licence place is said first and goes in for %1 as finished text, since placeholder values
  // are not translated themselves; %2 takes the report file.
  lblDescription->setText(say({"aboutdescription",
                               "Quarzel writes the build script that compiles your Allied "
                               "Assault, Spearhead and Breakthrough maps with Q3map and "
                               "MOHlight, and runs it.\n\nQuarzel is free software under the GNU "
                               "GPL version 3 or later (%1). To report a problem, see %2.",
                               {say(kLicencePlace).toStdString(), QUARZEL_REPORT_FILE}}));
  cmdOK->setText(say(kOk));
}

void frmAbout::cmdOK_Click() { accept(); }

// QDialog calls this for Esc and also when the window itself is closed, so both end in accept()
// and give the result Accepted.
void frmAbout::reject() { cmdOK_Click(); }

}  // namespace quarzel
