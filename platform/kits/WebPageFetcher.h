#pragma once
// Pages for the web view: a GET of an http or https address through an HTTP client, answering
// the page's text and nothing else. Only text is taken (HTML, XHTML or plain text, or a reply
// without a content type); anything else is a failure. Nothing the page refers to (scripts,
// styles, pictures, frames) is ever fetched. A page for an error status is still a page.
//
// The program adapts this to the web view's fetcher at start-up, since kits know nothing of ui.

#include <functional>
#include <memory>
#include <string>

namespace kits {

class HttpClient;

struct WebPage {
    long status = 0;
    std::string mimeType;  // lower-case, without parameters ("text/html")
    std::string body;
    std::string error;  // set when there is no page to show
};

class WebPageFetcher {
public:
    // Pages larger than this are refused.
    static constexpr std::size_t maxPageBytes = 4u << 20;

    // The client's delivery decides where `done` runs (the shared client's: the main loop).
    explicit WebPageFetcher(std::shared_ptr<HttpClient> client);

    void fetch(const std::string& url, std::function<void(WebPage)> done) const;

    // Whether a reply of this content type (as sent, parameters included) is a text page.
    static bool isTextPage(const std::string& contentType);

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kits
