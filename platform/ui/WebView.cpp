/*
 * Shows the text of a page in a multi-line label inside a scroll view, taking the page from a
 * string or from a fetch function. setup builds the scroll view and label once, and show() turns
 * HTML into text, lays it out and scrolls back to the top. loadURL sends each address by its
 * scheme: http and https go through this view's fetcher or else the shared default. A generation
 * counter and a weak pointer in the fetch callback make an answer count only while its own load is
 * the latest one still running and the view still exists.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/HtmlText.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Ascii.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

// Inset of the label on every side inside the scroll view.
constexpr double kMargin = 8;

// Function-local static, so the shared fetcher exists on first use and stays empty until
// setDefaultFetcher fills it.
WebView::Fetcher& defaultFetcher() {
    static WebView::Fetcher fetcher;
    return fetcher;
}

}  // namespace

// Affects every later loadURL of views without their own fetcher, because loadURL copies the
// fetcher when it is called.
void WebView::setDefaultFetcher(Fetcher fetcher) { defaultFetcher() = std::move(fetcher); }

WebView::WebView() { setup(); }

WebView::WebView(const gfx::Rect& frame) : View(frame) { setup(); }

WebView::~WebView() = default;

void WebView::setup() {
    setBackgroundColor(gfx::Color::white());
    scroll_ = std::make_shared<ScrollView>(bounds());
    scroll_->setAutoresizingMask(AutoresizingMask::flexibleSize);
    label_ = std::make_shared<Label>();
    label_->setNumberOfLines(0);
    label_->setFont(gfx::Font::system(15));
    scroll_->addSubview(label_);
    addSubview(scroll_);
}

void WebView::layoutSubviews() {
    const gfx::Rect b = bounds();
    if (scroll_->frame() != b) scroll_->setFrame(b);
    // With bounds 375 wide the label is 359 wide; bounds under 16 wide clamp the width to 0.
    const double width = std::max(0.0, b.width() - 2 * kMargin);
    // Empty text skips measuring, so the content is just the two margins, 16 tall.
    const double height = text_.empty() ? 0 : label_->sizeThatFits({width, 0}).height;
    label_->setFrame({kMargin, kMargin, width, height});
    scroll_->setContentSize({b.width(), height + 2 * kMargin});
}

void WebView::show(const std::string& html, bool plainText) {
    text_ = plainText ? html : textFromHTML(html);
    label_->setText(text_);
    // layoutSubviews is also called at once so that the content size is already correct when the
    // offset is reset below.
    setNeedsLayout();
    layoutSubviews();
    scroll_->setContentOffset({0, 0});
}

void WebView::fail(const std::string& error) {
    loading_ = false;
    // A strong reference for the duration of the call, so a delegate that drops the view in its
    // callback cannot destroy it mid-call.
    auto keep = sharedAs<WebView>();
    if (auto d = delegate_.lock()) d->didFailLoadWithError(*this, error);
}

void WebView::loadHTMLString(const std::string& html) {
    // Bumping the generation makes any fetch still in flight drop its answer.
    ++generation_;
    auto keep = sharedAs<WebView>();
    loading_ = true;
    if (auto d = delegate_.lock()) d->didStartLoad(*this);
    show(html);
    loading_ = false;
    if (auto d = delegate_.lock()) d->didFinishLoad(*this);
}

void WebView::loadURL(const std::string& url) {
    auto keep = sharedAs<WebView>();
    // The veto comes before the generation bump, so a refused address leaves an earlier fetch
    // running.
    if (auto d = delegate_.lock(); d && !d->shouldStartLoadWithURL(*this, url)) return;
    ++generation_;
    loading_ = false;
    const std::string scheme = fnd::Ascii::schemeOf(url);
    if (scheme == "tel" || scheme == "sms") {
        Application::shared().openURL(url);
        return;
    }
    url_ = url;
    if (url == "about:blank") {
        // loadHTMLString bumps the generation again and sends didStartLoad and didFinishLoad at
        // once.
        loadHTMLString({});
        return;
    }
    if (scheme != "http" && scheme != "https") {
        fail("unsupported URL");
        return;
    }
    const Fetcher fetch = fetcher_ ? fetcher_ : defaultFetcher();
    if (!fetch) {
        fail("no way to fetch pages");
        return;
    }
    loading_ = true;
    if (auto d = delegate_.lock()) d->didStartLoad(*this);
    // The callback holds only a weak pointer and the generation of this load; it does nothing if
    // the view is gone, a newer load or stopLoading changed the generation, or loading_ was
    // cleared.
    std::weak_ptr<WebView> weak = keep;
    const unsigned generation = generation_;
    fetch(url, [weak, generation](WebResponse response) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation || !self->loading_) return;
        if (!response.error.empty()) {
            self->fail(response.error);
            return;
        }
        // A page for an error status is still a page: it is shown, as a browser shows it.
        self->show(response.body, response.mimeType == "text/plain");
        self->loading_ = false;
        if (auto d = self->delegate_.lock()) d->didFinishLoad(*self);
    });
}

// Sends no delegate callback.
void WebView::stopLoading() {
    ++generation_;
    loading_ = false;
}

}  // namespace ui
