#pragma once
// The streaming receiver of one resumable download: it appends the body to "<save path>.temp"
// and tells its listeners the whole length and the progress. Only a response that continues
// the file is appended: a 206 whose Content-Range starts at the file's length; a 200 (the
// server ignored the range) starts the file again; anything else appends nothing and the
// request reports it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DownloadHandler.h"
#include "script_delegates/DelegateTypes.h"

namespace hostcore {

class DownloadHandlerEx final : public engine::ScriptedDownloadHandler {
 public:
  static constexpr std::size_t kBufferBytes = 204800;

  // Opens or creates the ".temp" file (and its folder). Throws std::runtime_error for a path
  // outside the writable root, a ".temp" another live handler holds, or an I/O failure.
  explicit DownloadHandlerEx(const std::string& filePath);
  ~DownloadHandlerEx() override;

  // Null callbacks are ignored; there is no removal.
  void RegisteReceiveTotalLengthBack(const script::Lang_Action_int& cb);
  void RegisteProgressBack(const script::Lang_Action_float& cb);
  // Called once, with the save path, when a good response's whole body has arrived.
  void RegisteCompleteBack(const script::Lang_Action_string& cb);
  // Closes the file; later calls do nothing.
  void OnDispose();

  int ContentLength() const { return contentLength_; }
  int DownedLength() const { return downedLength_; }
  const std::string& FileName() const { return fileName_; }
  std::string FileNameTemp() const { return fileName_ + ".temp"; }
  std::string DirectoryPath() const;
  const std::string& savePath() const { return savePath_; }
  bool isOpen() const { return fd_ >= 0; }

  bool ReceiveResponse(const engine::TransferHead& head) override;
  void CompleteContent() override;
  void Dispose() override;

 protected:
  bool ReceiveData(const std::vector<std::uint8_t>& buffer, int length) override;
  void ReceiveContentLength(int length) override;

 private:
  enum class Mode { Append, Discard };

  std::string savePath_;
  std::string fileName_;
  std::string tempKey_;  // the open ".temp", as registered among the live handlers
  int fd_ = -1;
  int contentLength_ = 0;
  int downedLength_ = 0;
  Mode mode_ = Mode::Append;
  bool completed_ = false;
  std::vector<script::Lang_Action_int> eventTotalLength_;
  std::vector<script::Lang_Action_float> eventProgress_;
  std::vector<script::Lang_Action_string> eventComplete_;
};

}  // namespace hostcore
