#pragma once
// One HTTP request for scripts with a polling surface (done flag, progress, error text, body as
// bytes, text or picture) over the HTTP client library, awaitable by routines. Secure requests
// are verified (CustomVerifier over the standard check). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DownloadHandler.h"
#include "engine/Enumerator.h"
#include "engine/HttpClient.h"
#include "engine/Texture2D.h"
#include "engine/WebForm.h"
#include "script_delegates/DelegateTypes.h"

namespace hostcore {

class BestHttpWWWForm;

// The standard check already passed when it is asked: it takes what that check took.
class CustomVerifier final : public engine::HttpCertificateVerifier {
 public:
  bool IsValid(const engine::HttpUri& uri, const engine::HttpCertificateChain& chain) override;
};

// The certificate handler scripts attach to engine web requests: the standard check.
class WebRequestCertificate final : public engine::CertificateHandler {
 public:
  bool ValidateCertificate(const std::vector<std::uint8_t>& certificate) override;
};

class BestHttpWWW final : public engine::Enumerator {
 public:
  explicit BestHttpWWW(const std::string& url);
  BestHttpWWW(const std::string& url, const BestHttpWWWForm& form);
  BestHttpWWW(const std::string& url, std::vector<std::uint8_t> postData);
  // The engine's form object: verified and POSTed like the others.
  BestHttpWWW(const std::string& url, const engine::WebForm& form);

  void SetConnectTimeout(double seconds);
  void SetTimeout(double seconds);
  void SetCallback(const script::Http_RequestFinished& callback);

  // Null when disposed.
  std::shared_ptr<engine::HttpRequest> Send();
  void Abort();
  void Dispose();

  bool isDone() const;
  float progress() const;
  float uploadProgress() const;
  int bytesDownloaded() const;
  // Nil before a response.
  std::optional<std::vector<std::uint8_t>> bytes() const;
  std::optional<std::string> text() const;  // UTF-8, ill-formed bytes as U+FFFD
  // Null before a response and for bytes that are no picture the engine decodes.
  std::shared_ptr<engine::Texture2D> texture() const;
  // By the request's state (nil while running and after success).
  std::optional<std::string> error() const;

  bool MoveNext() override { return m_httpRequest && !isDone(); }

  static std::string EscapeURL(const std::string& s, const std::string& encoding);
  static std::string UnEscapeURL(const std::string& s, const std::string& encoding);

  const std::shared_ptr<engine::HttpRequest>& request() const { return m_httpRequest; }

 private:
  std::shared_ptr<engine::HttpResponse> Response() const;
  void Secure();

  std::shared_ptr<engine::HttpRequest> m_httpRequest;
};

// Fields and binary parts copied into a request by SetForm, in the order added.
class BestHttpWWWForm {
 public:
  struct BestHttpField {
    std::string fieldName;
    std::string value;
    std::optional<std::string> e;  // the text encoding, when one is set
  };
  struct BestHttpBinaryData {
    std::string fieldName;
    std::vector<std::uint8_t> contents;
    std::optional<std::string> fileName, mimeType;
  };

  void AddField(const std::string& fieldName, const std::string& value, std::optional<std::string> encoding);
  void AddBinaryData(const std::string& fieldName, std::vector<std::uint8_t> contents,
                     std::optional<std::string> fileName, std::optional<std::string> mimeType);
  // Nothing for a null request. A content type goes with a part only beside a file name.
  void SetForm(const std::shared_ptr<engine::HttpRequest>& request) const;

  std::vector<BestHttpField> tempFieldList;
  std::vector<BestHttpBinaryData> tempBinaryDataList;
};

}  // namespace hostcore
