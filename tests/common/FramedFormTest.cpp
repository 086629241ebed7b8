// The framed-box forms' keyboard lift: which fields lift the form, how far, and the way back.
#include "common/FramedForm.h"

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using zt::FramedForm;

// A form of the 320 x 480 screen below the bars (416 high) with a box at y 160 holding a field.
struct Form {
    std::shared_ptr<ui::View> form = ui::View::create(gfx::Rect{0, 0, 320, 416});
    std::shared_ptr<ui::View> box = ui::View::create(gfx::Rect{30, 160, 260, 96});
    std::shared_ptr<ui::TextField> field = ui::View::create<ui::TextField>(gfx::Rect{11, 0, 238, 30});
    explicit Form(double fieldY) {
        field->setY(fieldY);
        box->addSubview(field);
        form->addSubview(box);
    }
};

TEST(FramedForm, LiftsOnlyAFieldTheKeyboardWouldCover) {
    const struct {
        double fieldY;       // in the box
        double scaleY;
        std::optional<double> lifted;
    } cases[] = {
        {-5, 1, std::nullopt},                // 261 below the field's top: clear of 216 + 44
        {-4, 1, -(216 - 260 + 30 + 44.0)},    // 260 below: covered
        {61, 1, -(216 - 195 + 30 + 44.0)},    // the repeat field of the password form
        {-50, 1.2, std::nullopt},             // 306 below, the keyboard scaled to 259.2
        {0, 1.2, -(216 * 1.2 - 256 + 30 + 44)},
    };
    for (const auto& c : cases) {
        Form f(c.fieldY);
        const auto y = FramedForm::liftedY(*f.form, *f.field, c.scaleY);
        ASSERT_EQ(y.has_value(), c.lifted.has_value()) << c.fieldY << " @" << c.scaleY;
        if (y) {
            EXPECT_DOUBLE_EQ(*y, *c.lifted) << c.fieldY << " @" << c.scaleY;
        }
    }
}

// The lift animates: on a manual clock, so that no frame timer outlives the test.
using FramedFormLift = testsupport::ManualClockTest;

TEST_F(FramedFormLift, LiftThenDropBackToTheTop) {
    Form f(61);
    FramedForm::lift(f.form, *f.field, 1);
    EXPECT_DOUBLE_EQ(f.form->y(), -95);
    // Measured in the form's own coordinates: a second field while lifted lifts the same way.
    FramedForm::lift(f.form, *f.field, 1);
    EXPECT_DOUBLE_EQ(f.form->y(), -95);
    FramedForm::drop(f.form);
    EXPECT_DOUBLE_EQ(f.form->y(), 0);

    Form clear(-5);
    FramedForm::lift(clear.form, *clear.field, 1);
    EXPECT_DOUBLE_EQ(clear.form->y(), 0) << "a field clear of the keyboard leaves the form";
}

TEST(FramedForm, IconFieldAndBox) {
    auto box = ui::View::create(gfx::Rect{0, 0, 100, 48});
    FramedForm::frameBox(*box);
    EXPECT_DOUBLE_EQ(box->cornerRadius(), 10);
    EXPECT_DOUBLE_EQ(box->borderWidth(), 1);
    EXPECT_TRUE(box->clipsToBounds());

    auto field = FramedForm::iconField({11, 9, 200, 30}, " 请输入新密码", "输入密码", nullptr);
    EXPECT_EQ(field->placeholder(), " 请输入新密码");
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame(), (gfx::Rect{0, 0, 30, 30}));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::always);
}

}  // namespace
