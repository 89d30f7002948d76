#include "paths/RefreshMapList.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "paths/FindFiles.h"
#include "paths/MapList.h"

namespace quarzel::paths {

void RefreshMapList(QListWidget& List1, QWidget& form, const QString& directory,
                    const std::function<void()>& afterListing) {
  List1.clear();
  const std::string suffix = MapSuffix();
  std::vector<DirectoryEntry> entries;
  const std::string path = directory.toStdString();

  form.setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  const std::int32_t count =
      FindFiles(path, suffix, entries, [] { QCoreApplication::processEvents(); });
  if (afterListing) afterListing();
  form.unsetCursor();
  QCoreApplication::processEvents();

  for (const std::string& item : MapListItems(path, entries, count)) {
    List1.addItem(QString::fromStdString(item));
  }
  if (List1.count() > 0) List1.setCurrentRow(0);
}

}  // namespace quarzel::paths
