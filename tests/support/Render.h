#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace quarzel::test {

// The folder the window tests save their pictures in (QUARZEL_RENDER_DIR, made when missing),
// or "" when the run names none.
inline QString RenderFolder() {
  const QString dir = qEnvironmentVariable("QUARZEL_RENDER_DIR");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

// Saves what the widget shows as <render folder>/<name>: false only when a named folder could
// not take it.
inline bool SaveRender(QWidget& widget, const QString& name) {
  const QString dir = RenderFolder();
  return dir.isEmpty() || widget.grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace quarzel::test
