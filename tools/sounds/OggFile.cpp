/*
 * Turns a Stereo sound into an Ogg Vorbis file and back again through libvorbis. Going out,
 * samples enter the analysis state in chunks, leave it as blocks, become packets, and are gathered
 * by the Ogg stream into pages for the disk. The headers must go in before any audio, and the end
 * of the sound must be signalled before the last drain. Coming back, the decoded floats are
 * appended to two channels of equal length.
 */
#include "OggFile.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace galewright::tools::sounds {

namespace {

// Everything libvorbis needs for one encoding, cleared in reverse order.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialised, so that a throw before then makes the
    // destructor clear only info and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Hands every finished block to the stream and writes the pages it fills.
void Drain(Encoder& e, std::ofstream& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // No packet is asked for here: the bitrate manager takes the block and hands out its
        // packets in the loop below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0) WritePage(out, page);
        }
    }
}

}  // namespace

void WriteOgg(const std::filesystem::path& file, const Stereo& sound, bool mono, float quality) {
    const int channels = mono ? 1 : 2;
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, kSampleRate, quality) != 0) {
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "galewright-sounds");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // A fixed serial number keeps regenerated files byte for byte the same.
    ogg_stream_init(&e.stream, 0x6A1E);
    e.analysing = true;

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // A flush, unlike pageout, forces out a page that is not yet full, so the audio begins on a
    // fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) WritePage(out, page);

    constexpr std::size_t kChunk = 4096;
    for (std::size_t start = 0; start < sound.Frames(); start += kChunk) {
        // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808. It is never 0,
        // which would mean the end of the sound.
        const std::size_t n = std::min(kChunk, sound.Frames() - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            buffer[0][i] = sound.left[start + i];
            if (!mono) buffer[1][i] = sound.right[start + i];
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        Drain(e, out);
    }
    // A count of 0 marks the end, so the encoder releases the blocks it still holds; the flush
    // after the drain writes the last, part-filled page.
    vorbis_analysis_wrote(&e.dsp, 0);
    Drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0) WritePage(out, page);
    // A failed write leaves the stream in a failed state, which is why WritePage does not check
    // each page.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

Stereo ReadOgg(const std::filesystem::path& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) {
        throw std::runtime_error("cannot read " + file.string());
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    Stereo out;
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    // Each call yields at most 4096 frames, one array per channel; 0 means the end and a negative
    // value an error, told apart after the loop.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < n; ++i) {
            out.left.push_back(pcm[0][i]);
            out.right.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    // Cleared before the check, so the decoder and its file are released on the throw as well as
    // on the return.
    ov_clear(&vf);
    if (n < 0) throw std::runtime_error("damaged Vorbis data in " + file.string());
    return out;
}

}  // namespace galewright::tools::sounds
