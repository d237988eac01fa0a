#include <gtest/gtest.h>

#include "engine/storage/DataFolder.h"
#include "tests/support/EnvGuard.h"

namespace {

TEST(DataFolder, OverrideThenXdgThenHome) {
  kelvora_test::EnvGuard env;
  env.Set("KELVORA_DATA_DIR", "/tmp/k-data");
  env.Set("XDG_DATA_HOME", "/tmp/xdg");
  env.Set("HOME", "/home/p");
  EXPECT_EQ(engine::PersistentDataPath(), "/tmp/k-data");
  env.Set("KELVORA_DATA_DIR", "");
  EXPECT_EQ(engine::PersistentDataPath(), "/tmp/xdg/kelvora");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(engine::PersistentDataPath(), "/home/p/.local/share/kelvora");
}

}  // namespace
