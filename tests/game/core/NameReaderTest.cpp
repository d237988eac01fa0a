/*
 * Checks that the name parser takes \n, \r\n and a lone \r as line ends, trims surrounding
 * whitespace and drops lines that are then empty.
 */
#include <gtest/gtest.h>

#include "game/core/NameReader.h"

namespace {

using Kelvora::Drovane::NameReader;

TEST(NameReader, SplitsOnAnyLineEndTrimsAndSkipsBlankLines) {
  EXPECT_EQ(NameReader::ParseNames("Alpha\r\n\n  Beta  \r\n\t\nGamma"),
            (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(NameReader::ParseNames("One\rTwo\r\rThree\n"), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_TRUE(NameReader::ParseNames("").empty());
  EXPECT_TRUE(NameReader::ParseNames(" \r\n\t").empty());
}

}  // namespace
