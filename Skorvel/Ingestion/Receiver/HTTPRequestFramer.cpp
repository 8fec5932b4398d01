/*
 * Turns a growing byte buffer into requests through a phase machine: append() adds bytes, and
 * next() runs the reader of the current phase until it has a step to yield. Consumed bytes stay in
 * the buffer behind `position_` until compact() drops them, so pipelined requests simply wait
 * behind the current one. The caller should call next() again after a Request, as another may
 * already be buffered. A rejection is final: it frees the buffer, and later input is ignored.
 */
#include "Skorvel/Ingestion/Receiver/HTTPRequestFramer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace {

constexpr std::string_view kMalformedChunked = "Malformed chunked body";

// The members of a comma-separated header value, trimmed and lower-cased, empty ones left out.
std::vector<std::string> listMembers(std::string_view value) {
  // "gzip, , Chunked" gives "gzip" and "chunked".
  std::vector<std::string> members;
  while (true) {
    const std::size_t comma = value.find(',');
    std::string_view member = pf::trimWhitespace(value.substr(0, comma));
    if (!member.empty()) members.push_back(pf::lowercased(member));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return members;
}

// A decimal length with an optional sign, as senders write it; nothing for anything else.
std::optional<std::uint64_t> readContentLength(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, so a second one fails here: "+5" reads as 5, "+-5" as nothing.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  auto value = pf::parseInt64(text);
  // A minus sign is accepted only for zero: "-0" is 0, "-5" is nothing.
  if (!value || *value < 0 || (negative && *value != 0)) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size of a chunk line ("1a3;name=value"): hex digits, optional blanks, then extensions,
// which are ignored. Nothing for a line that is not of that form or whose size overflows.
std::optional<std::uint64_t> readChunkSize(std::string_view line) {
  std::uint64_t size = 0;
  std::size_t i = 0;
  for (; i < line.size(); ++i) {
    const int digit = hexDigit(line[i]);
    if (digit < 0) break;
    // Shifting by four would push set bits out of the top, so the size is refused before it can
    // wrap to a small number.
    if (size > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
    // "1a3" goes 1, then 1 * 16 + 10 = 26, then 26 * 16 + 3 = 419.
    size = (size << 4) | static_cast<std::uint64_t>(digit);
  }
  // At least one digit is required, so an empty line or ";name" is no size, rather than the zero
  // that ends a body.
  if (i == 0) return std::nullopt;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] != ';') return std::nullopt;
  return size;
}

}  // namespace

std::optional<HTTPRequestFramer::Reject> tracesRouteRejection(std::string_view method, std::string_view path) {
  // The method is tested first, so a GET for an unknown path gets 405, not 404.
  if (method != "POST") return HTTPRequestFramer::Reject{405, "Method not allowed"};
  if (path != "/v1/traces") return HTTPRequestFramer::Reject{404, "Not found. Use POST /v1/traces"};
  return std::nullopt;
}

void HTTPRequestFramer::append(std::string_view bytes) {
  if (phase_ == Phase::rejected) return;
  // Compacting moves the buffer's bytes and appending may reallocate it, so no view from unread()
  // may be kept across this call.
  compact();
  input_.append(bytes);
}

// Only sets a flag. Buffered bytes can still yield whole requests; next() reports an incomplete
// one when it runs out of bytes.
void HTTPRequestFramer::finish() { finished_ = true; }

HTTPRequestFramer::Step HTTPRequestFramer::next() {
  switch (phase_) {
    case Phase::rejected: return rejection_;
    case Phase::head: return readHead();
    case Phase::sizedBody: return readSizedBody();
    case Phase::chunkLine:
    case Phase::chunkData:
    case Phase::chunkDataEnd:
    case Phase::trailers: return readChunked();
  }
  return std::monostate{};
}

HTTPRequestFramer::Step HTTPRequestFramer::reject(int status, std::string message) {
  phase_ = Phase::rejected;
  rejection_ = Reject{status, std::move(message)};
  input_.clear();
  input_.shrink_to_fit();
  position_ = 0;
  request_ = {};
  return rejection_;
}

HTTPRequestFramer::Step HTTPRequestFramer::complete() {
  Request done = std::move(request_);
  // A moved-from request has unspecified contents, so it is reset before the next head fills it.
  request_ = {};
  phase_ = Phase::head;
  // The next head search must start at the first unread byte, where a pipelined request may
  // already lie.
  scanFrom_ = position_;
  ++requestsTaken_;
  return done;
}

void HTTPRequestFramer::compact() {
  // Erasing shifts all remaining bytes, so it waits until the consumed part is at least half the
  // buffer or 65,536 bytes. With 100 bytes consumed, a buffer of 150 is compacted and one of 1,000
  // is not.
  if (position_ == 0 || (position_ < 65'536 && position_ * 2 < input_.size())) return;
  input_.erase(0, position_);
  scanFrom_ -= std::min(scanFrom_, position_);
  position_ = 0;
}

// The offset of `terminator` in the unread bytes, resuming where the last search stopped (so a
// peer that trickles its bytes costs one pass, not one per read); npos while it has not arrived.
std::size_t HTTPRequestFramer::findUnread(std::string_view terminator) {
  const std::size_t from = std::max(scanFrom_, position_);
  const std::size_t at = std::string_view(input_).find(terminator, from);
  if (at != std::string_view::npos) return at - position_;
  // The last bytes, one fewer than the terminator, are searched again because it may be split
  // between reads. With 10 bytes buffered and a 4-byte terminator, the search resumes at 7. A
  // caller that moves on to another terminator must first reset `scanFrom_` to `position_`, or an
  // early match could be skipped.
  scanFrom_ = std::max(position_, input_.size() - std::min(input_.size(), terminator.size() - 1));
  return std::string_view::npos;
}

HTTPRequestFramer::Step HTTPRequestFramer::readHead() {
  const std::size_t headEnd = findUnread("\r\n\r\n");
  if (headEnd == std::string_view::npos) {
    if (unreadBytes() > kMaxHeadBytes) return reject(413, "Request too large");
    if (!finished_) return std::monostate{};
    // A peer that closes between requests is done; one that stops inside a head is not.
    if (unreadBytes() == 0 && requestsTaken_ > 0) return std::monostate{};
    return reject(400, "Incomplete request");
  }
  // A whole oversized head can arrive in one read, so the limit is checked here as well as while
  // waiting.
  if (headEnd > kMaxHeadBytes) return reject(413, "Request too large");
  // The line and piece views below point into this copy, so it must live until the request is
  // built.
  const std::string headText(unread().substr(0, headEnd));
  position_ += headEnd + 4;
  scanFrom_ = position_;
  if (!pf::isValidUtf8(headText)) return reject(400, "Invalid header encoding");

  std::vector<std::string_view> lines;
  // The closing blank line is already cut off, so the last line has no "\r\n". There is always at
  // least one line, possibly empty, which keeps `lines.front()` valid.
  for (std::string_view rest = headText;;) {
    const std::size_t crlf = rest.find("\r\n");
    lines.push_back(rest.substr(0, crlf));
    if (crlf == std::string_view::npos) break;
    rest.remove_prefix(crlf + 2);
  }

  // Method, path and the rest of the line (the protocol version), split at blanks.
  std::vector<std::string_view> pieces;
  {
    std::string_view line = lines.front();
    while (!line.empty() && pieces.size() < 3) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      // The third piece takes the whole rest of the line, inner blanks included, so extra words
      // make the version unknown rather than being dropped.
      if (pieces.size() == 2) {
        pieces.push_back(line);
        break;
      }
      const std::size_t end = line.find(' ');
      pieces.push_back(line.substr(0, end));
      line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    }
  }
  if (pieces.size() < 2) return reject(400, "Malformed request line");
  const std::string_view version = pieces.size() > 2 ? pf::trimWhitespace(pieces[2]) : std::string_view{};

  Headers headers;
  // Collected apart from `headers`, which keeps just the last line of a name and would hide a
  // conflict between two lengths.
  std::vector<std::string> lengths;  // every Content-Length member, in order
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos) continue;
    std::string name = pf::lowercased(pf::trimWhitespace(lines[i].substr(0, colon)));
    if (name.empty()) continue;
    std::string value(pf::trimWhitespace(lines[i].substr(colon + 1)));
    if (name == "content-length") {
      // An empty member ("5,") would vanish in the list reading; it is as wrong as "abc".
      if (value.empty() || value.back() == ',' || value.front() == ',') lengths.push_back("?");
      for (std::string& member : listMembers(value)) lengths.push_back(std::move(member));
    }
    headers.insert_or_assign(std::move(name), std::move(value));
  }

  bool chunked = false;
  if (auto te = headers.find("transfer-encoding"); te != headers.end()) {
    std::vector<std::string> codings = listMembers(te->second);
    // "identity" means no coding, so "identity, chunked" is read as chunked, while "gzip, chunked"
    // gets 501.
    std::erase(codings, "identity");
    if (codings.size() == 1 && codings.front() == "chunked") {
      chunked = true;
    } else if (!codings.empty()) {
      return reject(501, "Unsupported transfer coding");
    }
  }

  std::uint64_t length = 0;
  if (!chunked && !lengths.empty()) {
    for (const std::string& member : lengths) {
      auto value = readContentLength(member);
      if (!value) return reject(400, "Invalid Content-Length");
      // The address test skips the comparison for the first member, when `length` is still only
      // its initial 0. "5, 5" is accepted as 5; "5, 6" is a conflict.
      if (&member != &lengths.front() && *value != length) return reject(400, "Conflicting Content-Length");
      length = *value;
    }
    if (length > kMaxBodyBytes) return reject(413, "Request too large");
  }

  const bool http11 = version.starts_with("HTTP/1.") && version != "HTTP/1.0";
  bool keepAlive = false;
  if (http11 || version == "HTTP/1.0") {
    std::vector<std::string> options;
    if (auto c = headers.find("connection"); c != headers.end()) options = listMembers(c->second);
    auto has = [&](std::string_view option) { return std::ranges::find(options, option) != options.end(); };
    // HTTP/1.1 stays open unless told to close, and HTTP/1.0 closes unless told to stay open. A
    // missing or other version leaves `keepAlive` false.
    keepAlive = http11 ? !has("close") : has("keep-alive");
  }
  // A length and a chunked coding together is how requests are smuggled past proxies: the body is
  // read as chunked, and the connection is not trusted with another request.
  if (chunked && !lengths.empty()) keepAlive = false;

  bool wantsContinue = false;
  if (auto expect = headers.find("expect"); expect != headers.end() && http11) {
    wantsContinue = pf::lowercased(expect->second) == "100-continue";
  }
  if (wantsContinue) {
    // The peer waits for a go-ahead before its body: refuse what will be refused at once.
    if (auto refusal = tracesRouteRejection(pieces[0], pieces[1])) return reject(refusal->status, refusal->message);
  }

  request_ = Request{std::string(pieces[0]), std::string(pieces[1]), std::move(headers), {}, keepAlive};
  const bool bodyToCome = chunked || length > 0;
  if (chunked) {
    phase_ = Phase::chunkLine;
  } else {
    phase_ = Phase::sizedBody;
    remaining_ = length;
    // The reservation stops at 1 MiB, so a large declared length does not claim its full memory
    // before any body bytes arrive.
    request_.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1'048'576)));
  }
  // The phase is already set to the body, so the next call goes on from there and Continue is
  // yielded once per request. If body bytes are already here, the peer did not wait and no
  // go-ahead is needed.
  if (wantsContinue && bodyToCome && unreadBytes() == 0) return Continue{};
  // A request without a body completes here at once, through readSizedBody() with nothing
  // remaining.
  return next();
}

HTTPRequestFramer::Step HTTPRequestFramer::readSizedBody() {
  // Takes no more than the declared length, leaving any bytes beyond it for the next request.
  const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, unreadBytes()));
  request_.body.append(input_, position_, take);
  position_ += take;
  remaining_ -= take;
  if (remaining_ == 0) return complete();
  if (finished_) return reject(400, "Incomplete request");
  return std::monostate{};
}

HTTPRequestFramer::Step HTTPRequestFramer::readChunked() {
  // Each pass handles one phase, and `break` leaves only the switch, so one call can work through
  // many buffered chunks before it returns.
  while (true) {
    switch (phase_) {
      case Phase::chunkLine: {
        const std::size_t lineEnd = findUnread("\r\n");
        if (lineEnd == std::string_view::npos) {
          if (unreadBytes() > kMaxChunkLineBytes || finished_) return reject(400, std::string(kMalformedChunked));
          return std::monostate{};
        }
        if (lineEnd > kMaxChunkLineBytes) return reject(400, std::string(kMalformedChunked));
        auto size = readChunkSize(unread().substr(0, lineEnd));
        if (!size) return reject(400, std::string(kMalformedChunked));
        position_ += lineEnd + 2;
        scanFrom_ = position_;
        if (*size == 0) {
          phase_ = Phase::trailers;
          break;
        }
        // Checked on the announced size, before its data is stored. The body never exceeds the
        // cap, so the subtraction cannot wrap: with 4,194,300 bytes held, a chunk of 4 fits and
        // one of 5 gets 413.
        if (*size > kMaxBodyBytes - request_.body.size()) return reject(413, "Request too large");
        remaining_ = *size;
        phase_ = Phase::chunkData;
        break;
      }
      case Phase::chunkData: {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, unreadBytes()));
        request_.body.append(input_, position_, take);
        position_ += take;
        remaining_ -= take;
        if (remaining_ > 0) {
          if (finished_) return reject(400, std::string(kMalformedChunked));
          return std::monostate{};
        }
        phase_ = Phase::chunkDataEnd;
        break;
      }
      case Phase::chunkDataEnd: {
        // The "\r\n" after the data may be split between reads, so a lone byte waits for its
        // partner.
        if (unreadBytes() < 2) {
          if (finished_) return reject(400, std::string(kMalformedChunked));
          return std::monostate{};
        }
        if (!unread().starts_with("\r\n")) return reject(400, std::string(kMalformedChunked));
        position_ += 2;
        scanFrom_ = position_;
        phase_ = Phase::chunkLine;
        break;
      }
      case Phase::trailers: {
        // Trailer fields are read and dropped; the section ends with an empty line.
        if (unreadBytes() >= 2 && unread().starts_with("\r\n")) {
          position_ += 2;
          return complete();
        }
        const std::size_t end = findUnread("\r\n\r\n");
        if (end == std::string_view::npos) {
          if (unreadBytes() > kMaxHeadBytes) return reject(413, "Request too large");
          if (finished_) return reject(400, std::string(kMalformedChunked));
          return std::monostate{};
        }
        // Skips the last field's line end and the empty line together, leaving `position_` at the
        // next request.
        position_ += end + 4;
        return complete();
      }
      case Phase::head:
      case Phase::sizedBody:
      case Phase::rejected: return next();
    }
  }
}

}  // namespace skorvel
