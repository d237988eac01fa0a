/*
 * Checks Base64 and AES-128-CBC against known vectors, by round trips and with damaged input.
 * Binary values are written as hex or plain text and converted to bytes by two small helpers. Bad
 * input has to surface as CryptoError, never as a partial result.
 */
#include "engine/storage/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine::crypto;

// Reads two digits per byte, so "2b7e" gives 0x2b and 0x7e. An odd last digit is dropped.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

Bytes FromText(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(Crypto, Base64MatchesTheStandardVectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(FromText(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), FromText(plain)) << encoded;
  }
  // 16 bytes fill six groups of three, the last one padded, and 6 * 4 = 24 characters.
  EXPECT_EQ(Base64Encode(RandomBytes(16)).size(), 24u);
}

TEST(Crypto, Base64RefusesWhatIsNotPaddedBase64) {
  // In order: wrong length, a single character that holds too few bits for a byte, a trailing
  // newline, a character outside the alphabet, padding at the front, and data after padding.
  for (const char* bad : {"Zg=", "Z===", "Zm9v\n", "Zm!v", "=Zm9", "Zg=a"}) {
    EXPECT_THROW(Base64Decode(bad), CryptoError) << bad;
  }
}

TEST(Crypto, AesMatchesTheStandardCbcVectorAndPadsToWholeBlocks) {
  // The first block of the published CBC-AES128 example.
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  const Bytes cipher = Aes128CbcEncrypt(std::string(plain.begin(), plain.end()), key, iv);
  ASSERT_EQ(cipher.size(), 32u);  // a whole padding block follows a full block
  // In CBC a block depends only on itself and earlier ones, so the added padding block cannot
  // change these 16 bytes.
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), FromHex("7649abac8119b246cee98e9b12e9197d"));

  // Lengths on both sides of a block edge: 15 gives 16 bytes, 16 and 17 give 32, and 1000 gives
  // (62 + 1) * 16 = 1008.
  for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    const std::string text(length, 'x');
    const Bytes sealed = Aes128CbcEncrypt(text, key, iv);
    EXPECT_EQ(sealed.size(), (length / 16 + 1) * 16) << length;
    EXPECT_EQ(Aes128CbcDecrypt(sealed, key, iv), text) << length;
  }
}

TEST(Crypto, DecryptionRefusesDamagedInputAndBadKeys) {
  const Bytes key = RandomBytes(16);
  const Bytes iv = RandomBytes(16);
  const Bytes sealed = Aes128CbcEncrypt("{\"BattleCount\":3}", key, iv);
  // The 17 characters encrypt to 32 bytes; cut to 31, they are no longer whole blocks.
  EXPECT_THROW(Aes128CbcDecrypt(Bytes(sealed.begin(), sealed.end() - 1), key, iv), CryptoError);
  // Even an empty text encrypts to one block, so empty input cannot be a valid result of
  // encryption.
  EXPECT_THROW(Aes128CbcDecrypt(Bytes(), key, iv), CryptoError);
  EXPECT_THROW(Aes128CbcDecrypt(sealed, Bytes(15, 0), iv), CryptoError);
  EXPECT_THROW(Aes128CbcEncrypt("x", key, Bytes(8, 0)), CryptoError);
}

}  // namespace
