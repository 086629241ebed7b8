#pragma once
// A row of a table: a content view that holds the labels and the picture of its style, an
// accessory at the right edge, background views for the normal and the selected look, and a
// separator line the table places along its bottom edge.
//
// Subclasses add their own views to contentView() (or to the cell) and may override
// layoutSubviews (calling the base first), prepareForReuse and the highlight and selection hooks.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;

enum class TableViewCellStyle {
    defaultStyle,  // picture and a title on the left
    value1,        // title on the left, grey detail on the right
    value2,        // tinted title in a narrow left column, detail beside it
    subtitle,      // title above a smaller detail
};

enum class TableViewCellAccessoryType { none, disclosureIndicator, checkmark };

enum class TableViewCellSelectionStyle { none, blue, gray, defaultStyle };

enum class TableViewCellEditingStyle { none, deleteStyle, insert };

class TableViewCell : public View {
public:
    static constexpr double defaultHeight = 44;
    static constexpr double horizontalMargin = 15;
    static constexpr double accessoryWidth = 33;  // room kept for an indicator or a checkmark
    static constexpr double deleteButtonWidth = 74;
    static constexpr const char* deleteButtonTitle = "删除";

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::defaultStyle,
                           std::optional<std::string> reuseIdentifier = std::nullopt);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // The title of every style. The detail exists for every style too, but the default style never
    // shows it. The picture is shown once it has one.
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view of the caller's own in the accessory's place; it wins over the accessory type.
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);

    // Behind the content; the selected one shows instead while highlighted or selected (a light
    // grey view by default, unless the selection style is none).
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isHighlighted() const { return highlighted_; }
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    virtual void setSelected(bool selected, bool animated);
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    void setSelected(bool selected) { setSelected(selected, false); }

    // Called when the table hands the cell out again from its reuse queue; the base clears the
    // highlight, the selection and a shown delete button.
    virtual void prepareForReuse();

    // Places the background views, the content view (narrowed by the accessory), the accessory and
    // the labels and picture of the style.
    void layoutSubviews() override;

    // --- Set by the table ---
    // The line along the bottom edge: shown or not, its colour and its left and right insets.
    void setSeparator(bool shown, gfx::Color color, const gfx::EdgeInsets& insets);
    const std::shared_ptr<View>& separatorView() const { return separator_; }
    // The red delete button a swipe reveals; the content slides left to show it.
    bool isShowingDeleteConfirmation() const { return showingDelete_; }
    void setShowingDeleteConfirmation(bool shows, std::function<void()> onDelete = {});
    // The delete button while it shows.
    std::shared_ptr<Button> deleteConfirmationButton() const;

private:
    void updateSelectionLook();
    std::shared_ptr<View> accessoryShown();

    TableViewCellStyle style_;
    std::optional<std::string> reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::none;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> accessoryMark_;  // the drawn indicator or checkmark
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::defaultStyle;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> separator_;
    gfx::EdgeInsets separatorInsets_;
    std::shared_ptr<Button> deleteButton_;
    bool showingDelete_ = false;
    bool highlighted_ = false;
    bool selected_ = false;
};

}  // namespace ui
