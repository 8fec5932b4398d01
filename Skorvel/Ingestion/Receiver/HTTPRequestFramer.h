#pragma once

// Cuts the bytes of one HTTP/1.1 connection into requests: the head, then a body sized by
// Content-Length or sent in the chunked transfer coding. Chunked bodies are de-chunked as their
// bytes arrive, so the body cap holds for the de-chunked size before anything is decoded. Knows no
// sockets: the receiver's connections feed it what they read and act on each step it yields.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace skorvel {

class HTTPRequestFramer {
 public:
  using Headers = std::map<std::string, std::string>;

  static constexpr std::size_t kMaxHeadBytes = 65'536;       // request line, headers (and trailers)
  static constexpr std::size_t kMaxBodyBytes = 4'194'304;    // after de-chunking
  static constexpr std::size_t kMaxChunkLineBytes = 4'096;   // size and extensions of one chunk

  struct Request {
    std::string method;
    std::string path;
    Headers headers;  // names trimmed and lower-cased, values trimmed; a later line replaces an earlier
    std::string body;
    // The peer may send another request after this one's reply.
    bool keepAlive = false;
  };
  // The head asks for an interim "100 Continue" before it sends its body.
  struct Continue {};
  // The final reply for a request that cannot be taken; the connection closes after it.
  struct Reject {
    int status = 400;
    std::string message;
  };
  // Nothing yet: more bytes are needed (or, once finished, nothing more will come).
  using Step = std::variant<std::monostate, Continue, Request, Reject>;

  // The bytes of one read, in order.
  void append(std::string_view bytes);
  // The peer has finished sending.
  void finish();
  // The next step over what has arrived. After a Reject, every later call yields it again.
  Step next();

  bool isFinished() const { return finished_; }
  // No byte of a further request has arrived (the connection is idle between requests).
  bool isBetweenRequests() const { return phase_ == Phase::head && unreadBytes() == 0; }
  // Bytes read but not yet taken into a request.
  std::size_t unreadBytes() const { return input_.size() - position_; }

 private:
  enum class Phase { head, sizedBody, chunkLine, chunkData, chunkDataEnd, trailers, rejected };

  Step readHead();
  Step readSizedBody();
  Step readChunked();
  Step reject(int status, std::string message);
  Step complete();
  std::string_view unread() const { return std::string_view(input_).substr(position_); }
  std::size_t findUnread(std::string_view terminator);
  void compact();

  std::string input_;
  std::size_t position_ = 0;    // first byte of `input_` not yet consumed
  std::size_t scanFrom_ = 0;    // where the search for the current line or head end resumes
  Phase phase_ = Phase::head;
  bool finished_ = false;
  std::size_t requestsTaken_ = 0;
  std::uint64_t remaining_ = 0;  // body or chunk bytes still to come
  Request request_;
  Reject rejection_;
};

// The final reply for a request the receiver does not serve (only `POST /v1/traces`), if any.
std::optional<HTTPRequestFramer::Reject> tracesRouteRejection(std::string_view method, std::string_view path);

}  // namespace skorvel
