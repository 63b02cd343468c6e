#pragma once
// A stand-in for a video player: a clip is a short frame animation (pictures at a frame rate).
// Prepare makes the first frame ready; Play advances with game time, StepForward shows the next
// frame; the current frame is copied into the output picture, which a RawImage can show.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/Image.h"

namespace engine {

struct VideoClip {
    std::string name;
    std::vector<std::shared_ptr<const Image>> frames;
    float frameRate = 30;
    float Length() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0; }
    // A clip of count frames of width × height: a disc circling over a background (for stand-ins
    // and the showcase).
    static std::shared_ptr<VideoClip> MakeDemo(std::string name, int width, int height, int count, Color background, Color disc);
};

struct VideoPlayerSettings {
    std::shared_ptr<const VideoClip> clip;
    bool playOnAwake = false;
    bool isLooping = false;
    float playbackSpeed = 1;
};

class VideoPlayer : public BehaviourOf<VideoPlayer, VideoPlayerSettings> {
public:
    Event<> prepareCompleted;
    Event<> loopPointReached;

    void Prepare();
    void Play();
    void Pause();
    void Stop();
    void StepForward();
    bool IsPrepared() const { return m_prepared; }
    bool IsPlaying() const { return m_playing; }
    long long Frame() const { return m_frame; }
    long long FrameCount() const { return m_shownClip ? static_cast<long long>(m_shownClip->frames.size()) : 0; }
    double Time() const { return m_time; }

    // The picture the player draws into (the same object for the player's life).
    std::shared_ptr<Image> Texture() const { return m_output; }

    void Awake() override;
    void Update(float dt) override;

private:
    void Show(long long frame);
    std::shared_ptr<const VideoClip> m_shownClip;
    std::shared_ptr<Image> m_output = std::make_shared<Image>();
    bool m_prepared = false, m_playing = false;
    long long m_frame = -1;
    double m_time = 0;
};

}  // namespace engine
