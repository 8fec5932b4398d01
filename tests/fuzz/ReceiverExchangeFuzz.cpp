// libFuzzer target: the receiver's request handling from the bytes of one connection to the
// replies it sends (head, framing, 100-continue, several requests, decompression and decoding),
// through the same framing and reply functions its connections use, without sockets.
// The first byte says whether the peer finishes sending after the rest.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

namespace {

using skorvel::OTLPReceiver;
using skorvel::fuzz::require;

struct Reply {
  bool interim = false;
  bool ok = false;
  bool closes = false;
};

// Every reply is one whole HTTP/1.1 message whose Content-Length is its body's length.
Reply check(const std::string& reply) {
  require(reply.starts_with("HTTP/1.1 "), "a reply starts with the status line");
  const std::size_t head = reply.find("\r\n\r\n");
  require(head != std::string::npos, "a reply has a whole head");
  if (reply == OTLPReceiver::kContinueReply) return {true, false, false};
  const std::size_t at = reply.find("\r\nContent-Length: ");
  require(at != std::string::npos && at < head, "a final reply has a length");
  require(std::stoul(reply.substr(at + 18)) == reply.size() - head - 4, "the length is the body's");
  const bool keepAlive = reply.find("\r\nConnection: keep-alive\r\n") < head;
  const bool close = reply.find("\r\nConnection: close\r\n") < head;
  require(keepAlive != close, "a reply says whether the connection stays open");
  return {false, reply.starts_with("HTTP/1.1 200 "), close};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::concurrency::ManualExecutor main;
  static const std::shared_ptr<OTLPReceiver> receiver = [] {
    skorvel::OTLPReceiverConfiguration config;
    config.tracesDirectoryURL = skorvel::fuzz::scratchFolder() / "traces";
    return OTLPReceiver::make(config, {&main, nullptr, [](std::string) {}});
  }();
  if (size == 0) return 0;
  const bool finished = data[0] & 1;
  const std::string_view bytes = skorvel::fuzz::asText(data + 1, size - 1);
  const std::vector<std::string> replies = receiver->exchange(bytes, finished);

  bool anyStored = false;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const Reply reply = check(replies[i]);
    anyStored = anyStored || reply.ok;
    // Nothing is answered after a reply that closes the connection.
    require(!reply.closes || i + 1 == replies.size(), "a closing reply is the last");
  }
  // A request line and a blank line at least per final reply: no reply comes from nothing.
  require(replies.size() <= bytes.size() / 4 + 1, "no more replies than requests");
  std::error_code ec;
  const bool filesWritten = std::filesystem::exists(skorvel::fuzz::scratchFolder() / "traces", ec) &&
                            !std::filesystem::is_empty(skorvel::fuzz::scratchFolder() / "traces", ec);
  require(anyStored || !filesWritten, "a trace file is written only for a request answered 200");
  main.runUntilIdle();
  skorvel::fuzz::clearScratchFolder();
  return 0;
}
