#include "chat/MessageModelManager.h"

#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kits/im/ImClient.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zt {

namespace {

gfx::Size sizeOf(const kits::ImSize& size) { return {size.width, size.height}; }

// Thumbnails that the kit writes fit 200 x 200 pixels. One of that size is decoded where a row
// asks for it: well under a millisecond, and within a frame even as a JPEG of 100 scans. A larger
// one (a peer's file may be any picture up to 64M pixels, seconds to decode) goes to the picture
// loader's workers.
constexpr double kDecodedAtOncePixels = 200 * 200;
constexpr off_t kDecodedAtOnceBytes = 512 * 1024;

struct FileState {
    // The file's name with what tells a rewrite apart: the kit writes a file anew under a new
    // inode (written beside, then renamed), which tells even within one tick of the file system's
    // clock.
    std::string key;
    off_t bytes = 0;
};

std::optional<FileState> fileState(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileState{fmt::format("{}\n{}:{}:{}:{}.{}", path, info.st_dev, info.st_ino, info.st_size,
                                 info.st_mtim.tv_sec, info.st_mtim.tv_nsec),
                     info.st_size};
}

// Decoded pictures by file, kept only as long as some row shows them: the rows built anew at a
// reload, and a model shown by two cells, share one decode. A file written anew (other size or
// time) is decoded anew.
std::mutex shownMutex;
std::map<std::string, std::weak_ptr<const gfx::Picture>> shownPictures;

gfx::PictureRef shownPicture(const std::string& key) {
    std::lock_guard lock(shownMutex);
    const auto it = shownPictures.find(key);
    return it == shownPictures.end() ? nullptr : it->second.lock();
}

void rememberShown(const std::string& key, const gfx::PictureRef& picture) {
    std::lock_guard lock(shownMutex);
    std::erase_if(shownPictures, [](const auto& entry) { return entry.second.expired(); });
    shownPictures[key] = picture;
}

// A file's decode as shown where the target is: the same file drawn at another size is another
// picture.
std::string shownKey(const FileState& file, const gfx::PictureTarget& target) {
    return target.isEmpty() ? file.key : file.key + '\n' + target.text();
}

// The picture of the file when it is in memory or small enough to decode at once.
gfx::PictureRef pictureAtOnce(const std::string& path, const gfx::PictureTarget& target) {
    const auto file = fileState(path);
    if (!file) return nullptr;
    const std::string key = shownKey(*file, target);
    if (auto picture = shownPicture(key)) return picture;
    if (file->bytes > kDecodedAtOnceBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto size = gfx::Picture::pixelSizeOf(bytes);
    if (!size || size->width * size->height > kDecodedAtOncePixels) return nullptr;
    auto picture = gfx::Picture::decode(bytes);
    if (picture) rememberShown(key, picture);
    return picture;
}

bool isEmpty(const gfx::Size& size) { return size.width <= 0 || size.height <= 0; }

// Rows are sized by the model's sizes; a body that gives none is measured from its thumbnail's
// header here, once per model. Models are also built on the main loop (a full reload), which must
// not decode the pictures themselves.
void measureUnsized(MessageModel& model, const std::string& thumbnail) {
    if (!isEmpty(model.thumbnailSize) || !isEmpty(model.size) || thumbnail.empty()) return;
    if (const auto size = gfx::Picture::pixelSizeOfFile(thumbnail)) model.thumbnailSize = *size;
}

const gfx::PictureRef& ownPictureOf(const MessageModel& model) {
    const auto& own = model.isSender ? model.image : model.thumbnailImage;
    return own ? own : model.isSender ? model.thumbnailImage : model.image;
}

bool showsPicture(const MessageModel& model) {
    return model.type == kits::ImBodyType::image || model.type == kits::ImBodyType::video;
}

}  // namespace

gfx::PictureRef MessageModelManager::pictureAtOnceOf(const MessageModel& model, const gfx::PictureTarget& target) {
    if (!showsPicture(model)) return nullptr;
    if (const auto& own = ownPictureOf(model)) return own;
    return model.messageBody ? pictureAtOnce(model.messageBody->thumbnailLocalPath, target) : nullptr;
}

bool MessageModelManager::decodePictureOf(const MessageModel& model, const gfx::PictureTarget& target,
                                          std::function<void(gfx::PictureRef)> decoded) {
    if (!showsPicture(model) || !model.messageBody) return false;
    const std::string path = model.messageBody->thumbnailLocalPath;
    const auto file = fileState(path);
    if (!file) return false;
    // Rows redrawn or scrolled back while a picture decodes wait for that one decode (main thread),
    // unless the loader doing it has been replaced since (its work was dropped).
    struct Decoding {
        std::weak_ptr<kits::ImageLoader> loader;
        std::vector<std::function<void(gfx::PictureRef)>> callbacks;
    };
    static std::map<std::string, Decoding> waiting;
    const auto loader = kits::ImageLoader::shared();
    const std::string key = shownKey(*file, target);
    auto& decoding = waiting[key];
    decoding.callbacks.push_back(std::move(decoded));
    if (decoding.loader.lock() == loader) return true;
    decoding.loader = loader;
    loader->decodeFile(path, target, [key](gfx::PictureRef picture) {
        if (picture) rememberShown(key, picture);
        const auto found = waiting.find(key);
        if (found == waiting.end()) return;
        const auto callbacks = std::move(found->second.callbacks);
        waiting.erase(found);
        for (const auto& callback : callbacks)
            if (callback) callback(picture);
    });
    return true;
}

std::optional<std::string> MessageModelManager::urlWithString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (const unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return std::nullopt;
    return text;
}

bool MessageModelManager::readsAsYes(const nlohmann::json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        const auto start = text.find_first_not_of(" \t\n\r");
        if (start == std::string::npos) return false;
        const char c = text[start];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

std::shared_ptr<MessageModel> MessageModelManager::modelWithMessage(const kits::ImMessageRef& message,
                                                                   const std::shared_ptr<kits::ImClient>& given) {
    auto model = std::make_shared<MessageModel>();
    if (!message) return model;
    const kits::ImMessageBody* body = message->firstBody();
    const auto client = given ? given : kits::ImClient::shared();
    const auto login = client->loginInfo();
    const auto senderOf = [&](std::int64_t conversationType) {
        return conversationType != kits::ImConversationType::chat ? message->groupSenderName : message->from;
    };
    const std::string sender = senderOf(message->conversationType);

    model->isRead = message->isRead;
    if (body) model->messageBody = *body;
    model->message = message;
    model->type = body ? body->type : 0;
    model->isSender = login && login->username == sender;
    model->isPlaying = false;
    model->messageType = message->conversationType;
    model->username = senderOf(model->messageType);
    if (!body) return model;

    switch (model->type) {
    case kits::ImBodyType::text:
        model->content = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body->text);
        break;
    case kits::ImBodyType::image:
        model->thumbnailSize = sizeOf(body->thumbnailSize);
        model->size = sizeOf(body->size);
        model->localPath = body->localPath;
        // The thumbnail stays in its file until a row shows it (decodePictureOf).
        if (!model->isSender) model->imageRemoteURL = urlWithString(body->remotePath);
        measureUnsized(*model, body->thumbnailLocalPath);
        break;
    case kits::ImBodyType::video:
        model->thumbnailSize = sizeOf(body->size);
        model->size = sizeOf(body->size);
        model->localPath = body->thumbnailLocalPath;
        measureUnsized(*model, body->thumbnailLocalPath);
        break;
    case kits::ImBodyType::location:
        model->address = body->address;
        model->latitude = body->latitude;
        model->longitude = body->longitude;
        break;
    case kits::ImBodyType::voice:
        model->time = body->duration;
        model->chatVoice = kits::ImVoice{body->localPath, body->displayName, body->duration};
        if (message->ext) {
            const auto it = message->ext->find("isPlayed");
            model->isPlayed = readsAsYes(it == message->ext->end() ? nullptr : &*it);
        } else {
            message->ext = nlohmann::json{{"isPlayed", false}};
            client->updateMessageExt(*message);
        }
        model->localPath = body->localPath;
        model->remotePath = body->remotePath;
        break;
    default:
        break;
    }
    return model;
}

}  // namespace zt
