/*
 * Splits the pop-up's life between Update, which moves and fades it, and a coroutine, which times
 * the rest. Start works out the first rise and sets movePhase to 1; on arrival Update starts
 * RestThenSecondRise, which prepares the second rise and hands control back by setting movePhase
 * to 3. m_Finished stops Update once the object has been given up for destruction.
 */
#include "screens/ScoreTextController.h"

#include <algorithm>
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
    return seconds > 0 ? amount / seconds : std::numeric_limits<float>::infinity();
}

// rate * dt without the 0 * infinity of an instant change in a paused frame.
float Advance(float rate, float dt) { return dt > 0 ? rate * dt : 0.0f; }

}  // namespace

void ScoreTextController::Start() {
    movePhase = 0;
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    auto* text = gameObject()->GetComponent<engine::UIText>();
    m_Rect = rect;
    m_Text = text;
    if (!rect) {
        engine::Log::Warning("A score pop-up without a layout rectangle cannot rise; removing it");
        m_Finished = true;
        engine::Destroy(gameObject());
        return;
    }
    const float h = Height();
    // With a height of 40 and 0.5 seconds this is 80 / 0.5 = 160 units per second, and the fade
    // rate is 1 / 0.5 = 2.
    moveSpeed = RateOver(2 * h, firstMovingDuration);
    fadeSpeed = RateOver(1, firstMovingDuration);
    const engine::Vec2 start = rect->AnchoredPosition();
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
    // Read back so that arrival is judged by the position the rectangle really holds.
    reached = rect->AnchoredPosition();
    return true;
}

void ScoreTextController::BlendAlpha(float targetAlpha, float dt) {
    auto* text = m_Text.Get();
    if (!text) return;
    // The cap stops a long frame or an infinite rate from carrying alpha past its target. At rate
    // 2 and a dt of 0.02, a frame closes 4% of the remaining gap.
    const float t = std::min(1.0f, Advance(fadeSpeed, dt));
    text->color.a += (targetAlpha - text->color.a) * t;
}

void ScoreTextController::Update(float dt) {
    if (m_Finished) return;
    engine::Vec2 reached;
    if (movePhase == 1) {
        if (!StepToward(firstDestination, dt, reached)) return;
        BlendAlpha(1, dt);
        // movePhase stays 1 during the rest, so this is true on each of its frames; m_RestBegun
        // keeps it to one coroutine. The fade toward 1 goes on meanwhile.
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

engine::Routine ScoreTextController::RestThenSecondRise() {
    co_await engine::WaitForSeconds(delayBetweenTwoMovement);
    // Height and position are read again after the rest, so the second rise fits the text as it is
    // now.
    const float h = Height();
    moveSpeed = RateOver(h, secondMovingDuration);
    fadeSpeed = RateOver(1, secondMovingDuration);
    auto* rect = m_Rect.Get();
    const engine::Vec2 at = rect ? rect->AnchoredPosition() : firstDestination;
    secondDestination = {at.x, at.y + h};
    // Set last: Update uses the new speeds and destination as soon as it sees phase 3.
    movePhase = 3;
}

}  // namespace cheesepot
