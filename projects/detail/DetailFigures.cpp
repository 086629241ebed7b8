/*
 * Turns a project detail record into the texts and numbers of the detail header. The term comes
 * from the two dates through fnd::Dates. The ring and the completed state come from HomeCard's
 * reading of share counts, so the card and the header agree. Every other field is the record's
 * text, with an absent field shown as empty.
 */
#include "projects/detail/DetailFigures.h"

#include "platform/foundation/Dates.h"
#include "projects/home/HomeCard.h"

#include <fmt/format.h>

#include <algorithm>

namespace zt {

int DetailFigures::daysFromTo(double from, double to) {
    // Both ends move to the start of their day first, so 23:00 on one day to 01:00 on the next
    // counts as 1 day.
    return fnd::Dates::wholeDaysBetween(fnd::Dates::startOfDay(from), fnd::Dates::startOfDay(to));
}

std::optional<int> DetailFigures::termDays(const Text& start, const Text& end) {
    if (!start || !end) return std::nullopt;
    const auto from = fnd::Dates::parse(*start, datePattern);
    const auto to = fnd::Dates::parse(*end, datePattern);
    if (!from || !to) return std::nullopt;
    return daysFromTo(*from, *to);
}

bool DetailFigures::completedOf(const Text& saledNum, const Text& totalNum) {
    // A total that reads as 0 or less never completes, so an empty or non-numeric total stays
    // open; 120 sold of 100 counts as completed.
    const float total = HomeCard::leadingNumber(totalNum.value_or(""));
    return total > 0 && HomeCard::leadingNumber(saledNum.value_or("")) >= total;
}

DetailFigures DetailFigures::from(const CrowdDetailInfoModel& d) {
    DetailFigures f;
    const auto days = termDays(d.activeStartDate, d.activeEndDate);
    // A negative count is shown as it is: an end 3 days before the start gives "期限-3天".
    f.term = days ? fmt::format("期限{}天", *days) : unknownTerm;
    // From the card's percentage, so that both round alike (82 of 100 is 82% on both).
    const float percent = HomeCard::soldRatioOf(d.saledNum, d.totalNum) * 100.0f;
    f.ringProgress = std::clamp(static_cast<double>(percent) / 100.0, 0.0, 1.0);
    f.completed = completedOf(d.saledNum, d.totalNum);
    f.presentTitle = f.completed ? completedTitle : openTitle;
    f.buttonTitle = f.completed ? completedTitle : supportTitle;
    f.rate = d.rate.value_or("");
    f.name = d.name.value_or("");
    f.remainingDays = d.remainingDays.value_or("");
    f.eachMoney = d.price.value_or("") + "元";
    f.target = d.totalNum.value_or("") + "份";
    f.targetSentence = fmt::format("此项目必须在{}前达到￥{}才算是成功的哦", d.activeEndDate.value_or(""), d.totalAmt.value_or(""));
    f.projectDesc = d.projectDesc.value_or("");
    const std::string pictures = d.picurl.value_or("");
    // Takes the text up to the first ';': "a;b" gives "a". With no ';', find returns npos and the
    // whole text is kept.
    f.coverURL = pictures.substr(0, pictures.find(';'));
    return f;
}

}  // namespace zt
