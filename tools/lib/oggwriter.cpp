/*
 * Encodes PCM to OGG Vorbis in memory and builds sine-tone input for it. EncodeOgg sets up a VBR
 * encoder and flushes the three header packets to pages before any audio. It then feeds the
 * samples in pieces of up to 1024 frames, drains the encoded blocks into packets and the packets
 * into pages, and appends every page to one byte vector. MakeSine supplies interleaved samples,
 * MakeSineOgg chains the two, and WriteBytes stores the result.
 */
#include "tools/lib/oggwriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools {

namespace {
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate, float quality) {
    std::vector<uint8_t> out;
    // An empty result is the failure signal, which WriteSineOgg checks.
    if (channels < 1 || channels > 2 || rate <= 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only vi has been set up at this point, so only vi is cleared.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20240611);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    // A trailing partial frame, such as an odd sample count in stereo, is dropped.
    const size_t frames = pcm.size() / size_t(channels);
    const size_t piece = 1024;
    bool eos = false;
    // Once every frame is fed, one more pass with n == 0 tells the encoder that the data has
    // ended. The loop stops when a page marked end-of-stream appears.
    for (size_t at = 0; !eos;) {
        size_t n = frames - at < piece ? frames - at : piece;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, (int)n);
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = pcm[(at + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, (int)n);
            at += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of data
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // If the final pass produced no end-of-stream page, the remaining data is flushed and the
        // loop is stopped anyway, so it cannot spin forever.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<int16_t> MakeSine(int channels, int rate, double seconds, double frequency, double amplitude) {
    // The frame count is rounded, so 0.4 s at 22050 Hz gives 8820 frames.
    size_t frames = (size_t)std::llround(seconds * rate);
    std::vector<int16_t> pcm(frames * size_t(channels));
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i) {
        double v = std::sin(twoPi * frequency * double(i) / rate) * amplitude * 32767.0;
        // Every channel gets the same sample.
        for (int c = 0; c < channels; ++c) pcm[i * channels + c] = (int16_t)std::lround(v);
    }
    return pcm;
}

std::vector<uint8_t> MakeSineOgg(int channels, int rate, double seconds, double frequency, double amplitude) {
    return EncodeOgg(MakeSine(channels, rate, seconds, frequency, amplitude), channels, rate);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and the call succeeds only if both the write
    // and the close did.
    return std::fclose(f) == 0 && ok;
}

bool WriteSineOgg(const std::string& path, int channels, int rate, double seconds, double frequency,
                  double amplitude) {
    std::vector<uint8_t> bytes = MakeSineOgg(channels, rate, seconds, frequency, amplitude);
    // A failed encoding creates no file.
    return !bytes.empty() && WriteBytes(path, bytes);
}

}  // namespace tools
