// The node-template field codecs on arbitrary JSON: every kind of reflected field (numbers,
// booleans, text, vectors, rotations, colours, rects, animation curves, colour gradients) either takes the value
// or refuses it and keeps what it had; a value it took writes back as JSON it takes again,
// unchanged (a rotation: the same rotation).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/ColorGradient.h"
#include "engine/Json.h"
#include "engine/Reflection.h"

namespace {

struct Probe : engine::Behaviour {
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  float number = 0;
  std::string text;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion rotation;
  engine::Color color;
  engine::Rect rect;
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut01();
  engine::ColorGradient gradient;
};

const engine::Reflection::Type& ProbeType() {
  static const engine::Reflection::Type* type = [] {
    engine::Reflection::Declare<Probe>("FuzzProbe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("small", &Probe::small)
        .Field("number", &Probe::number)
        .Field("text", &Probe::text)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("v4", &Probe::v4)
        .Field("rotation", &Probe::rotation)
        .Field("color", &Probe::color)
        .Field("rect", &Probe::rect)
        .Field("curve", &Probe::curve)
        .Field("gradient", &Probe::gradient);
    return engine::Reflection::Find("FuzzProbe");
  }();
  return *type;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Json doc;
  std::string error;
  if (!engine::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
  const engine::Reflection::Type& type = ProbeType();
  Probe probe;
  for (const auto& field : type.fields) {
    const engine::Json before = field.get(probe);
    const engine::Json& value = doc.IsObject() ? doc[field.name] : doc;
    if (!field.set(probe, value, nullptr)) {
      if (field.get(probe).Dump() != before.Dump()) std::abort();  // a refusal changes nothing
      continue;
    }
    const engine::Json written = field.get(probe);
    const engine::Quaternion taken = probe.rotation;
    if (!field.set(probe, written, nullptr)) std::abort();
    // Euler angles pass through a quaternion: the same rotation, not always the same digits.
    if (field.name == "rotation" ? !(probe.rotation == taken) : field.get(probe).Dump() != written.Dump()) std::abort();
  }
  return 0;
}
