/*
 * Turns byte strings into random data, Base64 text and AES-128-CBC ciphertext through OpenSSL, and
 * reports failures as CryptoError. Encryption and decryption share one path: StartCipher checks
 * the key material and fixes the direction, then RunCipher pushes the whole input through and
 * trims the result. Sizes are checked before they are narrowed to the int lengths OpenSSL takes.
 */
#include "engine/storage/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include <fmt/format.h>

namespace engine::crypto {
namespace {

// The reason OpenSSL gives for its most recent failure, or `fallback`.
std::string OpenSslReason(std::string_view fallback) {
  const unsigned long code = ERR_get_error();
  // One entry is enough for the message; the rest are dropped so they cannot be reported as the
  // cause of a later failure.
  ERR_clear_error();
  if (code == 0) return std::string(fallback);
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// Ties the context to its owner's scope, so it is freed even when RunCipher throws.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL receives bare pointers and reads 16 bytes from each, so a shorter vector would be read
// past its end.
void CheckKeyMaterial(const Bytes& key, const Bytes& iv) {
  if (key.size() != kAes128KeySize) {
    throw CryptoError(fmt::format("the AES key has {} bytes instead of {}", key.size(), kAes128KeySize));
  }
  if (iv.size() != kAesBlockSize) {
    throw CryptoError(fmt::format("the AES IV has {} bytes instead of {}", iv.size(), kAesBlockSize));
  }
}

CipherContext StartCipher(const Bytes& key, const Bytes& iv, bool encrypt) {
  CheckKeyMaterial(key, iv);
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) throw CryptoError(OpenSslReason("cannot create a cipher context"));
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
      1) {
    throw CryptoError(OpenSslReason("cannot start the AES cipher"));
  }
  return context;
}

// Runs `input` through the cipher and its final (padding) block.
Bytes RunCipher(EVP_CIPHER_CTX* context, const unsigned char* input, std::size_t size,
                std::string_view what) {
  // Leaves room for one extra block, so the size passed in and the total written both fit an int.
  if (size > static_cast<std::size_t>(INT_MAX) - kAesBlockSize) {
    throw CryptoError(fmt::format("{}: {} bytes is too large", what, size));
  }
  // Padding adds 1 to 16 bytes. Encrypting 20 bytes allocates 36; the update writes 16, the final
  // step another 16, and the buffer is trimmed to 32.
  Bytes output(size + kAesBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context, output.data(), &written, input, static_cast<int>(size)) != 1) {
    throw CryptoError(fmt::format("{}: {}", what, OpenSslReason("the cipher failed")));
  }
  int last = 0;
  // Writes straight after the update's output. When decrypting, this is where the padding is
  // checked, so a wrong key usually fails here.
  if (EVP_CipherFinal_ex(context, output.data() + written, &last) != 1) {
    throw CryptoError(fmt::format("{}: {}", what, OpenSslReason("bad padding")));
  }
  output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
  return output;
}

}  // namespace

Bytes RandomBytes(std::size_t count) {
  Bytes bytes(count);
  if (count > static_cast<std::size_t>(INT_MAX)) throw CryptoError("too many random bytes requested");
  // A count of zero skips the generator and returns an empty vector.
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    throw CryptoError(OpenSslReason("the random generator failed"));
  }
  return bytes;
}

std::string Base64Encode(const Bytes& bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3 - 3)
    throw CryptoError("too much data to encode");
  // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
  // appends: 5 bytes need 9, and the returned length of 8 cuts the NUL off.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Bytes Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw CryptoError("the text is not Base64 (its length is not a multiple of 4)");
  if (text.size() > static_cast<std::size_t>(INT_MAX)) throw CryptoError("too much text to decode");
  // At most two '=' count as padding; a third reaches the loop below and is refused. "QQ==" has
  // two, so its 3 decoded bytes shrink to 1.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // Checked here because EVP_DecodeBlock itself skips whitespace around the text.
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    const char c = text[i];
    const bool digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!digit) throw CryptoError("the text is not Base64");
  }
  Bytes bytes(text.size() / 4 * 3);
  const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  if (length < 0) throw CryptoError("the text is not Base64");
  // The decoder counts padding as zero bytes.
  const std::size_t size = static_cast<std::size_t>(length) - padding;
  bytes.resize(size);
  return bytes;
}

// The result holds ciphertext only, so the caller must keep the IV for decryption. Empty input
// still gives one 16-byte block of padding.
Bytes Aes128CbcEncrypt(std::string_view plain, const Bytes& key, const Bytes& iv) {
  CipherContext context = StartCipher(key, iv, true);
  return RunCipher(context.get(), reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                   "cannot encrypt");
}

std::string Aes128CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
  // Padded ciphertext has at least one block, so empty input is refused along with lengths such as
  // 17.
  if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
    throw CryptoError(fmt::format("cannot decrypt: {} bytes is not a whole number of {}-byte blocks",
                                  cipher.size(), kAesBlockSize));
  }
  CipherContext context = StartCipher(key, iv, false);
  const Bytes plain = RunCipher(context.get(), cipher.data(), cipher.size(),
                                "cannot decrypt (wrong key or IV, or a damaged file)");
  return std::string(plain.begin(), plain.end());
}

}  // namespace engine::crypto
