/*
 * Program entry: the font engine is chosen before QApplication exists, and the services outlive
 * RunProgram.
 */
#include <QApplication>

#include "app/Program.h"
#include "app/Services.h"

int main(int argc, char** argv) {
  quarzel::ChooseFontEngine();
  QApplication app(argc, argv);
  quarzel::PrepareApplication();
  const auto services = quarzel::MakeSystemServices();
  return quarzel::RunProgram(*services, QApplication::arguments());
}
