#include "installgen/car_files.h"

#include <vector>

namespace quorvane::installgen {

namespace {

constexpr std::array<std::string_view, 5> kTags = {"2003", "Alpha", "Cup", "Endurance", "Open"};

std::string slug(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z')
      out += static_cast<char>(c - 'A' + 'a');
    else if (c == ' ')
      out += '_';
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string carFileBytes(const CarRecipe& recipe, Random& random) {
  const std::string k(recipe.CarClass);
  const std::string tag(kTags[random.below(kTags.size())]);
  const std::string s = slug(recipe.model);
  const std::string number = std::to_string(recipe.number);

  std::vector<std::string> lines = {
      "// " + std::string(recipe.model) + " of " + std::string(recipe.team),
      "DefaultLivery=" + std::string(recipe.stem) + ".dds",
      "HDVehicle=" + s + ".hdv",
      "Graphics=" + s + ".gen",
      "Sounds=" + s + ".sfx",
      "Team=\"" + std::string(recipe.team) + "\"",
      "Driver=\"Driver " + number + "\"",
      "Description=\"" + std::string(recipe.model) + " #" + number + "\"",
      "Number = " + number,
      "Category=" + k,
      "// gear ratios and engine come from the upgrade file",
      "Upgrades=" + s + "_upgrades.ini",
  };
  if (random.oneIn(6)) {
    if (random.oneIn(2))
      lines[0] = "// Livery painted by Andr\xE9 F.";
    else
      lines[7] =
          "Description=\"\xC9"
          "curie " +
          std::string(recipe.model) + "\"";
  }

  // Somewhere after the opening comment, never first unless the form says so.
  auto insertAt = [&](std::size_t pos, std::string line) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
  };
  const std::size_t middle = 1 + random.below(static_cast<std::uint32_t>(lines.size() - 1));
  bool bom = random.oneIn(12);
  bool finalLineEnd = !random.oneIn(8);
  switch (recipe.form) {
    case ClassForm::quoted:
      insertAt(middle, "Classes=\"" + k + ", " + tag + "\"");
      break;
    case ClassForm::unquoted:
      insertAt(middle, "classes=" + k + ", " + tag);
      break;
    case ClassForm::blankBeforeEquals:
      insertAt(middle, "CLASSES = \"" + k + "\"");
      break;
    case ClassForm::leadingBlank:
      insertAt(middle, " Classes=\"" + k + "\"");
      break;
    case ClassForm::none:
      break;
    case ClassForm::twoLines:
      insertAt(lines.size(), "classes=\"" + tag + ", " + k + "\"");
      insertAt(1 + random.below(4), "Classes=\"" + k + "\"");
      break;
    case ClassForm::upperCase:
      insertAt(middle, "CLASSES=\"" + k + "," + tag + "\"");
      break;
    case ClassForm::emptyValue:
      insertAt(middle, "classes=\"\"");
      break;
    case ClassForm::emptyPieces:
      insertAt(middle, "Classes=\"" + k + ",," + tag + ",\"");
      break;
    case ClassForm::bomFirstLine:
      insertAt(0, "Classes=\"" + k + ", " + tag + "\"");
      bom = true;
      break;
    case ClassForm::lastLineNoEnd:
      insertAt(lines.size(), "Classes=\"" + k + ", " + tag + "\"");
      finalLineEnd = false;
      break;
    case ClassForm::latin1Value:
      insertAt(middle, "Classes=\"" + k + ", Andr\xE9\"");
      break;
  }

  const std::uint32_t endRoll = random.below(16);
  const std::string_view eol = endRoll < 12 ? "\r\n" : endRoll < 15 ? "\n" : "\r";
  std::string out;
  out.reserve(512);
  if (bom) out += "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || finalLineEnd) out += eol;
  }
  return out;
}

}  // namespace quorvane::installgen
