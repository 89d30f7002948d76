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
  // The map the user had chosen stays chosen when the folder still holds it: the next build
  // must build that one, not whichever happens to come first.
  const QList<QListWidgetItem*> selected = List1.selectedItems();
  const QString kept = selected.isEmpty() ? QString() : selected.front()->text();
  List1.clear();
  const std::string suffix = MapSuffix();
  std::vector<DirectoryEntry> entries;
  const std::string path = directory.toStdString();

  // Only a window on screen shows the hourglass: on one not shown yet (the start) it would
  // load the cursor theme for nothing, a tenth of the start's work.
  const bool hourglass = form.isVisible();
  if (hourglass) form.setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  const std::int32_t count =
      FindFiles(path, suffix, entries, [] { QCoreApplication::processEvents(); });
  if (afterListing) afterListing();
  if (hourglass) form.unsetCursor();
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
  if (List1.count() == 0) return;
  int row = kept.isEmpty() ? -1 : static_cast<int>(items.indexOf(kept));
  if (row < 0 && !kept.isEmpty())  // renamed in another letter case only
    for (qsizetype i = 0; i < items.size() && row < 0; ++i)
      if (items[i].compare(kept, Qt::CaseInsensitive) == 0) row = static_cast<int>(i);
  List1.setCurrentRow(std::max(row, 0));
  List1.scrollToItem(List1.currentItem());
}

}  // namespace quarzel::paths
