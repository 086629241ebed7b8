#pragma once
// The SMS composer, presented modally by the screen that writes the message. The stand-in shows the
// recipients (which the person may type or change) and the body, with "取消" and "发送", and says
// plainly that nothing goes over a phone network: "发送" hands the message to the message service
// (kits::MessageService), whose stand-in puts it in the outbox.
//
// The composer tells its delegate once how it ended (cancelled, sent, failed) and stays on screen:
// closing it is the delegate's part, as on the phone. Without a delegate it closes itself.

#include "platform/kits/MessageService.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace kitviews {

class MessageComposeViewController;

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                                 kits::MessageComposeResult result) {
        (void)controller;
        (void)result;
    }
};

class MessageComposeViewController : public ui::ViewController {
public:
    // Whether this device has a composer at all, and whether it can send text messages.
    static bool isAvailable();
    static bool canSendText();

    MessageComposeViewController();
    ~MessageComposeViewController() override;

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients);
    const std::string& body() const { return body_; }
    void setBody(std::string body);

    // Not kept alive by the composer.
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate() const { return delegate_.lock(); }

    void loadView() override;

    // The recipients as typed: split at commas, semicolons and blanks.
    static std::vector<std::string> parseRecipients(const std::string& text);

    // For tests: the parts the person uses.
    const std::shared_ptr<ui::TextField>& recipientsField() const { return recipientsField_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

private:
    void cancelTapped();
    void sendTapped();
    void finish(kits::MessageComposeResult result);
    void recipientsChanged();

    std::vector<std::string> recipients_;
    std::string body_;
    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
    bool finished_ = false;

    std::shared_ptr<ui::TextField> recipientsField_;
    std::shared_ptr<ui::Label> bodyLabel_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> cancelButton_;
};

}  // namespace kitviews
