/*
 * Loads the tutorial's screens and holds them to a fixed list of names. LoadTutorialContent
 * matches the items against TutorialScreenNames index by index, then passes titles and lines
 * through ReadShortLine. A fault throws out of the load, so no partly read content is returned.
 */
#include "game/content/TutorialContent.h"

#include <fmt/format.h>

#include "engine/storage/JsonReader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

// The limit is inclusive: with a `maxLength` of 22, a text of size 22 passes and one of 23 fails.
std::string ReadShortLine(const engine::JsonNode& node, std::size_t maxLength) {
  const std::string text = node.AsString();
  if (text.empty()) node.Fail("must not be empty");
  if (text.size() > maxLength)
    node.Fail(fmt::format("must be at most {} characters long, found {}", maxLength, text.size()));
  return text;
}

}  // namespace

// Built on the first call and shared by reference afterwards. Reordering the names changes which
// screen the loader accepts at each index.
const std::vector<std::string>& TutorialScreenNames() {
  static const std::vector<std::string> names{"MODULE_PLACEMENT", "MODULE_MERGING", "UNIT_SPAWN",
                                              "MODULE_UPGRADE", "TALENT_UPGRADE"};
  return names;
}

TutorialContent LoadTutorialContent(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const engine::JsonNode root(json, file.string());
  RejectUnknownFields(root, {"Screens"});
  const std::vector<engine::JsonNode> items = root["Screens"].Items();
  const std::vector<std::string>& names = TutorialScreenNames();
  // Has to precede the loop, which uses the index of an item on `names` as well.
  if (items.size() != names.size())
    root["Screens"].Fail(fmt::format("must list {} screens, found {}", names.size(), items.size()));
  TutorialContent content;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const engine::JsonNode& item = items[i];
    RejectUnknownFields(item, {"Screen", "Title", "Lines"});
    // The name is compared but not stored, so in the result the index alone tells the screens
    // apart. A repeated or swapped name fails here.
    if (const std::string name = item.GetString("Screen"); name != names[i])
      item["Screen"].Fail(
          fmt::format("must be {} (the screens are listed in order), found \"{}\"", names[i], name));
    TutorialScreen screen;
    screen.Title = ReadShortLine(item["Title"], kMaxTutorialTitleLength);
    const std::vector<engine::JsonNode> lines = item["Lines"].Items();
    if (lines.size() < kMinTutorialLines || lines.size() > kMaxTutorialLines)
      item["Lines"].Fail(fmt::format("must hold {} to {} lines, found {}", kMinTutorialLines,
                                     kMaxTutorialLines, lines.size()));
    for (const engine::JsonNode& line : lines)
      screen.Lines.push_back(ReadShortLine(line, kMaxTutorialLineLength));
    content.Screens.push_back(std::move(screen));
  }
  return content;
}

}  // namespace Kelvora::Content
