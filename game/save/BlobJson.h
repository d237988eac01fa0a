#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/save/LocalDataBlob.h"
#include "game/save/UserDataBlob.h"

namespace Kelvora::SaveSystem {

// A record's JSON text that cannot be read back (malformed text, or a field of the wrong type or
// out of range), or a record that cannot be written (a float that is not finite). The message
// starts with the field at fault.
class BlobFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The save-file form: compact JSON, one key per field in declaration order, map keys as decimal
// strings, enumerations as their integer values, floats in shortest round-trip form.
std::string ToJson(const UserDataBlob& blob);
std::string ToJson(const LocalDataBlob& blob);

// Accepts any key order and ignores unknown keys; a field whose key is missing, or whose string,
// list or map value is null, keeps the default of a new record. Throws BlobFormatError.
UserDataBlob UserDataFromJson(std::string_view text);
LocalDataBlob LocalDataFromJson(std::string_view text);

}  // namespace Kelvora::SaveSystem
