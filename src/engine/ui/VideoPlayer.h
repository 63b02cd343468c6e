#pragma once
// Plays a video clip into a picture that a RawImage shows. A clip is a video file of the asset
// folder (decoded frame by frame as it plays) or frames held in memory.
//
// Prepare opens the clip and shows its first frame; prepareCompleted is raised at the start of
// the next frame, never inside Prepare, so a listener added right after Prepare hears it.
// Play follows game time frame-exactly (scaled by playbackSpeed) and loops when isLooping is
// set; StepForward shows the next frame. A clip that is missing or does not decode logs one
// error line, raises errorReceived and leaves the picture as it was (empty for a new player);
// the player then does nothing until it is given another clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/platform/Image.h"

namespace engine {

class VideoDecoder;

struct VideoClip {
    std::string name;
    // A video of the asset folder by resource path ("Videos/result_pot")...
    std::string resourcePath;
    // ...or, when that is empty, these frames at frameRate.
    std::vector<std::shared_ptr<const Image>> frames;
    float frameRate = 30;
    // Length of an in-memory clip; a file's length is known once a player has prepared it.
    float Length() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0; }

    // A clip of the asset folder, named after the last part of its path. Nothing is read yet.
    static std::shared_ptr<VideoClip> FromResource(std::string resourcePath);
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
    VideoPlayer();
    ~VideoPlayer() override;

    Event<> prepareCompleted;
    Event<> loopPointReached;
    Event<const std::string&> errorReceived;

    void Prepare();
    // Prepares first when the clip is not prepared yet; a clip played to its end starts over.
    void Play();
    void Pause();
    // Stops and lets the clip go; the picture keeps the frame last shown.
    void Stop();
    void StepForward();
    // True once prepareCompleted has been raised for the current clip.
    bool IsPrepared() const { return m_prepared; }
    bool IsPlaying() const { return m_playing; }
    // The current clip could not be played.
    bool HasFailed() const { return m_failedClip && m_failedClip == clip; }
    long long Frame() const { return m_frame; }
    long long FrameCount() const { return m_frameCount; }
    double FrameRate() const { return m_frameRate; }
    double Length() const { return m_frameRate > 0 ? static_cast<double>(m_frameCount) / m_frameRate : 0; }
    double Time() const { return m_time; }

    // The picture the player draws into (the same object for the player's life).
    std::shared_ptr<Image> Texture() const { return m_output; }

    void Awake() override;
    void Update(float dt) override;

protected:
    void OnDestroy() override;

private:
    Status Open();
    void Release();
    void Show(long long frame);
    Status Decode(long long frame);
    void Fail(const std::string& reason);
    void Announce(unsigned ticket);

    std::shared_ptr<const VideoClip> m_shownClip, m_failedClip;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::shared_ptr<Image> m_output = std::make_shared<Image>();
    bool m_ready = false;     // opened, first frame shown
    bool m_prepared = false;  // prepareCompleted raised
    bool m_playing = false;
    unsigned m_ticket = 0;  // voids announcements of earlier preparations
    long long m_frame = -1, m_frameCount = 0;
    double m_frameRate = 0;
    double m_time = 0;
};

}  // namespace engine
