/*
 * Checks that ChatSendHelper builds each message and hands it to the fixture's recording transport
 * with the caller's arguments unchanged. Both tests read transport_->sent by index, so the order
 * of sends within a test decides which entry each assertion looks at. The image test also reads
 * back the file the helper wrote to disk and the attachment paths the transport recorded, so it
 * checks the encoding as well as the routing.
 */
#include "chat/ChatSendHelper.h"

#include "platform/gfx/Painter.h"
#include "support/LoggedInKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using zt::ChatSendHelper;

using ChatSendHelperTest = zt::testing::LoggedInKit;

// One call must yield exactly one transport entry whose id matches the returned message. The emoji
// bytes in the text must arrive as the code "[:D]" inside a single text body, not as a separate
// body.
TEST_F(ChatSendHelperTest, TextLeavesWithEmoticonsInOneBodyAndEverythingPassed) {
    const nlohmann::json ext = {{"k", "v"}};
    const auto message = ChatSendHelper::sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(
        "hi \xF0\x9F\x98\x83", "ann", 2, true, ext);
    ASSERT_EQ(transport_->sent.size(), 1u);
    const auto& sent = transport_->sent[0];
    EXPECT_EQ(sent.messageId, message->messageId);
    ASSERT_EQ(sent.bodies.size(), 1u);
    EXPECT_EQ(sent.bodies[0].type, kits::ImBodyType::text);
    EXPECT_EQ(sent.bodies[0].text, "hi [:D]");
    EXPECT_EQ(sent.to, "ann");
    EXPECT_EQ(sent.conversationType, 2);
    EXPECT_TRUE(sent.requireEncryption);
    EXPECT_EQ(sent.ext, ext);
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::delivering);

    // isChatGroup true is expected to map to conversation type 1, and false (the location send
    // below) to 0. An absent ext must reach the transport still empty, not as an empty object.
    ChatSendHelper::sendTextMessageWithStringToUsernameIsChatGroupRequireEncryptionExt("x", "g", true, false,
                                                                                       std::nullopt);
    EXPECT_EQ(transport_->sent[1].conversationType, 1);
    EXPECT_FALSE(transport_->sent[1].ext);
    ChatSendHelper::sendLocationLatitudeLongitudeAddressToUsernameIsChatGroupRequireEncryptionExt(1, 2, "here", "ann",
                                                                                                  false, false, {});
    EXPECT_EQ(transport_->sent[2].conversationType, 0);
    EXPECT_EQ(transport_->sent[2].bodies[0].address, "here");
}

TEST_F(ChatSendHelperTest, EveryPictureLeavesAsImageAtQualityPointSix) {
    const auto picture = gfx::Picture::draw({300, 200}, 1.0, [](gfx::Painter& p) {
        p.fillRect({{0, 0}, {150, 200}}, gfx::Color::rgb(200, 30, 30));
    });
    const auto message = ChatSendHelper::sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
        picture, "ann", 0, false, std::nullopt);
    const auto& body = message->bodies.at(0);
    EXPECT_EQ(body.displayName, "image");
    EXPECT_EQ(body.size, (kits::ImSize{300, 200}));
    // The thumbnail keeps the 3:2 shape: 200 * 200 / 300 = 133.3, stored as 133.
    EXPECT_EQ(body.thumbnailSize, (kits::ImSize{200, 133}));
    // The bytes on disk must equal a fresh encodeJPEG at kImageCompressionQuality, so any change
    // to the quality, scaling or encoding before the write fails this check.
    std::ifstream in(body.localPath, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, picture->encodeJPEG(ChatSendHelper::kImageCompressionQuality));
    // Attachment paths are recorded with the full image first and the thumbnail second.
    EXPECT_EQ(transport_->sentAttachments.at(0), (std::vector<std::string>{body.localPath, body.thumbnailLocalPath}));

    // No picture at all is the kit's to handle: the message still goes, without a file.
    const auto empty = ChatSendHelper::sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
        nullptr, "ann", 0, false, std::nullopt);
    EXPECT_EQ(empty->bodies.at(0).localPath, "");
    EXPECT_EQ(transport_->sent.size(), 2u);
}

}  // namespace
