/*
 * Turns the text of a controller into a checked state machine, and holds the building calls that
 * code can use instead. Decode parses JSON and hands each entry to a reader, which validates it
 * and adds it through the same Add methods; Finish then checks the indexes and sorts the
 * transitions by source. Names become indexes while reading, so parameters and clips are read
 * before the layers, and a layer's states before its transitions. Failures travel as false or null
 * with a message in the shared error string, and the first one ends the decoding. Each Add call on
 * the controller clears the finished mark, so Finish has to come after the last of them.
 */
#include "engine/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

// The bound also keeps the casts to int further down in range: anything below 1e9 in size fits a
// 32-bit int, whose limit is about 2.1e9. NaN and the infinities fail the first test.
bool Finite(double d) { return std::isfinite(d) && std::fabs(d) < 1e9; }

// Reads an optional number member; false when present but no finite number.
bool Number(const Json& obj, std::string_view key, float& out, std::string& error, std::string_view where) {
  // An absent key counts as success and leaves `out` alone, so whatever the caller put there
  // beforehand is the default.
  if (!obj.Has(key)) return true;
  const Json& v = obj[key];
  if (!v.IsNumber() || !Finite(v.AsNumber())) {
    error = std::string(where) + ": '" + std::string(key) + "' must be a number";
    return false;
  }
  out = static_cast<float>(v.AsNumber());
  return true;
}

// Reads a string member. An absent optional key succeeds with `out` untouched, as in Number; an
// absent required one fails. A present key of another type fails either way.
bool Text(const Json& obj, std::string_view key, std::string& out, std::string& error, std::string_view where,
          bool required) {
  if (!obj.Has(key)) {
    if (required) error = std::string(where) + ": '" + std::string(key) + "' is missing";
    return !required;
  }
  if (!obj[key].IsString()) {
    error = std::string(where) + ": '" + std::string(key) + "' must be a string";
    return false;
  }
  out = obj[key].AsString();
  return true;
}

// Answers the array under `key`, or null with `error` set when it is no array or holds more than
// `cap` entries (exactly `cap` passes). An absent key gives a shared empty array, so callers loop
// without a special case and null means failure only. Otherwise the pointer leads into `obj`,
// which must outlive its use.
const Json* List(const Json& obj, std::string_view key, std::size_t cap, std::string& error, std::string_view where) {
  static const Json empty = Json::Array();
  if (!obj.Has(key)) return &empty;
  const Json& v = obj[key];
  if (!v.IsArray()) {
    error = std::string(where) + ": '" + std::string(key) + "' must be an array";
    return nullptr;
  }
  if (v.size() > cap) {
    error = std::string(where) + ": too many " + std::string(key);
    return nullptr;
  }
  return &v;
}

// Matches the exact lower-case spelling. Nothing is reported here: the caller sees the empty
// optional and words the error, since it knows which entry is at fault.
std::optional<AnimatorParameterType> ParameterType(std::string_view s) {
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  return std::nullopt;
}

std::optional<AnimatorConditionMode> ConditionMode(std::string_view s) {
  if (s == "if") return AnimatorConditionMode::If;
  if (s == "ifNot") return AnimatorConditionMode::IfNot;
  if (s == "greater") return AnimatorConditionMode::Greater;
  if (s == "less") return AnimatorConditionMode::Less;
  if (s == "equals") return AnimatorConditionMode::Equals;
  if (s == "notEqual") return AnimatorConditionMode::NotEqual;
  return std::nullopt;
}

// Triggers count as booleans both for their default value and for the condition modes they accept.
bool Boolean(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }

bool ReadParameter(const Json& j, AnimatorController& c, std::string& error) {
  // The comma expression used throughout sets the message and then yields the result, so a failure
  // fits in one return.
  if (!j.IsObject()) return (error = "parameter: must be an object"), false;
  AnimatorParameter p;
  std::string type = "float";
  // Without a "type" the text set above stays, which makes the parameter a float.
  if (!Text(j, "name", p.name, error, "parameter", true) || !Text(j, "type", type, error, "parameter", false)) return false;
  auto t = ParameterType(type);
  if (!t) return (error = "parameter '" + p.name + "': unknown type '" + type + "'"), false;
  p.type = *t;
  if (j.Has("default")) {
    const Json& d = j["default"];
    if (Boolean(p.type)) {
      if (!d.IsBool()) return (error = "parameter '" + p.name + "': the default must be a boolean"), false;
      p.defaultBool = d.AsBool();
    } else {
      if (!d.IsNumber() || !Finite(d.AsNumber())) return (error = "parameter '" + p.name + "': the default must be a number"), false;
      p.defaultFloat = static_cast<float>(d.AsNumber());
      // Float and int parameters fill both fields, whichever type was declared. A default of 2.7
      // gives 2.7 and 2, and -2.7 gives -2, as the fraction is cut toward zero.
      p.defaultInt = static_cast<int>(std::trunc(d.AsNumber()));
    }
  }
  // Must come before the add: AddParameter itself accepts a repeated name.
  if (c.FindParameter(p.name) >= 0) return (error = "parameter '" + p.name + "' is declared twice"), false;
  c.AddParameter(std::move(p));
  return true;
}

bool ReadClip(const Json& j, AnimatorController& c, std::string& error) {
  if (!j.IsObject()) return (error = "clip: must be an object"), false;
  std::string name;
  float length = 1;
  // The order matters: `||` finishes the name's read before the second call's arguments are built,
  // so an error about the length can already quote the clip's name. A missing length stays 1
  // second.
  if (!Text(j, "name", name, error, "clip", true) || !Number(j, "length", length, error, "clip '" + name + "'")) return false;
  if (length < 0) return (error = "clip '" + name + "': negative length"), false;
  if (j.Has("loop") && !j["loop"].IsBool()) return (error = "clip '" + name + "': 'loop' must be a boolean"), false;
  if (c.FindClip(name) >= 0) return (error = "clip '" + name + "' is declared twice"), false;
  auto clip = std::make_shared<AnimationClip>(name, length, j["loop"].AsBool());
  const Json* events = List(j, "events", AnimatorController::kMaxEvents, error, "clip '" + name + "'");
  if (!events) return false;
  for (const Json& e : events->items()) {
    const std::string where = "event of clip '" + name + "'";
    if (!e.IsObject()) return (error = where + ": must be an object"), false;
    AnimationEvent ev;
    if (!Number(e, "time", ev.time, error, where) || !Text(e, "function", ev.function, error, where, true)) return false;
    // Both ends are allowed, so a 2-second clip takes events at 0 and at 2, and a clip of length 0
    // takes them at 0 only.
    if (ev.time < 0 || ev.time > length) return (error = where + ": time outside the clip"), false;
    // Counts which of the three argument keys are present. With none the argument stays the empty
    // alternative; with two or more the later one would have overwritten the earlier, so the event
    // is refused below.
    int kinds = 0;
    if (e.Has("string")) {
      std::string s;
      if (!Text(e, "string", s, error, where, true)) return false;
      ev.arg = std::move(s);
      ++kinds;
    }
    if (e.Has("float")) {
      float f = 0;
      if (!Number(e, "float", f, error, where)) return false;
      ev.arg = f;
      ++kinds;
    }
    if (e.Has("int")) {
      const Json& i = e["int"];
      // 3 and 3.0 pass and 3.5 does not. The Finite test runs first and keeps the cast below in
      // int range.
      if (!i.IsNumber() || !Finite(i.AsNumber()) || i.AsNumber() != std::trunc(i.AsNumber()))
        return (error = where + ": 'int' must be a whole number"), false;
      ev.arg = static_cast<int>(i.AsNumber());
      ++kinds;
    }
    if (kinds > 1) return (error = where + ": at most one of 'string', 'float' and 'int'"), false;
    clip->AddEvent(std::move(ev));
  }
  // Added only once its events have all been read, so a clip with a faulty event never enters the
  // controller.
  c.AddClip(std::move(clip));
  return true;
}

// Resolves the clip and speed parameter by name, so both lists must be filled already. The state
// joins the layer only after every check has passed.
bool ReadState(const Json& j, AnimatorController& c, int layer, std::string& error) {
  if (!j.IsObject()) return (error = "state: must be an object"), false;
  AnimatorState s;
  if (!Text(j, "name", s.name, error, "state", true)) return false;
  const std::string where = "state '" + s.name + "'";
  std::string clip, speedParameter;
  if (!Text(j, "clip", clip, error, where, false) || !Number(j, "speed", s.speed, error, where) ||
      !Text(j, "speedParameter", speedParameter, error, where, false))
    return false;
  // The assignment runs only when a clip is named; otherwise the index stays -1, the state without
  // a clip.
  if (!clip.empty() && (s.clip = c.FindClip(clip)) < 0) return (error = where + ": unknown clip '" + clip + "'"), false;
  if (!speedParameter.empty()) {
    s.speedParameter = c.FindParameter(speedParameter);
    // The index test comes first because -1 cast to std::size_t would index far outside the
    // parameters.
    if (s.speedParameter < 0 || c.parameters()[static_cast<std::size_t>(s.speedParameter)].type != AnimatorParameterType::Float)
      return (error = where + ": '" + speedParameter + "' is no float parameter"), false;
  }
  const Json* behaviours = List(j, "behaviours", 256, error, where);
  if (!behaviours) return false;
  for (const Json& b : behaviours->items()) {
    if (!b.IsObject()) return (error = where + ": a behaviour must be an object"), false;
    StateBehaviourSpec spec;
    if (!Text(b, "type", spec.type, error, where + " behaviour", true)) return false;
    spec.fields = b.Has("fields") ? b["fields"] : Json::Object();
    if (!spec.fields.IsObject()) return (error = where + ": behaviour fields must be an object"), false;
    s.behaviours.push_back(std::move(spec));
  }
  // Names need to be unique within their layer only; two layers may each have a state of the same
  // name.
  if (c.layers()[static_cast<std::size_t>(layer)].FindState(s.name) >= 0)
    return (error = where + " is declared twice"), false;
  c.AddState(layer, std::move(s));
  return true;
}

bool ReadTransition(const Json& j, AnimatorController& c, int layer, std::string& error) {
  // This reference stays good through the whole function: adding a transition grows a list inside
  // the layer, not the list of layers.
  const AnimatorLayer& l = c.layers()[static_cast<std::size_t>(layer)];
  if (!j.IsObject()) return (error = "transition: must be an object"), false;
  std::string from, to;
  if (!Text(j, "from", from, error, "transition", true) || !Text(j, "to", to, error, "transition", true)) return false;
  const std::string where = "transition " + from + " -> " + to;
  AnimatorTransition t;
  // "*" and an unknown name both end up as -1 here. The next check tells them apart by the text,
  // so a misspelt source is an error and does not turn into an any-state transition.
  t.from = from == "*" ? -1 : l.FindState(from);
  t.to = l.FindState(to);
  if (from != "*" && t.from < 0) return (error = where + ": unknown state '" + from + "'"), false;
  if (t.to < 0) return (error = where + ": unknown state '" + to + "'"), false;
  if (j.Has("exitTime")) {
    float e = 0;
    if (!Number(j, "exitTime", e, error, where)) return false;
    // An exit time is measured on the source state, and an any-state transition has no particular
    // one.
    if (t.from < 0) return (error = where + ": an any-state transition has no exit time"), false;
    t.exitTime = e;
  }
  const Json* conditions = List(j, "conditions", 64, error, where);
  if (!conditions) return false;
  for (const Json& cj : conditions->items()) {
    if (!cj.IsObject()) return (error = where + ": a condition must be an object"), false;
    std::string mode, parameter;
    if (!Text(cj, "mode", mode, error, where, true) || !Text(cj, "parameter", parameter, error, where, true)) return false;
    AnimatorCondition cond;
    auto m = ConditionMode(mode);
    if (!m) return (error = where + ": unknown condition '" + mode + "'"), false;
    cond.mode = *m;
    cond.parameter = c.FindParameter(parameter);
    if (cond.parameter < 0) return (error = where + ": unknown parameter '" + parameter + "'"), false;
    // A condition without a threshold keeps 0.
    if (!Number(cj, "threshold", cond.threshold, error, where)) return false;
    t.conditions.push_back(cond);
  }
  c.AddTransition(layer, std::move(t));
  return true;
}

}  // namespace

void AnimationClip::AddEvent(AnimationEvent e) {
  ++eventsEpoch_;
  // upper_bound finds the first event strictly later than the new one, so equal times keep the
  // order they were added in. With events at 0.2, 0.5 and 0.9, another at 0.5 goes in at index 2,
  // behind the existing 0.5.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

int AnimatorLayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::AddParameter(AnimatorParameter p) {
  const int index = static_cast<int>(parameters_.size());
  // The name has to be copied into the index before the next line moves the parameter away.
  // emplace does not replace an existing key, so after a repeated name FindParameter still answers
  // the first index.
  parameterIndex_.emplace(p.name, index);
  parameters_.push_back(std::move(p));
  finished_ = false;
  return index;
}

int AnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
  clips_.push_back(std::move(clip));
  finished_ = false;
  return static_cast<int>(clips_.size()) - 1;
}

int AnimatorController::AddLayer(std::string name) {
  layers_.emplace_back().name = std::move(name);
  finished_ = false;
  return static_cast<int>(layers_.size()) - 1;
}

int AnimatorController::AddState(int layer, AnimatorState state) {
  // at() throws std::out_of_range for a layer that does not exist; a negative number becomes a
  // huge index and throws too.
  auto& states = layers_.at(static_cast<std::size_t>(layer)).states;
  states.push_back(std::move(state));
  finished_ = false;
  return static_cast<int>(states.size()) - 1;
}

void AnimatorController::AddTransition(int layer, AnimatorTransition t) {
  layers_.at(static_cast<std::size_t>(layer)).transitions.push_back(std::move(t));
  finished_ = false;
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(std::string(name));
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i]->name() == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::Finish(std::string& error) {
  const int nParams = static_cast<int>(parameters_.size());
  const int nClips = static_cast<int>(clips_.size());
  for (AnimatorLayer& l : layers_) {
    const int nStates = static_cast<int>(l.states.size());
    const std::string where = "layer '" + l.name + "'";
    // A layer without states is accepted, and its default index is then not looked at.
    if (nStates > 0 && (l.defaultState < 0 || l.defaultState >= nStates)) return (error = where + ": no such default state"), false;
    for (const AnimatorState& s : l.states) {
      // -1 means no clip and passes. The pointer is looked up only for an index already known to
      // be in range, and a null clip is refused like a missing one.
      if (s.clip < -1 || s.clip >= nClips || !(s.clip < 0 || clips_[static_cast<std::size_t>(s.clip)]))
        return (error = where + ": state '" + s.name + "' has no such clip"), false;
      if (s.speedParameter < -1 || s.speedParameter >= nParams) return (error = where + ": state '" + s.name + "' has no such speed parameter"), false;
      if (!std::isfinite(s.speed)) return (error = where + ": state '" + s.name + "' has no finite speed"), false;
    }
    // Both tables are rebuilt from nothing, so Finish can run again after more has been added
    // without listing transitions twice. Every state gets its own list, even an empty one, so the
    // table can be indexed by state directly.
    l.anyState.clear();
    l.fromState.assign(static_cast<std::size_t>(nStates), {});
    for (std::size_t i = 0; i < l.transitions.size(); ++i) {
      const AnimatorTransition& t = l.transitions[i];
      if (t.from < -1 || t.from >= nStates || t.to < 0 || t.to >= nStates) return (error = where + ": a transition names no state"), false;
      // One that needs nothing would fire every frame.
      if (t.conditions.empty() && !t.exitTime) return (error = where + ": a transition needs a condition or an exit time"), false;
      for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= nParams) return (error = where + ": a condition names no parameter"), false;
        const AnimatorParameterType type = parameters_[static_cast<std::size_t>(c.parameter)].type;
        const bool boolMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
        const bool orderMode = c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less;
        // If and IfNot go with bools and triggers only, and the other four modes with numbers
        // only. Floats are further held to Greater and Less. So Equals on an int passes, Equals on
        // a float fails the second half, and If on an int fails the first.
        if (boolMode != Boolean(type) || (type == AnimatorParameterType::Float && !orderMode && !boolMode))
          return (error = where + ": condition does not fit parameter '" + parameters_[static_cast<std::size_t>(c.parameter)].name + "'"), false;
      }
      // What is stored are positions in `transitions`, pushed in ascending order, so each list
      // keeps the order of trial. Sources 0, any, 0 give anyState {1} and fromState[0] {0, 2}.
      if (t.from < 0)
        l.anyState.push_back(static_cast<int>(i));
      else
        l.fromState[static_cast<std::size_t>(t.from)].push_back(static_cast<int>(i));
    }
  }
  finished_ = true;
  return true;
}

std::shared_ptr<AnimatorController> AnimatorController::Decode(std::string name, std::string path, std::string_view text,
                                                               std::string& error) {
  Json doc;
  if (!Json::Parse(text, doc, error)) return nullptr;
  if (!doc.IsObject()) return (error = "a controller must be a JSON object"), nullptr;
  // The constructor taking a path is private, which std::make_shared could not call. Every failure
  // from here on returns null and drops the half-built controller with this pointer.
  std::shared_ptr<AnimatorController> c(new AnimatorController(std::move(name), std::move(path)));
  const Json* params = List(doc, "parameters", kMaxParameters, error, "controller");
  if (!params) return nullptr;
  for (const Json& p : params->items())
    if (!ReadParameter(p, *c, error)) return nullptr;
  const Json* clips = List(doc, "clips", kMaxClips, error, "controller");
  if (!clips) return nullptr;
  for (const Json& j : clips->items())
    if (!ReadClip(j, *c, error)) return nullptr;
  const Json* layers = List(doc, "layers", kMaxLayers, error, "controller");
  if (!layers) return nullptr;
  std::size_t states = 0, transitions = 0;
  for (const Json& lj : layers->items()) {
    if (!lj.IsObject()) return (error = "layer: must be an object"), nullptr;
    std::string lname = "Base Layer", defaultState;
    if (!Text(lj, "name", lname, error, "layer", false)) return nullptr;
    const int layer = c->AddLayer(lname);
    const Json* sj = List(lj, "states", kMaxStates, error, "layer '" + lname + "'");
    // List caps one layer's states, the running sum caps all layers together: 3000 and then 2000
    // pass singly, but 5000 exceeds 4096. A text already in `error` is kept, so a failure inside
    // List is not covered by the message about the total.
    if (!sj || (states += sj->size()) > kMaxStates) return error.empty() ? (error = "controller: too many states"), nullptr : nullptr;
    for (const Json& s : sj->items())
      if (!ReadState(s, *c, layer, error)) return nullptr;
    if (!Text(lj, "defaultState", defaultState, error, "layer '" + lname + "'", false)) return nullptr;
    // Taken after the states are in, as the default is looked up among them by name. The reference
    // holds until the next AddLayer, which may move the layers. Without a "defaultState" the index
    // stays 0, the first state.
    AnimatorLayer& l = c->layers()[static_cast<std::size_t>(layer)];
    if (!defaultState.empty() && (l.defaultState = l.FindState(defaultState)) < 0)
      return (error = "layer '" + lname + "': unknown default state '" + defaultState + "'"), nullptr;
    const Json* tj = List(lj, "transitions", kMaxTransitions, error, "layer '" + lname + "'");
    // Counted the same way as the states: per layer in List, and over the whole controller in the
    // sum.
    if (!tj || (transitions += tj->size()) > kMaxTransitions) return error.empty() ? (error = "controller: too many transitions"), nullptr : nullptr;
    for (const Json& t : tj->items())
      if (!ReadTransition(t, *c, layer, error)) return nullptr;
  }
  // The readers have resolved names, but the fit of condition modes to parameter types and the
  // need for a condition or exit time are checked only here, where the lookup tables are built as
  // well.
  if (!c->Finish(error)) return nullptr;
  return c;
}

}  // namespace engine
