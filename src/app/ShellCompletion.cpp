/*
 * Builds a bash script by joining fixed text with words from the option, command and save action
 * tables, so completion follows what those tables hold. The script first looks for an option that
 * the current word is the value of, and returns if it finds one. Otherwise it scans the earlier
 * words for the command and action, then offers options after a dash, or else commands, actions or
 * file names. Branch order matters, since a bash case takes the first pattern that matches. Names
 * are pasted in as they stand, so a quote in one would break the script.
 */
#include "app/ShellCompletion.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/OptionTable.h"
#include "app/SaveCommand.h"

namespace app {

namespace {

// What follows an option that takes a value, read from how the help names the value.
enum class ValueKind { Choices, File, Folder, Other };

// The bar is tested first, so a list of choices that begins with FILE is still Choices. FILE needs
// only to begin the name, while DIR has to be the whole of it.
ValueKind KindOf(const OptionSpec& option) {
  const std::string& name = option.ValueName;
  if (name.find('|') != std::string::npos) return ValueKind::Choices;
  if (name.rfind("FILE", 0) == 0) return ValueKind::File;
  if (name == "DIR") return ValueKind::Folder;
  return ValueKind::Other;
}

std::string Join(const std::vector<std::string>& words, const std::string& between) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
  return text;
}

std::string Words(const std::vector<std::string>& words) { return Join(words, " "); }

// The case pattern of the options whose values are of one kind (of any kind when none is
// given), as "--out|--plot"; empty when there is none.
std::string Pattern(std::optional<ValueKind> kind) {
  // The set drops names that stand in more than one row, and its sorting keeps the script the same
  // from run to run.
  std::set<std::string> names;
  for (const OptionSpec& option : OptionTable()) {
    if (option.TakesValue() && (!kind || KindOf(option) == *kind)) names.insert("--" + option.Name);
  }
  return Join({names.begin(), names.end()}, "|");
}

std::vector<std::string> OptionsOf(Command command, bool withPlay) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const OptionSpec& option : OptionTable()) {
    const bool wanted = option.Commands.Contains(command) || (withPlay && option.Commands.Contains(Command::Play));
    // The name is marked as seen only when the row is wanted; a row of another command therefore
    // does not hide a later row of the same name that belongs here.
    if (wanted && seen.insert(option.Name).second) names.push_back("--" + option.Name);
  }
  names.push_back("-h");
  return names;
}

}  // namespace

std::string BashCompletion() {
  std::vector<std::string> commands;
  for (const CommandSpec& spec : CommandTable()) commands.push_back(spec.Name);
  std::vector<std::string> actions;
  std::vector<std::string> actionsWithFile;
  for (const SaveAction& action : SaveActions()) {
    actions.push_back(action.Name);
    // Export and import qualify; restore, whose operand is NAME, does not, and gets no file names.
    if (action.OperandName == "FILE") actionsWithFile.push_back(action.Name);
  }

  // For --out=re bash hands over the three words --out, = and re: prev is then the equals sign and
  // the option stands two words back. With the cursor right behind the sign, cur is the sign
  // itself and is emptied, so that every choice matches.
  std::string script =
      "# bash completion for crafter, written from its option table when the game was built.\n"
      "_crafter() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev= option=\n"
      "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "  COMPREPLY=()\n"
      "  # bash splits --name=value at the '=': the option is then the word before it.\n"
      "  if [[ $cur == = ]]; then\n"
      "    option=$prev\n"
      "    cur=\n"
      "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
      "    option=${COMP_WORDS[COMP_CWORD - 2]}\n"
      "  else\n"
      "    option=$prev\n"
      "  fi\n"
      "  case $option in\n";
  std::set<std::string> choiceNames;
  for (const OptionSpec& option : OptionTable()) {
    if (!option.TakesValue() || KindOf(option) != ValueKind::Choices) continue;
    // Only the first row of a name is written, as a second branch for it would never be reached.
    if (!choiceNames.insert(option.Name).second) continue;
    std::string choices = option.ValueName;
    for (char& c : choices) c = c == '|' ? ' ' : c;
    script += "    --" + option.Name + ")\n      COMPREPLY=($(compgen -W '" + choices + "' -- \"$cur\"))\n      return ;;\n";
  }
  // Choices have their branches already. The colon does nothing, but its branch still returns, so
  // a value of free form is not completed with command names.
  const std::pair<ValueKind, const char*> kinds[] = {{ValueKind::File, "COMPREPLY=($(compgen -f -- \"$cur\"))"},
                                                     {ValueKind::Folder, "COMPREPLY=($(compgen -d -- \"$cur\"))"},
                                                     {ValueKind::Other, ":"}};
  for (const auto& [kind, reply] : kinds) {
    // A branch with an empty pattern would be a syntax error in bash, so a kind without options is
    // left out.
    if (const std::string pattern = Pattern(kind); !pattern.empty()) {
      script += "    " + pattern + ")\n      " + reply + "\n      return ;;\n";
    }
  }
  // In the scan, a separate value is skipped by one extra step of i, and the --name=value form by
  // two: from --out over = to the value, after which the loop's own step moves on. Without this a
  // value would be taken for the command.
  script +=
      "  esac\n"
      "  # The command is the first word that is neither an option nor an option's value.\n"
      "  local command= action= i word\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    word=${COMP_WORDS[i]}\n"
      "    case $word in\n"
      "      " + Pattern(std::nullopt) + ")\n"
      "        [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))\n"
      "        ((i++)) ;;\n"
      "      -*) ;;\n"
      "      *)\n"
      "        if [[ -z $command ]]; then\n"
      "          command=$word\n"
      "        elif [[ -z $action ]]; then\n"
      "          action=$word\n"
      "        fi ;;\n"
      "    esac\n"
      "  done\n"
      "  if [[ $cur == -* ]]; then\n"
      "    case $command in\n";
  for (const CommandSpec& spec : CommandTable()) {
    script += "      " + spec.Name + ") COMPREPLY=($(compgen -W '" + Words(OptionsOf(spec.Which, false)) +
              "' -- \"$cur\")) ;;\n";
  }
  // An empty command, when none is typed yet, lands here too and gets the options of Play. The
  // star matches everything, so this branch has to come last.
  script += "      *) COMPREPLY=($(compgen -W '" + Words(OptionsOf(Command::Play, true)) + "' -- \"$cur\")) ;;\n";
  script +=
      "    esac\n"
      "    return\n"
      "  fi\n"
      "  if [[ -z $command ]]; then\n"
      "    COMPREPLY=($(compgen -W '" + Words(commands) + "' -- \"$cur\"))\n"
      "  elif [[ $command == save && -z $action ]]; then\n"
      "    COMPREPLY=($(compgen -W '" + Words(actions) + "' -- \"$cur\"))\n"
      "  elif [[ $command == save ]]; then\n"
      "    case $action in\n"
      "      " + Join(actionsWithFile, "|") + ") COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
      "    esac\n"
      "  fi\n"
      "}\n"
      "complete -F _crafter crafter\n";
  return script;
}

}  // namespace app
