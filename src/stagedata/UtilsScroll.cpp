/*
 * Resets a scroll view once the frame ends.
 */
#include "engine/core/ComponentRef.h"
#include "engine/ui/ScrollRect.h"
#include "stagedata/Utils.h"

namespace cheesepot {

engine::Routine Utils::ScrollToTop(engine::ScrollRect* scrollRect) {
    if (!scrollRect) co_return;
    // Checked again after the wait, since the view may be gone by then.
    engine::ComponentRef<engine::ScrollRect> scroll(scrollRect);
    co_await engine::WaitForEndOfFrame();
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

}  // namespace cheesepot
