#pragma once
// A page viewer without a browser engine: it shows the text of an HTML document (see HtmlText.h)
// in a scrollable label and never runs anything in it.
//
// http and https addresses are fetched through a fetch function that the program provides (the
// platform's HTTP kit lives outside this layer); tel and sms addresses go to the application's
// URL opener, as a dialler would take them; about:blank shows nothing; every other kind of address
// fails. The delegate hears didStartLoad when a fetch starts, then didFinishLoad or
// didFailLoadWithError (the load-failed callback, also sent for an address that cannot be loaded
// at all). A new load or stopLoading drops the answer of the one before.

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Label;
class ScrollView;
class WebView;

struct WebResponse {
    int status = 0;
    std::string body;
    std::string error;  // set when there is no page (the transport failed, the reply is no text)
    std::string mimeType;  // "text/plain" is shown as it is; anything else is read as HTML
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // False stops the load before it starts.
    virtual bool shouldStartLoadWithURL(WebView& web, const std::string& url) {
        (void)web;
        (void)url;
        return true;
    }
    virtual void didStartLoad(WebView& web) { (void)web; }
    virtual void didFinishLoad(WebView& web) { (void)web; }
    virtual void didFailLoadWithError(WebView& web, const std::string& error) {
        (void)web;
        (void)error;
    }
};

class WebView : public View {
public:
    // Fetches the URL and calls `done` once, on the main thread.
    using Fetcher = std::function<void(const std::string& url, std::function<void(WebResponse)> done)>;

    // The fetcher of web views that have none of their own (the program sets it at start-up).
    static void setDefaultFetcher(Fetcher fetcher);

    WebView();
    explicit WebView(const gfx::Rect& frame);
    ~WebView() override;

    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html);
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The address of the last load started from an address.
    const std::string& url() const { return url_; }
    // The text on show.
    const std::string& text() const { return text_; }

    const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<Label>& textLabel() const { return label_; }

    void layoutSubviews() override;

private:
    void setup();
    void show(const std::string& html, bool plainText = false);
    void fail(const std::string& error);

    Fetcher fetcher_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<Label> label_;
    std::string url_;
    std::string text_;
    bool loading_ = false;
    unsigned generation_ = 0;
};

}  // namespace ui
