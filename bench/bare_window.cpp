// The start-up benchmarks' baseline: a bare Qt Widgets main window with a menu bar of three
// menus (as Quarzel's), titled like Quarzel's so that the same search finds it.

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quarzel"));
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("Open map folder"));
  file->addAction(QStringLiteral("Open game maps folder"));
  file->addSeparator();
  file->addAction(QStringLiteral("Close"));
  window.menuBar()->addMenu(QStringLiteral("language"))->addAction(QStringLiteral("change language"));
  window.menuBar()->addMenu(QStringLiteral("?"))->addAction(QStringLiteral("About ..."));
  window.resize(576, 489);
  window.show();
  return QApplication::exec();
}
