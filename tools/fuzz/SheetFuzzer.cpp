// A libFuzzer target for everything that reads a designer's sheets: the sheet reader (line
// breaks, header, cells), the three loaders, the number cells and the amount cells, and the
// amount texts the numbers end up in.
//
// An input is up to three sheets, currencies, generators and managers, separated by NUL
// bytes; a sheet the input does not reach is the shipped one, so an input that is only a
// currency sheet, or a NUL and a generator sheet, tries that sheet against the shipped
// others. Every cell of the input also goes through the number readers and the amount-cell
// reader on their own.
//
// What must hold: a load either succeeds, and then every stage can run (a positive cycle,
// an output, an upgrade cost above 0, a coefficient of at least 1), or it raises the one
// SheetError whose single line names the sheet, the line and the column. Anything else, an
// exception of another kind, a crash, a sanitizer report or an input that takes too long,
// is a finding. Build and run it with tools/fuzz/run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/TextAsset.h"
#include "game/config/Configurations.h"
#include "game/config/SheetError.h"
#include "game/ui/CurrencyText.h"
#include "game/support/NumberText.h"

namespace {

namespace fs = std::filesystem;

const char* const SheetNames[] = {game::Configurations::CurrencySheetName, game::Configurations::GeneratorSheetName,
                                  game::Configurations::ManagerSheetName};

struct Shipped {
  std::unique_ptr<engine::Engine> Engine;
  std::string Sheets[3];
  // The shipped sheets loaded, for the amount cells on their own.
  std::unique_ptr<game::Configurations> Configs;
};
Shipped* shipped = nullptr;

// What the run saw, printed when it ends.
struct Tally {
  long Inputs = 0;
  long Loaded = 0;
  long Rejected = 0;
  long Cells = 0;
};
Tally tally;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "SheetFuzzer finding: %s\n", what.c_str());
  std::abort();
}

std::string ReadShippedSheet(const char* name) {
  auto asset = engine::LoadTextAsset((fs::path(engine::build::ContentDirectory) / "sheets" / name).string());
  if (!asset) Finding(std::string("the shipped sheet ") + name + " cannot be read");
  return asset->Text;
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

size_t LineCount(const std::string& sheet) {
  return game::Configurations::GetCsvLines(engine::TextAsset{"", sheet}).size();
}

// The error's message is one line: the sheet, then the line and the column where it has them.
void CheckRejection(const game::SheetError& error, const std::string (&sheets)[3]) {
  const std::string message = error.what();
  if (message.find_first_of("\r\n") != std::string::npos) Finding("a SheetError message of several lines: " + message);
  int which = -1;
  for (int index = 0; index < 3; ++index) {
    if (error.Sheet == SheetNames[index]) which = index;
  }
  if (which < 0) Finding("a SheetError names no sheet of the game: " + message);
  if (message.rfind(error.Sheet, 0) != 0) Finding("a SheetError message does not begin with its sheet: " + message);
  if (error.Line < 0 || static_cast<size_t>(error.Line) > LineCount(sheets[which])) {
    Finding("a SheetError names a line the sheet does not have: " + message);
  }
  if (error.Line > 0 && message.find(" line " + std::to_string(error.Line)) == std::string::npos) {
    Finding("a SheetError message does not say its line: " + message);
  }
  if (!error.Column.empty() && message.find("column " + error.Column) == std::string::npos) {
    Finding("a SheetError message does not say its column: " + message);
  }
}

// A load that succeeded gives only stages that can run.
void CheckLoaded(const game::Configurations& configs) {
  for (const auto& [id, base] : configs.Base_Generators) {
    if (!base.Stages || base.Stages->empty()) Finding("generator " + id + " was loaded without a stage");
    for (const auto& [level, stage] : *base.Stages) {
      const std::string where = "generator " + id + ", stage at level " + std::to_string(level);
      if (!(stage.ProductionSpeed > 0) || !std::isfinite(stage.ProductionSpeed)) {
        Finding(where + " has the cycle " + std::to_string(stage.ProductionSpeed));
      }
      if (!stage.CraftingOutput) Finding(where + " has no output");
      if (!stage.UpgradeCosts || stage.UpgradeCosts->empty()) Finding(where + " has no upgrade cost");
      if (!(stage.UpgradeCosts->front()->Value > 0)) Finding(where + " has a first upgrade cost of 0 or less");
      if (!(stage.Coefficient >= 1)) Finding(where + " has a coefficient below 1");
    }
  }
  for (const auto& [id, currency] : configs.Currencies) {
    if (!std::isfinite(currency->SellValue) || !std::isfinite(currency->StartingBalance)) {
      Finding("currency " + id + " was loaded with a number that is not finite");
    }
  }
}

// One cell through every reader of numbers and amounts.
void TryCell(const std::string& cell) {
  ++tally.Cells;
  double number;
  if (game::NumberText::TryParseDouble(cell, number)) {
    if (!std::isfinite(number)) Finding("\"" + cell + "\" reads as a number that is not finite");
    double back;
    std::string written = game::NumberText::RoundTrip(number);
    if (!game::NumberText::TryParseDouble(written, back) || back != number) {
      Finding("\"" + cell + "\" does not come back from its text \"" + written + "\"");
    }
    (void)game::CurrencyText::FormatCurrency(number);
  }
  float single;
  if (game::NumberText::TryParseFloat(cell, single) && !std::isfinite(single)) {
    Finding("\"" + cell + "\" reads as a float that is not finite");
  }
  std::int32_t whole;
  if (game::NumberText::TryParseInt32(cell, whole)) {
    std::int32_t back;
    if (!game::NumberText::TryParseInt32(std::to_string(whole), back) || back != whole) {
      Finding("the integer of \"" + cell + "\" does not come back from its text");
    }
  }
  bool flag;
  (void)game::NumberText::TryParseBool(cell, flag);
  if (game::NumberText::TryParseStoredDouble(cell, number)) {
    if (!std::isfinite(number)) Finding("\"" + cell + "\" reads as a stored number that is not finite");
    (void)game::CurrencyText::FormatCurrency(number);
    (void)game::CurrencyText::MakeCurrencyString("vimble", number);
  }
  if (auto amount = shipped->Configs->CreateCurrencyValue(cell, "fuzz")) {
    if (!std::isfinite(amount->Value)) Finding("the amount \"" + cell + "\" is not finite");
    (void)game::CurrencyText::MakeCurrencyString(*amount);
  }
}

void PrintTally() {
  std::fprintf(stderr,
               "SheetFuzzer: %ld inputs, %ld loaded, %ld rejected with one SheetError message, %ld cells read\n",
               tally.Inputs, tally.Loaded, tally.Rejected, tally.Cells);
}

}  // namespace

namespace {

// Cell texts a mutation may put in place of a cell: numbers at the edges of their ranges,
// words of the flag cells, amounts of known and unknown currencies, nothing.
const char* const CellTokens[] = {
    "",      "0",      "-0",     "-1",    "1",     "0.0000001", "1e-45",      "1e-300",      "1e38",
    "1e39",  "1e308",  "1e309",  "nan",   "inf",   "-inf",      "2147483647", "2147483648",  "-2147483649",
    "true",  "false",  "TRUE",   " true", "maybe", "vimble:",   "vimble:0",   "vimble:-1",   "wood:1e308",
    "wood:", ":5",     "nope:1", "wood",  "1.5",   "1,5",       " 2",         "2 ",          "0x10",
};

// A piece of an input between separators, with the separator that ends it.
struct Cell {
  std::string Text;
  std::string End;  // ",", a line break, a NUL or nothing at the very end
};

std::vector<Cell> Cells(const std::uint8_t* data, std::size_t size) {
  std::vector<Cell> cells(1);
  for (std::size_t index = 0; index < size; ++index) {
    char c = static_cast<char>(data[index]);
    if (c == ',' || c == '\n' || c == '\r' || c == '\0') {
      cells.back().End = std::string(1, c);
      cells.emplace_back();
    } else {
      cells.back().Text += c;
    }
  }
  return cells;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Half the mutations are libFuzzer's own byte changes; the other half work on whole cells,
// which is where a sheet's faults live: one cell becomes a token, a copy of another cell, or
// its own text changed by libFuzzer, and the separators stay where they are.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::uint64_t state = seed * 6364136223846793005ull + 1442695040888963407ull;
  auto next = [&](std::uint64_t bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return bound == 0 ? 0 : (state >> 33) % bound;
  };
  if (size == 0 || next(2) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<Cell> cells = Cells(data, size);
  Cell& target = cells[next(cells.size())];
  switch (next(3)) {
    case 0:
      target.Text = CellTokens[next(std::size(CellTokens))];
      break;
    case 1:
      target.Text = cells[next(cells.size())].Text;
      break;
    default: {
      if (target.Text.empty()) {
        target.Text = CellTokens[next(std::size(CellTokens))];
        break;
      }
      std::string text = target.Text;
      text.resize(text.size() + 8);
      text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), target.Text.size(), text.size()));
      target.Text = text;
    }
  }
  std::string joined;
  for (const Cell& cell : cells) joined += cell.Text + cell.End;
  if (joined.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::copy(joined.begin(), joined.end(), data);
  return joined.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetTerminalEnabled(false);
  shipped = new Shipped;
  engine::EngineOptions options;
  options.ContentDirectory = engine::build::ContentDirectory;
  shipped->Engine = std::make_unique<engine::Engine>(std::move(options));
  for (int index = 0; index < 3; ++index) shipped->Sheets[index] = ReadShippedSheet(SheetNames[index]);
  shipped->Configs = std::make_unique<game::Configurations>(shipped->Engine->GetResources());
  shipped->Configs->CurrencySheet = engine::TextAsset{SheetNames[0], shipped->Sheets[0]};
  shipped->Configs->GeneratorSheet = engine::TextAsset{SheetNames[1], shipped->Sheets[1]};
  shipped->Configs->ManagerSheet = engine::TextAsset{SheetNames[2], shipped->Sheets[2]};
  shipped->Configs->Initialize();  // the shipped sheets must load; a SheetError here ends the run
  std::atexit(PrintTally);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ++tally.Inputs;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = SplitAt(input, '\0');
  std::string sheets[3];
  for (int index = 0; index < 3; ++index) {
    sheets[index] = index < static_cast<int>(pieces.size()) ? pieces[static_cast<size_t>(index)] : shipped->Sheets[index];
  }

  game::Configurations configs(shipped->Engine->GetResources());
  configs.CurrencySheet = engine::TextAsset{SheetNames[0], sheets[0]};
  configs.GeneratorSheet = engine::TextAsset{SheetNames[1], sheets[1]};
  configs.ManagerSheet = engine::TextAsset{SheetNames[2], sheets[2]};
  try {
    configs.Initialize();
    ++tally.Loaded;
    CheckLoaded(configs);
  } catch (const game::SheetError& error) {
    ++tally.Rejected;
    CheckRejection(error, sheets);
  }

  // The cells on their own, a bounded number of them so that a long input stays quick.
  int cells = 0;
  for (const std::string& piece : pieces) {
    for (const std::string& line : SplitAt(piece, '\n')) {
      for (const std::string& cell : SplitAt(line, ',')) {
        if (++cells > 256) return 0;
        TryCell(cell);
      }
    }
  }
  return 0;
}
