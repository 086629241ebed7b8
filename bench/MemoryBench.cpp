// The resident memory of the program after a person has been through every tab of the tab bar with
// their sandbox data and pictures loaded, logged in as the verified sample user (aim: under 60 MB).
// Counters, from /proc/self/status:
//   - start_MB: the resident set with the tab bar shown, before the tabs were visited;
//   - tab<N>_MB: the resident set once tab N is at rest, the tabs visited in order; tabs_MB: after
//     the last;
//   - rss_MB: the resident set at the end; peak_MB: its highest point;
//   - screen_MB: with a screen opened on top of the last tab (see residentMemory): the chat of 200
//     messages, a quarter of them pictures, every message loaded and read through once;
//   - pictures_MB: the decoded pictures the image loader keeps in memory.
// The sandbox gateway runs as a program of its own, as a real gateway is elsewhere: the figures are
// the program's alone (in this process the gateway's database and pictures would add some 5 MB).
#include "bench/support/ScreenBench.h"
#include "chat/screen/ChatViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Opens a screen on top of the tabs and waits until it shows everything it holds; the text of what
// went wrong, or none.
using ScreenOpener = std::function<std::string(bench::ScreenBench&)>;

double megabytes(std::size_t bytes) { return double(bytes) / kMegabyte; }

// Every tab in turn, each until it is at rest with its pictures; then the screen `open` opens, if
// given.
void residentMemory(benchmark::State& state, const ScreenOpener& open) {
    fixture::Options options;
    options.sandboxProgram = ZITONG_SANDBOX_PROGRAM;
    bench::ScreenBench screen(options);
    if (!screen.ready()) {
        state.SkipWithError("the verified sample user could not log in");
        return;
    }
    const std::size_t start = bench::residentBytes();
    const std::size_t tabs = screen.fixture().showTabBar()->viewControllers().size();
    for (auto _ : state) {
        for (std::size_t tab = 0; tab < tabs; ++tab) {
            if (!screen.showTab(tab)) {
                state.SkipWithError(("tab " + std::to_string(tab) + " did not come to rest").c_str());
                return;
            }
            state.counters["tab" + std::to_string(tab) + "_MB"] = megabytes(bench::residentBytes());
        }
        state.counters["tabs_MB"] = megabytes(bench::residentBytes());
        if (open) {
            if (const std::string error = open(screen); !error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            state.counters["screen_MB"] = megabytes(bench::residentBytes());
        }
    }
    state.counters["rss_MB"] = megabytes(bench::residentBytes());
    state.counters["peak_MB"] = megabytes(bench::peakResidentBytes());
    state.counters["start_MB"] = megabytes(start);
    state.counters["pictures_MB"] = megabytes(kits::ImageLoader::shared()->memoryBytes());
    state.counters["tabs"] = double(tabs);
}

constexpr int kChatMessages = 200;

// A picture Ann sent, as the kit leaves it on this device: the 200x150 thumbnail downloaded (its
// colour from its number), the 1024x768 photo still at its address until somebody opens it.
kits::ImMessageBody receivedPicture(kits::ImClient& client, int i) {
    const auto colour = gfx::Color::rgb(40 + (i * 37) % 200, 60 + (i * 53) % 180, 80 + (i * 71) % 160);
    const auto thumbnail = gfx::Picture::draw({200, 150}, 1.0, [colour](gfx::Painter& p) {
        p.fillRect({{0, 0}, {200, 150}}, colour);
        p.fillRect({{40, 50}, {120, 60}}, gfx::Color::rgb(255, 255, 255));
    });
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::image;
    body.displayName = "image";
    body.size = {1024, 768};
    body.thumbnailSize = {200, 150};
    body.remotePath = "http://127.0.0.1:1/photos/" + std::to_string(i) + ".jpg";
    body.thumbnailLocalPath = client.store()->attachments().newFilePath("jpg");
    if (client.store()->attachments().writeFile(body.thumbnailLocalPath, thumbnail->encodeJPEG(0.8)))
        body.thumbnailDownloadState = kits::ImDownloadState::downloaded;
    return body;
}

// The chat with Ann: 200 messages a minute apart, one in four a picture, the others texts, places
// and voices, each side's in turn; opened, loaded whole and read back to the first message.
std::string openChatOfTwoHundredMessages(bench::ScreenBench& screen) {
    auto& f = screen.fixture();
    const auto client = kits::ImClient::create(std::make_shared<kits::ScriptedImTransport>(), f.folder / "im");
    client->loginWithUsername("me");
    const std::int64_t start = std::int64_t(fnd::now() * 1000) - std::int64_t(kChatMessages) * 60000;
    std::vector<kits::ImMessageRef> messages;
    for (int i = 0; i < kChatMessages; ++i) {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = "memory" + std::to_string(i);
        m->conversationChatter = "ann";
        m->from = i % 2 ? "me" : "ann";
        m->to = i % 2 ? "ann" : "me";
        m->timestamp = start + std::int64_t(i) * 60000;
        m->deliveryState = kits::ImDeliveryState::delivered;
        m->isRead = true;
        switch (i % 4) {
        case 0: m->bodies.push_back(receivedPicture(*client, i)); break;
        case 1: m->bodies.push_back(kits::ImClient::textBody("第" + std::to_string(i) + "条消息 [:D] 好的")); break;
        case 2: m->bodies.push_back(kits::ImClient::locationBody(31.2, 121.5, "上海市浦东新区")); break;
        default: {
            kits::ImMessageBody voice;
            voice.type = kits::ImBodyType::voice;
            voice.duration = 4;
            m->bodies.push_back(voice);
        }
        }
        messages.push_back(std::move(m));
    }
    client->store()->insertMessages(messages);
    auto chat = std::make_shared<zt::ChatViewController>("ann", kits::ImConversationType::chat, client);
    if (!screen.push(chat)) return "the chat screen did not come to rest";
    chat->loadMoreMessagesFromCountAppend(kits::kImMaxTimestamp + 1, kChatMessages, false);
    if (!f.waitUntil([&] { return chat->dataSource().messages().size() == std::size_t(kChatMessages); }, 10) ||
        !screen.settle()) {
        return "the 200 messages did not come";
    }
    // Read back to the first message a screen at a time and down to the last again: every row has
    // been laid out on screen once. (Nothing is drawn: like the tabs' figures, these leave out the
    // window's frame buffer, 4 MB at 750x1334.)
    const auto list = screen.mainScrollView();
    if (!list) return "the chat shows no list";
    const double bottom = list->contentOffset().y;
    const double page = list->bounds().size.height;
    for (double y = bottom; y > 0; y -= page) {
        list->setContentOffset({0, y});
        f.window().layoutIfNeeded();
    }
    list->setContentOffset({0, 0});
    f.window().layoutIfNeeded();
    list->setContentOffset({0, bottom});
    f.window().layoutIfNeeded();
    return {};
}

// One program run, one visit: what the first screens leave in memory is part of the later figures,
// as it is for a person, and the peak is the process's.
void BM_ResidentMemoryAfterEveryTabAndChat(benchmark::State& state) {
    residentMemory(state, &openChatOfTwoHundredMessages);
}
BENCHMARK(BM_ResidentMemoryAfterEveryTabAndChat)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
