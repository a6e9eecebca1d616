/*
 * Keeps the push token in one guarded global and brings up the cloud SDK. Tokens come either from
 * the host activity as JSON or from the SDK's own messaging; SetToken stores one and forwards it
 * to attribution, while StoreToken only stores. Start opens the dynamic-link listener once the
 * dependency check succeeds and then raises the initialised flag, which FirebaseUtil tests before
 * it logs events.
 */
#include "platform/sdk/FirebaseManager.h"

#include <mutex>

#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/sdk/AppsFlyerUtil.h"
#include "platform/sdk/FirebaseUtil.h"
#include "platform/sdk/MainThread.h"
#include "script_host/NotificationToLua.h"

namespace hostcore {

namespace {
std::mutex g_tokenMutex;
std::optional<std::string> g_token;  // guarded by g_tokenMutex

void StoreToken(const std::string& token) {
  std::lock_guard lock(g_tokenMutex);
  g_token = token;
}
}  // namespace

std::string FirebaseManager::MaskToken(const std::string& token) {
  // A cut inside a multi-byte character moves back to its start: five ASCII letters, a two-byte
  // "é" and more text give 6, which lands on the second byte of "é", so the cut becomes 5. A
  // 152-byte token starting "abcdefgh" shows as "abcdef…152"; the length is in bytes.
  std::size_t cut = std::min<std::size_t>(6, token.size());
  // Never split a UTF-8 sequence.
  while (cut > 0 && cut < token.size() && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;
  return token.substr(0, cut) + "…" + std::to_string(token.size());
}

std::string FirebaseManager::GetFirebaseToken() { return GetToken().value_or(""); }

std::optional<std::string> FirebaseManager::GetToken() {
  std::lock_guard lock(g_tokenMutex);
  return g_token;
}

void FirebaseManager::SetToken(const std::string& token) {
  // The lock is released before attribution is called, so that call never runs under g_tokenMutex.
  StoreToken(token);
  AppsFlyerUtil::UpdateServerUninstallToken(token);
}

void FirebaseManager::OnFirebaseTokenRsp(const std::string& json) {
  engine::Json doc;
  std::string error;
  if (!engine::Json::Parse(json, doc, error) || !doc.IsObject()) {
    // The text is not logged: it may hold the token.
    engine::Log::Warning("OnFirebaseTokenRsp：the message is not a JSON object; the token is kept");
    return;
  }
  // An object without "token" gives an empty text that is stored like any other; GetToken then
  // holds an empty string instead of nullopt.
  const std::string token = doc.Has("token") ? doc["token"].Text() : std::string();
  engine::Log::Info("OnFirebaseTokenRsp：" + MaskToken(token));
  SetToken(token);
}

void FirebaseManager::OnMsgReceived(const std::string& json) {
  engine::Log::Info("OnMsgReceived" + json);
  NotificationToLua::Raise(NotificationToLua::OnFirebaseMsgReceived, json);
}

void FirebaseManager::Start() {
  device::CloudSdk::Get().CheckAndFixDependencies([state = state_](device::DependencyStatus status) {
    // Stored before the test, so dependencyStatus() also reports why a start failed.
    state->status.store(status);
    if (status != device::DependencyStatus::Available) {
      engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                         device::DependencyStatusName(status));
      return;
    }
    engine::Log::Info("Init FirebaseDynamiclink");
    device::CloudSdk::Get().SubscribeDynamicLinks([](const std::string& link) {
      engine::Log::Info("Received dynamic link " + link);
      FirebaseUtil::SetDynamicLink(link);
    });
    // Set last, so whoever sees the flag true knows the link subscription has already been made.
    initialized.store(true);
  });
}

void FirebaseManager::InitFirebaseMessaging() {
  engine::Log::Info("Init FirebaseMessaging");
  device::CloudSdk& sdk = device::CloudSdk::Get();
  sdk.SubscribeTokenReceived([](const std::string& token) {
    engine::Log::Info("Received Registration Token: " + MaskToken(token));
    SetToken(token);
  });
  sdk.SubscribeMessageReceived([](const device::CloudSdk::Message& m) {
    engine::Log::Info("Received a new message from: " + m.from);
    std::string id, title, body, elva;
    // The texts stay empty unless the message has an id, and id, title and body also need a
    // notification. The script event is raised in every case.
    if (m.messageId) {
      if (m.notification) {
        id = *m.messageId;
        title = m.notification->first;
        body = m.notification->second;
      }
      if (auto it = m.data.find("elva"); it != m.data.end()) elva = it->second;
    }
    // The slot is read on the main thread, at the drain.
    PostToMain([id, title, body, elva] {
      NotificationToLua::Raise(NotificationToLua::OnCloudMessageReceived, id, title, body, elva);
    });
  });
  sdk.RequestToken([](const std::optional<std::string>& token) {
    // No answer leaves the stored token as it was.
    if (!token) return;
    engine::Log::Info("firebase token:" + MaskToken(*token));
    // Stores only; unlike the subscription above, this path does not tell attribution.
    StoreToken(*token);
  });
}

void FirebaseManager::Reset() {
  initialized.store(false);
  std::lock_guard lock(g_tokenMutex);
  g_token.reset();
}

}  // namespace hostcore
