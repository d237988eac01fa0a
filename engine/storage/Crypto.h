#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<unsigned char>;

// Size of an AES-128 key, of its initialisation vector and of one cipher block.
inline constexpr std::size_t kAes128KeySize = 16;
inline constexpr std::size_t kAesBlockSize = 16;

// Anything the crypto layer cannot do: no randomness, a key of the wrong size, text that is not
// Base64, ciphertext that is truncated or does not decrypt under the key.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `count` bytes from the system's cryptographic random generator.
Bytes RandomBytes(std::size_t count);

// Standard Base64 with '=' padding and no line breaks.
std::string Base64Encode(const Bytes& bytes);
// The bytes of padded Base64 text; whitespace or any other character is an error.
Bytes Base64Decode(std::string_view text);

// AES-128 in CBC mode with PKCS#7 padding: the output is a whole number of blocks, at least one.
Bytes Aes128CbcEncrypt(std::string_view plain, const Bytes& key, const Bytes& iv);
// The inverse; a length that is not a whole number of blocks or a bad final padding is an error.
// A wrong key is usually caught by the padding check, but not always: callers must still
// validate what comes out.
std::string Aes128CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);

}  // namespace engine::crypto
