#pragma once
// The one shared object through which the chat opens what a message carries: chat pictures in the
// photo browser, and the play state of voice messages (only one plays at a time; a voice message is
// marked heard, in its extension dictionary, the first time it plays).
//
// Main thread, except stopMessageAudioModel, which the end of playback may call from the player's
// thread: the held voice model is guarded for that.

#include "chat/MessageModel.h"
#include "chat/PhotoBrowser.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kits {
class ImClient;
}

namespace ui {
class NavigationController;
class Window;
}  // namespace ui

namespace zt {

class MessageReadManager : public PhotoBrowserDataSource, public std::enable_shared_from_this<MessageReadManager> {
public:
    // An element of a picture list: a picture, an address, or anything else (skipped).
    struct Url {
        std::string text;
    };
    using BrowserElement = std::variant<std::monostate, gfx::PictureRef, Url>;
    using UpdateViewCompletion =
        std::function<void(std::shared_ptr<MessageModel> previous, std::shared_ptr<MessageModel> playing)>;

    static std::shared_ptr<MessageReadManager> defaultManager();

    // A present, non-empty list replaces the photos; then the browser is shown over the key window's
    // root screen.
    void showBrowserWithImages(const std::optional<std::vector<BrowserElement>>& imageArray);
    // True when the model starts playing (the caller plays the file). The heard mark is saved through
    // the client given, the shared one by default.
    bool prepareMessageAudioModelUpdateViewCompletion(const std::shared_ptr<MessageModel>& messageModel,
                                                      const UpdateViewCompletion& updateCompletion,
                                                      const std::shared_ptr<kits::ImClient>& client = nullptr);
    // The voice model that was playing, or none; clears the held model. Does not stop the player.
    std::shared_ptr<MessageModel> stopMessageAudioModel();

    std::size_t numberOfPhotosInPhotoBrowser() const override;
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(std::size_t index) const override;

    std::shared_ptr<PhotoBrowser> photoBrowser();
    std::shared_ptr<ui::NavigationController> photoNavigationController();
    std::shared_ptr<MessageModel> audioMessageModel() const;

    // Stops the voice player of the chat views when a second tap stops a playing message.
    std::function<void()> stopVoicePlayer;

    std::vector<PhotoBrowserPhoto> photos;

private:
    std::shared_ptr<ui::Window> keyWindow_;
    std::shared_ptr<PhotoBrowser> photoBrowser_;
    std::shared_ptr<ui::NavigationController> photoNavigationController_;
    mutable std::mutex audioMutex_;
    std::shared_ptr<MessageModel> audioMessageModel_;
};

}  // namespace zt
