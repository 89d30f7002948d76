#include "paths/RefreshMapList.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <algorithm>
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

  // Straight from the listing into the list, in one go.
  const std::string prefix = ListingDirectory(path);
  const std::size_t walked =
      std::min(entries.size(), static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
  QStringList items;
  items.reserve(static_cast<qsizetype>(walked));
  for (std::size_t i = 0; i < walked; ++i)
    if (const auto item = MapListItem(prefix, entries[i]))
      items.append(QString::fromUtf8(item->data(), static_cast<qsizetype>(item->size())));
  List1.addItems(items);
  if (List1.count() > 0) List1.setCurrentRow(0);
}

}  // namespace quarzel::paths
