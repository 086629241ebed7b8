// Pages for the web view through the HTTP client: text only, failures told through the web view's
// load-failed callback.
#include "platform/kits/WebPageFetcher.h"

#include "net/support/LoopbackServer.h"
#include "net/support/RefusingPort.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/HttpClient.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kits::WebPage;
using kits::WebPageFetcher;

// Records delegate callbacks in order, so the start, finish and fail sequence can be compared.
struct Journal : ui::WebViewDelegate {
    std::vector<std::string> calls;
    void didStartLoad(ui::WebView&) override { calls.push_back("start"); }
    void didFinishLoad(ui::WebView&) override { calls.push_back("finish"); }
    void didFailLoadWithError(ui::WebView&, const std::string& error) override { calls.push_back("fail " + error); }
};

class WebPageFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        // The page includes a script, which must not show up in the view's text.
        s.Get("/agreement.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<h1>用户使用协议</h1><script>steal()</script><p>第一条</p>", "text/html; charset=UTF-8");
        });
        s.Get("/notes.txt",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("1 < 2 & <b>", "text/plain"); });
        // A body served as an image; the fetcher must refuse it as no text page.
        s.Get("/logo.png",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("\x89PNG....", "image/png"); });
        // A 404 with an HTML body, which still counts as a page.
        s.Get("/gone.html", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<p>页面不存在</p>", "text/html");
        });
        server.start();
        web->setDelegate(journal);
        // Routes the web view's loads through the fetcher, copying each WebPage field into a
        // WebResponse and narrowing the status to int.
        web->setFetcher([this](const std::string& url, std::function<void(ui::WebResponse)> done) {
            fetcher.fetch(url, [done = std::move(done)](WebPage page) {
                done({int(page.status), std::move(page.body), std::move(page.error), std::move(page.mimeType)});
            });
        });
    }

    WebPage fetch(const std::string& url) {
        std::optional<WebPage> page;
        fetcher.fetch(url, [&](WebPage p) { page = std::move(p); });
        // Runs the main loop until the callback fires, bounded by 20; on timeout the expectation
        // fails and an empty page is returned.
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return page.has_value(); }, 20));
        return page.value_or(WebPage{});
    }

    // Clears the journal so each load's callbacks are compared on their own.
    void loadAndWait(const std::string& url) {
        journal->calls.clear();
        web->loadURL(url);
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return !web->isLoading(); }, 20));
    }

    testsupport::LoopbackServer server;
    WebPageFetcher fetcher{std::make_shared<kits::HttpClient>()};
    std::shared_ptr<ui::WebView> web = std::make_shared<ui::WebView>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(WebPageFetcherTest, TakesTextPagesOnly) {
    // Nothing accepts on this port, so the fetch fails with status 0.
    testsupport::RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
        long status;
        std::string mimeType;
        bool failed;
    } cases[] = {
        {"a page", server.url("/agreement.html"), 200, "text/html", false},
        {"plain text", server.url("/notes.txt"), 200, "text/plain", false},
        {"an error page is still a page", server.url("/gone.html"), 404, "text/html", false},
        {"a picture is no page", server.url("/logo.png"), 200, "", true},
        {"nobody listening", refusing.url("/agreement.html"), 0, "", true},
        {"not http", "file:///etc/passwd", 0, "", true},
    };
    // A failure shows as a non-empty error with an empty body; the mime type drops charset
    // parameters, so "text/html; charset=UTF-8" reads as "text/html", and it is empty on failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WebPage page = fetch(c.url);
        EXPECT_EQ(page.status, c.status);
        EXPECT_EQ(page.mimeType, c.mimeType);
        EXPECT_EQ(!page.error.empty(), c.failed) << page.error;
        if (c.failed) {
            EXPECT_TRUE(page.body.empty());
        }
    }
}

TEST_F(WebPageFetcherTest, TheWebViewShowsTheTextAndReportsFailures) {
    loadAndWait(server.url("/agreement.html"));
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"start", "finish"}));
    // Tags are removed, script content is dropped, and the two blocks are joined by a newline.
    EXPECT_EQ(web->text(), "用户使用协议\n第一条");

    loadAndWait(server.url("/notes.txt"));
    // Plain text is shown as served, with no markup handling.
    EXPECT_EQ(web->text(), "1 < 2 & <b>");

    loadAndWait(server.url("/logo.png"));
    // The failure message reaches didFailLoadWithError, and no finish follows.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"start", "fail not a text page"}));
    // A failed load leaves the previous page's text in place.
    EXPECT_EQ(web->text(), "1 < 2 & <b>");
}

}  // namespace
