#pragma once
// The most-recently-used file list, kept in the per-user settings of the organisation
// "Velmara" under "Recent File List" as File1, File2, ...

#include <QString>

#include <vector>

class QSettings;

namespace Velmara {

class RecentFileList {
 public:
  static constexpr int kSize = 16;

  explicit RecentFileList(int size = kSize) : size_(size) {}

  // From and to the user's settings of this program (organisation and application name).
  void Load();
  void Save() const;
  void Load(QSettings& settings);
  void Save(QSettings& settings) const;

  // Puts the file first, dropping an older entry of it and the oldest beyond the size.
  void Add(const QString& path);
  void Remove(int index);
  // Takes the file off the list; false when it was not on it.
  bool Drop(const QString& path);
  const std::vector<QString>& Paths() const { return paths_; }

 private:
  int size_;
  std::vector<QString> paths_;  // newest first
};

// The list after `path` was used: first, once, at most `size` entries.
std::vector<QString> WithRecent(std::vector<QString> list, const QString& path, int size);

}  // namespace Velmara
