/*
 * Client of the messaging kit: it logs one user in at a time, opening that user's store and
 * attachment folder under the root, and drives the transport. An outgoing message is stamped with
 * the relay clock, stored as delivering, kept in inFlight_ by id and handed to the transport; the
 * transport's callbacks settle it, adopt incoming messages into the store and report to the
 * delegates still alive. session_ changes at every login and logoff, so a fetch answer from an
 * earlier session changes nothing. Failures found before sending reach the delegates later, on the
 * main run loop.
 */
#include "platform/kits/im/ImClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/OpenSslSetup.h"
#include "platform/kits/media/MoviePoster.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace kits {

// The clock's value times 1000, floored; a non-finite or non-positive result gives 0, and anything
// at or past kImMaxTimestamp gives that maximum, so the cast cannot overflow.
std::int64_t imNowMilliseconds() {
    const double ms = std::floor(fnd::now() * 1000);
    if (!std::isfinite(ms) || ms <= 0) return 0;
    if (ms >= double(kImMaxTimestamp)) return kImMaxTimestamp;
    return std::int64_t(ms);
}

// The id is the time in hexadecimal, a dash and the random part: at 255 ms it starts "ff-". The
// fallback count gives 16 hexadecimal digits, "0000000000000001" first.
std::string newImMessageId() {
    // Without a random source the time alone would repeat within a millisecond; the count keeps ids apart.
    static std::atomic<std::uint64_t> made{0};
    std::string random = fnd::Hex::randomId(8);
    if (random.empty()) random = fmt::format("{:016x}", ++made);
    return fmt::format("{:x}-", imNowMilliseconds()) + random;
}

namespace {

// Guards the slot read by shared and written by setShared.
std::mutex sharedMutex;
std::shared_ptr<ImClient>& sharedSlot() {
    static std::shared_ptr<ImClient> slot;
    return slot;
}

constexpr double kThumbnailSide = 200;

// The user's folder is named by a digest of the name, so no name can reach outside the root.
std::string folderNameOf(const std::string& username) {
    // The first 16 bytes of the digest, in hexadecimal; two usernames share a folder only if those
    // bytes agree.
    return fnd::Hex::encode(fnd::Digest::sha256(username).substr(0, 16));
}

// The file and thumbnail paths of every body, empty ones left out, handed to the transport with
// the message.
std::vector<std::string> attachmentPathsOf(const ImMessage& message) {
    std::vector<std::string> paths;
    for (const auto& body : message.bodies) {
        if (!body.localPath.empty()) paths.push_back(body.localPath);
        if (!body.thumbnailLocalPath.empty()) paths.push_back(body.thumbnailLocalPath);
    }
    return paths;
}

MessagingError notLoggedInError() { return {MessagingErrorCode::notLoggedIn, "not logged in"}; }

// An extension dictionary nested deeper than the kit keeps: copying or storing it would overflow
// the stack, so such a message is neither sent nor stored.
bool extTooDeep(const ImMessage& message) { return message.ext && !imExtFits(*message.ext); }

// Reported with the store-failed code, as the message is refused before it reaches the transport.
MessagingError extTooDeepError() {
    return {MessagingErrorCode::storeFailed, fmt::format("extension nests deeper than {} levels", kImMaxExtDepth)};
}

// A received message the kit will not keep; said in the log, as no one else hears of it.
bool refusedOnArrival(const ImMessage& message) {
    // False for a message whose extension fits, which then goes on as usual.
    if (!extTooDeep(message)) return false;
    fnd::log("chat: message {} from {} refused: its extension nests deeper than {} levels", message.messageId,
             message.from, kImMaxExtDepth);
    return true;
}

}  // namespace

// --- ImClient ---

std::shared_ptr<ImClient> ImClient::create(std::shared_ptr<ImTransport> transport, std::filesystem::path root) {
    // Set up before any folder name is digested or any message id drawn.
    setUpOpenSsl();  // digests name the users' folders, random bytes the messages
    std::shared_ptr<ImClient> client(new ImClient(std::move(transport), std::move(root)));
    // Done here rather than in the constructor, as the listener is given the shared pointer, which
    // only exists once construction is over.
    client->transport_->setListener(client);
    return client;
}

std::shared_ptr<ImClient> ImClient::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    // The first call without setShared makes a client with a detached transport rooted at
    // documents/im; later calls return that same client.
    if (!slot) slot = create(std::make_shared<DetachedImTransport>(), fnd::Paths::documents() / "im");
    return slot;
}

void ImClient::setShared(std::shared_ptr<ImClient> client) {
    std::lock_guard lock(sharedMutex);
    // Holders of the earlier client keep it; only later calls to shared see the new one.
    sharedSlot() = std::move(client);
}

ImClient::ImClient(std::shared_ptr<ImTransport> transport, std::filesystem::path root)
    : transport_(transport ? std::move(transport) : std::make_shared<DetachedImTransport>()), root_(std::move(root)) {}

ImClient::~ImClient() = default;

std::optional<MessagingError> ImClient::loginWithUsername(const std::string& username) {
    // A login while logged in ends the earlier session first.
    if (isLoggedIn()) logoffWithUnbindDeviceToken(false);
    const auto folder = root_ / folderNameOf(username);
    ImAttachmentFolder attachments(folder / "files");
    // On failure nothing changes: no store, no login info, no connection.
    if (!attachments.create()) return MessagingError{MessagingErrorCode::storeFailed, "store could not be opened"};
    std::shared_ptr<ImStore> store = ImStore::open(folder / "messages.sqlite", attachments);
    if (!store) return MessagingError{MessagingErrorCode::storeFailed, "store could not be opened"};
    // No send of an earlier session (one killed mid-send included) can still be answered: its
    // unsent messages fail, to be resent by hand.
    if (const auto failed = store->failUnsentMessages(); failed > 0)
        fnd::log("chat: {} unsent messages of an earlier session marked failed", failed);
    {
        std::lock_guard lock(stateMutex_);
        // Store and login info change together under stateMutex_, the lock that store() and
        // loginInfo() take.
        store_ = std::move(store);
        loginInfo_ = MessagingLoginInfo{username};
    }
    // Answers to fetches started before this point are now ignored.
    ++session_;
    transport_->connect(username);
    return std::nullopt;
}

LogoffOutcome ImClient::logoffWithUnbindDeviceToken(bool) {
    // Not logged in: nothing is disconnected and no session ends.
    if (!loginInfo_) return {std::nullopt, notLoggedInError()};
    // The connection goes before the store, so the transport is disconnected before store_ is
    // cleared.
    transport_->disconnect();
    auto info = *loginInfo_;
    {
        std::lock_guard lock(stateMutex_);
        loginInfo_.reset();
        store_.reset();
    }
    ++session_;
    // A send answer after this finds neither an in-flight entry nor a store, so transportDidSend
    // drops it.
    inFlight_.clear();
    return {info, std::nullopt};
}

std::optional<MessagingLoginInfo> ImClient::loginInfo() const {
    std::lock_guard lock(stateMutex_);
    return loginInfo_;
}

std::shared_ptr<ImStore> ImClient::store() const {
    std::lock_guard lock(stateMutex_);
    return store_;
}

void ImClient::addDelegate(std::weak_ptr<ChatManagerDelegate> delegate) {
    // An expired pointer is not added; duplicates are found by the object owned, not by the weak
    // pointer.
    const auto given = delegate.lock();
    if (!given) return;
    const bool known =
        std::any_of(delegates_.begin(), delegates_.end(), [&](const auto& kept) { return kept.lock() == given; });
    if (!known) delegates_.push_back(std::move(delegate));
}

void ImClient::removeDelegate(const ChatManagerDelegate* delegate) {
    // Expired entries go too, whatever delegate is named.
    std::erase_if(delegates_, [&](const auto& kept) {
        const auto held = kept.lock();
        return !held || held.get() == delegate;
    });
}

// Each delegate is locked once, so it stays alive while a callback runs even if its owner lets go
// meanwhile.
std::vector<std::shared_ptr<ChatManagerDelegate>> ImClient::liveDelegates() {
    std::vector<std::shared_ptr<ChatManagerDelegate>> live;
    for (const auto& d : delegates_)
        if (auto held = d.lock()) live.push_back(std::move(held));
    return live;
}

std::shared_ptr<ImConversation> ImClient::conversationForChatter(const std::string& chatter, std::int64_t type) {
    // Logged out: no conversation at all.
    if (!store_) return nullptr;
    store_->ensureConversation(chatter, type);
    const auto record = store_->conversation(chatter);
    // A stored conversation keeps its own type: asking for one as a chat when the store has it as
    // another type returns the stored type.
    return std::make_shared<ImConversation>(chatter, record ? record->type : type, store_, relayClock_);
}

std::vector<std::shared_ptr<ImConversation>> ImClient::conversations() {
    std::vector<std::shared_ptr<ImConversation>> list;
    if (!store_) return list;
    for (const auto& record : store_->conversations()) {
        list.push_back(std::make_shared<ImConversation>(record.chatter, record.type, store_, relayClock_));
        // The latest timestamp the listing read is carried on, for ordering the list.
        list.back()->setListedLatestTimestamp(record.latestTimestamp);
    }
    return list;
}

bool ImClient::removeConversationByChatter(const std::string& chatter, bool deleteMessages) {
    // False when logged out.
    return store_ && store_->removeConversation(chatter, deleteMessages);
}

ImMessageBody ImClient::textBody(std::string text) {
    ImMessageBody body;
    body.type = ImBodyType::text;
    body.text = std::move(text);
    return body;
}

ImMessageBody ImClient::imageBody(const gfx::Picture& image, std::string displayName, const ImImageOptions* options) {
    ImMessageBody body;
    body.type = ImBodyType::image;
    body.displayName = std::move(displayName);
    body.size = {image.size().width, image.size().height};
    if (!store_) return body;
    // Without options the quality is 1; any given value is clamped to 0..1.
    const double quality = std::clamp(options ? options->imageCompressionQuality() : 1.0, 0.0, 1.0);
    const auto& folder = store_->attachments();
    const auto path = folder.newFilePath("jpg");
    // A failed write leaves the body without a local path and with its download state unchanged;
    // the body is still returned.
    if (folder.writeFile(path, image.encodeJPEG(quality))) {
        body.localPath = path;
        body.attachmentDownloadState = ImDownloadState::downloaded;
    }
    // The thumbnail fits a square of kThumbnailSide points.
    const auto size = image.size();
    // The longer side is scaled to 200 and never enlarged: 800×600 gives factor 0.25 and a 200×150
    // thumbnail, 100×50 stays 100×50. The 1.0 guards a zero size; a side that rounds to 0 becomes
    // 1.
    const double factor = std::min(1.0, kThumbnailSide / std::max({size.width, size.height, 1.0}));
    const gfx::Size thumbSize{std::max(1.0, std::round(size.width * factor)), std::max(1.0, std::round(size.height * factor))};
    const auto thumbnail = gfx::Picture::draw(thumbSize, 1.0, [&](gfx::Painter& painter) {
        painter.drawPicture(image, gfx::Rect{{0, 0}, thumbSize});
    });
    const auto thumbPath = folder.newFilePath("jpg");
    if (thumbnail && folder.writeFile(thumbPath, thumbnail->encodeJPEG(quality))) {
        body.thumbnailLocalPath = thumbPath;
        body.thumbnailSize = {thumbSize.width, thumbSize.height};
        body.thumbnailDownloadState = ImDownloadState::downloaded;
    }
    return body;
}

ImMessageBody ImClient::voiceBody(const ImVoice& voice) {
    ImMessageBody body;
    body.type = ImBodyType::voice;
    body.displayName = voice.displayName;
    body.duration = voice.duration;
    if (!store_) return body;
    // An unreadable recording leaves the local path empty and the state as it was.
    body.localPath = store_->attachments().copyIn(voice.localPath, "amr");
    if (!body.localPath.empty()) body.attachmentDownloadState = ImDownloadState::downloaded;
    return body;
}

ImMessageBody ImClient::videoBody(const ImVideo& video) {
    ImMessageBody body;
    body.type = ImBodyType::video;
    body.displayName = video.displayName;
    if (!store_) return body;
    const auto& folder = store_->attachments();
    body.localPath = folder.copyIn(video.localPath, "mp4");
    if (body.localPath.empty()) return body;
    body.attachmentDownloadState = ImDownloadState::downloaded;
    // The poster travels as the thumbnail; a file that does not decode goes without one.
    const auto poster = MoviePoster::posterOfMovie(body.localPath, kThumbnailSide);
    if (!poster) return body;
    body.size = {poster->movieSize.width, poster->movieSize.height};
    const auto thumbPath = folder.newFilePath("jpg");
    // The poster is always encoded at quality 0.8.
    if (folder.writeFile(thumbPath, poster->picture->encodeJPEG(0.8))) {
        body.thumbnailLocalPath = thumbPath;
        body.thumbnailSize = {poster->picture->size().width, poster->picture->size().height};
        body.thumbnailDownloadState = ImDownloadState::downloaded;
    }
    return body;
}

ImMessageBody ImClient::locationBody(double latitude, double longitude, std::string address) {
    ImMessageBody body;
    body.type = ImBodyType::location;
    body.latitude = latitude;
    body.longitude = longitude;
    body.address = std::move(address);
    return body;
}

void ImClient::failLater(const ImMessageRef& message, MessagingError error) {
    // The state is failed at once; the delegates hear of it only later on the main loop, after the
    // caller has the message back, and not at all if the client is gone by then.
    message->deliveryState = ImDeliveryState::failed;
    fnd::RunLoop::main().post([weak = weak_from_this(), message, error] {
        const auto self = weak.lock();
        if (!self) return;
        for (const auto& d : self->liveDelegates()) d->didSendMessage(message, error);
    });
}

ImMessageRef ImClient::asyncSendMessage(const ImMessageRef& message) {
    if (!message) return message;
    auto& m = *message;
    if (m.messageId.empty()) m.messageId = newImMessageId();
    // A sent message belongs to the recipient's conversation, stamped with the relay clock and
    // counted as read.
    m.conversationChatter = m.to;
    m.timestamp = relayClock_->now();
    m.isRead = true;
    if (!store_) {
        failLater(message, notLoggedInError());
        return message;
    }
    // A store means a login, so loginInfo_ is set here.
    m.from = loginInfo_->username;
    if (extTooDeep(m)) {
        failLater(message, extTooDeepError());
        return message;
    }
    m.deliveryState = ImDeliveryState::delivering;
    // Stored as delivering before the transport sees it, so an answer can still find it in the
    // store if the in-flight entry is gone.
    if (!store_->insertMessages({message})) {
        failLater(message, {MessagingErrorCode::storeFailed, "message could not be stored"});
        return message;
    }
    send(message);
    return message;
}

ImMessageRef ImClient::asyncResendMessage(const ImMessageRef& message) {
    if (!message) return message;
    if (!store_) {
        failLater(message, notLoggedInError());
        return message;
    }
    if (extTooDeep(*message)) {
        failLater(message, extTooDeepError());
        return message;
    }
    message->deliveryState = ImDeliveryState::delivering;
    // A message with no stored row is inserted instead.
    if (!store_->updateMessage(*message)) store_->insertMessages({message});
    send(message);
    return message;
}

void ImClient::send(const ImMessageRef& message) {
    // Keyed by id: a second send of the same id replaces the entry.
    inFlight_[message->messageId] = message;
    transport_->send(*message, attachmentPathsOf(*message));
}

void ImClient::sendReadAck(const ImMessageRef& message) {
    const auto current = store();
    if (!message || !current) return;
    message->isReadAcked = true;
    current->markReadAcked(message->messageId);
    // A copy goes to the transport, on the main loop, after the store has been marked.
    fnd::RunLoop::main().post([transport = transport_, copy = *message] { transport->sendReadAck(copy); });
}

void ImClient::asyncFetchMessage(const ImMessageRef& message, FetchCompletion completion) {
    fetch(message, false, std::move(completion));
}

void ImClient::asyncFetchMessageThumbnail(const ImMessageRef& message, FetchCompletion completion) {
    fetch(message, true, std::move(completion));
}

void ImClient::fetch(const ImMessageRef& message, bool thumbnail, FetchCompletion completion) {
    // Only the first body is fetched.
    ImMessageBody* body = message && !message->bodies.empty() ? &message->bodies.front() : nullptr;
    const std::string remote = body ? (thumbnail ? body->thumbnailRemotePath : body->remotePath) : std::string();
    if (!store_ || !body || remote.empty()) {
        const MessagingError error =
            store_ ? MessagingError{MessagingErrorCode::fileMissing, "nothing to fetch"} : notLoggedInError();
        fnd::RunLoop::main().post([message, error, completion = std::move(completion)] {
            if (completion) completion(message, error);
        });
        return;
    }
    // Only the body's download state and file are written, here and at the end: the message may be
    // marked read or read-acked meanwhile.
    (thumbnail ? body->thumbnailDownloadState : body->attachmentDownloadState) = ImDownloadState::downloading;
    // The downloading state is written both to the message and to the store before the request
    // goes out.
    store_->updateDownload(message->messageId, thumbnail, ImDownloadState::downloading);
    // A thumbnail is always saved as "jpg"; a body of another kind falls back to "bin".
    const auto extension = thumbnail || body->type == ImBodyType::image ? "jpg"
                           : body->type == ImBodyType::voice           ? "amr"
                           : body->type == ImBodyType::video           ? "mp4"
                                                                       : "bin";
    // The session at the time of the request travels with the callback, compared with session_
    // when the answer comes.
    transport_->fetch(remote, [weak = weak_from_this(), session = session_, message, thumbnail, extension,
                               completion = std::move(completion)](auto bytes, auto error) {
        const auto self = weak.lock();
        // An answer for an earlier session changes nothing: the store of the next one reads the
        // fetch as failed and may have fetched the body again since.
        if (!self || self->session_ != session || !self->store_) {
            if (completion) completion(message, MessagingError{MessagingErrorCode::notLoggedIn, "the session ended"});
            return;
        }
        const auto store = self->store_;
        if (message->bodies.empty()) return;
        auto& b = message->bodies.front();
        auto& state = thumbnail ? b.thumbnailDownloadState : b.attachmentDownloadState;
        // Bytes without an error are written to a new file; a failed write becomes storeFailed, no
        // bytes and no error become fileMissing, and any error leaves the state failed.
        if (bytes && !error) {
            const auto path = store->attachments().newFilePath(extension);
            if (store->attachments().writeFile(path, *bytes)) {
                (thumbnail ? b.thumbnailLocalPath : b.localPath) = path;
                state = ImDownloadState::downloaded;
            } else {
                error = MessagingError{MessagingErrorCode::storeFailed, "file could not be written"};
            }
        } else if (!error) {
            error = MessagingError{MessagingErrorCode::fileMissing, "nothing fetched"};
        }
        if (error) state = ImDownloadState::failed;
        // On failure the path written is whatever local path the body had before, empty for a body
        // never fetched.
        store->updateDownload(message->messageId, thumbnail, state, thumbnail ? b.thumbnailLocalPath : b.localPath);
        // The delegates hear first, the completion last.
        for (const auto& d : self->liveDelegates()) d->attachmentStateDidChange(message, error);
        if (completion) completion(message, error);
    });
}

bool ImClient::updateMessageExt(const ImMessage& message) {
    const auto current = store();
    return current && current->updateMessageExt(message);
}

ImMessageRef ImClient::adopt(ImMessage wire) const {
    auto m = std::make_shared<ImMessage>(std::move(wire));
    // The timestamp is clamped and a missing id supplied, as for a message made here.
    m->timestamp = clampImTimestamp(m->timestamp);
    if (m->messageId.empty()) m->messageId = newImMessageId();
    // In a chat the conversation is the sender's; for other types the recipient is used only when
    // the message names no conversation. A chat from "a" to this user lands in "a"'s conversation.
    if (m->conversationType == ImConversationType::chat || m->conversationChatter.empty())
        m->conversationChatter = m->conversationType == ImConversationType::chat ? m->from : m->to;
    m->isRead = false;
    m->isReadAcked = false;
    m->deliveryState = ImDeliveryState::delivered;
    // Reset so that a non-zero sequence after insertMessages marks a row newly stored, which the
    // receive paths use to skip duplicates.
    m->sequence = 0;
    // An extension that is not an object is dropped.
    if (m->ext && !m->ext->is_object()) m->ext.reset();
    for (auto& body : m->bodies) {
        // A path from another device means nothing here and must never become one.
        body.localPath.clear();
        body.thumbnailLocalPath.clear();
        body.attachmentDownloadState = ImDownloadState::notStarted;
        body.thumbnailDownloadState = ImDownloadState::notStarted;
    }
    return m;
}

void ImClient::transportDidSend(const std::string& messageId, const std::optional<MessagingError>& error,
                                std::optional<std::int64_t> timestamp) {
    ImMessageRef message;
    // The in-flight entry first, otherwise the stored copy; an id known to neither is ignored.
    if (const auto it = inFlight_.find(messageId); it != inFlight_.end()) {
        message = it->second;
        inFlight_.erase(it);
    } else if (store_) {
        message = store_->message(messageId).value_or(nullptr);
    }
    if (!message) return;
    message->deliveryState = error ? ImDeliveryState::failed : ImDeliveryState::delivered;
    // A message the relay took takes the relay's time, as the receiver's copy has it, so that both
    // sides order the conversation alike whatever either device's clock says. One not taken keeps
    // the time of this device.
    std::optional<std::int64_t> relayTime;
    // An answer with an error never takes the relay's time, even if one came.
    if (!error && timestamp) relayTime = clampImTimestamp(*timestamp);
    if (relayTime) message->timestamp = *relayTime;
    // Only what the answer changed is written: what others wrote to the row meanwhile stays.
    if (store_) store_->updateDelivery(messageId, message->deliveryState, relayTime);
    // Every delegate hears the outcome; on an error each then also hears of the refusal.
    for (const auto& d : liveDelegates()) d->didSendMessage(message, error);
    if (error)
        for (const auto& d : liveDelegates()) d->didRefuseMessage(messageId, message->conversationChatter, *error);
}

void ImClient::transportDidReceive(ImMessage wire) {
    // Logged out, or an extension too deep: the message is dropped, the latter only logged.
    if (!store_ || refusedOnArrival(wire)) return;
    const auto message = adopt(std::move(wire));
    const auto* body = message->firstBody();
    // Command messages go to the delegates only and are never stored.
    if (body && body->type == ImBodyType::command) {
        for (const auto& d : liveDelegates()) d->didReceiveCommandMessage(message);
        return;
    }
    // A message the store has already (sent twice by the relay) is not reported again.
    if (!store_->insertMessages({message}) || message->sequence == 0) return;
    for (const auto& d : liveDelegates()) d->didReceiveMessage(message);
}

void ImClient::transportDidReceiveOffline(std::vector<ImMessage> wires) {
    if (!store_) return;
    std::vector<ImMessageRef> messages;
    for (auto& wire : wires) {
        if (refusedOnArrival(wire)) continue;
        auto message = adopt(std::move(wire));
        const auto* body = message->firstBody();
        if (body && body->type == ImBodyType::command) {
            for (const auto& d : liveDelegates()) d->didReceiveCommandMessage(message);
            continue;
        }
        messages.push_back(std::move(message));
    }
    // A failed batch insert reports none of the batch.
    if (!store_->insertMessages(messages)) return;
    // Messages already held come back with sequence 0 and are not reported again.
    std::erase_if(messages, [](const auto& m) { return m->sequence == 0; });
    if (messages.empty()) return;
    for (const auto& d : liveDelegates()) d->didReceiveOfflineMessages(messages);
}

void ImClient::transportDidReceiveReadAck(const ImReadReceipt& receipt) {
    if (!store_) return;
    store_->markReadAcked(receipt.chatId);
    // The in-flight object is marked as well, as callers may still hold it.
    if (const auto it = inFlight_.find(receipt.chatId); it != inFlight_.end()) it->second->isReadAcked = true;
    for (const auto& d : liveDelegates()) d->didReceiveReadReceipt(receipt);
}

// The list is replaced whole.
void ImClient::transportDidUpdateRobots(std::vector<ImRobot> robots) { robots_ = std::move(robots); }

void ImClient::transportDidReceiveCallSignal(const ImCallSignal& signal) {
    // A signal with no live call listener is dropped.
    if (auto listener = callListener_.lock()) listener->callSignalArrived(signal);
}

void ImClient::transportDidReadRelayClock(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt) {
    // The relay's time and this device's send and answer times let relayClock_ stamp sent messages
    // with the relay's time.
    relayClock_->learn(relayTime, sentAt, answeredAt);
}

}  // namespace kits
