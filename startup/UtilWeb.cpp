// Util: the blocking web request and the URL check, on libcurl and the transfer core's trust.
#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "engine/TransferCore.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;
constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

struct EasyCleanup {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const size_t n = size * count;
  if (body->size() + n > kMaxBodyBytes) return 0;  // aborts the transfer
  body->append(data, n);
  return n;
}

struct Response {
  long status = 0;
  std::string body;
};

Response Get(const std::string& url) {
  engine::TransferCore::GlobalSetUp();
  const std::unique_ptr<CURL, EasyCleanup> h(curl_easy_init());
  if (!h) throw std::runtime_error("HttpWebRequest: cannot create a request");
  Response response;
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_COOKIEFILE, "");  // a fresh in-memory cookie store per request
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  engine::TransferCore::UseSharedTrust(h.get());
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &response.body);
  const CURLcode rc = curl_easy_perform(h.get());
  if (rc != CURLE_OK)
    throw std::runtime_error("HttpWebRequest " + url + ": " + (error[0] != '\0' ? error : curl_easy_strerror(rc)));
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace

void Util::HttpWebRequest(const std::string& url, const TextCallback& onResponse, const TextCallback& onError) {
  const Response response = Get(url);
  const bool failed = response.status >= 400;
  // A response without body bytes has no body stream to read.
  if (response.body.empty()) {
    if (onError) onError("Response Stream is Null!!!");
    return;
  }
  const std::string text = TextCodec::SanitizeUtf8(response.body);
  const TextCallback& target = failed ? onError : onResponse;
  if (target) target(text);
}

bool Util::CheckHttpUrl(const std::string& text) { return engine::TransferCore::CheckUrl(text).empty(); }

}  // namespace hostcore
