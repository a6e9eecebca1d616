// Every bound class is where scripts look for it, with every name of its surface, and nothing
// that is meant to stay host-only.

#include "BindingsFixture.h"
#include "script_host/LuaWrapCompatible.h"

namespace {

// Holds the expected script surface as data and compares it with what the bindings registered.
// Each row names a class table and the functions, variables and absent names to look for; one test
// walks the rows and asks Lua for the type of each name. The other tests check which module a
// class lives in, how the alias script renames it, and how constructors and printing behave. A new
// function on a bound class needs a row entry here, or nothing in this check notices if it later
// disappears.
struct Surface {
  // A dotted path from the global table. It is pasted into a Lua expression, so it must be valid
  // Lua as it stands.
  const char* table;
  std::vector<const char*> functions;
  std::vector<const char*> variables;  // read through the class table, any non-nil value
  // Names that must read as nil through the class table, so binding one of them by accident fails
  // the test.
  std::vector<const char*> absent;
};

// The rows use the registered names, prefix included, because the walk over them does not run the
// alias script.
const std::vector<Surface> kSurfaces = {
    {"HostCore.Util",
     {"Log", "LogWarning", "LogError", "LogException", "CheckEnvironment", "CheckRuntimeFile", "GetPlatform",
      "ClearMemory", "UnloadUnusedAssets", "UObjectDestroyed", "ClearChild", "CallMethod", "ParseIpFromHost",
      "GetIPAddress", "Vibrate", "SaveToPlayerPrefs", "GetFromPlayerPrefs", "CopyToClipboard", "CaptureScreenShot",
      "GetUploadedImage", "HasFile", "CreateDirectory", "ReadFile", "WriteFile", "ReadBytes", "WriteBytes",
      "WriteAllLines", "DeleteFile", "RemoveFile", "RenameFile", "DeleteDirectory", "ClearDirectory",
      "DeleteSomeKindFiles", "GetAllFileNameWithExtension", "GetFilesSizeEndsWith", "LoadFileByXXTea",
      "SaveFileByXXTea", "ToUTF8Bytes", "FromUTF8Bytes", "StrEncode", "Base64", "EncodeBase64", "DecodeBase64",
      "Md5", "Md5_GB", "md5file", "HmacSHA256", "UrlEncode", "EncodeNonAsciiCharacters",
      "DecodeEncodedNonAsciiCharacters", "DecompressGZip", "ByteToLuaByteBuffer", "LuaByteBufferToByte",
      "AESEncrypt", "AESDecrypt", "RSAEncrypt", "RSADecrypt", "Int", "Long", "Float", "String", "IsNullOrEmpty",
      "Random", "RandomF", "GetTime", "GetTimeStamp", "GetTimeFormat", "MergeChip", "GetAllSectionsItems",
      "HttpWebRequest", "CheckHttpUrl"},
     {"dataPath", "wwwPath", "userPath", "logPath", "captureScreenPath", "hasLog", "NetAvailable", "IsWifi"},
     {"New"}},
    {"HostCore.Tebrix_AppConst",
     {"Reset", "New"},
     {"DebugMode", "LuaBundleMode", "UseResourcesLoad", "splashMode", "GameFrameRate", "ExtName", "viewScale",
      "AssetsConfig", "FrameworkRoot", "ClientLuaRoot", "GamePath", "Encryption", "OffsetEncryption", "OffsetLen"},
     {}},
    {"AppInfo",
     {"New"},
     {"buildMenuName", "version", "androidVersionCode", "width", "height", "GameName", "MixPrefix", "centerName",
      "PackageName", "Country", "ChannelID", "SpeedText", "moduleName", "InPackGameID", "BuglyAppId",
      "InPackGameName"},
     {}},
    {"HostCore.Tebrix_ResourceManager",
     {"New", "AddBundle", "UnloadBundle", "UnloadHallAssetBundles", "UnloadGameAssetBundles", "LoadAssetBundle",
      "LoadAsset", "LoadAssetSprite", "LoadAssets", "LoadAssetsAsync", "LoadAssetAsync", "LoadPrefab",
      "ReleaseHallAssets"},
     {},
     {"OnLoadAssetAsync", "TryGetObjectFromAssets", "AddObjToAssets", "CommonBundles"}},
    {"HostCore.Tebrix_SceneManager", {"New", "ChangeScene", "GetCurSceneName"}, {}, {"ChangeSceneAsync", "OnChangeScene"}},
    {"HostCore.Tebrix_SoundManager",
     {"New", "PlayBacksound", "PlaySound", "PlayExtendSound", "StopExtendSound", "SetBackMusicVolume",
      "SetSoundVolume"},
     {},
     {"Inst", "LoadAudioClip", "_volume", "_effectVolume"}},
    {"Client", {"Init", "New"}, {}, {}},
};

class SurfaceTest : public BindingsFixture {};

TEST_F(SurfaceTest, EveryClassHasItsNamesInItsModule) {
  for (const Surface& s : kSurfaces) {
    for (const char* f : s.functions)
      EXPECT_EQ(Eval<std::string>("type(" + std::string(s.table) + "." + f + ")"), "function") << s.table << "." << f;
    // Asking for the type instead of the value lets a variable that is false pass: its type is
    // 'boolean', and only a missing one gives 'nil'.
    for (const char* v : s.variables)
      EXPECT_NE(Eval<std::string>("type(" + std::string(s.table) + "." + v + ")"), "nil") << s.table << "." << v;
    // Reading an unknown name has to give nil; a class table that raised an error instead would
    // fail here as well.
    for (const char* a : s.absent)
      EXPECT_EQ(Eval<std::string>("type(" + std::string(s.table) + "." + a + ")"), "nil") << s.table << "." << a;
  }
}

TEST_F(SurfaceTest, PrefixedClassesAreNotInTheGlobalTableAndPlainOnesAreNotInHostCore) {
  // Covers both directions: classes of HostCore must not leak into the global table, and the
  // global AppInfo and Client must not appear in HostCore.
  for (const char* expr : {"Tebrix_AppConst", "Util", "HostCore.AppInfo", "HostCore.Client", "Tebrix_SoundManager"})
    EXPECT_EQ(Eval<std::string>(std::string("type(") + expr + ")"), "nil") << expr;
}

TEST_F(SurfaceTest, TheAliasScriptGivesThePrefixedClassesTheirPlainNames) {
  // The script changes the class tables of this Lua state, so the prefixed names can be used only
  // before this call.
  hostcore::LuaWrapCompatible::Run(Lua());
  for (const char* plain : {"HostCore.AppConst", "HostCore.SoundManager", "HostCore.ResourceManager",
                            "HostCore.SceneManager", "HostCore.Util", "AppInfo", "Client"})
    EXPECT_EQ(Eval<std::string>(std::string("type(") + plain + ")"), "table") << plain;
  // The alias is a move and not a copy: once it has run, the prefixed names are gone.
  for (const char* prefixed : {"HostCore.Tebrix_AppConst", "HostCore.Tebrix_SoundManager",
                               "HostCore.Tebrix_ResourceManager", "HostCore.Tebrix_SceneManager"})
    EXPECT_EQ(Eval<std::string>(std::string("type(") + prefixed + ")"), "nil") << prefixed;
  // Reads a static variable through the new name, which shows that the alias leads to the working
  // class table and not to an empty one.
  EXPECT_EQ(Eval<int>("HostCore.AppConst.OffsetLen"), 128);
}

TEST_F(SurfaceTest, ConstructorsMakeInstancesAndTakeNoArguments) {
  // The list mixes classes from HostCore, the global table and IO, so the full path in the error
  // text is checked for each kind of module.
  for (const std::string path : {"HostCore.Tebrix_SceneManager", "HostCore.Tebrix_SoundManager",
                                 "HostCore.Tebrix_ResourceManager", "HostCore.Tebrix_AppConst", "AppInfo", "Client",
                                 "Tebrix_NotificationToLua", "IO.Tebrix_LauncherArgs", "IO.Tebrix_EngineLogger"}) {
    // A metatable shows that New answered a bound object and not a bare value such as a number or
    // nil.
    EXPECT_TRUE(Eval<bool>("getmetatable(" + path + ".New()) ~= nil")) << path;
    // One surplus argument is refused instead of ignored, and the message names the constructor by
    // its full path.
    EXPECT_NE(ErrorOf(path + ".New(1)").find("invalid arguments to ctor method: " + path + ".New"), std::string::npos)
        << path;
  }
}

TEST_F(SurfaceTest, InstancesPrintTheirClassAndClientInitRunsWithoutANativeLayer) {
  // An instance may print more after its class name, so the pattern keeps only the leading
  // letters, digits, underscores and dots. The class table on the next check prints the bare name.
  EXPECT_EQ(Eval<std::string>("tostring(HostCore.Tebrix_ResourceManager.New()):match('^[%w_.]+')"),
            "HostCore.Tebrix_ResourceManager");
  EXPECT_EQ(Eval<std::string>("tostring(HostCore.Tebrix_ResourceManager)"), "HostCore.Tebrix_ResourceManager");
  EXPECT_EQ(ErrorOf("Client.Init()"), "");
}

}  // namespace
