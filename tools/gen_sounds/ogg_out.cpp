// Ogg Vorbis output for the music. The stream serial is fixed and the encoder
// is deterministic, so the same samples always give the same file.
#include <vorbis/vorbisenc.h>

#include <cstdio>

#include "gen_sounds/music.h"
#include "gen_sounds/synth.h"

namespace {

constexpr int kOggSerial = 0x7E55A200;
constexpr float kVorbisQuality = 0.4f;
constexpr int kChunkFrames = 4096;

// Writes every page the stream has ready (all of them when flushing).
bool WritePages(ogg_stream_state* os, FILE* f, bool flush) {
  ogg_page og;
  while (flush ? ogg_stream_flush(os, &og) : ogg_stream_pageout(os, &og)) {
    if (fwrite(og.header, 1, (size_t)og.header_len, f) != (size_t)og.header_len) return false;
    if (fwrite(og.body, 1, (size_t)og.body_len, f) != (size_t)og.body_len) return false;
  }
  return true;
}

// Moves finished blocks through the encoder into pages; true at end of stream.
bool DrainEncoder(vorbis_dsp_state* vd, vorbis_block* vb, ogg_stream_state* os, FILE* f, bool* ok) {
  bool eos = false;
  ogg_packet op;
  while (vorbis_analysis_blockout(vd, vb) == 1) {
    vorbis_analysis(vb, nullptr);
    vorbis_bitrate_addblock(vb);
    while (vorbis_bitrate_flushpacket(vd, &op)) {
      ogg_stream_packetin(os, &op);
      if (!WritePages(os, f, false)) *ok = false;
      if (op.e_o_s) eos = true;
    }
  }
  return eos;
}

}  // namespace

int WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                   const std::vector<float>& right) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return -1;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, kVorbisQuality) != 0) {
    vorbis_info_clear(&vi);
    fclose(f);
    return -1;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ARTIST", "Tessaroon");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);

  bool ok = true;
  ogg_packet header, header_comm, header_code;
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  // The audio starts on a fresh page, as players expect.
  if (!WritePages(&os, f, true)) ok = false;

  size_t total = left.size();
  size_t pos = 0;
  bool eos = false;
  bool ended = false;
  while (!eos && !ended) {
    if (pos < total) {
      size_t n = total - pos < (size_t)kChunkFrames ? total - pos : (size_t)kChunkFrames;
      float** buf = vorbis_analysis_buffer(&vd, (int)n);
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = left[pos + i];
        buf[1][i] = right[pos + i];
      }
      vorbis_analysis_wrote(&vd, (int)n);
      pos += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
      ended = true;
    }
    eos = DrainEncoder(&vd, &vb, &os, f, &ok);
  }
  if (!WritePages(&os, f, true)) ok = false;

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (fclose(f) != 0) ok = false;
  return ok ? 0 : -1;
}
