#pragma once

// A TCP port on 127.0.0.1 that nothing listens on at the moment of asking: bound, read back, closed.
// Tests hand it to the receiver so that they never contend for the default port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace skorvel::test {

inline int freeLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

// Whether 127.0.0.1:`port` can be bound now.
inline bool loopbackPortIsFree(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool free = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return free;
}

// A listener on 127.0.0.1:`port` for as long as it lives (or until close()), so that whatever else
// tries the port finds it taken. `holds()` says whether it got the port.
class LoopbackPortBlocker {
 public:
  explicit LoopbackPortBlocker(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    holds_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
  }
  ~LoopbackPortBlocker() { close(); }
  LoopbackPortBlocker(const LoopbackPortBlocker&) = delete;
  LoopbackPortBlocker& operator=(const LoopbackPortBlocker&) = delete;

  bool holds() const { return holds_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool holds_ = false;
};

}  // namespace skorvel::test
