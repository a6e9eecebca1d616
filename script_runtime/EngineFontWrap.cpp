// Engine.Font: dynamic fonts and their atlas; the text enums Engine.FontStyle,
// Engine.HorizontalWrapMode and Engine.VerticalWrapMode (Engine.TextAnchor is the layout's).

#include "engine/Font.h"
#include "engine/Utf8.h"
#include "engine/ui/TextGenerator.h"
#include "script_runtime/Bindings.h"
#include "script_runtime/EngineBindings.h"
#include "script_runtime/RowCallback.h"

namespace script {
namespace {

using engine::Font;
using engine::FontStyle;
using RebuiltSlot = RowCallback<23, void(engine::Font*)>;

// A character argument: a string's first code point, or a code point number.
char32_t CharArg(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TNUMBER) return char32_t(lua_tointeger(L, idx));
  std::size_t len = 0;
  const char* s = luaL_checklstring(L, idx, &len);
  std::size_t pos = 0;
  return len ? engine::NextUtf8(std::string_view(s, len), pos) : 0;
}

void PushUv(lua_State* L, engine::Vector2 uv, const char* name) {
  Stack<engine::Vector2>::Push(L, uv);
  lua_setfield(L, -2, name);
}

// font:GetCharacterInfo(ch, size[, style]): found, then the glyph's information as a table.
int GetCharacterInfo(lua_State* L) {
  StackCheck check(L, 2);
  Font* font = CheckObject<Font>(L, 1, false);
  const char32_t ch = CharArg(L, 2);
  const int size = int(luaL_checkinteger(L, 3));
  const auto style = FontStyle(std::clamp(int(luaL_optinteger(L, 4, 0)), 0, 3));
  engine::GlyphInfo g;
  const bool found = font->GetCharacterInfo(ch, g, size, style);
  lua_pushboolean(L, found);
  if (!found) {
    lua_pushnil(L);
    return check.Return();
  }
  lua_createtable(L, 0, 12);
  const std::pair<const char*, int> numbers[] = {{"index", int(g.index)}, {"size", g.size},
                                                 {"style", int(g.style)}, {"minX", g.minX},
                                                 {"maxX", g.maxX},        {"minY", g.minY},
                                                 {"maxY", g.maxY},        {"advance", g.advance}};
  for (const auto& [name, v] : numbers) {
    lua_pushinteger(L, v);
    lua_setfield(L, -2, name);
  }
  PushUv(L, g.uvTopLeft, "uvTopLeft");
  PushUv(L, g.uvTopRight, "uvTopRight");
  PushUv(L, g.uvBottomRight, "uvBottomRight");
  PushUv(L, g.uvBottomLeft, "uvBottomLeft");
  return check.Return();
}

int HasCharacter(lua_State* L) {
  StackCheck check(L, 1);
  Font* font = CheckObject<Font>(L, 1, false);
  lua_pushboolean(L, font->HasCharacter(CharArg(L, 2)));
  return check.Return();
}

void Request(Font* font, std::string text, std::optional<int> size, std::optional<int> style) {
  font->RequestCharacters(text, size.value_or(14), FontStyle(std::clamp(style.value_or(0), 0, 3)));
}

RebuiltSlot Rebuilt() { return Font::textureRebuilt(); }
void SetRebuilt(RebuiltSlot slot) { Font::SetTextureRebuilt(std::move(slot)); }

}  // namespace

void RegisterEngineFont(Binder& b) {
  b.BeginClass<Font, engine::Object>("Font")
      .Method("RequestCharactersInTexture", &Request)
      .Raw("GetCharacterInfo", &GetCharacterInfo)
      .Raw("HasCharacter", &HasCharacter)
      .Method("GetLineHeight", +[](Font* f, int size) { return f->LineHeight(size); })
      .Getter("dynamic", +[](Font*) { return true; })
      .Getter("rebuildCount", &Font::rebuildCount)
      .StaticProperty("textureRebuilt", &Rebuilt, &SetRebuilt);
}

void RegisterEngineFontStyle(Binder& b) {
  b.BeginEnum<FontStyle>("FontStyle")
      .Value("Normal", FontStyle::Normal)
      .Value("Bold", FontStyle::Bold)
      .Value("Italic", FontStyle::Italic)
      .Value("BoldAndItalic", FontStyle::BoldAndItalic)
      .End();
}

void RegisterEngineHorizontalWrapMode(Binder& b) {
  b.BeginEnum<engine::HorizontalWrapMode>("HorizontalWrapMode")
      .Value("Wrap", engine::HorizontalWrapMode::Wrap)
      .Value("Overflow", engine::HorizontalWrapMode::Overflow)
      .End();
}

void RegisterEngineVerticalWrapMode(Binder& b) {
  b.BeginEnum<engine::VerticalWrapMode>("VerticalWrapMode")
      .Value("Truncate", engine::VerticalWrapMode::Truncate)
      .Value("Overflow", engine::VerticalWrapMode::Overflow)
      .End();
}

}  // namespace script
