/*
 * Keeps recent file paths, newest first, with no duplicates and within a fixed size, and stores
 * them in QSettings as one numbered key per entry. Add goes through WithRecent, Load rebuilds the
 * list from the keys, and Save rewrites the whole group.
 */
#include "framework/RecentFileList.hpp"

#include <QSettings>

#include <algorithm>

namespace Velmara {

namespace {
const QString kSection = QStringLiteral("Recent File List");
// Keys count from 1: index 0 is File1.
QString KeyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }
}  // namespace

std::vector<QString> WithRecent(std::vector<QString> list, const QString& path, int size) {
  // An empty path leaves the list unchanged.
  if (path.isEmpty()) return list;
  // With list [a, b, c], path b and size 2, b is removed, put first to give [b, a, c], then cut to
  // [b, a].
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (static_cast<int>(list.size()) > size) list.resize(static_cast<std::size_t>(size));
  return list;
}

void RecentFileList::Add(const QString& path) { paths_ = WithRecent(paths_, path, size_); }

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(paths_.size())) paths_.erase(paths_.begin() + index);
}

bool RecentFileList::Drop(const QString& path) {
  const auto end = std::remove(paths_.begin(), paths_.end(), path);
  const bool found = end != paths_.end();
  paths_.erase(end, paths_.end());
  return found;
}

void RecentFileList::Load(QSettings& settings) {
  paths_.clear();
  settings.beginGroup(kSection);
  for (int i = 0; i < size_; ++i) {
    const QString path = settings.value(KeyOf(i)).toString();
    // Empty and repeated values are skipped, so gaps in the stored keys close up.
    if (!path.isEmpty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) {
      paths_.push_back(path);
    }
  }
  settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const {
  settings.beginGroup(kSection);
  // Clearing the group first keeps old keys beyond the current length from surviving when the list
  // has shrunk.
  settings.remove(QString());
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    settings.setValue(KeyOf(static_cast<int>(i)), paths_[i]);
  }
  settings.endGroup();
  settings.sync();
}

void RecentFileList::Load() {
  QSettings settings;
  Load(settings);
}

void RecentFileList::Save() const {
  QSettings settings;
  Save(settings);
}

}  // namespace Velmara
