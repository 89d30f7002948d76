// The start-up benchmark's baseline: a Qt Widgets program that shows one empty window, titled
// like Quarzel's so that the same search finds it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quarzel"));
  window.resize(576, 489);
  window.show();
  return QApplication::exec();
}
