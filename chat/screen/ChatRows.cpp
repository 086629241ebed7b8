/*
 * Holds the chat's message list, the rows shown for it with a time row wherever the date moves by
 * more than kTimeRowGap, and the tag date that decides the next time row. rowsFor builds rows from
 * formatted messages; pages, appended messages and removals keep list, rows and tag date in step.
 * The message list may run ahead of the rows: a message is listed as soon as it is added and gets
 * rows only once formatted.
 */
#include "chat/screen/ChatRows.h"

#include "chat/DateCategory.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace zt {

double ChatRows::dateOfMessage(const kits::ImMessage& message) {
    return DateCategory::dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(message.timestamp));
}

std::vector<ChatRow> ChatRows::rowsFor(const std::vector<FormattedMessage>& messages, double& tagDate,
                                       const TimeText& timeText) {
    std::vector<ChatRow> rows;
    rows.reserve(messages.size() + messages.size() / 2);
    for (const auto& formatted : messages) {
        // The gap counts either way; a message earlier than the tag date by more than kTimeRowGap
        // opens a time row too.
        if (std::abs(formatted.date - tagDate) > kTimeRowGap) {
            rows.push_back({timeText ? timeText(formatted.date) : DateCategory::formattedTime(formatted.date), nullptr});
            tagDate = formatted.date;
        }
        // A formatted message without a model can still open a time row but adds no row of its
        // own.
        if (formatted.model) rows.push_back({{}, formatted.model});
    }
    return rows;
}

ChatRows::ChatRows(TimeText timeText) : timeText_(std::move(timeText)) {
    // An empty formatter falls back to formattedTime with no reference time.
    if (!timeText_) timeText_ = [](double date) { return DateCategory::formattedTime(date); };
}

void ChatRows::replace(std::vector<kits::ImMessageRef> messages, std::vector<ChatRow> rows, double tagDate) {
    messages_ = std::move(messages);
    rows_ = std::move(rows);
    tagDate_ = tagDate;
}

std::size_t ChatRows::prependPage(std::vector<kits::ImMessageRef> older, std::vector<ChatRow> rows) {
    // When any time row of the page has the same text as the current first row, that first row
    // goes, so the seam does not show the same time twice.
    if (!rows_.empty() && rows_.front().isTimeRow()) {
        const std::string& seam = rows_.front().timeText;
        const bool shown = std::any_of(rows.rbegin(), rows.rend(),
                                       [&](const ChatRow& row) { return row.isTimeRow() && row.timeText == seam; });
        if (shown) rows_.erase(rows_.begin());
    }
    // Counted after that drop: the rows that will follow the page.
    const std::size_t before = rows_.size();
    messages_.insert(messages_.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // A message added now whose rows are still being formatted stands for no time row yet.
    std::unordered_set<std::string> placed;
    for (const auto& row : rows_)
        if (row.model) placed.insert(row.model->messageId());
    // The tag date becomes the date of the newest listed message that has a row, so the next
    // appended message is compared against the last one shown.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        if (*it && placed.count((*it)->messageId) > 0) {
            tagDate_ = dateOfMessage(**it);
            break;
        }
    }
    return before;
}

void ChatRows::appendMessage(kits::ImMessageRef message) { messages_.push_back(std::move(message)); }

std::size_t ChatRows::appendFormatted(const FormattedMessage& formatted) {
    // rowsFor advances the running tag date whenever it adds a time row.
    auto rows = rowsFor({formatted}, tagDate_, timeText_);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    return rows.size();
}

void ChatRows::clear() {
    messages_.clear();
    rows_.clear();
    tagDate_ = 0;
}

void ChatRows::followStampOf(const kits::ImMessage& message) {
    const auto lastTimeRow = std::find_if(rows_.rbegin(), rows_.rend(), [](const ChatRow& row) { return row.isTimeRow(); });
    // No time row, or one with nothing after it: there is no message to follow.
    if (lastTimeRow == rows_.rend() || lastTimeRow == rows_.rbegin()) return;
    // The row just after the last time row: the message that opened it.
    const auto& opened = *std::prev(lastTimeRow);
    // Only when that message is the one restamped does the tag date move to its new stamp.
    if (opened.model && opened.model->messageId() == message.messageId) tagDate_ = dateOfMessage(message);
}

std::optional<std::size_t> ChatRows::rowOfMessageId(const std::string& messageId) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].model && rows_[i].model->messageId() == messageId) return i;
    }
    return std::nullopt;
}

std::shared_ptr<MessageModel> ChatRows::modelOfMessageId(const std::string& messageId) const {
    const auto row = rowOfMessageId(messageId);
    return row ? rows_[*row].model : nullptr;
}

std::shared_ptr<MessageModel> ChatRows::modelAt(std::size_t row) const {
    return row < rows_.size() ? rows_[row].model : nullptr;
}

bool ChatRows::replaceModel(const std::string& messageId, std::shared_ptr<MessageModel> model) {
    const auto row = rowOfMessageId(messageId);
    if (!row || !model) return false;
    rows_[*row].model = std::move(model);
    return true;
}

std::vector<std::size_t> ChatRows::removeMessageWithId(const std::string& messageId) {
    const auto found = rowOfMessageId(messageId);
    if (!found) return {};
    const std::size_t row = *found;
    std::vector<std::size_t> removed;
    // The time row above goes too when the end or another time row follows, so no time row is left
    // heading no message.
    const bool messageFollows = row + 1 < rows_.size() && !rows_[row + 1].isTimeRow();
    if (!messageFollows && row > 0 && rows_[row - 1].isTimeRow()) removed.push_back(row - 1);
    removed.push_back(row);
    std::erase_if(messages_, [&](const kits::ImMessageRef& m) { return m && m->messageId == messageId; });
    // Erased from the back, so the lower index stays valid.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
    return removed;
}

}  // namespace zt
