/*
 * Holds the one back end of the process and swaps it on request. A request while none is set opens
 * the default one, which goes through Use whether a device opened or the silent one stands in.
 * Close empties the slot, so a later request opens a back end again.
 */
#include <atomic>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

VoiceId AudioBackend::NextVoiceId() {
    static std::atomic<VoiceId> next{0};
    // Counting up before returning makes the first id 1, which leaves 0 to mean no voice.
    return ++next;
}

AudioBackend& Audio::Backend() {
    if (!Current()) return OpenDefault();
    return *Current();
}

AudioBackend& Audio::OpenDefault() {
    auto mixer = MixerAudioBackend::Open();
    if (mixer) return Use(std::move(mixer).Value());
    Log::Warning(Format("No audio device ({0}); sound is silent", mixer.ErrorText()));
    return UseSilent();
}

AudioBackend& Audio::Use(std::unique_ptr<AudioBackend> backend) {
    Current().reset();  // the old device closes before a new one opens
    Current() = std::move(backend);
    return *Current();
}

SilentAudioBackend& Audio::UseSilent() {
    auto silent = std::make_unique<SilentAudioBackend>();
    // Taken before the move because Use returns only the base type; the object itself stays where
    // it is on the heap.
    SilentAudioBackend& ref = *silent;
    Use(std::move(silent));
    return ref;
}

void Audio::Close() { Current().reset(); }

}  // namespace engine
