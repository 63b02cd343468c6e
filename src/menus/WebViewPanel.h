#pragma once
// What the title screen's information panel asks of the web page it shows: set it up (once per
// visit of the scene; later calls change nothing), show it and hide it. The information web
// view implements it on the panel's webView object; without one the panel shows only its own
// content.
namespace cheesepot {

class WebViewPanel {
public:
    virtual ~WebViewPanel() = default;
    virtual void Init() = 0;
    virtual void ShowWebView() = 0;
    virtual void HideWebView() = 0;
};

}  // namespace cheesepot
