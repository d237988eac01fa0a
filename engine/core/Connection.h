#pragma once

#include <cstdint>
#include <memory>

namespace engine {

using ListenerId = std::uint64_t;

// One listener on a Signal, kept for as long as the connection is held: resetting, overwriting or
// destroying the connection takes the listener off, so a listener cannot stay behind its owner.
// Move-only; a moved-from connection is empty. A connection that outlives its signal finds it gone
// and does nothing.
class Connection {
 public:
  // The listener list a connection points into; it outlives the connection only if the signal does.
  class Source {
   public:
    virtual ~Source() = default;
    virtual void Disconnect(ListenerId id) = 0;
    virtual bool Holds(ListenerId id) const = 0;
  };

  Connection() = default;
  Connection(std::weak_ptr<Source> source, ListenerId id) : source_(std::move(source)), id_(id) {}
  ~Connection() { Reset(); }

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Takes the listener off (if the signal is still there) and leaves the connection empty.
  void Reset();
  // The listener is on a signal that still exists (not reset, not cleared by the signal's owner).
  bool connected() const;

 private:
  std::weak_ptr<Source> source_;
  ListenerId id_ = 0;
};

}  // namespace engine
