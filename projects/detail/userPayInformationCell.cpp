/*
 * Builds, registers and fills the table cell that shows one support record. The builder creates
 * the cell with three grey labels in its content view and a translucent gold selected background,
 * and hands the labels out by outlet name. loadFromInterfaceFile registers that builder on first
 * use, loads the file and copies the three outlets into the cell's public label fields.
 * initCellWithTableView reuses a queued cell when the table has one. setBuyModel writes the
 * record's texts into whichever labels exist, and layoutSubviews places the three columns and
 * resets their font on every pass.
 */
#include "projects/detail/userPayInformationCell.h"

#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {

namespace {

constexpr gfx::Color textGrey() { return gfx::Color::rgb(90, 90, 90); }
constexpr gfx::Color selectedGold() { return gfx::Color::rgb(255, 217, 22).withAlpha(0.35); }

// Each column label shrinks its text to as little as 60% of the font size before truncating, so a
// long phone number or date can still fit its column.
std::shared_ptr<ui::Label> label(gfx::TextAlignment alignment) {
    auto l = ui::View::create<ui::Label>();
    l->setTextColor(textGrey());
    l->setTextAlignment(alignment);
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.6);
    return l;
}

// The outlet names here must match the strings loadFromInterfaceFile asks for; a mismatch makes
// the load return null.
ui::InterfaceFile build() {
    auto cell = std::make_shared<userPayInformationCell>();
    auto phone = label(gfx::TextAlignment::left);
    auto date = label(gfx::TextAlignment::center);
    auto number = label(gfx::TextAlignment::right);
    for (const auto& l : {phone, date, number}) cell->contentView()->addSubview(l);
    auto band = ui::View::create<ui::View>();
    band->setBackgroundColor(selectedGold());
    cell->setSelectedBackgroundView(band);
    cell->setBackgroundColor(gfx::Color::clear());

    ui::InterfaceFile file;
    file.view = cell;
    file.outlets = {{"phoneLabel", phone}, {"dateLabel", date}, {"numberLabel", number}};
    return file;
}

}  // namespace

// The default reuse identifier is reuseIdentifierName, so cells made by the builder can be
// dequeued under that name by initCellWithTableView.
userPayInformationCell::userPayInformationCell(std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {}

userPayInformationCell::~userPayInformationCell() = default;

void userPayInformationCell::registerInterfaceFile() {
    // The function-local static runs the lambda only once, even with concurrent callers, so
    // repeated loads register the builder a single time.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder(interfaceFile, build);
        return true;
    }();
    (void)registered;
}

std::shared_ptr<userPayInformationCell> userPayInformationCell::loadFromInterfaceFile() {
    registerInterfaceFile();
    auto file = ui::InterfaceFiles::load(interfaceFile);
    // No file, a root view of another type or any missing outlet gives null rather than a partly
    // wired cell.
    if (!file) return nullptr;
    auto cell = std::dynamic_pointer_cast<userPayInformationCell>(file->view);
    if (!cell) return nullptr;
    cell->phoneLabel = file->outlet<ui::Label>("phoneLabel");
    cell->dateLabel = file->outlet<ui::Label>("dateLabel");
    cell->numberLabel = file->outlet<ui::Label>("numberLabel");
    if (!cell->phoneLabel || !cell->dateLabel || !cell->numberLabel) return nullptr;
    return cell;
}

std::shared_ptr<userPayInformationCell> userPayInformationCell::initCellWithTableView(ui::TableView& tableView) {
    if (auto reused = tableView.dequeueReusableCell<userPayInformationCell>(reuseIdentifierName)) return reused;
    return loadFromInterfaceFile();
}

// Widths are compared exactly: 320 gives 16 and 375 gives 17, while 321 or 414 fall through to 18.
double userPayInformationCell::fontSizeForScreenWidth(double width) {
    if (width == 320) return 16;
    if (width == 375) return 17;
    return 18;
}

void userPayInformationCell::setBuyModel(const BuyObj& model) {
    buyModel_ = model;
    // An absent field sets empty text, so a reused cell does not keep the previous record's text.
    if (phoneLabel) phoneLabel->setText(model.phone.value_or(""));
    if (dateLabel) dateLabel->setText(model.createDate.value_or(""));
    if (numberLabel) numberLabel->setText(model.num.value_or(""));
}

void userPayInformationCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The size comes from the main screen's width, not from the cell's own width.
    const auto font = gfx::Font::system(fontSizeForScreenWidth(ui::Screen::main().size().width));
    // The three columns line up under the panel's heading: user, time (centred), shares (right).
    const gfx::Rect b = contentView()->bounds();
    // On a 375-wide content view the phone column is 120 wide and the number column 60. The date
    // column starts at 124 and is 375 - 120 - 60 - 8 = 187 wide, ending at 311, where the number
    // column begins. This leaves 4-point margins at both edges.
    const double phoneWidth = b.width() * 0.32;
    const double numberWidth = b.width() * 0.16;
    if (phoneLabel) phoneLabel->setFrame({4, 0, phoneWidth, b.height()});
    if (dateLabel) dateLabel->setFrame({4 + phoneWidth, 0, b.width() - phoneWidth - numberWidth - 8, b.height()});
    if (numberLabel) numberLabel->setFrame({b.width() - numberWidth - 4, 0, numberWidth, b.height()});
    for (const auto& l : {phoneLabel, dateLabel, numberLabel}) {
        if (l) l->setFont(font);
    }
}

}  // namespace zt
