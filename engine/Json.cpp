/*
 * Reads JSON text into a tree of Json values and writes such a tree back as compact text. Reader
 * is a recursive descent parser over one cursor: Value picks a branch by the first byte, and
 * arrays and objects call Value again for their contents. The first problem stores a reason and
 * returns false through every level, until Document turns it into a message with the cursor's
 * position. Lookups on the finished tree do not fail but answer a shared null or empty value, so
 * they can be chained.
 */
#include "engine/Json.h"

#include "engine/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The outermost value has depth 0, so a value at depth 200 is still read and one at 201 is
// refused.
constexpr int kMaxDepth = 200;

// One object for the whole program, so operator[] can return a reference even when nothing was
// found.
const Json& NullValue() {
  static const Json null;
  return null;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Reads exactly one value with optional space around it. For "1 x" the cursor stops at the x and
  // the message ends in "trailing characters at byte 2".
  bool Document(Json& out, std::string& error) {
    SkipSpace();
    if (!Value(out, 0)) return Fail(error);
    SkipSpace();
    if (pos_ != text_.size()) {
      why_ = "trailing characters";
      return Fail(error);
    }
    return true;
  }

 private:
  bool Fail(std::string& error) {
    error = "json: " + why_ + " at byte " + std::to_string(pos_);
    return false;
  }
  // Returns false so that callers can record the reason and leave in one statement. The cursor
  // must stay where it is afterwards, since Fail reports it.
  bool Error(const char* why) {
    why_ = why;
    return false;
  }
  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool Literal(std::string_view word) {
    // Checks only the word itself. In "truex" the word passes, and the caller then stumbles over
    // the x.
    if (text_.substr(pos_, word.size()) != word) return Error("bad literal");
    pos_ += word.size();
    return true;
  }

  // Expects the cursor on the value's first byte, with spaces already skipped, and leaves it just
  // past the value. On failure out may be half filled.
  bool Value(Json& out, int depth) {
    if (depth > kMaxDepth) return Error("nesting too deep");
    if (pos_ >= text_.size()) return Error("unexpected end");
    switch (text_[pos_]) {
      case '{': return ObjectValue(out, depth);
      case '[': return ArrayValue(out, depth);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't': out = Json(true); return Literal("true");
      case 'f': out = Json(false); return Literal("false");
      case 'n': out = Json(); return Literal("null");
      // Any other byte lands here, so a stray character is reported as "bad number".
      default: return Number(out);
    }
  }

  bool ObjectValue(Json& out, int depth) {
    out = Json::Object();
    ++pos_;
    SkipSpace();
    // The empty object is settled before the loop. After a comma the loop insists on a key, which
    // refuses a trailing comma as in {"a":1,}.
    if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Error("expected a key");
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return Error("expected ':'");
      ++pos_;
      SkipSpace();
      Json value;
      if (!Value(value, depth + 1)) return false;
      // Append rather than Set keeps duplicate keys and avoids searching the earlier members for
      // each new one.
      out.Append(std::move(key), std::move(value));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
      if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
      return Error("expected ',' or '}'");
    }
  }

  bool ArrayValue(Json& out, int depth) {
    out = Json::Array();
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
    for (;;) {
      SkipSpace();
      Json value;
      // With [1,] the bracket after the comma is taken as the start of a value and fails as a
      // number.
      if (!Value(value, depth + 1)) return false;
      out.Push(std::move(value));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
      if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
      return Error("expected ',' or ']'");
    }
  }

  // Walks over the number's shape first and converts afterwards, so that from_chars sees only text
  // that has passed these checks.
  bool Number(Json& out) {
    size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    auto digits = [&] {
      size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    if (!digits()) return Error("bad number");
    // The comma operator steps over the point and then demands a digit, so "1." is refused.
    if (pos_ < text_.size() && text_[pos_] == '.' && (++pos_, !digits())) return Error("bad number");
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!digits()) return Error("bad number");
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    // Also catches a number too large for a double, such as 1e999.
    if (ec != std::errc() || ptr != text_.data() + pos_) return Error("bad number");
    // The kind follows the spelling, not the value: 3 is an integer, while 3.0 and 3e0 are not.
    bool integer = text_.substr(start, pos_ - start).find_first_of(".eE") == std::string_view::npos;
    out = integer ? Json::Integer(value) : Json(value);
    return true;
  }

  // Reads four hex digits, shifting the result left by four bits for each: "00e9" becomes 0xE9.
  bool Hex4(unsigned& out) {
    if (pos_ + 4 > text_.size()) return Error("bad escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') out |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= unsigned(c - 'A' + 10);
      else return Error("bad escape");
    }
    return true;
  }

  // Called with the cursor just past the backslash. Appends the decoded character to s.
  bool Escape(std::string& s) {
    if (pos_ >= text_.size()) return Error("bad escape");
    char c = text_[pos_++];
    switch (c) {
      case '"': case '\\': case '/': s += c; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': break;
      default: return Error("bad escape");
    }
    unsigned cp = 0;
    if (!Hex4(cp)) return false;
    // A high surrogate must be followed by its low half; lone halves are refused.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      unsigned low = 0;
      if (text_.substr(pos_, 2) != "\\u") return Error("lone surrogate");
      pos_ += 2;
      // A malformed second escape is reported as a lone surrogate too, replacing the reason Hex4
      // stored.
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Error("lone surrogate");
      // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Error("lone surrogate");
    }
    AppendUtf8(s, static_cast<char32_t>(cp));
    return true;
  }

  // Expects the cursor on the opening quote and appends to s, so callers pass an empty string.
  bool String(std::string& s) {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (!Escape(s)) return false;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        return Error("control character in string");
      } else {
        s += c;
      }
    }
    return Error("unterminated string");
  }

  // A view, not a copy: the text must outlive the Reader.
  std::string_view text_;
  size_t pos_ = 0;
  std::string why_;
};

void DumpString(const std::string& s, std::string& out) {
  out += '"';
  // Unsigned matters: where char is signed, bytes of 0x80 and above would be negative, fall under
  // the 0x20 test and be escaped instead of copied.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

}  // namespace

bool Json::Parse(std::string_view text, Json& out, std::string& error) {
  // Parsing into a local leaves the caller's value untouched when the text is bad.
  Json result;
  if (!Reader(text).Document(result, error)) return false;
  out = std::move(result);
  return true;
}

const std::string& Json::AsString() const {
  static const std::string empty;
  return IsString() ? string_ : empty;
}

std::string Json::AsString(std::string_view fallback) const {
  return IsString() ? string_ : std::string(fallback);
}

// Searches from the front, so the first of several duplicate keys wins. A value that is not an
// object has no members and gives null.
const Json& Json::operator[](std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return m.second;
  return NullValue();
}

const Json& Json::operator[](size_t index) const {
  return index < items_.size() ? items_[index] : NullValue();
}

bool Json::Has(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return true;
  return false;
}

// Replaces in place, so an existing key keeps its position in the output; with duplicates only the
// first changes. The returned reference can dangle once another member is added, as the vector may
// move.
Json& Json::Set(std::string key, Json value) {
  type_ = Type::Object;
  for (auto& m : members_)
    if (m.first == key) {
      m.second = std::move(value);
      return m.second;
    }
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

Json& Json::Append(std::string key, Json value) {
  type_ = Type::Object;
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

Json& Json::Push(Json value) {
  type_ = Type::Array;
  items_.push_back(std::move(value));
  return items_.back();
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

void Json::DumpTo(std::string& out) const {
  switch (type_) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += bool_ ? "true" : "false"; break;
    case Type::Number: {
      // JSON has no spelling for infinity or NaN, so they are written as null.
      if (!std::isfinite(number_)) {
        out += "null";
        break;
      }
      char buf[32];
      // Writes the shortest text that reads back as the same double, independent of the locale.
      auto res = std::to_chars(buf, buf + sizeof buf, number_);
      std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
      out += text;
      // Marks a whole number of non-integer kind: 2 is written as 2.0. Text with an exponent
      // already reads back as non-integer and stays as it is.
      if (!integer_ && text.find_first_of(".e") == std::string_view::npos) out += ".0";
      break;
    }
    case Type::String: DumpString(string_, out); break;
    case Type::Array: {
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].DumpTo(out);
      }
      out += ']';
      break;
    }
    case Type::Object: {
      out += '{';
      for (size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        DumpString(members_[i].first, out);
        out += ':';
        members_[i].second.DumpTo(out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace engine
