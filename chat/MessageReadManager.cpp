/*
 * Serves the photo list to the lazily built photo browser through this object's data-source
 * methods, and holds the one voice model whose play state taps toggle. The voice model is swapped
 * under audioMutex_. Stopping the player, saving the heard mark and the view update all run after
 * the lock is released.
 */
#include "chat/MessageReadManager.h"

#include "chat/MessageModelManager.h"
#include "platform/kits/im/ImClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace zt {

std::shared_ptr<MessageReadManager> MessageReadManager::defaultManager() {
    // Built once on the first call. Holding it in a shared_ptr lets weak_from_this give the
    // browser a live handle back to it.
    static const auto instance = std::make_shared<MessageReadManager>();
    return instance;
}

std::shared_ptr<PhotoBrowser> MessageReadManager::photoBrowser() {
    if (!photoBrowser_) {
        // The browser holds this manager only weakly. setCurrentPhotoIndex reloads at once, so the
        // browser reads photos as they stand at this moment.
        photoBrowser_ = std::make_shared<PhotoBrowser>(weak_from_this());
        photoBrowser_->displayActionButton = true;
        photoBrowser_->displayNavArrows = true;
        photoBrowser_->displaySelectionButtons = false;
        photoBrowser_->alwaysShowControls = false;
        photoBrowser_->zoomPhotosToFill = true;
        photoBrowser_->enableGrid = false;
        photoBrowser_->startOnGrid = false;
        photoBrowser_->setCurrentPhotoIndex(0);
    }
    return photoBrowser_;
}

std::shared_ptr<ui::NavigationController> MessageReadManager::photoNavigationController() {
    if (!photoNavigationController_)
        photoNavigationController_ = std::make_shared<ui::NavigationController>(photoBrowser());
    return photoNavigationController_;
}

void MessageReadManager::showBrowserWithImages(const std::optional<std::vector<BrowserElement>>& imageArray) {
    // An absent or empty list keeps the earlier photos. A list whose elements are all null
    // pictures or monostate replaces them with none.
    if (imageArray && !imageArray->empty()) {
        std::vector<PhotoBrowserPhoto> list;
        for (const auto& element : *imageArray) {
            if (const auto* image = std::get_if<gfx::PictureRef>(&element); image && *image)
                list.push_back({*image, {}});
            else if (const auto* url = std::get_if<Url>(&element))
                list.push_back({nullptr, url->text});
        }
        photos = std::move(list);
    }
    const auto container = photoNavigationController();
    photoBrowser()->reloadData();
    // The first key window found is kept and reused. Without one, the browser is reloaded but not
    // shown.
    if (!keyWindow_) keyWindow_ = ui::Application::shared().keyWindow();
    if (!keyWindow_) return;
    if (const auto root = ui::rootViewController(*keyWindow_)) root->presentViewController(container, true);
}

bool MessageReadManager::prepareMessageAudioModelUpdateViewCompletion(
    const std::shared_ptr<MessageModel>& messageModel, const UpdateViewCompletion& updateCompletion,
    const std::shared_ptr<kits::ImClient>& client) {
    if (!messageModel || messageModel->type != kits::ImBodyType::voice) return false;
    std::shared_ptr<MessageModel> previous;
    std::shared_ptr<MessageModel> playing;
    bool starts = false;
    {
        std::lock_guard lock(audioMutex_);
        previous = audioMessageModel_;
        audioMessageModel_ = messageModel;
        // Worked cases with models A and B. Tapping A when idle gives previous none, playing A and
        // starts true. Tapping B while A plays clears A's flag and gives previous A, playing B.
        // Tapping B again gives previous B, playing none, and calls stopVoicePlayer.
        if (messageModel->isPlaying) {
            // A second tap on the playing message stops it.
            messageModel->isPlaying = false;
            audioMessageModel_.reset();
        } else {
            messageModel->isPlaying = true;
            if (previous && previous != messageModel) previous->isPlaying = false;
            starts = true;
            playing = messageModel;
        }
    }
    if (!starts) {
        if (stopVoicePlayer) stopVoicePlayer();
    } else if (!messageModel->isPlayed) {
        messageModel->isPlayed = true;
        auto& message = messageModel->message;
        if (message && message->ext) {
            const auto it = message->ext->find("isPlayed");
            if (!MessageModelManager::readsAsYes(it == message->ext->end() ? nullptr : &*it)) {
                auto ext = *message->ext;
                ext["isPlayed"] = true;
                message->ext = std::move(ext);
                (client ? client : kits::ImClient::shared())->updateMessageExt(*message);
            }
        }
    }
    if (updateCompletion) updateCompletion(previous, playing);
    return starts;
}

std::shared_ptr<MessageModel> MessageReadManager::stopMessageAudioModel() {
    std::lock_guard lock(audioMutex_);
    // A held model that is not voice is left in place. A voice model is released, and it is
    // returned only if it was still flagged as playing.
    if (!audioMessageModel_ || audioMessageModel_->type != kits::ImBodyType::voice) return nullptr;
    auto model = std::move(audioMessageModel_);
    audioMessageModel_.reset();
    const bool wasPlaying = model->isPlaying;
    model->isPlaying = false;
    return wasPlaying ? model : nullptr;
}

std::shared_ptr<MessageModel> MessageReadManager::audioMessageModel() const {
    std::lock_guard lock(audioMutex_);
    return audioMessageModel_;
}

std::size_t MessageReadManager::numberOfPhotosInPhotoBrowser() const { return photos.size(); }

std::optional<PhotoBrowserPhoto> MessageReadManager::photoBrowserPhotoAtIndex(std::size_t index) const {
    if (index >= photos.size()) return std::nullopt;
    return photos[index];
}

}  // namespace zt
