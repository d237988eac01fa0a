/*
 * Turns a MatchReplay into JSON text and back, refusing on both sides what the format does not
 * allow. Writing builds each section as JSON or as finished text, joins them through TopLevel in a
 * fixed order, then runs the whole text through ReadReplay before returning it. Reading parses the
 * text, settles format name and version first, then takes the fields section by section through
 * JsonNode, whose failures name the place in the file. The name tables and the short float forms
 * are shared by both directions, so a change to one side must be matched on the other.
 */
#include "game/replay/ReplayFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonParse.h"
#include "engine/storage/JsonReader.h"
#include "game/core/ContentFields.h"
#include "game/save/BlobJson.h"
#include "game/save/FloatJson.h"

namespace Kelvora::Replays {
namespace {

using engine::JsonNode;
using Json = nlohmann::ordered_json;

// Both WriteReplay and ReadResult check against this list. The message in ReadResult spells the
// names out by hand, so a new outcome must be added there as well.
constexpr std::array kOutcomes{"Victory", "Defeat", "Left"};

// The tables from here on work in both directions: NameOf finds the text for a value, ReadName the
// value for a text. An enum value without a row cannot be written, because NameOf throws for it.
constexpr std::array<std::pair<engine::TouchPhase, const char*>, 3> kTouchPhases{
    {{engine::TouchPhase::Down, "down"}, {engine::TouchPhase::Move, "move"}, {engine::TouchPhase::Up, "up"}}};
// ReadInput tells a key from a touch by the "key-" prefix, so names in this table must start with
// it and those in kTouchPhases must not.
constexpr std::array<std::pair<engine::KeyPhase, const char*>, 2> kKeyPhases{
    {{engine::KeyPhase::Down, "key-down"}, {engine::KeyPhase::Up, "key-up"}}};
constexpr std::array<std::pair<engine::TouchSpace, const char*>, 2> kSpaces{
    {{engine::TouchSpace::Canvas, "canvas"}, {engine::TouchSpace::Screen, "screen"}}};
constexpr std::array<std::pair<engine::Key, const char*>, 3> kKeys{{{engine::Key::Escape, "Escape"},
                                                                    {engine::Key::KeypadMinus, "KeypadMinus"},
                                                                    {engine::Key::KeypadPlus, "KeypadPlus"}}};

template <class Value, std::size_t N>
const char* NameOf(const std::array<std::pair<Value, const char*>, N>& names, Value value) {
  for (const auto& [known, name] : names) {
    if (known == value) return name;
  }
  throw std::invalid_argument("a replay input of an unknown kind");
}

// Lists the names for an error message, quoted and separated by commas, such as "canvas",
// "screen".
template <class Value, std::size_t N>
std::string NameList(const std::array<std::pair<Value, const char*>, N>& names) {
  std::string list;
  for (const auto& [value, name] : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  return list;
}

// A JSON value's text; a name from code may hold invalid UTF-8, which must not stop the write.
std::string Dump(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Pads with zeros to 16 digits because ReadHash takes no other length: 255 becomes
// 00000000000000ff.
std::string Hex(std::uint64_t hash) {
  return fmt::format("{:016x}", hash);
}

// The double nearest to the float's shortest decimal form, which prints as that form: 612.3333
// rather than the float's exact 612.33331298828125.
double ShortFloat(float value) {
  // JSON has no form for infinity or NaN, and the library would print null in its place, so the
  // write stops here instead.
  if (!std::isfinite(value))
    throw std::invalid_argument(fmt::format("a position that is not finite ({})", value));
  std::array<char, 64> text{};
  // Without a precision argument, to_chars gives the shortest text that reads back as the same
  // float. Reading that text as a double makes the JSON library print the same few digits.
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  double shortValue = 0.0;
  std::from_chars(text.data(), written.ptr, shortValue);
  return shortValue;
}

// Guards the clock's values for the same reason as ShortFloat guards positions; `what` names the
// value in the message.
double FiniteDouble(double value, const char* what) {
  if (!std::isfinite(value)) throw std::invalid_argument(fmt::format("{} is not finite ({})", what, value));
  return value;
}

// Values of an array on one line, as the inputs and checkpoints are kept.
std::string Row(const std::vector<Json>& values) {
  std::string row = "[";
  for (std::size_t i = 0; i < values.size(); ++i) row += (i == 0 ? "" : ", ") + Dump(values[i]);
  return row + "]";
}

// Each row is put on its own line with two spaces in front, and TopLevel::Add puts two more after
// each line break, so rows end up four spaces in.
std::string Rows(const std::vector<std::string>& rows) {
  if (rows.empty()) return "[]";
  std::string text = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i == 0 ? "\n  " : ",\n  ") + rows[i];
  // The top level moves the rows in by its own indentation.
  return text + "\n]";
}

// Writes the top level by hand, so that the rows of inputs and checkpoints stay one line each and
// the player's record keeps the save's own float forms.
class TopLevel {
 public:
  // The value must already be JSON text, since it is copied in without quoting. A plain string
  // therefore has to be wrapped in Json by the caller, as WriteReplay does for the build, or it
  // would pick this overload and land in the file without quotes.
  void Add(const char* key, const std::string& value) {
    text_ += (text_.empty() ? "{\n  " : ",\n  ") + Dump(Json(key)) + ": ";
    // Nested lines move in by the top level's indentation; strings never hold a raw line break.
    for (char c : value) text_ += c == '\n' ? std::string("\n  ") : std::string(1, c);
  }
  void Add(const char* key, const Json& value) { Add(key, Dump(value, 2)); }
  std::string Close() const { return text_ + "\n}\n"; }

 private:
  // Being empty means that no member has been added yet, which is how Add chooses between the
  // opening brace and a comma.
  std::string text_;
};

// A touch becomes six values, such as [12, "down", 0, 612.3333, 80.5, "canvas"], and a key three,
// such as [40, "key-down", "Escape"]. ReadInput checks for exactly these counts, so a value added
// here needs a change there.
std::string InputRow(const ReplayInput& input) {
  std::vector<Json> values{input.step};
  if (input.isKey) {
    values.emplace_back(NameOf(kKeyPhases, input.key.phase));
    values.emplace_back(NameOf(kKeys, input.key.key));
  } else {
    values.emplace_back(NameOf(kTouchPhases, input.touch.phase));
    values.emplace_back(input.touch.finger);
    values.emplace_back(ShortFloat(input.touch.position.x));
    values.emplace_back(ShortFloat(input.touch.position.y));
    values.emplace_back(NameOf(kSpaces, input.touch.space));
  }
  return Row(values);
}

// The player's record, parsed as the save parses it, so that its floats print in the save's form.
SaveSystem::FloatJson PlayerRecordObject(const std::string& text) {
  try {
    // The result is dropped on purpose: the call is there so that a text the save's own reader
    // rejects throws now, before it is embedded.
    SaveSystem::UserDataFromJson(text);
    auto record = engine::ParseJson<SaveSystem::FloatJson>(text);
    // Text that parses but is not an object leaves the try block and reaches the throw at the end,
    // with a message of its own.
    if (record.is_object()) return record;
  } catch (const std::exception& fault) {
    throw std::invalid_argument(std::string("the player's record cannot be read: ") + fault.what());
  }
  throw std::invalid_argument("the player's record is not a JSON object");
}

// --- reading

double ReadDouble(const JsonNode& node) {
  // Whole numbers pass as well, so a time written as 12 reads like 12.0.
  if (!node.raw().is_number()) node.Fail(std::string("expected a number, found ") + node.raw().type_name());
  const double value = node.raw().get<double>();
  if (!std::isfinite(value)) node.Fail("number out of range");
  return value;
}

// The float a short decimal form stands for, from the double it was read as: the double's own
// shortest form is that decimal form, which reads as the float itself. Nothing when the value is
// beyond a float.
std::optional<float> ShortFloatValue(double value) {
  // For 612.3333 the double prints as "612.3333" again, and reading that as a float gives the very
  // float ShortFloat started from. Casting the double would round twice, which in rare cases ends
  // on a neighbouring float.
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  float result = 0.0f;
  const auto read = std::from_chars(text.data(), written.ptr, result);
  if (read.ec == std::errc{}) return result;
  // from_chars reports values too large and too small with the same error, so the size tells them
  // apart: 1e39 gives nothing, while 1e-60 goes on to the cast below and becomes zero with its
  // sign kept.
  if (std::abs(value) > 1.0) return std::nullopt;
  // Below the smallest float: it stands for a (signed) zero.
  return static_cast<float>(value);
}

// A touch position: the float its short form, as ShortFloat wrote it, stands for.
float ReadFloat(const JsonNode& node) {
  const std::optional<float> value = ShortFloatValue(ReadDouble(node));
  if (!value) node.Fail("number out of range");
  return *value;
}

std::uint64_t ReadHash(const JsonNode& node) {
  const std::string text = node.AsString();
  // Checking length and digits first means the conversion below needs no error check: 16 hex
  // digits are exactly 64 bits and cannot overflow. Capital letters are refused because Hex writes
  // small ones.
  const bool hex = text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (!hex) node.Fail(fmt::format("expected 16 lowercase hex digits, found \"{}\"", text));
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// A step number: not below 0 and not before `previous`, the one ahead of it in its list.
int ReadStep(const JsonNode& node, int previous) {
  // Equal steps are allowed, since several inputs can fall in one step: after step 7, another 7
  // passes and a 6 fails.
  const int step = node.AsInt();
  if (step < 0) node.Fail(fmt::format("a step must not be negative, found {}", step));
  if (step < previous)
    node.Fail(fmt::format("must not come before the step ahead of it ({}), found {}", previous, step));
  return step;
}

// The match is exact, including upper and lower case. After the loop the function has no return,
// so it relies on Fail throwing.
template <class Value, std::size_t N>
Value ReadName(const JsonNode& node, const std::array<std::pair<Value, const char*>, N>& names,
               const char* what) {
  const std::string text = node.AsString();
  for (const auto& [value, name] : names) {
    if (text == name) return value;
  }
  node.Fail(fmt::format("unknown {} \"{}\" (known: {})", what, text, NameList(names)));
}

ReplayInput ReadInput(const JsonNode& node, int previous) {
  const std::vector<JsonNode> values = node.Items();
  // Two values are enough to read the step and the kind; the full count depends on the kind and is
  // checked further down.
  if (values.size() < 2) node.Fail("expected [step, kind, ...]");
  ReplayInput input;
  input.step = ReadStep(values[0], previous);
  const std::string kind = values[1].AsString();
  // The prefix alone picks the branch, so "key-hold" is reported as an unknown key phase and
  // "hold" as an unknown input kind.
  input.isKey = kind.starts_with("key-");
  if (input.isKey) {
    if (values.size() != 3) node.Fail(fmt::format("expected [step, \"{}\", key]", kind));
    input.key.phase = ReadName(values[1], kKeyPhases, "key phase");
    input.key.key = ReadName(values[2], kKeys, "key");
    return input;
  }
  input.touch.phase = ReadName(values[1], kTouchPhases, "input kind");
  // The count is checked after the phase name, so that a misspelled kind is reported as such and
  // not as a row of the wrong length.
  if (values.size() != 6) node.Fail(fmt::format("expected [step, \"{}\", finger, x, y, space]", kind));
  input.touch.finger = values[2].AsInt();
  if (input.touch.finger < 0)
    values[2].Fail(fmt::format("a finger must not be negative, found {}", input.touch.finger));
  input.touch.position = {ReadFloat(values[3]), ReadFloat(values[4])};
  input.touch.space = ReadName(values[5], kSpaces, "space");
  return input;
}

ReplayCheckpoint ReadCheckpoint(const JsonNode& node, int previous) {
  const std::vector<JsonNode> values = node.Items();
  if (values.size() != 2) node.Fail("expected [step, hash]");
  // Values in braces are evaluated from left to right, so the step is checked before the hash.
  return {ReadStep(values[0], previous), ReadHash(values[1])};
}

// "2026-12-25T15:04:34Z": digits where the pattern has them.
std::string ReadTimeStamp(const JsonNode& node) {
  const std::string text = node.AsString();
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:ddZ";
  // Comparing the sizes first keeps the loop inside both strings. This fixed shape matters beyond
  // the reader: the replay folder builds file names from it and sorts the times as plain text.
  bool matches = text.size() == kPattern.size();
  for (std::size_t i = 0; matches && i < text.size(); ++i) {
    matches = kPattern[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kPattern[i];
  }
  if (!matches)
    node.Fail(fmt::format("expected a UTC time such as \"2026-12-25T15:04:34Z\", found \"{}\"", text));
  return text;
}

void ReadFormat(const nlohmann::json& document, const std::string& source) {
  // The name is tested on the raw document, type by type, so that an unrelated JSON file, an array
  // for instance, gets the message "not a replay" rather than one about a missing field.
  const bool named = document.is_object() && document.contains("format") && document["format"].is_string() &&
                     document["format"].get<std::string>() == kReplayFormatName;
  if (!named)
    throw engine::ContentError(
        source, "/format", fmt::format("not a replay (a replay's \"format\" is \"{}\")", kReplayFormatName));
  const JsonNode version = JsonNode(document, source)["version"];
  // The type is checked as well as the value, because the library compares numbers across types
  // and a float equal to the version would otherwise pass.
  if (!version.raw().is_number_integer() || version.raw() != MatchReplay::kFormatVersion) {
    version.Fail(fmt::format("replay format version {} is not supported (this build reads version {})",
                             version.raw().dump(), MatchReplay::kFormatVersion));
  }
}

void ReadOpponent(const JsonNode& node, MatchReplay& replay) {
  // A missing or mistyped "ownRecord" counts as false here without an error; the plain GetBool
  // further down is what reports it.
  const bool own = node.Has("ownRecord") && node["ownRecord"].raw().is_boolean() && node.GetBool("ownRecord");
  if (own) {
    // "recordText" is accepted only together with a true "ownRecord", just as WriteReplay writes
    // it only then.
    RejectUnknownFields(node,
                        {"name", "tier", "levelModifier", "record", "named", "ownRecord", "recordText"});
  } else {
    RejectUnknownFields(node, {"name", "tier", "levelModifier", "record", "named", "ownRecord"});
  }
  replay.opponentName = node.GetString("name");
  replay.opponentTier = ReadInt(node, "tier", 0, 3);
  replay.opponentLevelModifier = node.GetInt("levelModifier");
  replay.opponentRecord = node.GetString("record");
  replay.opponentNamed = node.GetBool("named");
  replay.opponentFromOwnRecords = node.GetBool("ownRecord");
  if (own) replay.opponentRecordText = node.GetString("recordText");
}

// The embedded record with the save's number types, its floats as the save reads them.
SaveSystem::FloatJson AsSaveJson(const nlohmann::json& value) {
  using SaveSystem::FloatJson;
  // The document was parsed with doubles, while the save works with floats, so the value is
  // rebuilt member by member. A double read from 0.1 goes through its short form and becomes the
  // float nearest to 0.1.
  switch (value.type()) {
    case nlohmann::json::value_t::object: {
      FloatJson object = FloatJson::object();
      for (const auto& [key, member] : value.items()) object[key] = AsSaveJson(member);
      return object;
    }
    case nlohmann::json::value_t::array: {
      FloatJson array = FloatJson::array();
      for (const nlohmann::json& item : value) array.push_back(AsSaveJson(item));
      return array;
    }
    case nlohmann::json::value_t::number_float: {
      const std::optional<float> number = ShortFloatValue(value.get<double>());
      // ReadPlayer catches this and reports it at the player's node.
      if (!number) throw std::out_of_range("a number beyond a float (" + value.dump() + ")");
      return *number;
    }
    default:
      // Strings, booleans, null and whole numbers are passed on as text, and FloatJson picks its
      // own types for them.
      return FloatJson::parse(value.dump());
  }
}

std::string ReadPlayer(const JsonNode& node) {
  // Stands outside the try block, so its own error is not wrapped in the message about the save.
  ExpectObject(node);
  try {
    // The record goes through the save's reader and writer once, so the result has the save's own
    // layout, not the indentation it had inside the replay.
    return SaveSystem::ToJson(SaveSystem::UserDataFromJson(AsSaveJson(node.raw()).dump()));
  } catch (const std::exception& fault) {
    node.Fail(std::string("not a player record the save can read: ") + fault.what());
  }
}

void ReadResult(const JsonNode& node, MatchReplay& replay) {
  RejectUnknownFields(node, {"outcome", "playerScore", "enemyScore", "steps", "eventLog"});
  const JsonNode outcome = node["outcome"];
  replay.result = outcome.AsString();
  bool known = false;
  for (const char* name : kOutcomes) known = known || replay.result == name;
  if (!known)
    outcome.Fail(
        fmt::format("unknown outcome \"{}\" (known: \"Victory\", \"Defeat\", \"Left\")", replay.result));
  replay.playerScore = ReadIntAtLeast(node, "playerScore", 0);
  replay.enemyScore = ReadIntAtLeast(node, "enemyScore", 0);
  replay.steps = ReadIntAtLeast(node, "steps", 0);
  replay.finalEventLogHash = ReadHash(node["eventLog"]);
}

}  // namespace

// Sections are prepared first and joined afterwards, so a value that cannot be written throws
// before any text is put together. The order of the Add calls is the order of the fields in the
// file.
std::string WriteReplay(const MatchReplay& replay) {
  bool known = false;
  for (const char* name : kOutcomes) known = known || replay.result == name;
  if (!known) throw std::invalid_argument(fmt::format("unknown outcome \"{}\"", replay.result));

  Json opponent = Json::object();
  opponent["name"] = replay.opponentName;
  opponent["tier"] = replay.opponentTier;
  opponent["levelModifier"] = replay.opponentLevelModifier;
  opponent["record"] = replay.opponentRecord;
  opponent["named"] = replay.opponentNamed;
  opponent["ownRecord"] = replay.opponentFromOwnRecords;
  if (replay.opponentFromOwnRecords) opponent["recordText"] = replay.opponentRecordText;

  Json clock = Json::object();
  clock["frame"] = replay.clock.frame;
  clock["time"] = FiniteDouble(replay.clock.time, "the clock's time");
  clock["unscaledTime"] = FiniteDouble(replay.clock.unscaledTime, "the clock's unscaled time");
  clock["wallClock"] = FiniteDouble(replay.clock.wallClock, "the wall clock");

  Json screen = Json::object();
  screen["width"] = replay.screenWidth;
  screen["height"] = replay.screenHeight;

  std::vector<std::string> inputs;
  inputs.reserve(replay.inputs.size());
  for (const ReplayInput& input : replay.inputs) inputs.push_back(InputRow(input));
  std::vector<std::string> checkpoints;
  checkpoints.reserve(replay.checkpoints.size());
  for (const ReplayCheckpoint& checkpoint : replay.checkpoints)
    checkpoints.push_back(Row({checkpoint.step, Hex(checkpoint.eventLogHash)}));

  Json result = Json::object();
  result["outcome"] = replay.result;
  result["playerScore"] = replay.playerScore;
  result["enemyScore"] = replay.enemyScore;
  result["steps"] = replay.steps;
  result["eventLog"] = Hex(replay.finalEventLogHash);

  TopLevel top;
  top.Add("format", Json(kReplayFormatName));
  top.Add("version", Json(MatchReplay::kFormatVersion));
  top.Add("build", Json(replay.build));
  top.Add("content", Json(replay.contentHash));
  top.Add("recordedAt", Json(replay.recordedAt));
  top.Add("seed", Json(replay.seed));
  top.Add("matchNumber", Json(replay.matchNumber));
  top.Add("opponent", opponent);
  // The record is passed as finished text, not as Json, so that its floats are printed by
  // FloatJson and not a second time as doubles.
  top.Add("player", PlayerRecordObject(replay.playerRecord)
                        .dump(2, ' ', false, SaveSystem::FloatJson::error_handler_t::replace));
  top.Add("clock", clock);
  top.Add("screen", screen);
  top.Add("inputs", Rows(inputs));
  top.Add("checkpoints", Rows(checkpoints));
  top.Add("result", result);
  std::string text = top.Close();

  // Nothing is written that would not read back: steps out of order, a negative finger, a bad
  // time stamp are refused here, where the match that made them is still known.
  try {
    // The replay read back is dropped; only a throw counts. The limits in the reading functions
    // therefore bind the writer too, and a stricter reader also makes WriteReplay refuse more.
    ReadReplay(text, "the replay being written");
  } catch (const engine::ContentError& fault) {
    throw std::invalid_argument(fault.what());
  }
  return text;
}

// Either the whole replay is returned or an exception leaves the function, so a caller never gets
// one that is half filled.
MatchReplay ReadReplay(std::string_view text, const std::string& source) {
  nlohmann::json document;
  try {
    document = engine::ParseJson<nlohmann::json>(text);
  } catch (const engine::JsonParseError& fault) {
    throw engine::ContentError(source, "", std::string("not valid JSON (") + fault.what() + ")");
  }
  // This has to come before the check for unknown fields: a file of another version may have other
  // fields, and its reader should be told about the version.
  ReadFormat(document, source);

  const JsonNode root(document, source);
  RejectUnknownFields(root, {"format", "version", "build", "content", "recordedAt", "seed", "matchNumber",
                             "opponent", "player", "clock", "screen", "inputs", "checkpoints", "result"});
  MatchReplay replay;
  replay.build = root.GetString("build");
  replay.contentHash = root.GetString("content");
  replay.recordedAt = ReadTimeStamp(root["recordedAt"]);
  const JsonNode seed = root["seed"];
  // The seed uses all 64 bits, so it is taken as an unsigned integer; a double holds whole numbers
  // exactly only up to 2^53. A negative number is stored as signed by the library and fails here.
  if (!seed.raw().is_number_unsigned()) seed.Fail("expected a whole number from 0 to 18446744073709551615");
  replay.seed = seed.raw().get<std::uint64_t>();
  replay.matchNumber = ReadIntAtLeast(root, "matchNumber", 1);
  ReadOpponent(root["opponent"], replay);
  replay.playerRecord = ReadPlayer(root["player"]);

  const JsonNode clock = root["clock"];
  RejectUnknownFields(clock, {"frame", "time", "unscaledTime", "wallClock"});
  replay.clock.frame = ReadIntAtLeast(clock, "frame", 0);
  replay.clock.time = ReadDouble(clock["time"]);
  replay.clock.unscaledTime = ReadDouble(clock["unscaledTime"]);
  replay.clock.wallClock = ReadDouble(clock["wallClock"]);

  const JsonNode screen = root["screen"];
  RejectUnknownFields(screen, {"width", "height"});
  replay.screenWidth = ReadIntAtLeast(screen, "width", 0);
  replay.screenHeight = ReadIntAtLeast(screen, "height", 0);

  // Each step is compared with the one read just before it. The count starts again at 0 for the
  // checkpoints, because the two lists are ordered separately.
  int previous = 0;
  for (const JsonNode& item : root["inputs"].Items()) {
    replay.inputs.push_back(ReadInput(item, previous));
    previous = replay.inputs.back().step;
  }
  previous = 0;
  for (const JsonNode& item : root["checkpoints"].Items()) {
    replay.checkpoints.push_back(ReadCheckpoint(item, previous));
    previous = replay.checkpoints.back().step;
  }
  ReadResult(root["result"], replay);
  return replay;
}

MatchReplay LoadReplay(const std::filesystem::path& file) {
  // Replays share the size limit of content files. A missing file is told apart from one that
  // cannot be read, so that the message says which it was.
  const engine::FileReadResult read = engine::ReadRegularFile(file, engine::kMaxContentFileBytes);
  if (read.missing) throw engine::ContentError(file.string(), "", "file not found");
  if (!read) throw engine::ContentError(file.string(), "", "file not readable: " + read.error);
  return ReadReplay(read.text, file.string());
}

}  // namespace Kelvora::Replays
