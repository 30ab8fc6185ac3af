/*
 * Turns the --set options into numbered variants, runs each as a child process of the same
 * program, and builds a CSV and a JSON table from the files the children leave. Those files are
 * the only channel between running and reading: RunAll does not look at exit statuses, and Collect
 * finds results by the names OutputName makes. Printing the commands stops before anything runs,
 * and collecting skips the run, so both share their steps with an ordinary sweep. A variant that
 * fails with a message becomes a row; missing or damaged output becomes a problem, and the command
 * then returns 1.
 */
#include "app/SweepCommand.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "app/ContentSearch.h"
#include "app/ContentVariant.h"
#include "app/OutputFile.h"
#include "app/SimCommand.h"
#include "app/Terminal.h"
#include "engine/services/Analytics.h"
#include "engine/storage/JsonReader.h"
#include "game/support/NumberText.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Keeps six significant digits: 0.30000000000000004 gives 0.3 and 1234567 gives 1.23457e+06. The
// variant runs with this rounded text, so the table shows the value really used.
std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The child writes the .json and .csv, and its error output goes to the .err. Collect takes the
// number back out of such a name, so a change of the pattern here needs the same change there.
std::string OutputName(int variant, const char* extension) { return "variant-" + std::to_string(variant) + extension; }

// A word for a POSIX shell, quoted only when it has to be.
std::string ShellWord(const std::string& word) {
  // An empty word is quoted too, as the shell would otherwise drop the argument.
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+@%") == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A comma, quote or line break would split the cell, so such text is wrapped in quotes and its own
// quotes are doubled: 5" pipe becomes "5"" pipe".
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string JsonString(const std::string& text) { return engine::Analytics::Quote(text); }

// Linux's link to the running executable, so the children and the printed commands use this very
// build. Where the link cannot be read, the bare name is used instead.
std::string ProgramPath() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? std::string("crafter") : self.string();
}

std::string BarOf(int done, int total, int running) {
  constexpr int Width = 30;
  // Whole-number division rounds down, so the bar is full only when everything is done: 3 of 8
  // gives 3 * 30 / 8 = 11 marks and 19 dashes. An empty total counts as full and avoids dividing
  // by zero.
  const int filled = total > 0 ? done * Width / total : Width;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(Width - filled), '-') +
         "] " + std::to_string(done) + " / " + std::to_string(total) + " variants, " + std::to_string(running) + " running";
}

// Runs every variant's check, `jobs` at a time, each with its error output in its own file.
void RunAll(const CommandLine& line, const std::vector<SweepVariant>& variants, const std::string& outputs, int jobs) {
  const std::string program = ProgramPath();
  const ProgressStyle style =
      ChooseProgressStyle(line.Quiet, StandardErrorIsTerminal(), std::getenv("TERM"), std::getenv("NO_COLOR"));
  std::size_t next = 0;
  int running = 0;
  int done = 0;
  // Starts at -1 so that the first draw, with nothing done yet, still prints its line.
  int doneShown = -1;
  const int total = static_cast<int>(variants.size());
  auto draw = [&] {
    if (style == ProgressStyle::None) return;
    if (style == ProgressStyle::Lines) {
      // A plain line for each variant finished, not for each one started.
      if (done == doneShown) return;
      doneShown = done;
      std::fprintf(stderr, "%s\n", BarOf(done, total, running).c_str());
      return;
    }
    // Goes back to the line's start, draws over the old bar and erases what a longer one left to
    // the right.
    std::fprintf(stderr, "\r%s\033[K", BarOf(done, total, running).c_str());
    std::fflush(stderr);
  };
  draw();
  // Each round fills the free places and then waits for one child to end, so at most `jobs`
  // children run at once. A variant that could not be started counts as done, or the loop would
  // wait for it for ever.
  while (done < total) {
    while (running < jobs && next < variants.size()) {
      const SweepVariant& variant = variants[next++];
      std::vector<std::string> arguments = Sweep::SimArguments(line, variant, outputs);
      arguments.insert(arguments.begin(), program);
      // Built before the fork, like the arguments, so the child has only to open its files and
      // start the program.
      const std::string errors = (fs::path(outputs) / OutputName(variant.Number, ".err")).string();
      const pid_t child = ::fork();
      if (child == 0) {
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = ::open("/dev/null", O_RDWR);
        // From here the child's messages go to its .err file, even the one about a failed start
        // below, which lets Collect report that as the variant's own error.
        if (errorFile >= 0) ::dup2(errorFile, 2);
        // The child reads nothing from the terminal and its standard output is dropped, since its
        // results come back through the files named in its arguments.
        if (nothing >= 0) {
          ::dup2(nothing, 0);
          ::dup2(nothing, 1);
        }
        // The pointers lead into `arguments`, which must stay unchanged until execv has taken
        // them; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit is used because a plain exit would also flush
        // output buffers copied from the parent and run its exit handlers a second time.
        std::fprintf(stderr, "crafter: cannot run %s\n", program.c_str());
        ::_exit(127);
      }
      if (child > 0) {
        ++running;
      } else {
        std::fprintf(stderr, "crafter: cannot start a process for variant %d\n", variant.Number);
        ++done;
      }
      draw();
    }
    int status = 0;
    // The status is not examined: a failed check and a passed one both count as done, and Collect
    // tells them apart from the files. When wait fails while children are still running, as after
    // a signal, the loop simply tries again.
    if (::wait(&status) > 0) {
      --running;
      ++done;
      draw();
    } else if (running == 0) {
      break;
    }
  }
  if (style == ProgressStyle::Bar) std::fputs("\r\033[K", stderr);
}

// The last line of a variant's error output that says something, without the program's name.
std::string LastError(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    // Blank lines and the usage hints that follow a message are passed over, so "crafter: bad
    // value" followed by "Try ..." gives "bad value".
    if (line.find_first_not_of(" \t\r") != std::string::npos && line.rfind("usage:", 0) != 0 && line.rfind("Try ", 0) != 0) last = line;
  }
  if (last.rfind("crafter: ", 0) == 0) last = last.substr(9);
  return last;
}

// Reads a variant's summary into its row. Returns an error line, or empty.
std::string ReadSummary(const std::string& text, SweepRow& row) {
  const engine::JsonReadResult read = engine::JsonReader::Read(text);
  // On any error the row may be half filled, so the caller must drop it.
  if (!read.Value) return read.Error + " at line " + std::to_string(read.Line);
  const engine::JsonValue& root = *read.Value;
  const engine::JsonValue* cells = root.Find("cells");
  const engine::JsonValue* goals = root.Find("goals");
  if (!cells || cells->Type != engine::JsonValue::Kind::Object || !goals || goals->Type != engine::JsonValue::Kind::Array) {
    return "no cells or goals in it";
  }
  // The cells the check reports replace those taken from the sweep's list, so a collected folder
  // gives the same cells without that list.
  row.Cells.clear();
  for (const engine::JsonMember& member : cells->Members) row.Cells.emplace_back(member.Name, member.Value.Text);
  for (const engine::JsonValue& goal : goals->Items) {
    const engine::JsonValue* name = goal.Find("goal");
    const engine::JsonValue* measured = goal.Find("measured_text");
    const engine::JsonValue* result = goal.Find("result");
    if (!name || !measured || !result) return "a goal without its name, figure or result";
    row.Goals.push_back({name->Text, measured->Text, result->Text});
    // Each comparison adds 1 or 0. A result with any other word is kept among the goals but
    // counted in none of the three totals.
    row.Passed += result->Text == "pass";
    row.Failed += result->Text == "fail";
    row.NotReached += result->Text == "not reached";
  }
  return "";
}

// Gives a variant without a summary the cells it tried. The split is at the first equals sign, so
// a value may hold more of them: A.B.C=x=y gives the value x=y. The variants of a folder scan have
// no Sets and so get no cells here.
std::vector<std::pair<std::string, std::string>> CellsOf(const SweepVariant& variant) {
  std::vector<std::pair<std::string, std::string>> cells;
  for (const std::string& set : variant.Sets) {
    const std::size_t equals = set.find('=');
    cells.emplace_back(set.substr(0, equals), set.substr(equals + 1));
  }
  return cells;
}

}  // namespace

// Parses and checks every --set before making any variant, so one bad value stops the sweep before
// a process starts. On an error `variants` is left as it was.
std::string Sweep::Variants(const CommandLine& line, std::vector<SweepVariant>& variants) {
  std::vector<CellSweep> sweeps;
  const std::string base = FindContentDirectory(CurrentContentSearchInputs(line.SheetsDirectory)).Directory;
  for (const std::string& text : line.Sets) {
    CellSweep sweep;
    if (std::string error = ContentVariant::ParseSweep(text, sweep); !error.empty()) return error;
    // Every value must read in its column; a range's ends stand for the values between.
    const std::vector<std::string> tried = sweep.IsRange ? std::vector<std::string>{Format(sweep.From), Format(sweep.To)} : sweep.Values;
    for (const std::string& value : tried) {
      CellOverride cell = sweep.Cell;
      cell.Value = value;
      if (std::string error = ContentVariant::Check(base, {cell}); !error.empty()) return error;
    }
    if (sweep.IsRange) {
      for (int step = 0; step < ContentVariant::RangeSteps; ++step) {
        // Evenly spaced with both ends included: step 0 gives From and the last step, RangeSteps -
        // 1, gives To. From may be the larger end, and the values then fall.
        sweep.Values.push_back(Format(sweep.From + (sweep.To - sweep.From) * step / (ContentVariant::RangeSteps - 1)));
      }
    }
    sweeps.push_back(sweep);
  }
  variants.clear();
  if (line.RandomVariants > 0) {
    // Without a seed the fixed default makes repeated sweeps draw the same samples. One generator
    // serves all the cells in turn, so adding or reordering a --set changes the values drawn for
    // the others as well.
    std::mt19937_64 random(line.Seed.value_or(5489u));
    for (int number = 1; number <= line.RandomVariants; ++number) {
      SweepVariant variant{number, {}};
      for (const CellSweep& sweep : sweeps) {
        std::string value;
        if (sweep.IsRange) {
          // The distribution needs its lower bound first, while a range may be written falling.
          value = Format(std::uniform_real_distribution<double>(std::min(sweep.From, sweep.To), std::max(sweep.From, sweep.To))(random));
        } else {
          // Both bounds of this distribution are included, hence size() - 1; the list must hold at
          // least one value.
          value = sweep.Values[std::uniform_int_distribution<std::size_t>(0, sweep.Values.size() - 1)(random)];
        }
        variant.Sets.push_back(sweep.Cell.Cell() + "=" + value);
      }
      variants.push_back(variant);
    }
    return "";
  }
  // The product: the last cell changes fastest.
  std::vector<std::size_t> index(sweeps.size(), 0);
  // Counts like an odometer, with one wheel a cell. Values a, b for the first cell and 1, 2 for
  // the second give a1, a2, b1, b2, numbered 1 to 4.
  for (int number = 1;; ++number) {
    SweepVariant variant{number, {}};
    for (std::size_t i = 0; i < sweeps.size(); ++i) variant.Sets.push_back(sweeps[i].Cell.Cell() + "=" + sweeps[i].Values[index[i]]);
    variants.push_back(variant);
    std::size_t moving = sweeps.size();
    while (moving > 0) {
      --moving;
      // A wheel that still has values stops the carry. Otherwise it returns to its first value and
      // the cell before it moves; when the first wheel wraps too, the product is complete.
      if (++index[moving] < sweeps[moving].Values.size()) break;
      index[moving] = 0;
      if (moving == 0) return "";
    }
    // Without any --set there is no wheel to turn, and the single variant is the content
    // unchanged.
    if (sweeps.empty()) return "";
  }
}

// Used both for running and for printing, so a command run elsewhere does the same work as a child
// started here.
std::vector<std::string> Sweep::SimArguments(const CommandLine& line, const SweepVariant& variant, const std::string& outputs) {
  std::vector<std::string> arguments = {"sim", "--check", "--quiet"};
  if (!line.SheetsDirectory.empty()) {
    arguments.push_back("--sheets");
    // Made absolute so that a printed command still finds the sheets when started from another
    // folder.
    arguments.push_back(fs::absolute(line.SheetsDirectory).string());
  }
  if (line.HoursGiven) {
    arguments.push_back("--hours");
    arguments.push_back(Format(line.Hours));
  }
  for (const std::string& set : variant.Sets) {
    arguments.push_back("--set");
    arguments.push_back(set);
  }
  arguments.push_back("--json");
  arguments.push_back((fs::path(outputs) / OutputName(variant.Number, ".json")).string());
  arguments.push_back("--out");
  arguments.push_back((fs::path(outputs) / OutputName(variant.Number, ".csv")).string());
  return arguments;
}

// The order of the sources matters: a readable summary decides alone, then the .err file is asked,
// and a variant with neither is a problem and gets no row.
std::vector<SweepRow> Sweep::Collect(const std::string& outputs, const std::vector<SweepVariant>& expected,
                                     std::vector<std::string>& problems) {
  std::vector<SweepVariant> variants = expected;
  if (variants.empty()) {
    // Without the sweep's own list, the variants are those the folder has outputs of.
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(outputs, failed)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("variant-", 0) != 0) continue;
      // The 8 is the length of "variant-", which the name is known to start with.
      const std::string number = entry.path().stem().string().substr(8);
      if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
      const int value = std::atoi(number.c_str());
      // A variant usually leaves several files, so variant-3.json, variant-3.csv and variant-3.err
      // must give a single entry.
      if (std::none_of(variants.begin(), variants.end(), [&](const SweepVariant& v) { return v.Number == value; })) {
        variants.push_back({value, {}});
      }
    }
    if (failed) problems.push_back("cannot read the folder " + outputs + " (" + failed.message() + ")");
    std::sort(variants.begin(), variants.end(), [](const SweepVariant& a, const SweepVariant& b) { return a.Number < b.Number; });
  }
  std::vector<SweepRow> rows;
  for (const SweepVariant& variant : variants) {
    SweepRow row;
    row.Variant = variant.Number;
    row.Cells = CellsOf(variant);
    bool read = false;
    const fs::path summary = fs::path(outputs) / OutputName(variant.Number, ".json");
    const std::string text = ReadWholeFile(summary, read);
    if (read) {
      if (std::string error = ReadSummary(text, row); !error.empty()) {
        problems.push_back("variant " + std::to_string(variant.Number) + ": " + summary.string() + " is damaged (" + error + ")");
        // A damaged summary gives no row at all, so its partial counts cannot reach the table.
        continue;
      }
      rows.push_back(row);
      continue;
    }
    bool errorsRead = false;
    const std::string errors = ReadWholeFile(fs::path(outputs) / OutputName(variant.Number, ".err"), errorsRead);
    // A check that ended with a message, such as a sheet that does not load, is a finding about
    // the variant: it gets a row and does not change the command's exit status.
    row.Error = errorsRead ? LastError(errors) : "";
    if (row.Error.empty()) {
      problems.push_back("variant " + std::to_string(variant.Number) + ": no output in " + outputs);
      continue;
    }
    rows.push_back(row);
  }
  // Failed variants go last, then more goals passed first, then fewer failed. The number settles
  // ties, so the order does not depend on how the folder was listed.
  std::stable_sort(rows.begin(), rows.end(), [](const SweepRow& a, const SweepRow& b) {
    if (a.Error.empty() != b.Error.empty()) return a.Error.empty();
    if (a.Passed != b.Passed) return a.Passed > b.Passed;
    if (a.Failed != b.Failed) return a.Failed < b.Failed;
    return a.Variant < b.Variant;
  });
  return rows;
}

// The columns are the union of all rows' cells and goals in the order first met, since a failed
// variant has no goals and rows may differ in their cells. What a row lacks is left blank, so
// every line has the same number of columns.
std::string Sweep::TableCsv(const std::vector<SweepRow>& rows) {
  std::vector<std::string> cells;
  std::vector<std::string> goals;
  for (const SweepRow& row : rows) {
    for (const auto& [cell, value] : row.Cells) {
      if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    for (const SweepRow::Goal& goal : row.Goals) {
      if (std::find(goals.begin(), goals.end(), goal.Name) == goals.end()) goals.push_back(goal.Name);
    }
  }
  std::string csv = "variant";
  for (const std::string& cell : cells) csv += "," + CsvCell(cell);
  csv += ",passed,failed,not_reached,error";
  for (const std::string& goal : goals) csv += "," + CsvCell(goal) + "," + CsvCell(goal + " result");
  csv += "\n";
  for (const SweepRow& row : rows) {
    csv += std::to_string(row.Variant);
    for (const std::string& cell : cells) {
      std::string value;
      // Runs through all the pairs, so the last one wins if a cell was given twice.
      for (const auto& [name, given] : row.Cells) value = name == cell ? given : value;
      csv += "," + CsvCell(value);
    }
    csv += "," + std::to_string(row.Passed) + "," + std::to_string(row.Failed) + "," + std::to_string(row.NotReached) + "," +
           CsvCell(row.Error);
    for (const std::string& goal : goals) {
      const SweepRow::Goal* found = nullptr;
      for (const SweepRow::Goal& candidate : row.Goals) found = candidate.Name == goal ? &candidate : found;
      csv += "," + CsvCell(found ? found->Measured : "") + "," + CsvCell(found ? found->Result : "");
    }
    csv += "\n";
  }
  return csv;
}

// Cell values and measured figures are written as strings, just as they were read, while the
// counts are numbers. A row without a failure has null as its error.
std::string Sweep::TableJson(const std::vector<SweepRow>& rows) {
  std::string json = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SweepRow& row = rows[r];
    json += std::string(r ? "," : "") + "\n  {\"variant\": " + std::to_string(row.Variant) + ", \"cells\": {";
    for (std::size_t i = 0; i < row.Cells.size(); ++i) {
      json += (i ? ", " : "") + JsonString(row.Cells[i].first) + ": " + JsonString(row.Cells[i].second);
    }
    json += "}, \"passed\": " + std::to_string(row.Passed) + ", \"failed\": " + std::to_string(row.Failed) +
            ", \"not_reached\": " + std::to_string(row.NotReached) +
            ", \"error\": " + (row.Error.empty() ? std::string("null") : JsonString(row.Error)) + ", \"goals\": [";
    for (std::size_t i = 0; i < row.Goals.size(); ++i) {
      json += std::string(i ? ", " : "") + "{\"goal\": " + JsonString(row.Goals[i].Name) + ", \"measured\": " +
              JsonString(row.Goals[i].Measured) + ", \"result\": " + JsonString(row.Goals[i].Result) + "}";
    }
    json += "]}";
  }
  // No rows give [] on one line, which is still valid JSON.
  json += rows.empty() ? "]\n" : "\n]\n";
  return json;
}

// Returns 2 for a bad --set, 1 when files or folders fail or a variant has no usable output, and 0
// otherwise; a refused output file brings its own status.
int RunSweepCommand(const CommandLine& line) {
  std::vector<SweepVariant> variants;
  // With --set given as well, the list is made again from the same options, so Collect can name
  // variants that never came back. Random samples need the same count and seed for that.
  if (!line.CollectDirectory.empty() && line.Sets.empty()) {
    // The folder alone says which variants there are.
  } else if (std::string error = Sweep::Variants(line, variants); !error.empty()) {
    std::fprintf(stderr, "crafter: --set %s\n", error.c_str());
    return 2;
  }

  // The table is written at the end: its files are checked first, so that a sweep whose table
  // could not be kept does not run. With --out - the CSV goes to standard output alone.
  const std::string csvPath = line.OutPath.empty() ? "sweep.csv" : line.OutPath;
  // sweep.csv gets sweep.json beside it. An empty path means that no JSON table is written, and
  // the loops below skip it.
  const std::string jsonPath = IsStandardOutput(csvPath) ? "" : fs::path(csvPath).replace_extension(".json").string();
  if (!line.PrintCommands) {
    for (const std::string& path : {csvPath, jsonPath}) {
      if (path.empty()) continue;
      if (OutputCheck output = CheckOutputFile(path, line.DataDirectory); !output.Ok()) {
        std::fprintf(stderr, "crafter: %s\n", output.Message.c_str());
        return output.ExitStatus;
      }
    }
  }

  std::string outputs = line.OutputsDirectory;
  bool temporary = false;
  if (line.PrintCommands) {
    if (outputs.empty()) outputs = "sweep-outputs";
    outputs = fs::absolute(outputs).string();
    std::error_code failed;
    // The folder has to exist before the printed commands run, because the shell opens each 2>
    // file before it starts the program.
    fs::create_directories(outputs, failed);
    const std::string program = ProgramPath();
    for (const SweepVariant& variant : variants) {
      std::string command = ShellWord(program);
      for (const std::string& argument : Sweep::SimArguments(line, variant, outputs)) command += " " + ShellWord(argument);
      command += " 2>" + ShellWord((fs::path(outputs) / OutputName(variant.Number, ".err")).string());
      std::printf("%s\n", command.c_str());
    }
    return 0;
  }
  if (!line.CollectDirectory.empty()) {
    outputs = line.CollectDirectory;
    if (!fs::is_directory(outputs)) {
      std::fprintf(stderr, "crafter: --collect: %s is not a folder\n", outputs.c_str());
      return 1;
    }
  } else {
    if (outputs.empty()) {
      // mkdtemp replaces the six X in the string itself with a unique ending, so `folder` holds
      // the real name afterwards.
      std::string folder = (fs::temp_directory_path() / "crafter-sweep-XXXXXX").string();
      if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "crafter: cannot make a folder for the sweep's outputs\n");
        return 1;
      }
      outputs = folder;
      temporary = true;
    }
    std::error_code failed;
    fs::create_directories(outputs, failed);
    // hardware_concurrency may return 0 when the count is unknown, and at least one job is needed
    // for any progress.
    const int jobs = line.Jobs > 0 ? line.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    RunAll(line, variants, outputs, jobs);
  }

  std::vector<std::string> problems;
  const std::vector<SweepRow> rows = Sweep::Collect(outputs, variants, problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "crafter: %s\n", problem.c_str());
  // The rows are in memory by now, so the folder can go before the table is written, and a failed
  // write leaves nothing behind. Only a folder made here is removed, not one the user named.
  if (temporary) {
    std::error_code ignored;
    fs::remove_all(outputs, ignored);
  }
  for (const auto& [path, text] : {std::pair{csvPath, Sweep::TableCsv(rows)}, std::pair{jsonPath, Sweep::TableJson(rows)}}) {
    if (path.empty()) continue;
    if (std::string why = WriteOutputFile(path, text); !why.empty()) {
      std::fprintf(stderr, "crafter: cannot write %s: %s\n", path.c_str(), why.c_str());
      return 1;
    }
  }
  // The report goes to standard error when the table took standard output.
  std::FILE* report = IsStandardOutput(csvPath) ? stderr : stdout;
  if (!line.Quiet) {
    const std::string where = jsonPath.empty() ? "standard output" : csvPath + " and " + jsonPath;
    std::fprintf(report, "crafter sweep: %zu variants, table in %s\n", rows.size(), where.c_str());
    // The rows are sorted, so these are the five best.
    for (std::size_t i = 0; i < rows.size() && i < 5; ++i) {
      std::string cells;
      for (const auto& [cell, value] : rows[i].Cells) cells += (cells.empty() ? "" : " ") + cell + "=" + value;
      std::fprintf(report, "  variant %d: %s%s\n", rows[i].Variant,
                  rows[i].Error.empty() ? (std::to_string(rows[i].Passed) + " pass, " + std::to_string(rows[i].Failed) + " fail, " +
                                           std::to_string(rows[i].NotReached) + " not reached")
                                              .c_str()
                                        : rows[i].Error.c_str(),
                  cells.empty() ? "" : ("  (" + cells + ")").c_str());
    }
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace app
