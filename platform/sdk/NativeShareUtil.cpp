/*
 * Turns a JSON description into a share-plugin request and opens the sheet. ShareText and
 * ShareTexture each parse it with Describe, fill in their own part (the text or the PNG file) and
 * pass the request to Open, which adds the title, the targets and the completion that calls the
 * script back.
 */
#include "platform/sdk/NativeShareUtil.h"

#include <stdexcept>

#include "device/SharePlugin.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace hostcore {

namespace {

engine::Json Describe(const char* operation, const std::string& jsonStr) {
  engine::Json doc;
  std::string error;
  // A parse failure and a valid document of another kind, such as an array, end in the same
  // exception; the parser's own error text is not passed on.
  if (!engine::Json::Parse(jsonStr, doc, error) || !doc.IsObject())
    throw std::invalid_argument(std::string("NativeShareUtil.") + operation +
                                ": the share description is not a JSON object");
  return doc;
}

void Open(const char* operation, const engine::Json& doc, device::SharePlugin::Request request,
          script::LuaFunction callback) {
  if (doc.Has("title")) request.title = doc["title"].Text();
  for (const engine::Json& t : doc["target"].items()) {
    if (!t.Has("packageName") || !t.Has("className"))
      throw std::invalid_argument(std::string("NativeShareUtil.") + operation +
                                  ": a target needs \"packageName\" and \"className\"");
    request.targets.emplace_back(t["packageName"].Text(), t["className"].Text());
  }
  // The completion owns the script function, which therefore outlives this call; without one the
  // result is only logged.
  request.completion = [callback = std::move(callback)](int result, const std::string& app) {
    engine::Log::Info("NativeShareUtil: share result " + std::to_string(result) + ", app " + app);
    if (callback) callback.Call(result, app);
  };
  device::SharePlugin::Open(std::move(request));
}

}  // namespace

std::string NativeShareUtil::FileName(const std::string& requested) {
  // Both slash kinds separate: "shots/a.png" gives "a.png", while "shots/" leaves an empty name
  // and so becomes "Image.png".
  const std::size_t slash = requested.find_last_of("/\\");
  std::string name = slash == std::string::npos ? requested : requested.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return "Image.png";
  return name;
}

void NativeShareUtil::ShareText(const std::string& jsonStr, script::LuaFunction callback) {
  const engine::Json doc = Describe("ShareText", jsonStr);
  device::SharePlugin::Request request;
  request.text = doc.Has("text") ? doc["text"].Text() : std::string();
  Open("ShareText", doc, std::move(request), std::move(callback));
}

void NativeShareUtil::ShareTexture(engine::Texture2D* texture, const std::string& jsonStr,
                                   script::LuaFunction callback) {
  const engine::Json doc = Describe("ShareTexture", jsonStr);
  if (!texture) throw std::invalid_argument("NativeShareUtil.ShareTexture: no texture");
  device::SharePlugin::Request request;
  // The plug-in writes a file under this name: it must not name a folder or climb out.
  const std::string name = FileName(doc.Has("createdFileName") ? doc["createdFileName"].Text() : "Image.png");
  // The bytes are PNG whatever extension the requested name carries.
  request.files.push_back({name, texture->EncodeToPNG()});
  Open("ShareTexture", doc, std::move(request), std::move(callback));
}

}  // namespace hostcore
