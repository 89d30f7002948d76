// Every letter of every caption is drawn: each caption of the shipped language files and a map
// list's names of every printable ASCII character, drawn whole in the window fonts by the
// platform's font engine as the program chooses it, must put ink inside the span of each of
// their characters. Under Wine's GDI, Liberation Sans (Wine's recommended fonts) lost its "I"
// and "!" at 8 pt ("V S", "L GHT", " taly_ _ .map"); on Windows this runs with the real
// windows platform (windows/qttest-wine.sh --windows-platform), with fonts-liberation and
// fonts-wine or without them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <QtMath>

#include "app/Program.h"
#include "widgets/DesignerLayout.h"

namespace {

// The texts after "=" of a language file, decoded as UTF-8 when valid, else Windows-1252-like.
QStringList Captions(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QString text = QString::fromUtf8(bytes);
  if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
  QStringList captions;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0 && !line.startsWith(QLatin1Char('[')))
      captions
          << line.mid(equals + 1).trimmed().replace(QStringLiteral("\\n"), QStringLiteral(" "));
  }
  return captions;
}

// The characters of a caption that put no ink inside their own span when the caption is drawn
// whole, as a control draws it (a glyph left out shows as a gap: "V S" for "VIS").
QStringList Blank(const QFont& font, const QString& caption) {
  QTextLayout layout(caption, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const QFontMetrics metrics(font);
  const int margin = metrics.height();
  QImage image(qCeil(line.naturalTextWidth()) + 2 * margin, metrics.height() + 2 * margin,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  layout.draw(&painter, QPointF(margin, margin));
  painter.end();
  QStringList blank;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i].isSpace() || caption[i].isLowSurrogate()) continue;
    const int from = margin + qFloor(line.cursorToX(i));
    const int to = margin + qCeil(line.cursorToX(i + 1));
    bool ink = false;
    for (int x = from; x < to && !ink; ++x)
      for (int y = 0; y < image.height() && !ink; ++y)
        ink = image.pixel(x, y) != qRgb(255, 255, 255);
    if (!ink) blank << QStringLiteral("\"%1\" in \"%2\"").arg(caption[i]).arg(caption);
  }
  return blank;
}

}  // namespace

class tst_CaptionGlyphs : public QObject {
  Q_OBJECT

 private slots:
  void everyLetterIsDrawn_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QFont>("font");
    const QDir lang(QCoreApplication::applicationDirPath() + QStringLiteral("/lang"));
    const QStringList files = lang.entryList({QStringLiteral("*.lang")}, QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(lang.path() + " holds no language files"));
    const struct {
      const char* name;
      QFont font;
    } fonts[] = {{"window font", quarzel::widgets::DesignerFont()},
                 {"bold window font", quarzel::widgets::DesignerFont(8, true)},
                 {"Build Map button", quarzel::widgets::DesignerFont(12, true)}};
    for (const QString& file : files)
      for (const auto& font : fonts)
        QTest::addRow("%s, %s", qPrintable(file), font.name)
            << Captions(lang.filePath(file)) << font.font;
    // The map list shows file names in the window font.
    QString ascii;
    for (char c = '!'; c <= '~'; ++c) ascii += QLatin1Char(c);
    QTest::addRow("map list, every printable ASCII character")
        << QStringList{ascii, QStringLiteral("Italy_II_!.map"), QStringLiteral("I!I!I.map")}
        << quarzel::widgets::DesignerFont();
  }

  void everyLetterIsDrawn() {
    QFETCH(QStringList, captions);
    QFETCH(QFont, font);
    qInfo("platform %s, font %s %d pt", qPrintable(QGuiApplication::platformName()),
          qPrintable(QFontInfo(font).family()), QFontInfo(font).pointSize());
    QVERIFY(!captions.isEmpty());
    QStringList blank;
    for (const QString& caption : captions) blank << Blank(font, caption);
    QVERIFY2(blank.isEmpty(), qPrintable("not drawn: " + blank.join(QStringLiteral(", "))));
  }
};

// QTEST_MAIN, with the program's own choice of font engine before the application.
int main(int argc, char** argv) {
  quarzel::ChooseFontEngine();
  QApplication app(argc, argv);
  QTEST_DISABLE_KEYPAD_NAVIGATION
  tst_CaptionGlyphs test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_CaptionGlyphs.moc"
