#pragma once
// Something a command number can reach: a view, a document, a frame or the application.

#include <QString>

#include <optional>

namespace Velmara {

// What an update handler says about a command before its menu is shown.
struct CommandState {
  bool enabled_ = true;
  bool checked_ = false;           // a check mark, shown only when checkable_
  bool checkable_ = false;
  std::optional<QString> text_;    // replaces the item's text when set
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Runs the command when this target handles it; false passes it on.
  virtual bool OnCommand(int id) = 0;
  // Fills the state when this target has an update handler for the command; false passes it on.
  virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
  // Whether OnCommand would take the command: one that no target takes is shown disabled.
  virtual bool HasCommand(int id) const = 0;
};

}  // namespace Velmara
