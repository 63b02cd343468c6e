#include "engine/ui/VideoPlayer.h"

#include <cmath>

#include "engine/render/Painter.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::MakeDemo(std::string name, int width, int height, int count, Color background, Color disc) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    clip->frameRate = 30;
    for (int i = 0; i < count; ++i) {
        auto img = std::make_shared<Image>(width, height);
        Painter p(*img);
        p.Clear(background);
        float t = 2 * PI * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        float r = std::min(width, height) * 0.18f;
        p.FillCircle({width * 0.5f + std::cos(t) * width * 0.25f, height * 0.5f + std::sin(t) * height * 0.25f}, r, disc);
        clip->frames.push_back(std::move(img));
    }
    return clip;
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Show(long long frame) {
    if (!m_shownClip || m_shownClip->frames.empty()) return;
    long long n = static_cast<long long>(m_shownClip->frames.size());
    frame = std::clamp(frame, 0LL, n - 1);
    m_frame = frame;
    const auto& picture = m_shownClip->frames[static_cast<size_t>(frame)];
    if (picture) *m_output = *picture;
}

void VideoPlayer::Prepare() {
    m_shownClip = clip;
    m_prepared = m_shownClip && !m_shownClip->frames.empty();
    m_time = 0;
    if (!m_prepared) return;
    Show(0);
    prepareCompleted.Raise();
}

void VideoPlayer::Play() {
    if (!m_prepared || m_shownClip != clip) Prepare();
    if (!m_prepared) return;
    m_playing = true;
}

void VideoPlayer::Pause() { m_playing = false; }

void VideoPlayer::Stop() {
    m_playing = false;
    m_prepared = false;
    m_time = 0;
    m_frame = -1;
}

void VideoPlayer::StepForward() {
    if (!m_prepared) Prepare();
    if (!m_prepared) return;
    long long n = FrameCount();
    long long next = m_frame + 1;
    if (next >= n) next = isLooping ? 0 : n - 1;
    Show(next);
    m_time = m_shownClip->frameRate > 0 ? static_cast<double>(m_frame) / m_shownClip->frameRate : 0;
}

void VideoPlayer::Update(float dt) {
    if (!m_playing || !m_prepared || !m_shownClip || m_shownClip->frameRate <= 0) return;
    m_time += static_cast<double>(dt) * playbackSpeed;
    double length = m_shownClip->Length();
    if (m_time >= length) {
        loopPointReached.Raise();
        if (isLooping && length > 0) {
            m_time = std::fmod(m_time, length);
        } else {
            m_time = length;
            m_playing = false;
            Show(FrameCount() - 1);
            return;
        }
    }
    Show(static_cast<long long>(m_time * m_shownClip->frameRate));
}

}  // namespace engine
