/*
 * Drives the options dialog with Qt Test: simulated clicks, keys and pastes go in, and the checks
 * read back widget states, geometry, the signals sent and the session. Before each test, and
 * before each data row, init builds a new visible dialog on an empty session and attaches a
 * MainWindowDouble, which logs the two signals for the main window in order. OK is expected to
 * send the composed strings first and then the enabling signal, while Esc, Abbrechen and the close
 * box send the enabling signal alone. Each of these ways out hides the dialog without destroying
 * it, so its state can be checked afterwards. The Wine tests are built only outside Windows, and
 * the render test does its work only when a render folder is set.
 */
#include "options/Form2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <vector>

#include "Render.h"
#include "WindowChecks.h"
#include "widgets/Controls.h"

using quarzel::options::Form2;
using quarzel::options::OptionStrings;
using quarzel::test::CaptionOf;
using quarzel::test::ClickIndicator;

namespace {

// Gathers the switches frame by frame, Check3, Check2, Check1, each by index: 6 + 2 + 6 = 14
// boxes. The two boxes CheckConsole and CheckLiveOutput are not among them, as they belong to no
// option string. The form keeps ownership of the pointers.
std::vector<QCheckBox*> AllSwitches(const Form2& form) {
  std::vector<QCheckBox*> boxes(form.Check3.begin(), form.Check3.end());
  boxes.insert(boxes.end(), form.Check2.begin(), form.Check2.end());
  boxes.insert(boxes.end(), form.Check1.begin(), form.Check1.end());
  return boxes;
}

// Records what the dialog tells the main window, in order.
struct MainWindowDouble {
  // One word per signal, in the order of arrival, so a single comparison checks both which signals
  // came and their order.
  QStringList events;
  // Holds the strings of the last compose signal and stays at its default until one arrives.
  OptionStrings composed;
  // The lambdas keep the address of this object and no copy, so it must stay where it is for as
  // long as the form can emit. The connections end when the form is deleted.
  void Attach(Form2& form) {
    // The strings are copied out of the signal's argument, so they can be compared after the click
    // has returned.
    QObject::connect(&form, &Form2::composeIntoMainWindow, [this](const OptionStrings& s) {
      composed = s;
      events << QStringLiteral("compose");
    });
    QObject::connect(&form, &Form2::enableMainWindow,
                     [this] { events << QStringLiteral("enable"); });
  }
};

}  // namespace

class Form2Test : public QObject {
  Q_OBJECT

 private slots:
  // The session and the double are reset before they are wired to the new form. The form has no
  // parent, so cleanup has to delete it. Waiting for exposure matters because the tests send mouse
  // events to a window that must really be there.
  void init() {
    m_session = {};
    m_form = new Form2(m_session);
    m_main = MainWindowDouble{};
    m_main.Attach(*m_form);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
  }
  void cleanup() { delete m_form; }

  // Every switch says on hover what it does: one line of its own, in the language given.
  void switchesSayWhatTheyDo() {
    // Starts with the two boxes that AllSwitches leaves out. Check3 and Check1 can share one loop
    // over pointers of the same type, and Check2 is appended by itself.
    std::vector<QCheckBox*> boxes{m_form->CheckConsole, m_form->CheckLiveOutput};
    for (auto* group : {&m_form->Check3, &m_form->Check1})
      boxes.insert(boxes.end(), group->begin(), group->end());
    boxes.insert(boxes.end(), m_form->Check2.begin(), m_form->Check2.end());
    // Holds the tips seen so far, so a repeated text is reported at the second box that carries
    // it.
    QStringList tips;
    for (QCheckBox* box : boxes) {
      const QString tip = box->toolTip();
      QVERIFY2(!tip.isEmpty(), qPrintable(box->objectName() + QStringLiteral(" has no tooltip")));
      QVERIFY2(!tip.contains(QLatin1Char('\n')), qPrintable(tip));
      QVERIFY2(!tips.contains(tip), qPrintable(tip + QStringLiteral(" twice")));
      tips << tip;
    }
    QVERIFY(m_form->Check1[4]->toolTip().contains(QStringLiteral("shadows")));
    // The function given stands for the language table: one key gets a German text and the others
    // fall back to the message's own text. Reading Check1[4] again shows both that the tips are
    // replaced after construction and that this key belongs to that box.
    m_form->SaySwitchTips([](const quarzel::Message& message) {
      return message.key == "tip_light_notrace" ? QStringLiteral("keine Schatten")
                                                : QString::fromStdString(message.Text());
    });
    QVERIFY(m_form->Check1[4]->toolTip().contains(QStringLiteral("keine Schatten")));
  }

  void window() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Compilier Einstellungen"));
    QVERIFY(m_form->isWindow());
    QCOMPARE(m_form->parentWidget(), nullptr);
    // Fixed, at the designed 383 x 424 pixels or more where the captions need it; on a screen
    // this large nothing scrolls.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // expandedTo takes the larger value for width and height separately: a needed size of 400 x
    // 410 would give 400 x 424.
    QCOMPARE(m_form->size(), QSize(383, 424).expandedTo(m_form->NeededSize()));
    for (const QScrollBar* bar : m_form->findChildren<QScrollBar*>())
      QVERIFY(!bar->isVisible());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_form->windowFlags() & Qt::WindowCloseButtonHint);
  }

  // Each row gives the control's name, the container it stands in, its designed rectangle and its
  // caption. The blank at the start of a switch caption counts as part of the text, and the
  // composed strings carry the same blank before each switch.
  void layout_data() {
    // The designer's rectangles for orientation; the layout keeps the rows and columns.
    // clang-format off
    const quarzel::test::PlacedControl rows[] = {
        {"Frame2",    "ClientArea", {8, 8, 369, 121},    "BSP"},
        {"Frame3",    "ClientArea", {8, 136, 369, 121},  "VIS"},
        {"Frame4",    "ClientArea", {8, 264, 369, 121},  "LIGHT"},
        {"Check3(0)", "Frame2", {16, 16, 33, 17},    " -v"},
        {"Label1",    "Frame2", {50, 17, 57, 17},    "(verbose)"},
        {"Check3(1)", "Frame2", {128, 16, 105, 17},  " -nocurves"},
        {"Check3(2)", "Frame2", {240, 16, 105, 17},  " -nohint"},
        {"Check3(3)", "Frame2", {16, 40, 105, 17},   " -nodetail"},
        {"Check3(4)", "Frame2", {128, 40, 105, 17},  " -fulldetail"},
        {"Check3(5)", "Frame2", {240, 40, 105, 17},  " -onlyents"},
        {"Check2(0)", "Frame3", {16, 16, 105, 17},   " -fast"},
        {"Check2(1)", "Frame3", {128, 16, 105, 17},  " -verbos"},
        {"Check1(0)", "Frame4", {16, 16, 105, 17},   " -verbose"},
        {"Check1(1)", "Frame4", {128, 16, 105, 17},  " -extra"},
        {"Check1(2)", "Frame4", {240, 16, 105, 17},  " -final"},
        {"Check1(3)", "Frame4", {16, 40, 105, 17},   " -fast"},
        {"Check1(4)", "Frame4", {128, 40, 105, 17},  " -notrace"},
        {"Check1(5)", "Frame4", {240, 40, 105, 17},  " -vertex"},
        {"Label2",    "Frame2", {8, 72, 201, 17},    "Eigene Kommandobefehle:"},
        {"Label3",    "Frame3", {8, 72, 201, 17},    "Eigene Kommandobefehle:"},
        {"Label4",    "Frame4", {8, 72, 201, 17},    "Eigene Kommandobefehle:"},
        {"Text1",     "Frame2", {8, 88, 353, 25},    ""},
        {"Text2",     "Frame3", {8, 88, 353, 25},    ""},
        {"Text3",     "Frame4", {8, 88, 353, 25},    ""},
        {"Command4",  "Form2",  {104, 392, 65, 25},  "Säubern"},
        {"Command1",  "Form2",  {192, 392, 81, 25},  "OK"},
        {"Command2",  "Form2",  {288, 392, 81, 25},  "Abbrechen"},
#ifndef _WIN32
        // The Wine block between the stage frames and the buttons.
        {"FrameWine",         "ClientArea",{8, 392, 369, 108}, "Wine"},
        {"LabelWine",         "FrameWine", {8, 16, 60, 17},    "Program:"},
        {"TextWine",          "FrameWine", {8, 33, 281, 25},   ""},
        {"CommandWine",       "FrameWine", {296, 33, 65, 25},  "Change"},
        {"LabelWinePrefix",   "FrameWine", {8, 48, 60, 17},    "Prefix:"},
        {"TextWinePrefix",    "FrameWine", {8, 77, 281, 25},   ""},
        {"CommandWinePrefix", "FrameWine", {296, 77, 65, 25},  "Change"},
#endif
    };
    // clang-format on
    quarzel::test::AddPlacedControlRows(rows);
  }

  // Runs once per row of layout_data, each time on a form newly built by init.
  void layout() { quarzel::test::CheckPlacedControl(*m_form); }

  // The switches in two rows of three, index order; the own text's label above its field.
  void switchesStandInRowsOfThree() {
    // Compares vertical centres, so boxes of different heights can still count as one row. The
    // geometry is relative to the parent, so both helpers hold only for controls within one
    // container.
    const auto rowOf = [](const QWidget* w) { return w->geometry().center().y(); };
    // QRect::right() is the last column inside the rectangle, x + width - 1. A box at 0 with width
    // 10 ends at 9, so a neighbour starting at 10 passes and one starting at 9 overlaps and fails.
    const auto leftOf = [](const QWidget* a, const QWidget* b) {
      return a->geometry().right() < b->geometry().left();
    };
    // Boxes 0 and 2 fix the first row and 3 has to lie below it; 3, 4 and 5 then run from left to
    // right, and 1 above 4 shows that the columns line up.
    for (const auto* boxes : {&m_form->Check3, &m_form->Check1}) {
      QCOMPARE(rowOf((*boxes)[0]), rowOf((*boxes)[2]));
      QVERIFY(rowOf((*boxes)[0]) < rowOf((*boxes)[3]));
      QVERIFY(leftOf((*boxes)[3], (*boxes)[4]) && leftOf((*boxes)[4], (*boxes)[5]));
      QCOMPARE((*boxes)[1]->x(), (*boxes)[4]->x());
    }
    QVERIFY(leftOf(m_form->Check2[0], m_form->Check2[1]));
    QVERIFY(m_form->Label2->geometry().bottom() < m_form->Text1->y());
    QVERIFY(leftOf(m_form->Command4, m_form->Command1) &&
            leftOf(m_form->Command1, m_form->Command2));
  }

  // "(verbose)" explains " -v": its text stands on the same line, right after the box's.
  void verboseStandsOnTheLineOfItsSwitch() {
    QCheckBox* v = m_form->Check3[0];
    QLabel* verbose = m_form->Label1;
    // Both centres are mapped to the form's coordinates before they are compared. One pixel of
    // difference is allowed because the centre of an even height is rounded to a whole pixel.
    const QPoint boxCentre = v->mapTo(m_form, v->rect().center());
    const QPoint labelCentre = verbose->mapTo(m_form, verbose->rect().center());
    QVERIFY2(qAbs(boxCentre.y() - labelCentre.y()) <= 1,
             qPrintable(QStringLiteral("%1 against %2").arg(boxCentre.y()).arg(labelCentre.y())));
    QVERIFY(verbose->geometry().left() > v->geometry().right());
    // As right() is the last column inside the box, a difference of 1 means the two touch, so the
    // limit of 4 leaves at most three free pixels between them.
    QVERIFY(verbose->geometry().left() - v->geometry().right() <= 4);
    QVERIFY(verbose->geometry().right() < m_form->Check3[1]->geometry().left());
  }

  // No "compose" may appear in the log, yet the tick made before Esc stays in the hidden dialog.
  void escLeavesAsCancelDoes() {
    ClickIndicator(m_form->Check2[0]);
    QTest::keyClick(m_form, Qt::Key_Escape);
    QCOMPARE(m_main.events, QStringList{"enable"});
    QVERIFY(m_form->isHidden());
    QCOMPARE(m_form->Check2[0]->checkState(), Qt::Checked);
  }

  void okComposesInIndexOrderThenEnablesAndHides() {
    // Ticked in the "wrong" order: the string still follows the index.
    ClickIndicator(m_form->Check3[2]);
    ClickIndicator(m_form->Check3[0]);
    ClickIndicator(m_form->Check1[5]);
    ClickIndicator(m_form->Check1[0]);
    // A grey switch is not passed on: the middle string below holds only the own text, without
    // -verbos.
    m_form->Check2[1]->setCheckState(Qt::PartiallyChecked);
    m_form->Text2->setText(QStringLiteral("-hint"));

    QTest::mouseClick(m_form->Command1, Qt::LeftButton);

    // The order matters here: the main window has its new strings before it is enabled again.
    QCOMPARE(m_main.events, (QStringList{"compose", "enable"}));
    // The three strings belong to Check3, Check2 and Check1 in that order. The clicks on 2 and
    // then 0 still give " -v -nohint", and "-hint", typed without a blank, gets one in front.
    QCOMPARE(m_main.composed, (OptionStrings{" -v -nohint", " -hint", " -verbose -vertex"}));
    QVERIFY(m_form->isHidden());
  }

  void cancelAndCloseBoxKeepTheSwitchesAndComposeNothing_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("close box") << true;
  }

  void cancelAndCloseBoxKeepTheSwitchesAndComposeNothing() {
    QFETCH(bool, byCloseBox);
    ClickIndicator(m_form->Check2[0]);
    m_form->Text1->setText(QStringLiteral("-meta"));

    if (byCloseBox) {
      // close() returns false when the window ignores the close event, so the dialog takes care of
      // hiding itself.
      QVERIFY(!m_form->close());  // the close is refused ...
    } else {
      QTest::mouseClick(m_form->Command2, Qt::LeftButton);
    }

    QCOMPARE(m_main.events, QStringList{"enable"});
    QVERIFY(m_form->isHidden());  // ... and the dialog only hidden, state and all
    QCOMPARE(m_form->Check2[0]->checkState(), Qt::Checked);
    QCOMPARE(m_form->Text1->text(), QStringLiteral("-meta"));

    // Shows the same dialog a second time, as showing it must not reset the switches either.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QCOMPARE(m_form->Check2[0]->checkState(), Qt::Checked);
  }

  void clearUnticksAllAndStaysOpen() {
    int value = 0;
    for (QCheckBox* box : AllSwitches(*m_form)) {
      // Gives 1, 2, 1, 2 and so on, never 0. Each box must start out different from unticked,
      // because a box that is already unticked sends no stateChanged and would be missing from the
      // list below.
      quarzel::widgets::SetCheckNumber(*box, 1 + value++ % 2);  // ticked and grey boxes
    }
    m_form->Text3->setText(QStringLiteral("-bounce 4"));
    // The connections are made only after the boxes are set up, so the list records just what the
    // button changes.
    std::vector<QString> unticked;
    for (QCheckBox* box : AllSwitches(*m_form)) {
      connect(box, &QCheckBox::stateChanged, this, [box, &unticked](int state) {
        if (state == Qt::Unchecked) unticked.push_back(box->objectName());
      });
    }

    QTest::mouseClick(m_form->Command4, Qt::LeftButton);

    // The boxes are cleared frame by frame from the top and by index within a frame. The
    // comparison also fails if one box is missed or reported twice.
    const std::vector<QString> order = {
        "Check3(0)", "Check3(1)", "Check3(2)", "Check3(3)", "Check3(4)", "Check3(5)", "Check2(0)",
        "Check2(1)", "Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)", "Check1(5)"};
    QCOMPARE(unticked, order);
    QVERIFY(m_form->isVisible());
    QVERIFY(m_main.events.isEmpty());
    QCOMPARE(m_form->Text3->text(), QStringLiteral("-bounce 4"));

    // OK now gives only the own text; with it cleared too, nothing at all.
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    // Parts without a switch or own text come out as empty strings, without a stray blank.
    QCOMPARE(m_main.composed, (OptionStrings{"", "", " -bounce 4"}));
  }

  // A line break reaching a script line would run the rest as a command of its own.
  void ownTextsTakeNoControlCharacter_data() {
    // Each control character turns into one blank and none is dropped, so the pair \r\n becomes
    // two blanks and the text keeps its length.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line break") << "-bounce 4\r\ncalc"
                                << "-bounce 4  calc";
    QTest::newRow("line feed") << "a\nb"
                               << "a b";
    QTest::newRow("tab") << "\t-extra"
                         << " -extra";
    // The escape \x1b ends before the y, since y is not a hexadecimal digit.
    QTest::newRow("delete and escape") << "x\x7f\x1by"
                                       << "x  y";
    QTest::newRow("plain") << "-samples 2 %x%"
                           << "-samples 2 %x%";
  }
  void ownTextsTakeNoControlCharacter() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    // Each field is emptied first because paste inserts at the cursor. With all three filled
    // alike, one expected string serves for the whole comparison below.
    for (QLineEdit* field : {m_form->Text1, m_form->Text2, m_form->Text3}) {
      field->clear();
      QGuiApplication::clipboard()->setText(pasted);
      field->paste();
      QCOMPARE(field->text(), shown);
    }
    // What the program sets (a stored value) stays as it is: the build refuses it with a word.
    m_form->Text2->setText(pasted);
    QCOMPARE(m_form->Text2->text(), pasted);
    // Puts the cleaned text back, since the raw one set just before would otherwise go into the
    // second string.
    m_form->Text2->setText(shown);
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    // A blank is put in front only where the text does not begin with one: "a b" becomes " a b",
    // while " -extra" stays as it is and gets no second blank.
    const std::string composed = (shown.startsWith(' ') ? shown : " " + shown).toStdString();
    QCOMPARE(m_main.composed, (OptionStrings{composed, composed, composed}));
  }

#ifndef _WIN32
  // Each Wine button opens its chooser at the field's value (or where Wine usually is) and
  // writes the choice into its field; a cancelled choice changes nothing.
  void wineChoicesFillTheirFields_data() {
    // Each row names a button, the field it fills and the folder expected while that field is
    // still empty.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("firstStart");
    QTest::newRow("program") << "CommandWine"
                             << "TextWine"
                             << "/usr/bin";
    QTest::newRow("prefix") << "CommandWinePrefix"
                            << "TextWinePrefix" << QDir::homePath();
  }
  void wineChoicesFillTheirFields() {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, firstStart);
    // The chooser captures the answer by reference, so changing it between two clicks changes what
    // the next click gets.
    QString answer = QStringLiteral("/opt/chosen");
    QStringList starts;
    QList<QWidget*> owners;
    const auto chooser = [&](QWidget* owner, const QString&, const QString& start) {
      owners << owner;
      starts << start;
      return answer;
    };
    // The same function serves for both choosers; the row decides which button is pressed and so
    // which of the two is asked.
    m_form->SetWineChoosers(chooser, chooser);
    auto* edit = m_form->findChild<QLineEdit*>(field);
    auto* press = m_form->findChild<QPushButton*>(button);
    QVERIFY(edit && press);
    QTest::mouseClick(press, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("/opt/chosen"));
    answer.clear();  // cancelled
    QTest::mouseClick(press, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("/opt/chosen"));
    // The first click finds an empty field and starts at the fallback folder, the second starts at
    // the path chosen before. Two entries also show that the cancelled choice did open the
    // chooser.
    QCOMPARE(starts, (QStringList{firstStart, QStringLiteral("/opt/chosen")}));
    QCOMPARE(owners, (QList<QWidget*>{m_form, m_form}));
    // Only one of the two session values is filled in a row and the other stays empty, so the
    // joined text equals the answer in both rows.
    QCOMPARE(m_session.wineProgram + m_session.winePrefix, std::string("/opt/chosen"));
  }

  void wineCaptionsFollowTheLanguage() {
    // Answers with the key in brackets, so a caption that still holds a built-in text cannot pass,
    // and the checks depend on no real translation.
    m_form->SayWineTexts([](const quarzel::Message& message) {
      return QString::fromStdString("[" + message.key + "]");
    });
    QCOMPARE(m_form->FrameWine->title(), QStringLiteral("[form2_wine_frame]"));
    // The accessible name is stored apart from the title, so it has to be changed with it or a
    // screen reader would keep the old language.
    QCOMPARE(m_form->FrameWine->accessibleName(), QStringLiteral("[form2_wine_frame]"));
    QCOMPARE(m_form->LabelWine->text(), QStringLiteral("[form2_wine_program]"));
    QCOMPARE(m_form->LabelWinePrefix->text(), QStringLiteral("[form2_wine_prefix]"));
    QCOMPARE(m_form->CommandWinePrefix->text(), QStringLiteral("[form2_wine_change]"));
  }
#endif

  void render() {
    // QSKIP leaves the function at once, so no picture is attempted without a folder to put it in.
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    m_form->Check3[0]->setChecked(true);
    m_form->Check1[3]->setChecked(true);
    // The pointer is tested so that the picture can also be made where the dialog has no Wine
    // field.
    if (m_form->TextWine) m_form->TextWine->setText(QStringLiteral("/opt/wine-staging/bin/wine"));
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form2.png")));
  }

 private:
  // The form works on this object and writes the chosen Wine paths into it, so it must outlive the
  // form.
  quarzel::settings::Session m_session;
  Form2* m_form = nullptr;
  MainWindowDouble m_main;
};

// Defines main with a QApplication. The test class stands in a .cpp file, so its meta-object code
// has to be included below it or the program does not link.
QTEST_MAIN(Form2Test)
#include "tst_Form2.moc"
