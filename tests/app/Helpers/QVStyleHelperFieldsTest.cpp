/*
 * Checks how QVStyleHelper styles text fields: the floating-label style on each device profile,
 * the search field, and the accessory toolbar it builds and installs on a field. Each test builds
 * real platform UI objects inside the UITest environment. Device-dependent cases wrap their work
 * in a DeviceProfileScope so that the helper reads the simulated device. The toolbar tests check
 * that Done ends editing and that the toolbar does not keep its field alive.
 */
#include <gmock/gmock.h>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIToolbar.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class QVStyleHelperFieldsTest : public UITest {};

TEST_F(QVStyleHelperFieldsTest, FloatingLabelFieldsScaleWithTheDevice) {
    struct Case {
        const char* device;
        DeviceProfile profile;
        CGFloat size;
    };
    // Expected field point size per device: 13 on a small phone, 15 on regular and large phones,
    // 16 on a tablet.
    const Case cases[] = {
        {"small phone", smallPhone(), 13},
        {"regular phone", regularPhone(), 15},
        {"large phone", largePhone(), 15},
        {"tablet", tablet(), 16},
    };
    for (const Case& c : cases) {
        // Labels any failure in this iteration with the device name, since the same assertions run
        // once per device.
        SCOPED_TRACE(c.device);
        // The scope is opened before the field is built and styled so the helper sees this
        // profile; it closes at the end of each iteration.
        DeviceProfileScope device(c.profile);
        FloatLabelTextField field(CGRectMake(0, 0, 300, 50));
        QVStyleHelper::applyFloatLabelStyleToField(field);

        ASSERT_NE(field.font(), nullptr);
        EXPECT_EQ(field.font()->pointSize(), c.size);
        ASSERT_NE(field.floatingLabelFont(), nullptr);
        // The floating label is 80% of the field size, for example 15 × 0.8 = 12 on a regular
        // phone; EXPECT_DOUBLE_EQ absorbs rounding in the product.
        EXPECT_DOUBLE_EQ(field.floatingLabelFont()->pointSize(), c.size * 0.8);
        EXPECT_EQ(field.floatingLabelFont()->fontName(), field.font()->fontName());
        EXPECT_EQ(field.textColor(), QVStyleHelper::registrationNavyColor());
        EXPECT_EQ(field.floatingLabelTextColor(), QVStyleHelper::registrationGreyColor());
        EXPECT_EQ(field.floatingLabelActiveTextColor(), QVStyleHelper::registrationGreyColor());
        EXPECT_EQ(field.floatingLabel()->backgroundColor(), UIColor::clearColor());
    }
}

TEST_F(QVStyleHelperFieldsTest, TheSearchFieldIsLargeWithAWhiteCaret) {
    UITextField field(CGRectMake(0, 0, 300, 50));
    QVStyleHelper::applySearchTextFieldStyle(field);
    ASSERT_NE(field.font(), nullptr);
    EXPECT_EQ(field.font()->pointSize(), 28);
    EXPECT_EQ(field.font()->fontName(), "Gilroy-SemiBold");
    EXPECT_EQ(field.tintColor(), QVStyleHelper::whiteColor());
}

// The toolbar must be installed as the field's input accessory view, hold a flexible space
// followed by a Done button, and end editing when Done fires.
TEST_F(QVStyleHelperFieldsTest, TheAccessoryToolbarsDoneButtonEndsTheFieldsEditing) {
    const auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 300, 44));
    const auto toolbar = QVStyleHelper::createAccessoryToolbarWithField(field, 320);

    EXPECT_EQ(field->inputAccessoryView(), toolbar);
    EXPECT_EQ(toolbar->frame().size.width, 320);
    EXPECT_EQ(toolbar->barStyle, UIBarStyle::Default);
    ASSERT_EQ(toolbar->items().size(), 2u);
    EXPECT_EQ(toolbar->items()[0]->systemItem, UIBarButtonSystemItem::FlexibleSpace);
    const auto& done = toolbar->items()[1];
    EXPECT_EQ(done->style, UIBarButtonItemStyle::Done);
    EXPECT_EQ(done->title, "Done");

    // The field is made first responder first, so the check that follows proves Done resigned it
    // rather than passing trivially.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(done->sendAction());
    EXPECT_FALSE(field->isFirstResponder());
}

// After the last owner of the field lets go, the weak reference expires, so the toolbar holds no
// strong reference to the field; Done then reports that no action was sent.
TEST_F(QVStyleHelperFieldsTest, TheAccessoryToolbarDoesNotKeepItsFieldAlive) {
    auto field = std::make_shared<UITextField>();
    const std::weak_ptr<UITextField> weakField = field;
    const auto toolbar = QVStyleHelper::createAccessoryToolbarWithField(field, 320);
    field.reset();
    EXPECT_TRUE(weakField.expired());
    EXPECT_FALSE(toolbar->items()[1]->sendAction());
}

}  // namespace
