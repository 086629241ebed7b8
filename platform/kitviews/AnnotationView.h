#pragma once
// The view a map shows for an annotation. The map puts its centre on the annotation's coordinate,
// moved by centerOffset, and keeps unused views by reuse identifier (MapView). When selected (a tap
// on it) a view that can show a callout shows a bubble above itself with the annotation's title.

#include "platform/kits/MapAnnotation.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace kitviews {

class AnnotationView : public ui::View {
public:
    AnnotationView(std::shared_ptr<kits::MapAnnotation> annotation, std::string reuseIdentifier);
    ~AnnotationView() override;

    const std::shared_ptr<kits::MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<kits::MapAnnotation> annotation);
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Points from the coordinate to the view's centre (up is negative y).
    gfx::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(gfx::Point offset);

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The bubble while it shows; null otherwise.
    const std::shared_ptr<ui::View>& calloutView() const { return callout_; }

    // Called by the map before the view goes to the reuse queue; drops the selection.
    virtual void prepareForReuse();
    // Called by the map once the view stands in its place for a newly added annotation.
    virtual void didAppearOnMap() {}

private:
    void updateCallout();

    std::shared_ptr<kits::MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    gfx::Point centerOffset_;
    bool canShowCallout_ = false;
    bool selected_ = false;
    std::shared_ptr<ui::View> callout_;
};

}  // namespace kitviews
