/*
 * Moves a score pop-up through its two rises and finds a starting place for a new one among those
 * already moving. The motion is described twice: Start, Update and RestThenSecondRise carry it out
 * frame by frame, while ScorePopupRise gives the height for any age, which PlaceScorePopup uses to
 * look ahead. A change to the distances or timings in one has to be made in the other, or the
 * predicted courses no longer match the real ones. Path links the two by reporting a live pop-up's
 * start, size and age.
 */
#include "screens/ScoreTextController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace cheesepot {
namespace {

// Per-second rate for covering `amount` in `seconds`; an instant change for seconds <= 0.
float RateOver(float amount, float seconds) {
    // An infinite rate makes the next step with dt above 0 land on its target, and BlendAlpha caps
    // its factor at 1.
    return seconds > 0 ? amount / seconds : std::numeric_limits<float>::infinity();
}

// rate * dt without the 0 * infinity of an instant change in a paused frame.
float Advance(float rate, float dt) { return dt > 0 ? rate * dt : 0.0f; }

// Both positions are centres. The test is strict, so boxes that only touch do not overlap: two of
// height 40 whose centres are 40 apart give 80 < 80, which is false.
bool Overlap(engine::Vec2 a, engine::Vec2 sizeA, engine::Vec2 b, engine::Vec2 sizeB) {
    return std::fabs(a.x - b.x) * 2 < sizeA.x + sizeB.x && std::fabs(a.y - b.y) * 2 < sizeA.y + sizeB.y;
}

// Whether a pop-up starting at `start` meets any of the others at some moment of its course.
bool Meets(engine::Vec2 start, engine::Vec2 size, const ScoreTextControllerSettings& timing,
           const std::vector<ScorePopupPath>& others) {
    constexpr float STEP = 1.0f / 30;
    const float life = ScorePopupLife(timing);
    for (const ScorePopupPath& other : others) {
        const float otherLife = ScorePopupLife(other.timing);
        // Samples both courses 30 times a second and stops when either pop-up's life ends. Another
        // one at age 1.0 of 1.5 seconds is compared only over its last half second.
        for (float t = 0; t <= life && other.age + t <= otherLife; t += STEP) {
            const engine::Vec2 mine{start.x, start.y + ScorePopupRise(timing, size.y, t)};
            const engine::Vec2 theirs{other.start.x, other.start.y + ScorePopupRise(other.timing, other.size.y, other.age + t)};
            if (Overlap(mine, size, theirs, other.size)) return true;
        }
    }
    return false;
}

}  // namespace

float ScorePopupLife(const ScoreTextControllerSettings& timing) {
    return timing.firstMovingDuration + timing.delayBetweenTwoMovement + timing.secondMovingDuration;
}

// The clamp holds the second part at 0 until the rest is over. With height 40 and three durations
// of 0.5, the rise is 40 at age 0.25, 80 from 0.5 to 1.0, 100 at 1.25 and 120 at 1.5.
float ScorePopupRise(const ScoreTextControllerSettings& timing, float height, float age) {
    auto part = [](float t, float seconds) { return seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f; };
    const float first = 2 * height * part(age, timing.firstMovingDuration);
    const float secondStart = timing.firstMovingDuration + timing.delayBetweenTwoMovement;
    return first + height * part(age - secondStart, timing.secondMovingDuration);
}

engine::Vec2 PlaceScorePopup(engine::Vec2 wanted, engine::Vec2 size, const ScoreTextControllerSettings& timing,
                             engine::Rect area, const std::vector<ScorePopupPath>& others) {
    // Inside the area from its start to the top of its last rise.
    const float rise = ScorePopupRise(timing, size.y, ScorePopupLife(timing));
    // The upper limit is lowered by the whole rise, so a start that fits also ends inside. For an
    // area from 0 to 600 and a height of 40, the centre may start between 20 and 460. An area too
    // small for the pop-up gives its centre in x and the lowest place in y.
    auto inside = [&](engine::Vec2 p) {
        const float left = area.x + size.x / 2, right = area.x + area.width - size.x / 2;
        const float bottom = area.y + size.y / 2, top = area.y + area.height - size.y / 2 - rise;
        return engine::Vec2{left <= right ? std::clamp(p.x, left, right) : area.Center().x,
                            bottom <= top ? std::clamp(p.y, bottom, top) : bottom};
    };
    const engine::Vec2 first = inside(wanted);
    // Stacked a little more than a height apart: above first (the way they rise), then below.
    constexpr int TRIES = 6;
    // At height 40 the tries lie 44 apart, up to 264 above and below. Each goes through inside
    // again, so near an edge several can fall on the same place. At k = 0 both sides are the same
    // point, so one is skipped.
    for (int k = 0; k <= TRIES; ++k) {
        for (float side : {1.0f, -1.0f}) {
            if (k == 0 && side < 0) continue;
            const engine::Vec2 candidate = inside({first.x, first.y + side * static_cast<float>(k) * size.y * 1.1f});
            if (!Meets(candidate, size, timing, others)) return candidate;
        }
    }
    // If all 13 tries meet another pop-up, the first place is used and an overlap is accepted.
    return first;
}

ScorePopupPath ScoreTextController::Path() const {
    auto* rect = m_Rect.Get();
    // Before Start has run m_Rect is not set, so the rectangle is looked up on the object itself.
    if (movePhase == 0 || !rect) {
        auto* own = gameObject()->GetComponent<engine::RectTransform>();
        return {own ? own->AnchoredPosition() : engine::Vec2{}, own ? own->SizeDelta() : engine::Vec2{}, 0, settings()};
    }
    // Gives the start and not the current position, because ScorePopupRise adds the height for the
    // age on top of it.
    return {m_start, rect->SizeDelta(), m_age, settings()};
}

void ScoreTextController::Start() {
    movePhase = 0;
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    auto* text = gameObject()->GetComponent<engine::UIText>();
    m_Rect = rect;
    m_Text = text;
    if (!rect) {
        engine::Log::Warning("A score pop-up without a layout rectangle cannot rise; removing it");
        // Set along with the Destroy request so that Update does nothing if it still runs on this
        // object.
        m_Finished = true;
        engine::Destroy(gameObject());
        return;
    }
    const float h = Height();
    // A height of 40 and 0.5 seconds give 80 / 0.5 = 160 units per second.
    moveSpeed = RateOver(2 * h, firstMovingDuration);
    fadeSpeed = RateOver(1, firstMovingDuration);
    const engine::Vec2 start = rect->AnchoredPosition();
    m_start = start;
    firstDestination = {start.x, start.y + 2 * h};
    movePhase = 1;
}

float ScoreTextController::Height() const {
    auto* rect = m_Rect.Get();
    return rect ? rect->Height() : 0.0f;
}

bool ScoreTextController::StepToward(engine::Vec2 target, float dt, engine::Vec2& reached) {
    auto* rect = m_Rect.Get();
    if (!rect) return false;
    reached = engine::Vec2::MoveTowards(rect->AnchoredPosition(), target, Advance(moveSpeed, dt));
    rect->SetAnchoredPosition(reached);
    // Read back so that the caller compares the position the rectangle really holds.
    reached = rect->AnchoredPosition();
    return true;
}

void ScoreTextController::BlendAlpha(float targetAlpha, float dt) {
    auto* text = m_Text.Get();
    if (!text) return;
    // Without the cap, a long frame would carry the alpha past its target.
    const float t = std::min(1.0f, Advance(fadeSpeed, dt));
    text->color.a += (targetAlpha - text->color.a) * t;
}

void ScoreTextController::Update(float dt) {
    if (m_Finished) return;
    m_age += dt;
    engine::Vec2 reached;
    if (movePhase == 1) {
        if (!StepToward(firstDestination, dt, reached)) return;
        BlendAlpha(1, dt);
        // Phase 1 lasts through the rest, so this is true on each of its frames; m_RestBegun keeps
        // the coroutine from being started again. BlendAlpha goes on raising the alpha meanwhile.
        if (reached == firstDestination && !m_RestBegun) {
            m_RestBegun = true;
            StartCoroutine(RestThenSecondRise());
        }
    } else if (movePhase == 3) {
        if (!StepToward(secondDestination, dt, reached)) return;
        BlendAlpha(0, dt);
        if (reached.y >= secondDestination.y) {
            m_Finished = true;
            engine::Destroy(gameObject());
        }
    }
}

// Measures the second rise from where the pop-up stands after the rest. The phase changes last,
// once the speeds and the destination that Update uses in phase 3 are in place.
engine::Routine ScoreTextController::RestThenSecondRise() {
    co_await engine::WaitForSeconds(delayBetweenTwoMovement);
    const float h = Height();
    moveSpeed = RateOver(h, secondMovingDuration);
    fadeSpeed = RateOver(1, secondMovingDuration);
    auto* rect = m_Rect.Get();
    const engine::Vec2 at = rect ? rect->AnchoredPosition() : firstDestination;
    secondDestination = {at.x, at.y + h};
    movePhase = 3;
}

}  // namespace cheesepot
