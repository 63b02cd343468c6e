/*
 * Opens a video through the plugin's codecs and hands out its frames in order as engine pictures.
 * OpenResource resolves a path and passes it to Open, which wraps the plugin's reader in a
 * decoder; ReadFrame and Rewind then drive that reader and keep m_nextFrame in step with it.
 */
#include "engine/video/VideoDecoder.h"

#include <string>

#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/video/VideoPlugin.h"

namespace engine {

VideoDecoder::VideoDecoder(std::unique_ptr<VideoReading> reading) : m_reading(std::move(reading)) {
    const VideoStreamShape& shape = m_reading->Shape();
    m_width = shape.width;
    m_height = shape.height;
    m_frameRate = shape.frameRate;
    m_frameCount = shape.frameCount;
}

VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::Open(const std::filesystem::path& file) {
    auto codecs = video_detail::Codecs();
    if (!codecs) return Error{Format("{0}: {1}", file.string(), codecs.ErrorText())};
    std::string error;
    std::unique_ptr<VideoReading> reading((*codecs)->OpenReader(file.string(), Image::MAX_SIDE, error));
    if (!reading) return Error{error};
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(reading)));
}

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::OpenResource(std::string_view resourcePath) {
    // The path with the extension added is tried first, then the path as given, which serves
    // callers that already include one.
    auto file = Resources::Find(std::string(resourcePath) + EXTENSION);
    if (!file) file = Resources::Find(resourcePath);
    if (!file)
        return Error{Format("Video not found: {0} (in {1})", resourcePath, Paths::AssetPath().string())};
    return Open(*file);
}

Status VideoDecoder::Rewind() {
    std::string error;
    if (!m_reading->Rewind(error)) return Error{error};
    m_nextFrame = 0;
    return Success();
}

Result<bool> VideoDecoder::ReadFrame(Image* out) {
    // With a null out, rows.top stays null: the frame is decoded and counted but not converted,
    // which lets a caller skip frames.
    VideoRows rows;
    if (out) {
        if (out->Width() != m_width || out->Height() != m_height) *out = Image(m_width, m_height);
        // The engine's row 0 is the bottom, a video's first row the top.
        const ptrdiff_t row = static_cast<ptrdiff_t>(m_width) * static_cast<ptrdiff_t>(sizeof(Pixel));
        // For a height of 3, top points at row 2 and the negative stride leads down to rows 1 and
        // 0.
        rows.top = reinterpret_cast<uint8_t*>(out->Pixels().data()) + row * (m_height - 1);
        rows.stride = -row;
    }
    std::string error;
    const int read = m_reading->ReadFrame(rows, error);
    if (read < 0) return Error{error};
    if (read == 0) return false;
    ++m_nextFrame;
    return true;
}

}  // namespace engine
