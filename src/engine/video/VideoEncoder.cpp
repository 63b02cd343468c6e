/*
 * Encodes pictures into a partial file in the temporary directory and puts the result at its
 * destination only once encoding has finished. Create checks the options and opens the plugin's
 * writer, Write passes it one frame at a time, and Finish closes it and copies the bytes over.
 * Until m_finished is set, the destructor treats the partial file as abandoned.
 */
#include "engine/video/VideoEncoder.h"

#include <unistd.h>

#include <system_error>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "engine/video/VideoPlugin.h"

namespace fs = std::filesystem;

namespace engine {

VideoEncoder::~VideoEncoder() {
    // The writer goes first, so it is destroyed before the file it was writing is removed.
    m_writing.reset();
    if (!m_finished && !m_partial.empty()) {
        std::error_code ec;
        fs::remove(m_partial, ec);
    }
}

Result<std::unique_ptr<VideoEncoder>> VideoEncoder::Create(const fs::path& file, const VideoEncoderOptions& options) {
    const std::string name = file.string();
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2 || options.frameRate <= 0)
        return Error{Format("{0}: a video needs an even size and a frame rate", name)};
    auto codecs = video_detail::Codecs();
    if (!codecs) return Error{Format("{0}: {1}", name, codecs.ErrorText())};
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder());
    encoder->m_file = file;
    encoder->m_options = options;
    // The process id keeps two processes encoding the same file name from sharing a partial file.
    encoder->m_partial = fs::temp_directory_path() / Format("{0}.{1}.part", file.filename().string(), ::getpid());
    const VideoWritingOptions writing{options.width, options.height, options.frameRate, options.bitRate,
                                      options.keyFrameInterval};
    std::string error;
    encoder->m_writing.reset((*codecs)->OpenWriter(encoder->m_partial.string(), writing, error));
    // Returning here destroys the encoder, whose destructor removes whatever the writer left at
    // m_partial, which is why that path is set before opening.
    if (!encoder->m_writing) return Error{Format("{0}: {1}", name, error)};
    return encoder;
}

Status VideoEncoder::Write(const Image& picture) {
    if (m_finished) return Error{Format("{0}: already finished", m_file.string())};
    if (picture.Width() != m_options.width || picture.Height() != m_options.height)
        return Error{Format("{0}: frame of {1} x {2}, the video is {3} x {4}", m_file.string(), picture.Width(),
                            picture.Height(), m_options.width, m_options.height)};
    // The engine's row 0 is the bottom, a video's first row the top.
    const ptrdiff_t row = static_cast<ptrdiff_t>(picture.Width()) * static_cast<ptrdiff_t>(sizeof(Pixel));
    const auto* pixels = reinterpret_cast<const uint8_t*>(picture.Pixels().data());
    // VideoRows serves both directions and so holds a non-const pointer, hence the cast. It starts
    // at the last row in memory and steps backwards.
    const VideoRows rows{const_cast<uint8_t*>(pixels) + row * (picture.Height() - 1), -row};
    std::string error;
    if (!m_writing->Write(rows, error)) return Error{Format("{0}: {1}", m_file.string(), error)};
    ++m_frames;
    return Success();
}

Status VideoEncoder::Finish() {
    if (m_finished) return Success();
    std::string error;
    if (!m_writing->Finish(error)) return Error{Format("{0}: {1}", m_file.string(), error)};
    // The whole video is held in memory here, since it is copied by content rather than renamed; a
    // rename cannot cross file systems.
    auto bytes = ReadBinaryFile(m_partial);
    if (!bytes) return Error{bytes.ErrorText()};
    auto written = WriteFileAtomically(
        m_file, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!written) return written;
    std::error_code ec;
    fs::remove(m_partial, ec);
    // Set last, so after a failure in any step above the destructor still removes the partial
    // file.
    m_finished = true;
    return Success();
}

}  // namespace engine
