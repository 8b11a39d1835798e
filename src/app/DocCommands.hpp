#pragma once
// The network document's command table: each command's number, dictionary token, whether
// it needs access, its check mark and what it does.

#include <vector>

namespace Velmara {

class DocHost;
class TheApp;

struct DocCommandRow {
  int id_;
  const char* token_;
  bool access_;                      // refused (with a beep) unless the access check passes
  bool (*checked_)(DocHost& doc);    // null: no check mark
  void (*run_)(TheApp& app, DocHost& doc);
};

const std::vector<DocCommandRow>& DocCommandTable();

// Puts the table's handlers and update handlers on the document's command map.
void InstallDocCommands(TheApp& app, DocHost& doc);

}  // namespace Velmara
