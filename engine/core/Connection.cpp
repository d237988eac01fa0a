/*
 * Moves and ends a listener's registration; each connection holds a weak link to its source and an
 * id, and gives both up together.
 */
#include "engine/core/Connection.h"

#include <utility>

namespace engine {

Connection::Connection(Connection&& other) noexcept
    : source_(std::move(other.source_)), id_(std::exchange(other.id_, 0)) {
  other.source_.reset();
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this == &other) return *this;
  // Takes the old listener off first; overwriting the id would leave it on its signal with nothing
  // to remove it.
  Reset();
  source_ = std::move(other.source_);
  other.source_.reset();
  id_ = std::exchange(other.id_, 0);
  return *this;
}

void Connection::Reset() {
  if (const std::shared_ptr<Source> source = source_.lock()) source->Disconnect(id_);
  source_.reset();
  id_ = 0;
}

bool Connection::connected() const {
  const std::shared_ptr<Source> source = source_.lock();
  return source != nullptr && source->Holds(id_);
}

}  // namespace engine
