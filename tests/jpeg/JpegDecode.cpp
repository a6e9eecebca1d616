/*
 * Decodes a JPEG held in memory to RGB rows, turning the first libjpeg error or warning into a
 * failed result. Decode installs Fail and Message in the error manager, and both leave libjpeg by
 * a longjmp to Decode's setjmp branch. When neither fires, scanlines go straight into the pixel
 * buffer and ok is set last.
 */
#include "JpegDecode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace jpegtest {
namespace {

struct Strict {
  // Must stay the first member: Fail casts cinfo->err, which points here, back to the whole
  // Strict.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  std::string message;
};

void Fail(j_common_ptr cinfo) {
  auto* s = reinterpret_cast<Strict*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  s->message = text;
  std::longjmp(s->jump, 1);
}

// Warnings (level −1) fail as errors; trace messages are ignored.
void Message(j_common_ptr cinfo, int level) {
  if (level < 0) Fail(cinfo);
}

}  // namespace

Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  Decoded out;
  jpeg_decompress_struct cinfo{};
  Strict err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = Fail;
  err.mgr.emit_message = Message;
  if (setjmp(err.jump)) {
    out.error = err.message;
    jpeg_destroy_decompress(&cinfo);
    return out;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  // Each read advances output_scanline, which both picks the row's offset and ends the loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * static_cast<std::size_t>(out.width) * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out.ok = true;
  return out;
}

}  // namespace jpegtest
