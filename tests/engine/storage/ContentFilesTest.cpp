/*
 * Checks that file reading accepts regular files within a size cap and refuses the rest with a
 * precise reason, and that JSON loading turns such refusals into content errors. Each case creates
 * one file system object at a fixed path, reads it and compares the outcome. A read has three
 * outcomes: text, a missing file, or an error message. The path is cleared between cases because
 * links, pipes and folders cannot simply be overwritten.
 */
#include "engine/storage/ContentFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/JsonReader.h"
#include "tests/support/Files.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using kelvora_test::WriteBytes;

// Opening the stream creates an empty file, and resizing extends it without writing data. File
// systems that support holes therefore store a 100 MB file in almost no space.
void MakeSparse(const fs::path& path, std::uintmax_t size) {
  std::ofstream{path};
  fs::resize_file(path, size);
}

TEST(ReadRegularFile, ReadsRegularFilesUpToTheCapAndRefusesEverythingElseUnread) {
  kelvora_test::TempDir dir;
  const fs::path file = dir.path() / "file";
  constexpr std::size_t kCap = 1000;
  struct Case {
    const char* name;
    // Runs after the folder is emptied. An ASSERT failing inside it returns from this function
    // only, and the read that follows still happens.
    std::function<void()> make;
    // Separate from a refusal: a missing file gives no text and no error either.
    bool missing;
    std::string text;   // when read
    std::string error;  // the start of the refusal
  };
  // The cap is inclusive: 1000 bytes are read and 1001 are refused. Opening a FIFO for reading
  // normally waits for a writer, and /dev/zero never ends, so a reader that did not check the file
  // type could hang or run on here. Links are judged by what they lead to.
  const std::vector<Case> cases{
      {"a regular file", [&] { WriteBytes(file, "{\"a\": 1}"); }, false, "{\"a\": 1}", ""},
      {"an empty file", [&] { WriteBytes(file, ""); }, false, "", ""},
      {"a file of exactly the cap", [&] { WriteBytes(file, std::string(kCap, 'x')); }, false,
       std::string(kCap, 'x'), ""},
      {"a link to a regular file",
       [&] {
         WriteBytes(dir.path() / "target", "linked");
         fs::create_symlink(dir.path() / "target", file);
       },
       false, "linked", ""},
      {"nothing", [] {}, true, "", ""},
      {"a link to nothing", [&] { fs::create_symlink(dir.path() / "gone", file); }, true, "", ""},
      {"a file one byte over the cap", [&] { MakeSparse(file, kCap + 1); }, false, "",
       "1001 bytes, over the limit of 1000"},
      {"a 100 MB file", [&] { MakeSparse(file, std::uintmax_t{100} << 20); }, false, "",
       "104857600 bytes, over the limit of 1000"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false, "",
       "not a regular file but a FIFO"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, false, "",
       "not a regular file but a character device"},
      {"a folder", [&] { fs::create_directory(file); }, false, "", "not a regular file but a folder"},
      {"a link to itself", [&] { fs::create_symlink(file, file); }, false, "", "checking it failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the whole folder, since the link case also leaves a second file in it. remove_all
    // deletes links themselves and does not follow them.
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    c.make();
    const engine::FileReadResult read = engine::ReadRegularFile(file, kCap);
    EXPECT_EQ(read.missing, c.missing);
    // Only the beginning is compared, because the self-link message goes on with the system's own
    // wording. Every string starts with an empty one, so the next check is needed to catch an
    // unexpected error.
    EXPECT_TRUE(read.error.starts_with(c.error)) << read.error;
    EXPECT_EQ(read.error.empty(), c.error.empty()) << read.error;
    EXPECT_EQ(static_cast<bool>(read), !c.missing && c.error.empty());
    EXPECT_EQ(read.text, c.text);
    // ReadFile reports a missing file and a refused one alike, as no value.
    EXPECT_EQ(engine::ReadFile(file, kCap), read ? std::optional(c.text) : std::nullopt);
  }
}

// Such files report a size of 0, so the cap is kept while reading.
TEST(ReadRegularFile, KeepsTheCapForFilesOfUnknownSize) {
  const fs::path status = "/proc/self/status";
  // Makes sure the premise holds: with a real size reported, the read below would not test the cap
  // while reading.
  ASSERT_EQ(fs::file_size(status), 0u);
  const engine::FileReadResult whole = engine::ReadRegularFile(status, engine::kMaxPlayerFileBytes);
  ASSERT_TRUE(whole) << whole.error;
  EXPECT_TRUE(whole.text.starts_with("Name:")) << whole.text;
  const engine::FileReadResult capped = engine::ReadRegularFile(status, 16);
  EXPECT_EQ(capped.error, "grew over the limit of 16 bytes while being read");
  // The part read before the cap was passed must not be handed out.
  EXPECT_TRUE(capped.text.empty());
}

TEST(LoadJsonFile, RefusesHostileFilesAsContentErrorsNamingTheFile) {
  kelvora_test::TempDir dir;
  const fs::path file = dir.path() / "ships.json";
  const std::map<std::string, std::string> problems{
      {"nested 100000 deep", "not valid JSON (nested deeper than 64 levels)"},
      {"FIFO", "file not readable: not a regular file but a FIFO"},
      {"link to /dev/zero", "file not readable: not a regular file but a character device"},
      // Over the content cap, which is larger than the one for the player's files.
      {"100 MB file", "file not readable: 104857600 bytes, over the limit of 16777216"},
      {"folder", "file not readable: not a regular file but a folder"},
  };
  const std::vector<kelvora_test::HostileFile> hostile = kelvora_test::HostileFiles();
  // Catches a hostile file added without an expected message here. A renamed one would make
  // problems.at throw instead.
  ASSERT_EQ(hostile.size(), problems.size());
  for (const kelvora_test::HostileFile& h : hostile) {
    SCOPED_TRACE(h.name);
    fs::remove_all(file);
    h.make(file);
    try {
      engine::LoadJsonFile(file);
      // Reached only when loading did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.file(), file.string());
      // Expected to be empty in each case, even for the file whose JSON is nested too deep.
      EXPECT_EQ(error.path(), "");
      EXPECT_EQ(error.problem(), problems.at(h.name));
    }
  }
  // With nothing at the path, the message must say "not found" rather than "not readable".
  fs::remove_all(file);
  try {
    engine::LoadJsonFile(file);
    ADD_FAILURE() << "accepted";
  } catch (const engine::ContentError& error) {
    EXPECT_EQ(error.problem(), "file not found");
  }
}

}  // namespace
