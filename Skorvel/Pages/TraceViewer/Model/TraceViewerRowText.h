#pragma once
// Texts of the trace viewer's models that stay cheap in large traces. Span rows: the id is held
// inside the row (span ids and UUIDs fit) and a name is shared by every row that carries it, so a
// run of 100,000 spans makes no allocation per row. Details: payload texts and line lists are
// shared by the detail, its inference card, the views and the copy glyphs instead of copied (a
// prompt can be megabytes). All compare by content.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

namespace skorvel::traceviewer {

// A text stored inline up to `inlineCapacity` bytes, on the heap beyond.
class InlineText {
 public:
  static constexpr std::size_t inlineCapacity = 39;
  InlineText() = default;
  InlineText(std::string_view text) { assign(text); }
  InlineText(const std::string& text) : InlineText(std::string_view(text)) {}
  InlineText(const char* text) : InlineText(std::string_view(text)) {}
  InlineText(const InlineText& other) { assign(other.view()); }
  InlineText& operator=(const InlineText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  InlineText(InlineText&& other) noexcept : size_(other.size_), heap_(std::move(other.heap_)) {
    std::memcpy(inline_, other.inline_, inlineCapacity);
    other.size_ = 0;
  }
  InlineText& operator=(InlineText&& other) noexcept {
    if (this != &other) {
      std::memcpy(inline_, other.inline_, inlineCapacity);
      size_ = other.size_;
      heap_ = std::move(other.heap_);
      other.size_ = 0;
    }
    return *this;
  }
  InlineText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  InlineText& operator=(const std::string& text) { return *this = std::string_view(text); }
  InlineText& operator=(const char* text) { return *this = std::string_view(text); }

  std::string_view view() const { return size_ == heapMark ? std::string_view(heap_) : std::string_view(inline_, size_); }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }

  friend bool operator==(const InlineText& a, const InlineText& b) { return a.view() == b.view(); }
  friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const InlineText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const InlineText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const InlineText& t) { return out << t.view(); }

 private:
  static constexpr std::uint8_t heapMark = 0xFF;
  void assign(std::string_view text) {
    if (text.size() <= inlineCapacity) {
      // `text` may lie in this object's own storage: copied before the heap text is let go.
      std::memmove(inline_, text.data(), text.size());
      size_ = std::uint8_t(text.size());
      if (heap_.capacity() > std::string().capacity()) heap_ = std::string();
    } else {
      heap_.assign(text);
      size_ = heapMark;
    }
  }
  char inline_[inlineCapacity] = {};
  std::uint8_t size_ = 0;
  std::string heap_;
};

// An immutable text shared by its copies; empty without any storage.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text) : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}

  const std::string& str() const { return text_ ? *text_ : empty_(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  std::string_view view() const { return str(); }
  bool empty() const { return !text_; }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_ || a.str() == b.str(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

 private:
  static const std::string& empty_() {
    static const std::string none;
    return none;
  }
  std::shared_ptr<const std::string> text_;
};

// An immutable list of lines shared by its copies, read as a std::vector<std::string>.
class SharedLines {
 public:
  using Lines = std::vector<std::string>;
  using value_type = std::string;
  using size_type = std::size_t;
  using const_iterator = Lines::const_iterator;
  using iterator = const_iterator;
  using const_reference = const std::string&;
  using reference = const_reference;

  SharedLines() = default;
  SharedLines(Lines lines) : lines_(lines.empty() ? nullptr : std::make_shared<const Lines>(std::move(lines))) {}
  SharedLines(std::initializer_list<std::string> lines) : SharedLines(Lines(lines)) {}

  const Lines& lines() const { return lines_ ? *lines_ : none(); }
  operator const Lines&() const { return lines(); }
  const_iterator begin() const { return lines().begin(); }
  const_iterator end() const { return lines().end(); }
  std::size_t size() const { return lines().size(); }
  bool empty() const { return lines().empty(); }
  const std::string& operator[](std::size_t i) const { return lines()[i]; }
  const std::string& front() const { return lines().front(); }
  const std::string& back() const { return lines().back(); }
  // The lines joined by line feeds (what a copy glyph copies).
  std::string joined() const {
    std::string out;
    std::size_t n = 0;
    for (const auto& l : lines()) n += l.size() + 1;
    out.reserve(n);
    for (std::size_t i = 0; i < size(); ++i) {
      if (i) out += '\n';
      out += lines()[i];
    }
    return out;
  }

  friend bool operator==(const SharedLines& a, const SharedLines& b) { return a.lines_ == b.lines_ || a.lines() == b.lines(); }
  friend bool operator==(const SharedLines& a, const Lines& b) { return a.lines() == b; }

 private:
  static const Lines& none() {
    static const Lines empty;
    return empty;
  }
  std::shared_ptr<const Lines> lines_;
};

}  // namespace skorvel::traceviewer
