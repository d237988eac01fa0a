#include "game/core/OpponentChoice.h"

namespace Kelvora {

OpponentChoice& OpponentChoice::Current() {
  static OpponentChoice choice;
  return choice;
}

}  // namespace Kelvora
