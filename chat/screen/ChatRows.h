#pragma once
// The rows of the chat screen apart from drawing: the messages shown (oldest first) and the row
// list made of them, time rows interleaved with message rows, and the tag date (the date the last
// time row stands for). Main thread: the screen's queue only builds FormattedMessage values from
// snapshots and rowsFor() lists; every change of this state happens here, on the main loop.
//
// Time rows: a message more than 60 s before or after the tag date opens a new time row; exactly
// 60 s does not. Paging and full formatting start from an empty tag date (1970).

#include "chat/MessageModel.h"
#include "platform/kits/im/ImMessage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

// A time row (no model) or a message row.
struct ChatRow {
    std::string timeText;
    std::shared_ptr<MessageModel> model;

    bool isTimeRow() const { return model == nullptr; }
};

// One message ready to be placed: its date (seconds since 1970) and its row model.
struct FormattedMessage {
    double date = 0;
    std::shared_ptr<MessageModel> model;
};

class ChatRows {
public:
    static constexpr double kTimeRowGap = 60;
    using TimeText = std::function<std::string(double date)>;

    // The date of a message's time stamp.
    static double dateOfMessage(const kits::ImMessage& message);
    // The rows of the messages, formatted from `tagDate`, which follows the last time row made.
    // Safe on any thread.
    static std::vector<ChatRow> rowsFor(const std::vector<FormattedMessage>& messages, double& tagDate,
                                        const TimeText& timeText);

    // The time text of a row; DateCategory::formattedTime unless a test sets another.
    explicit ChatRows(TimeText timeText = {});

    const std::vector<ChatRow>& rows() const { return rows_; }
    const std::vector<kits::ImMessageRef>& messages() const { return messages_; }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    double tagDate() const { return tagDate_; }
    void emptyTagDate() { tagDate_ = 0; }
    const TimeText& timeText() const { return timeText_; }

    // A fresh load (or a full reload): the messages and their rows formatted from an empty tag date.
    void replace(std::vector<kits::ImMessageRef> messages, std::vector<ChatRow> rows, double tagDate);
    // A page of older messages and their rows (formatted from an empty tag date) in front. The
    // previously first row goes when it is a time row whose text a time row of the page already
    // shows. The tag date becomes the newest message's date (of those with rows already). Answers
    // the row count before (N0).
    std::size_t prependPage(std::vector<kits::ImMessageRef> older, std::vector<ChatRow> rows);
    // The message now, its rows once formatted (see appendFormatted).
    void appendMessage(kits::ImMessageRef message);
    // The rows of one formatted message (a time row when due, then the message row) at the end;
    // answers how many rows were added.
    std::size_t appendFormatted(const FormattedMessage& formatted);
    void clear();
    // The relay gave the message its time stamp. When the message opened the last time row, the tag
    // date takes that stamp, so that what comes next is placed by the relay's time; the time row
    // shown keeps its text.
    void followStampOf(const kits::ImMessage& message);

    // The row of the message with that identifier (the first one), or none.
    std::optional<std::size_t> rowOfMessageId(const std::string& messageId) const;
    std::shared_ptr<MessageModel> modelOfMessageId(const std::string& messageId) const;
    // The message row at the index, or none for a time row or an index past the end.
    std::shared_ptr<MessageModel> modelAt(std::size_t row) const;
    // Puts a new model in the message's row; false when no row shows that message.
    bool replaceModel(const std::string& messageId, std::shared_ptr<MessageModel> model);
    // Takes the message with that identifier out of the messages and its row out of the rows, with
    // the time row above it when no message row is left under that time row. Answers the rows
    // removed (as they were before), in ascending order; none when no row shows the message.
    std::vector<std::size_t> removeMessageWithId(const std::string& messageId);

private:
    TimeText timeText_;
    std::vector<kits::ImMessageRef> messages_;
    std::vector<ChatRow> rows_;
    double tagDate_ = 0;
};

}  // namespace zt
