/*
 * Turns one HTTP exchange into a WebPage for the web view. fetch() builds a single answer closure
 * that sorts the client's outcome into an error, a refused content type, an oversized body or a
 * page. A URL that is not http or https goes through the client's fail(), so `done` is delivered
 * the same way as for a real request.
 */
#include "platform/kits/WebPageFetcher.h"

#include "platform/kits/HttpClient.h"
#include "platform/foundation/Ascii.h"

#include <algorithm>
#include <cctype>

namespace kits {
namespace {


}  // namespace

WebPageFetcher::WebPageFetcher(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

// Reuses HttpResponse::mimeType() by filling a throwaway response. An empty or missing content
// type counts as text.
bool WebPageFetcher::isTextPage(const std::string& contentType) {
    HttpResponse probe;
    probe.contentType = contentType;
    const std::string mime = probe.mimeType();
    return mime.empty() || mime == "text/html" || mime == "text/plain" || mime == "application/xhtml+xml";
}

void WebPageFetcher::fetch(const std::string& url, std::function<void(WebPage)> done) const {
    auto answer = [done = std::move(done)](HttpOutcome outcome) {
        WebPage page;
        if (outcome.error) {
            // Falls back to a generic message when the client's error carries no text, so error is
            // never empty on failure.
            page.error = outcome.error->kind == HttpError::Kind::TooLarge ? "page too large" : outcome.error->message;
            if (page.error.empty()) page.error = "the page could not be loaded";
        } else if (!isTextPage(outcome.response->contentType)) {
            page.status = outcome.response->status;
            page.error = "not a text page";
        } else if (outcome.response->body.size() > maxPageBytes) {
            page.status = outcome.response->status;
            page.error = "page too large";
        } else {
            page.status = outcome.response->status;
            page.mimeType = outcome.response->mimeType();
            page.body = std::move(outcome.response->body);
        }
        done(std::move(page));
    };
    const std::string scheme = fnd::Ascii::schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        client_->fail({HttpError::Kind::Invalid, "unsupported URL"}, std::move(answer));
        return;
    }
    // The URL is escaped before it is sent, and the request goes out with no query parameters.
    HttpRequest request = HttpRequest::get(HttpClient::escapeUrl(url), {});
    request.headers.emplace_back("Accept", "text/html, application/xhtml+xml, text/plain;q=0.9");
    client_->send(std::move(request), std::move(answer));
}

}  // namespace kits
