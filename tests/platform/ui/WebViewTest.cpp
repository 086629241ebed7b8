// The page viewer: the text it takes from HTML, and how loads start, finish and fail.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HtmlText.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Table-driven check of textFromHTML. Each case names the rule it pins down, and SCOPED_TRACE tags
// any failure with that name. For example, "white space collapsed" trims the ends, folds runs of
// spaces, tabs and newlines into one space, and lets the empty div start exactly one new line,
// giving "a b\nc".
TEST(HtmlText, showsTextOnly) {
    struct Case {
        const char* name;
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"tags dropped, inline runs joined", "<p>众筹<b>协议</b></p>", "众筹协议"},
        {"blocks and breaks start lines", "<h1>标题</h1><p>第一段</p>第二行<br>第三行", "标题\n第一段\n第二行\n第三行"},
        {"scripts, styles and head never show",
         "<html><head><title>t</title><script>alert('x')</script></head><body><style>p{}</style>正文"
         "<SCRIPT type=\"text/javascript\">document.write('<p>no</p>')</SCRIPT></body></html>",
         "正文"},
        {"entities decoded", "a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; &#x4E2D;&#25991; &copy;",
         "a & b <c> \"d\" 'e' 中文 ©"},
        {"unknown or broken entities stay", "AT&T &nosuch; &#xZZ; &", "AT&T &nosuch; &#xZZ; &"},
        {"white space collapsed", "  a \n\t b  <div>   </div>  c  ", "a b\nc"},
        {"comments and doctype dropped", "<!DOCTYPE html><!-- <p>hidden</p> -->shown", "shown"},
        {"a quoted > inside an attribute", "<a title=\"x > y\" href='#'>link</a>", "link"},
        {"a lone < is text", "1 < 2", "1 < 2"},
        {"an unclosed script hides the rest", "before<script>while(true){}", "before"},
        {"out-of-range references become a replacement character", "&#0;&#x110000;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textFromHTML(c.html), c.text);
    }
}

// Logs each delegate callback as a string in call order, so a test can compare the whole sequence
// at once. The field allow is what shouldStartLoadWithURL answers.
struct Recorder : WebViewDelegate {
    std::vector<std::string> calls;
    bool allow = true;
    bool shouldStartLoadWithURL(WebView&, const std::string& url) override {
        calls.push_back("should " + url);
        return allow;
    }
    void didStartLoad(WebView&) override { calls.push_back("start"); }
    void didFinishLoad(WebView&) override { calls.push_back("finish"); }
    void didFailLoadWithError(WebView&, const std::string& error) override { calls.push_back("fail " + error); }
};

// The fetcher never answers by itself. It records the URL and parks the completion in pending, so
// each test chooses when, in what order and with what response a load ends. The launcher records
// only the last argv element and reports success without launching anything.
class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        web->setDelegate(delegate);
        web->setFetcher([this](const std::string& url, std::function<void(WebResponse)> done) {
            fetched.push_back(url);
            pending.push_back(std::move(done));
        });
        Application::shared().setLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    // Application::shared() outlives the fixture, and its launcher captures this. Clearing it
    // stops a later test from calling into a destroyed fixture.
    void TearDown() override { Application::shared().setLauncher({}); }

    std::shared_ptr<WebView> web = std::make_shared<WebView>(gfx::Rect(0, 0, 320, 504));
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::vector<std::string> fetched;
    std::vector<std::string> opened;
    std::vector<std::function<void(WebResponse)>> pending;
};

// A load first asks the delegate with the exact URL, then reports start before any answer exists.
// The parked answer with status 200 is reduced to text by the same rules as textFromHTML, so the
// script body is dropped, and the text reaches both text() and the text label.
TEST_F(Pages, aFetchedPageShowsItsText) {
    web->loadURL("https://example.test/rule.html");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should https://example.test/rule.html", "start"}));
    EXPECT_TRUE(web->isLoading());
    ASSERT_EQ(pending.size(), 1u);
    pending[0]({200, "<p>第一条</p><script>steal()</script>", ""});
    EXPECT_EQ(delegate->calls.back(), "finish");
    EXPECT_EQ(web->text(), "第一条");
    EXPECT_EQ(web->textLabel()->text(), "第一条");
    EXPECT_FALSE(web->isLoading());
}

// A response with status 0 and an error string reports that string as the failure. The other
// schemes below are still offered to the delegate, but they fail at once. Only the first load
// reaches the fetcher, and none reaches the launcher.
TEST_F(Pages, failuresAreReported) {
    web->loadURL("http://example.test/");
    pending[0]({0, "", "connection refused"});
    EXPECT_EQ(delegate->calls.back(), "fail connection refused");

    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<p>x</p>", "ftp://x/"}) {
        SCOPED_TRACE(url);
        delegate->calls.clear();
        web->loadURL(url);
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{std::string("should ") + url, "fail unsupported URL"}));
    }
    EXPECT_EQ(fetched.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

// Each answer belongs to the load that asked for it. An answer for a superseded or stopped load is
// ignored, so the text keeps whatever the latest finished load produced.
TEST_F(Pages, aNewLoadDropsTheAnswerOfTheOldOne) {
    web->loadURL("http://example.test/old");
    web->loadURL("http://example.test/new");
    pending[0]({200, "old", ""});
    EXPECT_EQ(web->text(), "");
    pending[1]({200, "new", ""});
    EXPECT_EQ(web->text(), "new");

    web->loadURL("http://example.test/stopped");
    web->stopLoading();
    pending[2]({200, "late", ""});
    EXPECT_EQ(web->text(), "new");
}

// The parked completion outlives the view. Once the last shared_ptr is gone, a late answer must
// neither crash nor report finish. The delegate is still alive here because the fixture holds it.
TEST_F(Pages, anAnswerAfterTheViewIsGoneIsHarmless) {
    web->loadURL("http://example.test/");
    web.reset();
    pending[0]({200, "late", ""});
    EXPECT_EQ(delegate->calls.back(), "start");
}

// A tel: URL is handed to the launcher as the last argument and never fetched. Once allow is
// false, the http load stops at the delegate, so fetched stays empty.
TEST_F(Pages, phoneAddressesGoToTheDiallerAndTheDelegateMayRefuse) {
    web->loadURL("tel://4008008888");
    EXPECT_EQ(opened, std::vector<std::string>{"tel://4008008888"});
    delegate->allow = false;
    web->loadURL("http://example.test/");
    EXPECT_TRUE(fetched.empty());
}

// loadHTMLString skips the delegate's should-start question and reports start and finish at once,
// with no fetch in between.
TEST_F(Pages, htmlStringsShowAtOnce) {
    web->loadHTMLString("<p>关于我们</p>");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(web->text(), "关于我们");
}

}  // namespace
