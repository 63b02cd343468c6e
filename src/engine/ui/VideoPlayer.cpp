/*
 * Plays a clip into one output image, either from frames held in memory or through a decoder. Play
 * and StepForward prepare the clip on demand; Update turns elapsed time into a frame number, Show
 * limits it and skips a frame already shown, and Decode fills the image. Errors from opening or
 * decoding end in Fail, which releases the player before telling listeners. Release changes
 * m_ticket, so an announcement posted for an earlier preparation is ignored.
 */
#include "engine/ui/VideoPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Text.h"
#include "engine/render/Painter.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {
// Game time is summed in steps that are not exact in binary; a frame starts this fraction of a
// frame early so that 30 steps of 1/30 s land on frame 30, not 29.
constexpr double FRAME_EPSILON = 1e-4;
}  // namespace

std::shared_ptr<VideoClip> VideoClip::FromResource(std::string resourcePath) {
    auto clip = std::make_shared<VideoClip>();
    const size_t slash = resourcePath.find_last_of('/');
    // The name is taken before the path is moved away below. "video/intro.mp4" gives "intro.mp4",
    // and a path without a slash is used whole.
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    clip->resourcePath = std::move(resourcePath);
    return clip;
}

std::shared_ptr<VideoClip> VideoClip::MakeDemo(std::string name, int width, int height, int count, Color background, Color disc) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    clip->frameRate = 30;
    for (int i = 0; i < count; ++i) {
        auto img = std::make_shared<Image>(width, height);
        Painter p(*img);
        p.Clear(background);
        // The disc makes one full turn over the clip and the last frame stops one step short of
        // the first, so a loop runs on smoothly. With 30 frames a step is 12 degrees.
        float t = 2 * PI * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        float r = std::min(width, height) * 0.18f;
        p.FillCircle({width * 0.5f + std::cos(t) * width * 0.25f, height * 0.5f + std::sin(t) * height * 0.25f}, r, disc);
        clip->frames.push_back(std::move(img));
    }
    return clip;
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDestroy() { Release(); }

// Does not touch the output image, so the last picture stays visible after a stop.
void VideoPlayer::Release() {
    ++m_ticket;
    m_decoder.reset();
    m_ready = m_prepared = m_playing = false;
    m_frame = -1;
    m_frameCount = 0;
    m_frameRate = 0;
    m_time = 0;
}

Status VideoPlayer::Open() {
    // An empty resource path marks a clip whose frames are in memory; no decoder is opened for it,
    // and Decode tells the two kinds apart by that.
    if (m_shownClip->resourcePath.empty()) {
        if (m_shownClip->frames.empty() || m_shownClip->frameRate <= 0)
            return Error{"the clip has no frames"};
        m_frameCount = static_cast<long long>(m_shownClip->frames.size());
        m_frameRate = m_shownClip->frameRate;
        return Success();
    }
    auto decoder = VideoDecoder::OpenResource(m_shownClip->resourcePath);
    if (!decoder) return Error{decoder.ErrorText()};
    m_decoder = std::move(decoder).Value();
    m_frameCount = m_decoder->FrameCount();
    m_frameRate = m_decoder->FrameRate();
    return Success();
}

void VideoPlayer::Fail(const std::string& reason) {
    const std::string& name = m_shownClip->resourcePath.empty() ? m_shownClip->name : m_shownClip->resourcePath;
    Log::Error(Format("Video \"{0}\" cannot play: {1}", name, reason));
    m_failedClip = m_shownClip;
    // Has to be read before Release clears it. A player that was ready keeps its last picture,
    // while one that failed during preparation gets an empty image in place of a leftover one.
    const bool shown = m_ready;
    Release();
    if (!shown) *m_output = Image();
    // Raised last, so a listener that starts another clip does not have its new state wiped here.
    errorReceived.Raise(reason);
}

void VideoPlayer::Prepare() {
    Release();
    m_shownClip = clip;
    // Returns without becoming ready, so callers check m_ready after Prepare instead of expecting
    // an error.
    if (!m_shownClip || HasFailed()) return;
    if (auto opened = Open(); !opened) return Fail(opened.ErrorText());
    // The first frame is decoded at once, so the output has its picture before playback starts.
    if (auto decoded = Decode(0); !decoded) return Fail(decoded.ErrorText());
    m_ready = true;
    // The queued call holds only a weak reference, so it neither keeps the player alive nor runs
    // on one that is gone.
    std::weak_ptr<Component> self = weak_from_this();
    MainThreadQueue::Post([self, ticket = m_ticket] {
        if (auto player = self.lock()) static_cast<VideoPlayer&>(*player).Announce(ticket);
    });
}

void VideoPlayer::Announce(unsigned ticket) {
    // If Prepare ran twice before the queue did, the first call carries an old ticket and only the
    // second announces. A stop in between silences both.
    if (ticket != m_ticket || !m_ready || IsDestroyed()) return;
    m_prepared = true;
    prepareCompleted.Raise();
}

Status VideoPlayer::Decode(long long frame) {
    // In-memory frames are indexed directly, so the caller must pass a frame in range. An empty
    // entry leaves the previous picture but still counts as shown.
    if (!m_decoder) {
        const auto& picture = m_shownClip->frames[static_cast<size_t>(frame)];
        if (picture) *m_output = *picture;
        m_frame = frame;
        return Success();
    }
    // The decoder reads forward only. Going from frame 50 back to 10 rewinds to the start and
    // reads 0 to 9 without output before 10 is written.
    if (frame < m_decoder->NextFrame())
        if (auto rewound = m_decoder->Rewind(); !rewound) return rewound;
    // Frames between the one shown and the one wanted are decoded but not converted.
    while (m_decoder->NextFrame() <= frame) {
        const bool wanted = m_decoder->NextFrame() == frame;
        auto read = m_decoder->ReadFrame(wanted ? m_output.get() : nullptr);
        if (!read) return Error{read.ErrorText()};
        if (!*read) {
            // The stream held fewer frames than it announced: it ends here.
            if (m_decoder->NextFrame() == 0) return Error{"the video has no frames"};
            m_frameCount = m_decoder->NextFrame();
            // If 100 frames were announced but reading ends after 98, the count becomes 98 and
            // frame 97 is the last. It is either on show already or fetched by a second call,
            // which has to rewind.
            return m_frame == m_frameCount - 1 ? Success() : Decode(m_frameCount - 1);
        }
    }
    m_frame = frame;
    return Success();
}

void VideoPlayer::Show(long long frame) {
    // A count of 0 would also give the clamp below an upper limit under its lower one.
    if (!m_ready || m_frameCount <= 0) return;
    frame = std::clamp(frame, 0LL, m_frameCount - 1);
    if (frame == m_frame) return;
    if (auto decoded = Decode(frame); !decoded) Fail(decoded.ErrorText());
}

void VideoPlayer::Play() {
    // A clip assigned since the last preparation is picked up here. With the same clip, playback
    // goes on from m_time.
    if (!m_ready || m_shownClip != clip) Prepare();
    if (!m_ready) return;
    if (!m_playing && m_time >= Length()) {  // played to its end: start over
        m_time = 0;
        Show(0);
    }
    m_playing = true;
}

// Keeps the time, frame and decoder for resuming, whereas Stop gives them up and the next Play
// prepares anew.
void VideoPlayer::Pause() { m_playing = false; }

void VideoPlayer::Stop() { Release(); }

void VideoPlayer::StepForward() {
    if (!m_ready || m_shownClip != clip) Prepare();
    if (!m_ready) return;
    long long next = m_frame + 1;
    if (next >= m_frameCount) next = isLooping ? 0 : m_frameCount - 1;
    Show(next);
    // Taken from m_frame and not from next, since Decode may have ended on an earlier frame. A
    // later Play goes on from the frame stepped to.
    m_time = static_cast<double>(m_frame) / m_frameRate;
}

void VideoPlayer::Update(float dt) {
    if (!m_playing || !m_ready) return;
    m_time += static_cast<double>(dt) * playbackSpeed;
    double position = m_time * m_frameRate + FRAME_EPSILON;
    if (position >= static_cast<double>(m_frameCount)) {
        // Raised for both looping and single playback, before the time is wrapped or playback
        // ends.
        loopPointReached.Raise();
        if (!m_ready) return;  // a listener stopped the player
        if (isLooping) {
            // Takes off whole rounds, so a long step may span several. With 90 frames at 30 per
            // second and a length of 3, a time of 7 gives position 210, two rounds, and leaves 1.
            m_time -= Length() * std::floor(position / static_cast<double>(m_frameCount));
            position = m_time * m_frameRate + FRAME_EPSILON;
        } else {
            // Parking the time at the end is what makes the next Play start over.
            m_time = Length();
            m_playing = false;
            // A long step can jump past the last frame, so it is shown explicitly.
            Show(m_frameCount - 1);
            return;
        }
    }
    Show(static_cast<long long>(std::floor(position)));
}

}  // namespace engine
