/*
 * Checks the words of a command line against a fixed table of commands, subcommands and options
 * before any command runs, and builds the usage text from a second table. ChooseToolAction settles
 * help and version first. It then finds the rule for the command and its subcommand and walks the
 * option words, skipping the value after each option that takes one. Positional words and how many
 * there are are left to the command itself.
 */
#include "ToolOptions.hpp"

#include <algorithm>
#include <string_view>

namespace Velmara::Tool {

namespace {

struct Option {
  std::string_view name;
  bool takesValue;
};

// An empty sub means the command takes no subcommand; options lists the option words allowed after
// the command words.
struct CommandRule {
  std::string_view command;
  std::string_view sub;  // "" for a command without subcommands
  std::vector<Option> options;
};

// Built once, on the first call. For a command with subcommands, the rule chosen is the one whose
// sub equals the second word.
const std::vector<CommandRule>& Rules() {
  static const std::vector<CommandRule> rules = {
      {"catalogue", "", {{"--lang", true}}},
      {"doc", "show", {}},
      {"doc", "convert", {}},
      {"doc", "new", {{"--instrument", true}, {"--rx", true}}},
      {"settings", "show", {}},
      {"history", "", {{"--from", true}, {"--to", true}, {"--all", false}}},
      {"export-xls", "", {{"--from", true}, {"--to", true}}},
  };
  return rules;
}

// Each pair is a command name and its usage lines; ToolUsage prints them in this table's order,
// whatever order the request names them in.
const char* const kUsage[][2] = {
    {"catalogue",
     "  catalogue [--lang ID]   print the instrument models, parameters and alarms\n"},
    {"doc",
     "  doc show FILE           print everything a network document stores\n"
     "  doc convert IN OUT      convert between .vlxd (XML) and .vlx (legacy) by extension\n"
     "  doc new OUT --instrument ADDR:MODEL[:NAME] ... [--rx on|off]\n"
     "                          make a network document\n"},
    {"settings",
     "  settings show FILE      print the settings stored in a .vlxs file\n"},
    {"history",
     "  history DOC ADDRESS --from T --to T [--all]\n"
     "                          print an instrument's history as CSV (T: seconds since 1970\n"
     "                          or local \"YYYY-MM-DD HH:MM[:SS]\")\n"},
    {"export-xls",
     "  export-xls DOC ADDRESS --from T --to T OUT.xls\n"
     "                          write an instrument's history as an Excel workbook\n"},
};

bool IsHelp(std::string_view w) { return w == "--help" || w == "-h"; }

// A lone "-" is not an option word, while "-5" is, so a negative number passes only as the value
// of an option that takes one.
bool IsOptionWord(std::string_view w) { return w.size() > 1 && w.front() == '-'; }

ToolChoice Refuse(std::string text) { return {ToolChoice::Action::Refuse, std::move(text)}; }

}  // namespace

std::string ToolUsage(const std::vector<std::string>& commands) {
  // An empty list gives the full text, with every command and the general options; otherwise only
  // the named commands' lines follow the header.
  const bool all = commands.empty();
  std::string text = "usage: norvane-tool COMMAND [ARGS]\n";
  if (all) text += "commands:\n";
  for (const auto& [name, usage] : kUsage)
    if (all || std::find(commands.begin(), commands.end(), name) != commands.end()) text += usage;
  if (all)
    text += "  --help, -h              this text (COMMAND --help: that command's)\n"
            "  --version               the program's version\n"
            "See norvane-tool(1) for the environment and examples.\n";
  return text;
}

ToolChoice ChooseToolAction(const std::vector<std::string>& words) {
  if (words.empty()) return Refuse("no command (norvane-tool --help lists them)");
  const std::string& command = words[0];
  // Help is recognised before the command is checked, so "norvane-tool --help" needs no command.
  if (IsHelp(command) || command == "help") return {ToolChoice::Action::Help, ""};
  if (command == "--version") return {ToolChoice::Action::Version, ""};
  const auto& rules = Rules();
  const bool known = std::any_of(rules.begin(), rules.end(), [&](const CommandRule& r) { return r.command == command; });
  if (!known) {
    return Refuse((IsOptionWord(command) ? "unknown option '" : "unknown command '") + command +
                  "' (norvane-tool --help lists them)");
  }
  // --help and --version win wherever they stand.
  for (const std::string& w : words) {
    // Once the command is known, a help word anywhere returns that command's help; for example,
    // "doc new x --help" gives the doc usage.
    if (IsHelp(w)) return {ToolChoice::Action::Help, command};
    if (w == "--version") return {ToolChoice::Action::Version, ""};
  }
  const CommandRule* rule = nullptr;
  std::size_t first = 1;
  // A rule with no sub matches the command at once. Otherwise the second word must name the sub,
  // and option checking starts after it.
  for (const CommandRule& r : rules) {
    if (r.command != command) continue;
    if (r.sub.empty()) {
      rule = &r;
      break;
    }
    if (words.size() > 1 && r.sub == words[1]) {
      rule = &r;
      first = 2;
      break;
    }
  }
  // Reached when the command has subcommands and the second word is missing or names none of them.
  if (rule == nullptr) {
    return Refuse(command + " needs a subcommand (norvane-tool " + command + " --help lists them)");
  }
  const std::string name = rule->sub.empty() ? command : command + " " + std::string(rule->sub);
  // Example: "doc new --instrument 1:A out.vlxd" is refused here, since DocNew takes its first
  // word as the output path.
  if (name == "doc new" && (words.size() == first || IsOptionWord(words[first])))
    return Refuse("doc new: the new document's name comes first, before the options");
  for (std::size_t i = first; i < words.size(); ++i) {
    // Non-option words pass unchecked; the command counts them itself.
    if (!IsOptionWord(words[i])) continue;
    const auto option = std::find_if(rule->options.begin(), rule->options.end(),
                                     [&](const Option& o) { return o.name == words[i]; });
    if (option == rule->options.end()) {
      return Refuse("unknown option '" + words[i] + "' for " + name + " (norvane-tool " + command +
                    " --help lists them)");
    }
    // The value word is skipped even when it begins with a dash, so "--from -1" is not taken as an
    // unknown option; an option that takes a value but stands last is refused.
    if (option->takesValue) {
      if (i + 1 == words.size()) return Refuse(words[i] + " needs a value");
      ++i;
    }
  }
  // No problem was found, so a default-constructed ToolChoice is returned.
  return {};
}

}  // namespace Velmara::Tool
