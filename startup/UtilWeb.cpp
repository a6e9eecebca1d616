// Util: the blocking web request and the URL check; HttpGet, the one blocking GET.
#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "engine/TransferCore.h"
#include "startup/HttpGet.h"
#include "startup/TextCodec.h"
#include "startup/Util.h"

namespace hostcore {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<std::pair<std::string*, std::size_t>*>(user);
  const size_t n = size * count;
  if (sink->first->size() + n > sink->second) return 0;  // aborts the transfer
  sink->first->append(data, n);
  return n;
}

struct EasyCleanup {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

}  // namespace

HttpGetResponse HttpGet(const std::string& url, const HttpGetLimits& limits) {
  engine::TransferCore::GlobalSetUp();
  const std::unique_ptr<CURL, EasyCleanup> h(curl_easy_init());
  if (!h) throw std::runtime_error("cannot create a request");
  HttpGetResponse response;
  std::pair<std::string*, std::size_t> sink{&response.body, limits.maxBodyBytes};
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT_MS, limits.totalMs);
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_COOKIEFILE, "");  // a fresh in-memory cookie store per request
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  engine::TransferCore::UseSharedTrust(h.get());
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(h.get());
  if (rc != CURLE_OK) throw std::runtime_error(error[0] != '\0' ? error : curl_easy_strerror(rc));
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}


void Util::HttpWebRequest(const std::string& url, const TextCallback& onResponse, const TextCallback& onError) {
  HttpGetResponse response;
  try {
    response = HttpGet(url, HttpGetLimits{});
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("HttpWebRequest " + url + ": " + e.what());
  }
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
