/*
 * Turns a UI element into the information page: it readies the message for the failing case first,
 * then adds the InfoWebView and hands it the address, the frame and that message.
 */
#include "scenes/InfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/platform/Translation.h"
#include "scenes/UiKit.h"

namespace cheesepot {

InfoWebView* AttachInfoWebView(engine::GameObject* webView, engine::RectTransform* usableArea,
                               engine::GameObject* fallback) {
    // Null without a scene, because the message label has to be created in one.
    if (!webView || !webView->scene()) return nullptr;
    if (!fallback)
        fallback = ui::Label(*webView->scene(), &webView->transform(), "UnavailableMessage", engine::Tr(INFO_PAGE_UNAVAILABLE_TEXT),
                             48, ui::TEXT)
                       ->gameObject();
    fallback->SetActive(false);
    auto* info = webView->AddComponent<InfoWebView>();
    info->Url = INFO_PAGE_URL;
    info->parent = usableArea;
    info->unavailableMessage = fallback;
    return info;
}

}  // namespace cheesepot
