#pragma once
// A gateway on loopback that answers what the test tells it, with the settings and the shared HTTP
// client pointed at it for the test's lifetime. Every outcome the client delivers is counted, so a
// test can wait until all the replies it caused have been handled, those dropped included.

#include "net/ToolOperation.h"
#include "net/FirmSettings.h"
#include "net/support/LoopbackServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/HttpClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedGateway {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    ScriptedGateway() : saved_(zt::FirmSettings::current()) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                received_.push_back(req);
                answer = answer_;
            }
            answer(req, res);
        };
        server_.server().Post(saved_.gatewayPath, handler);
        server_.server().Get(saved_.gatewayPath, handler);
        // One worker: the handlers never wait, and cpp-httplib (a library built without
        // ThreadSanitizer) makes statics on first use that its next worker would read through a
        // guard TSan cannot see, which it reports as a race between the library's own threads.
        server_.start(1);

        zt::FirmSettings settings = saved_;
        settings.gatewayScheme = "http";
        settings.gatewayHost = "127.0.0.1";
        settings.gatewayPort = server_.port();
        zt::FirmSettings::setCurrent(settings);

        kits::HttpClient::Options options;
        // Counted once handled, on the main loop, so that a wait for the count never misses it.
        options.deliver = [delivered = delivered_](std::function<void()> task) {
            fnd::RunLoop::main().post([task = std::move(task), delivered] {
                task();
                ++*delivered;
            });
        };
        kits::HttpClient::setShared(std::make_shared<kits::HttpClient>(options));
    }

    ~ScriptedGateway() {
        kits::HttpClient::setShared(nullptr);
        zt::FirmSettings::setCurrent(saved_);
    }

    // Every later request is answered with this JSON (status 200, application/json).
    void reply(const nlohmann::json& body) {
        const std::string text = body.dump();
        answer([text](const httplib::Request&, httplib::Response& res) { res.set_content(text, "application/json"); });
    }
    void answer(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

    std::vector<httplib::Request> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Runs the main loop until `outcomes` outcomes in all have been handled, then until idle.
    void settle(int outcomes) {
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return delivered_->load() >= outcomes; }, 20))
            << delivered_->load() << " of " << outcomes << " outcomes handled";
        fnd::RunLoop::main().runUntilIdle();
    }

private:
    zt::FirmSettings saved_;
    LoopbackServer server_;
    std::mutex mutex_;
    Answer answer_ = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"SUCCESS"})", "application/json");
    };
    std::vector<httplib::Request> received_;
    std::shared_ptr<std::atomic<int>> delivered_ = std::make_shared<std::atomic<int>>(0);
};

// The text of a field-encoded value as the gateway reads it (the form's own escaping already
// undone): percent-escaped Base64 of the text.
inline std::string decodedField(const std::string& value) {
    return zt::ToolOperation::textFromBase64String(httplib::detail::decode_url(value, false)).value_or("<not Base64>");
}

}  // namespace testsupport
