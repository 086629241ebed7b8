#pragma once
// An item of a collection: a content view for the caller's views, optional background views for the
// normal and the selected look, and the highlight and selection the collection sets.

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class CollectionViewCell : public View {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const gfx::Rect& frame);
    ~CollectionViewCell() override;

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // Set by the collection when it builds the cell for an identifier.
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::optional<std::string> identifier) { reuseIdentifier_ = std::move(identifier); }

    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown instead while highlighted or selected; none by default.
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);

    // Called when the collection hands the cell out again; the base clears highlight and selection.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    void updateLook();

    std::shared_ptr<View> contentView_;
    std::optional<std::string> reuseIdentifier_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool highlighted_ = false;
    bool selected_ = false;
};

}  // namespace ui
