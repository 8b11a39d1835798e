#pragma once
// A command target filled from handler tables: the usual way a view, a document adapter or a
// frame answers commands.

#include <functional>
#include <map>
#include <vector>

#include "framework/CommandTarget.hpp"

namespace Velmara {

class CommandMap : public CommandTarget {
 public:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(int id)>;
  using UpdateHandler = std::function<void(CommandState& state)>;

  // A later registration of the same number replaces the earlier one.
  CommandMap& On(int id, Handler handler);
  // Numbers first..last inclusive (a recent-file list, for instance).
  CommandMap& OnRange(int first, int last, RangeHandler handler);
  CommandMap& OnUpdate(int id, UpdateHandler handler);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  bool HasCommand(int id) const override;

 private:
  struct Range {
    int first_;
    int last_;
    RangeHandler handler_;
  };

  std::map<int, Handler> handlers_;
  std::vector<Range> ranges_;
  std::map<int, UpdateHandler> updates_;
};

}  // namespace Velmara
