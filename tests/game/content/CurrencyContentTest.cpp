/*
 * Checks the currency loader twice over: against the shipped file and against small files written
 * to a temporary directory. The loader returns the entries in file order and takes a reference
 * registry as its second argument. Faults in the file itself, such as a missing field, a repeated
 * type or an amount out of range, are thrown during the load as a ContentError with a file, a path
 * and a problem.
 */
#include "game/content/CurrencyContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentError;
using Kelvora::CurrencyType;
using Kelvora::Content::ContentReferences;
using Kelvora::Content::LoadCurrencyContent;

TEST(CurrencyContent, ShippedCurrenciesAreCompleteAndTheirIconsAreAtlasSprites) {
  ContentReferences references;
  // The registry is only needed for the call. The icons are compared below with the sprite names
  // read from the atlas definitions, without asking the registry.
  const auto content = LoadCurrencyContent(engine::ContentRoot() / "currencies.json", references);
  std::set<std::string> sprites;
  for (const auto& sprite : engine::LoadSpriteDefinitions(engine::ContentRoot() / "sprites.json"))
    sprites.insert(sprite.name);

  // Compared as a set at the end, so the order in the file does not matter, but a missing or an
  // additional type fails the test.
  std::set<CurrencyType> types;
  for (const auto& entry : content.Currencies) {
    types.insert(entry.Type);
    EXPECT_TRUE(sprites.contains(entry.Icon)) << entry.Icon;
    if (entry.Type == CurrencyType::CURRENCY_COIN) {
      // Only coins have to start above zero; the other currencies may start at 0, which the loader
      // accepts.
      EXPECT_GT(entry.StartingAmount, 0);
    }
  }
  EXPECT_EQ(types, (std::set<CurrencyType>{CurrencyType::CURRENCY_COIN, CurrencyType::CURRENCY_DICE,
                                           CurrencyType::CURRENCY_GEMS}));
}

TEST(CurrencyContent, ReadsEveryFieldInOrder) {
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "currencies.json";
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before the loader opens it.
  std::ofstream(file) << R"({"currencies": [
      {"type": "CURRENCY_GEMS", "startingAmount": 9000000000, "icon": "gem"},
      {"type": "CURRENCY_COIN", "startingAmount": 0, "icon": "coin"}]})";
  ContentReferences references;
  const auto content = LoadCurrencyContent(file, references);
  ASSERT_EQ(content.Currencies.size(), 2u);
  // Gems come first because the file lists them first; the loader does not sort by type.
  EXPECT_EQ(content.Currencies[0].Type, CurrencyType::CURRENCY_GEMS);
  // 9000000000 is above 2147483647, the largest signed 32-bit value, so an amount narrowed to 32
  // bits on the way would not compare equal.
  EXPECT_EQ(content.Currencies[0].StartingAmount, 9000000000);
  EXPECT_EQ(content.Currencies[0].Icon, "gem");
  EXPECT_EQ(content.Currencies[1].Type, CurrencyType::CURRENCY_COIN);
  EXPECT_EQ(content.Currencies[1].StartingAmount, 0);
}

// Each broken file is refused with the file, the path of the field at fault and the problem.
TEST(CurrencyContent, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* path;
    const char* problem;
  };
  // The two large amounts fail at different steps. 10000000000000000000 does not fit a signed
  // 64-bit integer, so it is out of range as a number. 9223372036854775807 just fits and is
  // refused by the limit of 1000000000000000 instead. A repeated type is reported at the second
  // entry, not the first.
  const Case cases[] = {
      {R"([])", "/", "expected an object"},
      {R"({})", "/currencies", "missing field"},
      {R"({"currencies": {}})", "/currencies", "expected an array"},
      {R"({"currencies": [7]})", "/currencies/0", "expected an object"},
      {R"({"currencies": [{"startingAmount": 1, "icon": "coin"}]})", "/currencies/0/type", "missing field"},
      {R"({"currencies": [{"type": "CURRENCY_GOLD", "startingAmount": 1, "icon": "coin"}]})",
       "/currencies/0/type", "unknown currency type \"CURRENCY_GOLD\""},
      {R"({"currencies": [{"type": "NONE", "startingAmount": 1, "icon": "coin"}]})", "/currencies/0/type",
       "unknown currency type \"NONE\""},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 1, "icon": "coin"},
                          {"type": "CURRENCY_COIN", "startingAmount": 2, "icon": "coin"}]})",
       "/currencies/1/type", "currency type CURRENCY_COIN listed twice"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "icon": "coin"}]})", "/currencies/0/startingAmount",
       "missing field"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": -1, "icon": "coin"}]})",
       "/currencies/0/startingAmount", "must not be negative"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 2.5, "icon": "coin"}]})",
       "/currencies/0/startingAmount", "expected a whole number"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": "10", "icon": "coin"}]})",
       "/currencies/0/startingAmount", "expected a whole number"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 10000000000000000000, "icon": "coin"}]})",
       "/currencies/0/startingAmount", "number out of range"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 9223372036854775807, "icon": "coin"}]})",
       "/currencies/0/startingAmount", "must be at most 1000000000000000"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 1}]})", "/currencies/0/icon",
       "missing field"},
      {R"({"currencies": [{"type": "CURRENCY_COIN", "startingAmount": 1, "icon": ""}]})",
       "/currencies/0/icon", "must name a sprite"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "currencies.json";
  for (const Case& c : cases) {
    // Adds the JSON text to any failure message, as the cases share the same assertions.
    SCOPED_TRACE(c.text);
    kelvora_test::ExpectContentFault(
        file, c.text,
        [&] {
          // A new registry for each load, so nothing recorded by one case is still there in the
          // next.
          ContentReferences references;
          LoadCurrencyContent(file, references);
        },
        c.path, c.problem);
  }
  ContentReferences references;
  // A file that does not exist is reported with the same exception type as a broken one, so
  // callers need one handler.
  EXPECT_THROW(LoadCurrencyContent(dir.path() / "absent.json", references), ContentError);
}

}  // namespace
