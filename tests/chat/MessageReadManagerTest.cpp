/*
 * Tests the voice playback and photo browser logic of MessageReadManager, using models built from
 * messages stored through the logged-in test kit. The fixture stores voice messages and wraps each
 * in a model. It reads back a message's stored ext to tell whether the manager wrote to the store.
 * It also records every update-view callback as a (previous, playing) pair in updates_. The tests
 * drive prepareMessageAudioModelUpdateViewCompletion and stopMessageAudioModel, then check the
 * model flags, the held model, the recorded pairs and how often the stopVoicePlayer hook ran.
 */
#include "chat/MessageModelManager.h"
#include "chat/MessageReadManager.h"

#include "platform/gfx/Painter.h"
#include "support/LoggedInKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zt::MessageModel;
using zt::MessageReadManager;

class MessageReadManagerTest : public zt::testing::LoggedInKit {
protected:
    // Stores a 2-second voice body and wraps it in a model. Passing an ext lets a test start from
    // a message whose store already marks it as heard.
    std::shared_ptr<MessageModel> voice(std::optional<nlohmann::json> ext = std::nullopt) {
        kits::ImMessageBody body;
        body.type = kits::ImBodyType::voice;
        body.duration = 2;
        const auto message = stored(body, "ann", ext);
        return zt::MessageModelManager::modelWithMessage(message);
    }
    std::optional<nlohmann::json> storedExt(const std::shared_ptr<MessageModel>& model) {
        // value() assumes the message is present in the store, so the helper is only meaningful
        // for models built from stored messages.
        const auto stored = client_->store()->message(model->messageId()).value();
        // Returns nullopt when the stored message has no ext, so a check can tell "never written"
        // apart from any written object.
        return stored->ext ? std::optional<nlohmann::json>(*stored->ext) : std::nullopt;
    }

    std::shared_ptr<MessageReadManager> manager_ = std::make_shared<MessageReadManager>();
    std::vector<std::pair<std::shared_ptr<MessageModel>, std::shared_ptr<MessageModel>>> updates_;
    // Each call appends the (previous, playing) pair. Tests that pass {} instead of record_ leave
    // updates_ untouched for that call.
    MessageReadManager::UpdateViewCompletion record_ = [this](auto previous, auto playing) {
        updates_.emplace_back(previous, playing);
    };
};

TEST_F(MessageReadManagerTest, ATapStartsAVoiceAndMarksItHeardOnceASecondTapStopsIt) {
    const auto first = voice();
    int stops = 0;
    manager_->stopVoicePlayer = [&] { ++stops; };
    // The first start returns true, sets both flags and writes {"isPlayed": true} to the store. It
    // reports (nullptr, first) because nothing was playing before.
    EXPECT_TRUE(manager_->prepareMessageAudioModelUpdateViewCompletion(first, record_));
    EXPECT_TRUE(first->isPlaying);
    EXPECT_TRUE(first->isPlayed);
    EXPECT_EQ(storedExt(first), (nlohmann::json{{"isPlayed", true}}));
    ASSERT_EQ(updates_.size(), 1u);
    EXPECT_EQ(updates_[0].first, nullptr);
    EXPECT_EQ(updates_[0].second, first);
    EXPECT_EQ(manager_->audioMessageModel(), first);

    // A second start on the model that is already playing acts as a stop. It returns false, runs
    // the stop hook once, drops the held model and reports (first, nullptr).
    EXPECT_FALSE(manager_->prepareMessageAudioModelUpdateViewCompletion(first, record_));
    EXPECT_FALSE(first->isPlaying);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(manager_->audioMessageModel(), nullptr);
    ASSERT_EQ(updates_.size(), 2u);
    EXPECT_EQ(updates_[1].first, first);
    EXPECT_EQ(updates_[1].second, nullptr);
}

TEST_F(MessageReadManagerTest, StartingAnotherVoiceStopsTheOneBefore) {
    const auto first = voice();
    const auto second = voice();
    // An empty completion here means only the switch to second is recorded, as the single pair
    // (first, second).
    manager_->prepareMessageAudioModelUpdateViewCompletion(first, {});
    EXPECT_TRUE(manager_->prepareMessageAudioModelUpdateViewCompletion(second, record_));
    EXPECT_FALSE(first->isPlaying);
    EXPECT_TRUE(second->isPlaying);
    ASSERT_EQ(updates_.size(), 1u);
    EXPECT_EQ(updates_[0].first, first);
    EXPECT_EQ(updates_[0].second, second);
    // The end of playback hands back the playing model once.
    EXPECT_EQ(manager_->stopMessageAudioModel(), second);
    EXPECT_FALSE(second->isPlaying);
    EXPECT_EQ(manager_->stopMessageAudioModel(), nullptr);
}

TEST_F(MessageReadManagerTest, AHeldVoiceThatWasStoppedElsewhereStartsAgainAsPlaying) {
    const auto model = voice();
    manager_->prepareMessageAudioModelUpdateViewCompletion(model, {});
    model->isPlaying = false;  // a cell reset it without telling the manager
    // The manager still holds this model but its flag is false, and the test expects a fresh start
    // (true, playing) rather than a stop.
    EXPECT_TRUE(manager_->prepareMessageAudioModelUpdateViewCompletion(model, {}));
    EXPECT_TRUE(model->isPlaying);
}

TEST_F(MessageReadManagerTest, AVoiceHeardBeforeStartsWithoutAWrite) {
    // The stored ext already says heard, so the model comes out of modelWithMessage with isPlayed
    // set.
    const auto heard = voice(nlohmann::json{{"isPlayed", true}, {"keep", "x"}});
    EXPECT_TRUE(heard->isPlayed);
    // Change the stored copy behind the model's back: a write would undo this.
    auto changed = *heard->message;
    changed.ext = nlohmann::json{{"marker", 1}};
    client_->store()->updateMessage(changed);
    // Because the model is already played, starting writes nothing, and the marker-only ext put in
    // the store just before survives.
    EXPECT_TRUE(manager_->prepareMessageAudioModelUpdateViewCompletion(heard, {}));
    EXPECT_EQ(storedExt(heard), (nlohmann::json{{"marker", 1}}));

    // Heard in the store but not yet in the model: marked in the model, nothing written.
    const auto marked = voice(nlohmann::json{{"isPlayed", "yes"}});
    marked->isPlayed = false;
    EXPECT_TRUE(manager_->prepareMessageAudioModelUpdateViewCompletion(marked, {}));
    EXPECT_TRUE(marked->isPlayed);
    // The string "yes" is still in the store, which shows the manager did not rewrite the field as
    // true.
    EXPECT_EQ(storedExt(marked), (nlohmann::json{{"isPlayed", "yes"}}));
}

TEST_F(MessageReadManagerTest, OtherKindsAreIgnoredAndStoppingWithNothingPlayingChangesNothing) {
    // A text body and a location body each must be refused with false, leave isPlaying false and
    // report no update.
    for (const auto& body : {kits::ImClient::textBody("t"), kits::ImClient::locationBody(1, 2, "x")}) {
        const auto model = zt::MessageModelManager::modelWithMessage(stored(body));
        EXPECT_FALSE(manager_->prepareMessageAudioModelUpdateViewCompletion(model, record_));
        EXPECT_FALSE(model->isPlaying);
    }
    EXPECT_TRUE(updates_.empty());
    EXPECT_EQ(manager_->audioMessageModel(), nullptr);
    EXPECT_EQ(manager_->stopMessageAudioModel(), nullptr);
    // A null model is refused the same way, with false.
    EXPECT_FALSE(manager_->prepareMessageAudioModelUpdateViewCompletion(nullptr, record_));
}

TEST_F(MessageReadManagerTest, TheBrowserShowsImagesAndAddressesInOrderAndKeepsThemForAnEmptyList) {
    const auto picture = gfx::Picture::draw({2, 2}, 1.0, [](gfx::Painter&) {});
    // Three elements: a picture, an empty monostate and a Url. The monostate is skipped, so the
    // count is 2, with the picture at index 0 and the URL at index 1.
    manager_->showBrowserWithImages(std::vector<MessageReadManager::BrowserElement>{
        picture, std::monostate{}, MessageReadManager::Url{"http://relay.local/p.jpg"}});
    ASSERT_EQ(manager_->numberOfPhotosInPhotoBrowser(), 2u);
    EXPECT_EQ(manager_->photoBrowserPhotoAtIndex(0)->image, picture);
    EXPECT_EQ(manager_->photoBrowserPhotoAtIndex(1)->url, "http://relay.local/p.jpg");
    // An index past the end yields an empty result rather than a photo.
    EXPECT_FALSE(manager_->photoBrowserPhotoAtIndex(2));
    EXPECT_EQ(manager_->photoBrowser()->photoCount(), 2u);

    // Both an empty list and nullopt leave the earlier two photos in place.
    manager_->showBrowserWithImages(std::vector<MessageReadManager::BrowserElement>{});
    manager_->showBrowserWithImages(std::nullopt);
    EXPECT_EQ(manager_->numberOfPhotosInPhotoBrowser(), 2u);
    // Repeated calls hand back the same browser object.
    EXPECT_EQ(manager_->photoBrowser(), manager_->photoBrowser());
}

}  // namespace
