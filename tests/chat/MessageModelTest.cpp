#include "chat/MessageModelManager.h"

#include "chat/views/ChatImageBubbleView.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "support/LoggedInKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <functional>
#include <string>
#include <vector>

namespace {

using zt::MessageModelManager;

class MessageModelTest : public zt::testing::LoggedInKit {
protected:
    // A thumbnail file in the kit's folder.
    std::string thumbnailFile(gfx::Size size = {4, 3}) {
        const auto picture = gfx::Picture::draw(size, 1.0, [](gfx::Painter&) {});
        const auto path = client_->store()->attachments().newFilePath("png");
        client_->store()->attachments().writeFile(path, picture->encodePNG());
        return path;
    }
};

TEST_F(MessageModelTest, TextTurnsEmoticonsIntoEmojiAndTellsWhoSentIt) {
    const auto received = MessageModelManager::modelWithMessage(stored(kits::ImClient::textBody("hi [:D]")));
    EXPECT_EQ(received->type, kits::ImBodyType::text);
    EXPECT_EQ(received->content, "hi \xF0\x9F\x98\x83");
    EXPECT_FALSE(received->isSender);
    EXPECT_EQ(received->username, "ann");
    EXPECT_EQ(received->messageType, 0);
    const auto mine = MessageModelManager::modelWithMessage(stored(kits::ImClient::textBody("x"), "me"));
    EXPECT_TRUE(mine->isSender);
    // status and messageId follow the message.
    mine->message->deliveryState = kits::ImDeliveryState::failed;
    EXPECT_EQ(mine->status(), kits::ImDeliveryState::failed);
    EXPECT_EQ(mine->messageId(), mine->message->messageId);
}

TEST_F(MessageModelTest, PicturesOfOthersComeByAddressAndOursFromTheThumbnail) {
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::image;
    body.size = {640, 480};
    body.thumbnailSize = {120, 90};
    body.thumbnailLocalPath = thumbnailFile();
    body.remotePath = "http://relay.local/p/1.jpg";
    const auto received = MessageModelManager::modelWithMessage(stored(body));
    EXPECT_EQ(received->imageRemoteURL, "http://relay.local/p/1.jpg");
    EXPECT_TRUE(MessageModelManager::pictureAtOnceOf(*received));
    EXPECT_EQ(received->size.width, 640);
    EXPECT_EQ(received->thumbnailSize.height, 90);
    const auto sent = MessageModelManager::modelWithMessage(stored(body, "me"));
    EXPECT_TRUE(MessageModelManager::pictureAtOnceOf(*sent));
    EXPECT_FALSE(sent->imageRemoteURL);
    // A remote path that makes no address, and a thumbnail that is not there.
    body.remotePath = "not a url";
    body.thumbnailLocalPath.clear();
    const auto broken = MessageModelManager::modelWithMessage(stored(body));
    EXPECT_FALSE(broken->imageRemoteURL);
    EXPECT_FALSE(MessageModelManager::pictureAtOnceOf(*broken));
}

TEST_F(MessageModelTest, APictureShownByManyModelsIsDecodedOnce) {
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::image;
    body.thumbnailLocalPath = thumbnailFile();
    const auto message = stored(body, "me");
    const auto first = MessageModelManager::modelWithMessage(message);
    const auto again = MessageModelManager::modelWithMessage(message);  // the rows built anew
    // Nothing is decoded until a row shows the picture.
    EXPECT_FALSE(first->image);
    EXPECT_FALSE(first->thumbnailImage);
    // ...and the models hold no decode: once no row shows the picture, it leaves memory.
    const std::weak_ptr<const gfx::Picture> unshown = MessageModelManager::pictureAtOnceOf(*first);
    EXPECT_TRUE(unshown.expired());
    const auto shown = MessageModelManager::pictureAtOnceOf(*first);
    ASSERT_TRUE(shown);
    EXPECT_EQ(MessageModelManager::pictureAtOnceOf(*again), shown);

    // The file written anew, larger: its new picture, not the one still shown.
    const auto larger = gfx::Picture::draw({8, 6}, 1.0, [](gfx::Painter&) {});
    client_->store()->attachments().writeFile(body.thumbnailLocalPath, larger->encodePNG());
    const auto rewritten = MessageModelManager::pictureAtOnceOf(*MessageModelManager::modelWithMessage(message));
    ASSERT_TRUE(rewritten);
    EXPECT_NE(rewritten, shown);
    EXPECT_EQ(rewritten->size().width, 8);

}

TEST_F(MessageModelTest, AVideoShowsItsThumbnailAtTheVideosSize) {
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::video;
    body.size = {352, 288};
    body.localPath = client_->store()->attachments().newFilePath("mp4");
    body.thumbnailLocalPath = thumbnailFile();
    const auto model = MessageModelManager::modelWithMessage(stored(body));
    EXPECT_EQ(model->thumbnailSize.width, 352);
    EXPECT_EQ(model->size.height, 288);
    EXPECT_EQ(model->localPath, body.thumbnailLocalPath);
    EXPECT_TRUE(MessageModelManager::pictureAtOnceOf(*model));
    // A body without sizes is measured from its thumbnail as the model is built: from the file's
    // header, without decoding the picture (models are also built on the main loop). This one's
    // pixels are damaged.
    body.size = {};
    const auto picture = gfx::Picture::draw({4, 3}, 1.0, [](gfx::Painter&) {})->encodePNG();
    auto damaged = picture;
    const auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, damaged.end());
    idat[6] ^= 0xff;
    ASSERT_FALSE(gfx::Picture::decode(damaged));
    body.thumbnailLocalPath = client_->store()->attachments().newFilePath("png");
    client_->store()->attachments().writeFile(body.thumbnailLocalPath, damaged);
    const auto unsized = MessageModelManager::modelWithMessage(stored(body));
    EXPECT_EQ(unsized->thumbnailSize.width, 4);
    EXPECT_EQ(unsized->thumbnailSize.height, 3);
}

// A received thumbnail may be any picture the decoder takes (up to 64M pixels, seconds to decode):
// a row decodes on the main thread only one of the size the kit writes (200 x 200 pixels at most).
// A larger one shows the placeholder, then the thumbnail once the picture loader's workers have
// decoded it; a row of the same file shows that decode at once. A thumbnail that does not decode
// leaves the picture's address to load.
TEST_F(MessageModelTest, ARowDecodesALargeThumbnailOffTheMainThread) {
    std::vector<std::string> asked;
    ui::ImageView::setDefaultImageLoader([&](const std::string& url, std::function<void(gfx::PictureRef)>) {
        asked.push_back(url);
    });
    struct Unhook {
        ~Unhook() { ui::ImageView::setDefaultImageLoader({}); }
    } unhook;
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::image;
    body.size = {640, 480};
    body.thumbnailSize = {120, 90};
    body.remotePath = "http://relay.local/p/1.jpg";
    const auto placeholder = zt::ChatImageBubbleView::placeholder();

    body.thumbnailLocalPath = thumbnailFile();
    const auto small = std::make_shared<zt::ChatImageBubbleView>();
    small->setModel(MessageModelManager::modelWithMessage(stored(body)));
    ASSERT_TRUE(small->imageView()->picture());
    EXPECT_EQ(small->imageView()->picture()->pixelWidth(), 4);

    body.thumbnailLocalPath = thumbnailFile({300, 200});
    const auto large = stored(body);
    const auto bubble = std::make_shared<zt::ChatImageBubbleView>();
    bubble->setModel(MessageModelManager::modelWithMessage(large));
    EXPECT_EQ(bubble->imageView()->picture(), placeholder);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return bubble->imageView()->picture() != placeholder; }, 20));
    const auto shown = bubble->imageView()->picture();
    ASSERT_TRUE(shown);
    // Scaled to cover the bubble's 240 x 180 pixels.
    EXPECT_EQ(shown->pixelWidth(), 270);
    EXPECT_EQ(bubble->imageView()->contentMode(), gfx::ContentMode::aspectFill);
    const auto again = std::make_shared<zt::ChatImageBubbleView>();
    again->setModel(MessageModelManager::modelWithMessage(large));
    EXPECT_EQ(again->imageView()->picture(), shown);

    // A reused bubble shows only its last model's picture: the late decode of the one before is
    // dropped.
    kits::ImMessageBody broken = body;
    broken.thumbnailLocalPath = client_->store()->attachments().newFilePath("png");
    client_->store()->attachments().writeFile(broken.thumbnailLocalPath, std::vector<std::uint8_t>{'n', 'o'});
    const auto reused = std::make_shared<zt::ChatImageBubbleView>();
    body.thumbnailLocalPath = thumbnailFile({300, 200});
    reused->setModel(MessageModelManager::modelWithMessage(stored(body)));
    reused->setModel(MessageModelManager::modelWithMessage(stored(broken)));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !asked.empty(); }, 20));
    EXPECT_EQ(asked, std::vector<std::string>{"http://relay.local/p/1.jpg"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(reused->imageView()->picture(), placeholder);
}

// Rows drawn again while a large thumbnail decodes (a reload, a scroll back) wait for that one
// decode rather than each starting its own: a decode may take seconds and hundreds of MB.
TEST_F(MessageModelTest, RowsAskingForALargeThumbnailWhileItDecodesShareOneDecode) {
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    std::atomic<int> decodes{0};
    kits::ImageLoader::Options options;
    options.folder = root_ / "images";
    options.decode = [released, &decodes](std::span<const std::uint8_t> bytes) {
        ++decodes;
        released.wait();
        return gfx::Picture::decode(bytes);
    };
    kits::ImageLoader::setShared(kits::ImageLoader::create(options));
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::image;
    body.size = {640, 480};
    body.thumbnailSize = {300, 200};
    body.thumbnailLocalPath = thumbnailFile({300, 200});
    const auto model = MessageModelManager::modelWithMessage(stored(body));
    std::vector<gfx::PictureRef> shown;
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(MessageModelManager::decodePictureOf(*model, {}, [&](gfx::PictureRef p) { shown.push_back(std::move(p)); }));
    letGo.set_value();
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return shown.size() == 3; }, 20));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(decodes.load(), 1);
    for (const auto& picture : shown) EXPECT_TRUE(picture && picture == shown.front());
    kits::ImageLoader::setShared(nullptr);
}

// A large received thumbnail reaches the row scaled, on the workers, to the pixels its bubble
// covers (the bubble's points at the screen's scale, the picture's aspect kept), so that drawing it
// is a copy; the row's size is still the model's.
TEST_F(MessageModelTest, ALargeThumbnailReachesItsRowAtTheRowsPixelSize) {
    const double scale = ui::Screen::main().scale();
    struct Case {
        gfx::Size thumbnail;
        gfx::Size bubble;  // points
        gfx::Size held;    // pixels, at the screen's scale
    } cases[] = {
        {{2400, 2400}, {120, 120}, {120 * scale, 120 * scale}},
        // Wide: the short side held at 60 points, the picture covering it.
        {{3200, 800}, {120, 60}, {240 * scale, 60 * scale}},
        {{600, 2400}, {60, 120}, {60 * scale, 240 * scale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thumbnail.width << "x" << c.thumbnail.height);
        kits::ImMessageBody body;
        body.type = kits::ImBodyType::image;
        body.size = {c.thumbnail.width, c.thumbnail.height};
        body.thumbnailSize = body.size;
        body.thumbnailLocalPath = thumbnailFile(c.thumbnail);
        const auto model = MessageModelManager::modelWithMessage(stored(body));
        EXPECT_EQ(zt::ChatImageBubbleView::bubbleSizeForModel(*model), c.bubble);
        const auto bubble = std::make_shared<zt::ChatImageBubbleView>();
        bubble->setModel(model);
        const auto placeholder = zt::ChatImageBubbleView::placeholder();
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return bubble->imageView()->picture() != placeholder; }, 20));
        const auto held = bubble->imageView()->picture();
        ASSERT_TRUE(held);
        EXPECT_EQ(held->pixelWidth(), int(c.held.width));
        EXPECT_EQ(held->pixelHeight(), int(c.held.height));
        EXPECT_NEAR(held->size().width, c.thumbnail.width, 1e-6);
        EXPECT_NEAR(held->size().height, c.thumbnail.height, c.thumbnail.height / c.held.height);
    }
}

TEST_F(MessageModelTest, ALocationCarriesItsPlace) {
    const auto model =
        MessageModelManager::modelWithMessage(stored(kits::ImClient::locationBody(31.2, 121.5, "上海")));
    EXPECT_EQ(model->address, "上海");
    EXPECT_DOUBLE_EQ(model->latitude, 31.2);
    EXPECT_DOUBLE_EQ(model->longitude, 121.5);
}

TEST_F(MessageModelTest, AVoiceWithoutExtensionGetsOneSavedOnceWithNotPlayed) {
    kits::ImMessageBody body;
    body.type = kits::ImBodyType::voice;
    body.duration = 5;
    body.remotePath = "relay/v/1";
    const auto message = stored(body);
    const auto model = MessageModelManager::modelWithMessage(message);
    EXPECT_EQ(model->time, 5);
    EXPECT_FALSE(model->isPlayed);
    ASSERT_TRUE(model->chatVoice);
    EXPECT_EQ(model->chatVoice->duration, 5);
    EXPECT_EQ(model->remotePath, "relay/v/1");
    ASSERT_TRUE(message->ext);
    EXPECT_EQ(*message->ext, (nlohmann::json{{"isPlayed", false}}));
    EXPECT_EQ(*client_->store()->message(message->messageId).value()->ext, (nlohmann::json{{"isPlayed", false}}));

    // Dictionaries that exist are read, never written.
    struct Case {
        nlohmann::json ext;
        bool played;
    };
    for (const auto& c : {Case{{{"other", 1}}, false}, Case{{{"isPlayed", true}}, true}, Case{{{"isPlayed", 1}}, true},
                          Case{{{"isPlayed", "YES"}}, true}, Case{{{"isPlayed", "no"}}, false},
                          Case{{{"isPlayed", nullptr}}, false}}) {
        const auto withExt = stored(body, "ann", c.ext);
        EXPECT_EQ(MessageModelManager::modelWithMessage(withExt)->isPlayed, c.played) << c.ext.dump();
        EXPECT_EQ(*client_->store()->message(withExt->messageId).value()->ext, c.ext);
    }
}

TEST_F(MessageModelTest, AbsentEmptyAndUnknownBodiesBuildPlainModels) {
    const auto none = MessageModelManager::modelWithMessage(nullptr);
    EXPECT_EQ(none->type, 0);
    EXPECT_EQ(none->status(), 0);
    EXPECT_EQ(none->messageId(), "");

    auto empty = std::make_shared<kits::ImMessage>();
    empty->from = "ann";
    const auto noBodies = MessageModelManager::modelWithMessage(empty);
    EXPECT_EQ(noBodies->type, 0);
    EXPECT_FALSE(noBodies->messageBody);
    EXPECT_EQ(noBodies->username, "ann");

    kits::ImMessageBody odd;
    odd.type = 42;
    odd.text = "[:D]";
    const auto unknown = MessageModelManager::modelWithMessage(stored(odd));
    EXPECT_EQ(unknown->type, 42);
    EXPECT_EQ(unknown->content, "");

    // Several bodies: only the first counts.
    auto two = stored(kits::ImClient::textBody("first"));
    two->bodies.push_back(kits::ImClient::locationBody(1, 2, "second"));
    EXPECT_EQ(MessageModelManager::modelWithMessage(two)->content, "first");
}

TEST_F(MessageModelTest, GroupMessagesAreByTheirWriterAndNobodyIsTheSenderWithoutALogin) {
    auto group = stored(kits::ImClient::textBody("hello all"), "group-7");
    group->conversationType = kits::ImConversationType::groupChat;
    group->groupSenderName = "me";
    const auto model = MessageModelManager::modelWithMessage(group);
    EXPECT_EQ(model->username, "me");
    EXPECT_TRUE(model->isSender);
    client_->logoffWithUnbindDeviceToken(false);
    EXPECT_FALSE(MessageModelManager::modelWithMessage(group)->isSender);
}

}  // namespace
