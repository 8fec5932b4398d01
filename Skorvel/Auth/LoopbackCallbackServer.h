#pragma once
// The one-shot HTTP listener on the loopback redirect address of the browser sign-in. It binds
// before the browser opens, answers the redirect with a short page and hands its URL back. Only a
// GET to the expected path decides; an empty connection, another path (404), another method
// (405) or a request that is not a plain request line within 4096 bytes (400) is closed and the
// wait goes on. All of its work runs on its own serial queue.
#include <memory>

#include "Platform/Concurrency/SerialQueue.h"
#include "Skorvel/Auth/DesktopAuth.h"

namespace skorvel {

class LoopbackCallbackServer final : public LoopbackCallbackListening {
 public:
  // The page the browser shows once the redirect has arrived: exactly 159 bytes.
  static constexpr std::string_view successResponse =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
      "<html><body><h1>ZolvaViewer sign-in complete</h1><p>You can return to the app.</p></body></html>";
  static constexpr std::size_t maxRequestBytes = 4096;

  LoopbackCallbackServer();

  platform::concurrency::Task<AuthResult<std::shared_ptr<LoopbackCallbackWait>>> listen(
      std::string host, std::uint16_t port, std::string expectedPath) override;

 private:
  std::shared_ptr<platform::concurrency::SerialQueue> queue_;
};

}  // namespace skorvel
