#pragma once
// A small JSON value with a reader and a writer: the one JSON library of the engine and the
// host (side files, settings, the phone file, every JSON text scripts and SDKs pass). Objects
// keep their members in text order.
// A value is plain data: use it from one thread at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  Json(bool b) : type_(Type::Bool), bool_(b) {}
  Json(double n) : type_(Type::Number), number_(n) {}
  Json(int n) : type_(Type::Number), number_(n), integer_(true) {}
  Json(std::string s) : type_(Type::String), string_(std::move(s)) {}
  Json(const char* s) : type_(Type::String), string_(s) {}
  // A number of integer kind whose value may lie beyond int (ids, byte counts).
  static Json Integer(double n) {
    Json j(n);
    j.integer_ = true;
    return j;
  }
  static Json Array() { return Json(Type::Array); }
  static Json Object() { return Json(Type::Object); }

  // Parses a whole document. On failure answers false and sets `error` to a message with the
  // byte offset; nesting is capped so hostile input cannot exhaust the stack.
  static bool Parse(std::string_view text, Json& out, std::string& error);
  std::string Dump() const;
  // The value as scripts and SDKs are handed it: a string itself, anything else its Dump.
  std::string Text() const { return IsString() ? string_ : Dump(); }

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }
  // A number keeps its kind: read without fraction or exponent, or built from an int. Dump
  // gives any other whole number a ".0", so the kind survives a round trip.
  bool IsInteger() const { return IsNumber() && integer_; }

  // Typed reads answer the fallback when the value is of another type.
  bool AsBool(bool fallback = false) const { return IsBool() ? bool_ : fallback; }
  double AsNumber(double fallback = 0) const { return IsNumber() ? number_ : fallback; }
  const std::string& AsString() const;
  std::string AsString(std::string_view fallback) const;

  // Array items and object members; empty for other types.
  const std::vector<Json>& items() const { return items_; }
  const std::vector<Member>& members() const { return members_; }
  size_t size() const { return IsObject() ? members_.size() : items_.size(); }

  // Member by key (first match) or item by index; a shared null value when absent.
  const Json& operator[](std::string_view key) const;
  const Json& operator[](size_t index) const;
  bool Has(std::string_view key) const;

  // Building: Set replaces an existing member; Append adds one without looking (a reader's
  // duplicate keys stay, and lookups see the first); Push appends to an array.
  Json& Set(std::string key, Json value);
  Json& Append(std::string key, Json value);
  Json& Push(Json value);

 private:
  explicit Json(Type t) : type_(t) {}
  void DumpTo(std::string& out) const;

  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  bool integer_ = false;
  std::string string_;
  std::vector<Json> items_;
  std::vector<Member> members_;
};

}  // namespace engine
