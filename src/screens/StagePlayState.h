#pragma once
// Whether the stage is still being played (no result yet): the stage controller implements it,
// and the HUD asks it before the back key pauses the stage.
namespace cheesepot {

class StagePlayState {
public:
    virtual ~StagePlayState() = default;
    virtual bool IsStagePlaying() const = 0;
};

}  // namespace cheesepot
