#pragma once
// What receives a web request's response body. A request hands it the response head, then the
// body in order, then tells it the body is complete; all on the main thread.
//   DownloadHandlerBuffer    keeps the body in memory
//   ScriptedDownloadHandler  owns one buffer given at construction and passes the body on in
//                            pieces no longer than it (the base of script-facing receivers)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TransferCore.h"

namespace engine {

class DownloadHandler {
 public:
  virtual ~DownloadHandler();
  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

  // The request's entry points. Main thread only.
  // The final response head, before any body byte; false refuses the response (the request
  // fails with it). The default takes every response.
  virtual bool ReceiveResponse(const TransferHead& head);
  // A piece of the body; false stops the transfer.
  virtual bool ReceiveBytes(const std::uint8_t* data, std::size_t size) = 0;
  // The body length the response announced (not called when it announced none).
  virtual void ReceiveLength(std::int64_t length);
  // The whole body has arrived.
  virtual void CompleteContent();
  // Releases what the handler holds; later calls do nothing. Its request calls it when it is
  // disposed with the handler.
  virtual void Dispose();

  bool isDone() const { return done_; }
  bool disposed() const { return disposed_; }
  // The body kept so far (DownloadHandlerBuffer only; empty otherwise).
  virtual const std::vector<std::uint8_t>& data() const;
  std::string text() const;

  // Marks the body complete and calls CompleteContent (the request's end).
  void Finish();

 protected:
  DownloadHandler() = default;

 private:
  bool done_ = false;
  bool disposed_ = false;
};

class DownloadHandlerBuffer final : public DownloadHandler {
 public:
  DownloadHandlerBuffer() = default;
  bool ReceiveBytes(const std::uint8_t* data, std::size_t size) override;
  const std::vector<std::uint8_t>& data() const override { return data_; }
  void Dispose() override;

 private:
  std::vector<std::uint8_t> data_;
};

class ScriptedDownloadHandler : public DownloadHandler {
 public:
  // The buffer the body passes through; at least one byte.
  explicit ScriptedDownloadHandler(std::size_t bufferSize);

  bool ReceiveBytes(const std::uint8_t* data, std::size_t size) final;
  void ReceiveLength(std::int64_t length) final;
  void CompleteContent() override;

  // A 64-bit length as the 32-bit value scripts see, saturated.
  static int Saturate(std::int64_t v);

 protected:
  // One piece of the body in the first `length` bytes of `buffer`; false stops receiving.
  virtual bool ReceiveData(const std::vector<std::uint8_t>& buffer, int length);
  virtual void ReceiveContentLength(int length);
  const std::vector<std::uint8_t>& buffer() const { return buffer_; }

 private:
  std::vector<std::uint8_t> buffer_;
};

// Checks a secure request's server certificate after the standard check has passed: it can
// only refuse. The default takes what the standard check took.
class CertificateHandler {
 public:
  virtual ~CertificateHandler();
  // The server's leaf certificate (DER bytes); false fails the request.
  virtual bool ValidateCertificate(const std::vector<std::uint8_t>& certificate);
  virtual void Dispose() {}
};

// The DER bytes of the first certificate of PEM text; empty when there is none.
std::vector<std::uint8_t> CertificateDer(const std::string& pem);

}  // namespace engine
