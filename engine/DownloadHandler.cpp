/*
 * Supplies the receivers' default behaviour, the in-memory and the piecewise receiver, and the
 * conversion of a PEM certificate to DER. The base hooks accept and ignore what they get, so a
 * subclass must supply only ReceiveBytes.
 */
#include "engine/DownloadHandler.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace engine {

DownloadHandler::~DownloadHandler() = default;

bool DownloadHandler::ReceiveResponse(const TransferHead&) { return true; }
void DownloadHandler::ReceiveLength(std::int64_t) {}
void DownloadHandler::CompleteContent() {}
void DownloadHandler::Dispose() { disposed_ = true; }

const std::vector<std::uint8_t>& DownloadHandler::data() const {
  // One shared empty vector gives handlers that keep no body something to return by reference.
  static const std::vector<std::uint8_t> kNone;
  return kNone;
}

std::string DownloadHandler::text() const {
  const auto& d = data();
  std::string_view body(reinterpret_cast<const char*>(d.data()), d.size());
  // Drops a leading UTF-8 byte order mark, so it does not become part of the text.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  return std::string(body);
}

void DownloadHandler::Finish() {
  if (done_) return;
  // Set before the callback, so a second or nested Finish does not complete the content twice.
  done_ = true;
  CompleteContent();
}

bool DownloadHandlerBuffer::ReceiveBytes(const std::uint8_t* data, std::size_t size) {
  if (disposed()) return false;
  data_.insert(data_.end(), data, data + size);
  return true;
}

void DownloadHandlerBuffer::Dispose() {
  DownloadHandler::Dispose();
  // Swapping with a temporary frees the storage; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(data_);
}

ScriptedDownloadHandler::ScriptedDownloadHandler(std::size_t bufferSize) {
  if (bufferSize == 0) throw std::invalid_argument("a download handler's buffer needs at least one byte");
  buffer_.resize(bufferSize);
}

int ScriptedDownloadHandler::Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ScriptedDownloadHandler::ReceiveBytes(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // With a 4-byte buffer, 10 bytes go out as 4, 4 and 2. The buffer is not wiped in between, so
    // bytes past the given length are left over from the previous piece.
    const std::size_t n = std::min(size, buffer_.size());
    std::copy(data, data + n, buffer_.begin());
    if (!ReceiveData(buffer_, static_cast<int>(n))) return false;
    data += n;
    size -= n;
  }
  return true;
}

void ScriptedDownloadHandler::ReceiveLength(std::int64_t length) { ReceiveContentLength(Saturate(length)); }
bool ScriptedDownloadHandler::ReceiveData(const std::vector<std::uint8_t>&, int) { return true; }
void ScriptedDownloadHandler::ReceiveContentLength(int) {}
void ScriptedDownloadHandler::CompleteContent() {}

CertificateHandler::~CertificateHandler() = default;
bool CertificateHandler::ValidateCertificate(const std::vector<std::uint8_t>&) { return true; }

std::vector<std::uint8_t> CertificateDer(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  std::vector<std::uint8_t> der;
  if (!cert) return der;
  // The first call only measures. The second writes and advances its pointer, hence the separate
  // `p`.
  const int n = i2d_X509(cert, nullptr);
  if (n > 0) {
    der.resize(static_cast<std::size_t>(n));
    unsigned char* p = der.data();
    i2d_X509(cert, &p);
  }
  X509_free(cert);
  return der;
}

}  // namespace engine
