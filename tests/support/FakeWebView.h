#pragma once
// A web view without a web engine: it records what it is asked to do, and a test plays the
// page's side through the callbacks it was given.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/WebViewBackend.h"
#include "engine/web/WebViewObject.h"

namespace test_support {

struct FakeWebViewRecord {
    int made = 0;
    int pumps = 0;
    bool alive = false;  // made and not yet gone
    std::optional<std::string> failWith;  // Init reports this and fails
    engine::WebViewCallbacks callbacks;
    engine::WebViewOptions options;
    std::vector<engine::WebViewMargins> margins;
    std::vector<std::string> urls;
    std::vector<std::string> scripts;
    std::vector<bool> visibility;
};

class FakeWebView final : public engine::WebViewBackend {
public:
    explicit FakeWebView(std::shared_ptr<FakeWebViewRecord> record) : m_record(std::move(record)) {
        ++m_record->made;
        m_record->alive = true;
    }
    ~FakeWebView() override { m_record->alive = false; }
    bool Init(engine::WebViewCallbacks callbacks, const engine::WebViewOptions& options) override {
        m_record->callbacks = std::move(callbacks);
        m_record->options = options;
        if (!m_record->failWith) return true;
        if (m_record->callbacks.error) m_record->callbacks.error(*m_record->failWith);
        return false;
    }
    void SetMargins(const engine::WebViewMargins& margins) override { m_record->margins.push_back(margins); }
    void LoadURL(const std::string& url) override { m_record->urls.push_back(url); }
    void EvaluateJS(const std::string& script) override { m_record->scripts.push_back(script); }
    void SetVisibility(bool visible) override { m_record->visibility.push_back(visible); }
    void Pump() override { ++m_record->pumps; }

private:
    std::shared_ptr<FakeWebViewRecord> m_record;
};

// New web views get a fake that writes into the returned record.
inline std::shared_ptr<FakeWebViewRecord> UseFakeWebViews() {
    auto record = std::make_shared<FakeWebViewRecord>();
    engine::WebViewObject::SetBackendFactory([record] { return std::make_unique<FakeWebView>(record); });
    return record;
}

}  // namespace test_support
