#include "app/Controllers/Prelogin/QVRegistrationViewControllerNib.h"

#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr CGFloat kRowHeight = 64;
constexpr CGFloat kCheckboxRowHeight = 40;

template <typename View>
std::shared_ptr<View> named(UINibLoading& loading, const char* identifier) {
    auto view = loading.make<View>();
    view->accessibilityIdentifier = identifier;
    return view;
}

std::shared_ptr<UIImageView> icon(UINibLoading& loading, const char* identifier) {
    auto view = named<UIImageView>(loading, identifier);
    view->contentMode = UIViewContentMode::Center;
    return view;
}

// A check box row: the box, its caption, and a touch region over both.
struct CheckboxRow {
    std::shared_ptr<UIView> row, region;
    std::shared_ptr<UIImageView> box;
    std::shared_ptr<UILabel> caption;
};

CheckboxRow checkboxRow(UINibLoading& loading, const char* box, const char* caption,
                        const char* region) {
    CheckboxRow made{loading.make<UIView>(), named<UIView>(loading, region), icon(loading, box),
                     named<UILabel>(loading, caption)};
    made.caption->numberOfLines = 0;
    QVNibLayout(*made.row, {{"box", made.box}, {"caption", made.caption}, {"region", made.region}},
                {},
                {"H:|[box(24)]-(12)-[caption]-(36)-|", "V:[box(24)]", "V:|[caption]|",
                 "H:|[region]-(36)-|", "V:|[region]|"});
    QVNibCentre(*made.row, made.box, NSLayoutAttribute::CenterY);
    return made;
}

std::shared_ptr<QVPreloginField> fieldRow(UINibLoading& loading, const char* identifier) {
    auto row = QVBaseView::makeInNib<QVPreloginField>(loading, CGRectMake(0, 0, 280, kRowHeight));
    row->accessibilityIdentifier = identifier;
    row->setClipsToBounds(true);
    return row;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVRegistrationViewControllerNib(UINibLoading& loading) {
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 760)));
    view->setBackgroundColor(UIColor::whiteColor());
    auto banner = QVBaseView::makeInNib<QVPreloginAlertView>(loading, CGRectMake(0, 0, 320, 0));
    banner->accessibilityIdentifier = "errorMessageView";
    auto fields = named<UIView>(loading, "registrationFieldsView");
    QVNibLayout(*view, {{"banner", banner}, {"fields", fields}}, {},
                {"H:|[banner]|", "H:|-(20)-[fields]-(20)-|", "V:|[banner]-(8)-[fields]-(16)-|"});
    auto bannerHeight = QVNibConstraint(*view, banner, NSLayoutAttribute::Height, nullptr,
                                        NSLayoutAttribute::NotAnAttribute, 0);

    auto email = fieldRow(loading, "emailAddressFieldView");
    auto password = fieldRow(loading, "passwordFieldView");
    auto birthYear = fieldRow(loading, "birthYearFieldView");

    auto nameRow = named<UIView>(loading, "nameRowView");
    nameRow->setClipsToBounds(true);
    auto firstName = named<FloatLabelTextField>(loading, "firstNameTextField");
    auto lastName = named<FloatLabelTextField>(loading, "lastNameTextField");
    auto nameIcon = icon(loading, "nameImageView");
    auto nameDivider = named<UIView>(loading, "namesDividerView");
    QVNibLayout(
        *nameRow,
        {{"first", firstName}, {"last", lastName}, {"icon", nameIcon}, {"divider", nameDivider}},
        {},
        {"H:|[first]-(12)-[last(==first)]-(12)-[icon(24)]-(4)-|", "V:[first(44)]", "V:[last(44)]",
         "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    for (const auto& part : {std::static_pointer_cast<UIView>(firstName),
                             std::static_pointer_cast<UIView>(lastName)}) {
        QVNibConstraint(*nameRow, part, NSLayoutAttribute::Top, nameRow, NSLayoutAttribute::Top,
                        12);
    }
    QVNibConstraint(*nameRow, nameIcon, NSLayoutAttribute::CenterY, nameRow,
                    NSLayoutAttribute::Bottom, -20);

    auto genderRow = named<UIView>(loading, "genderRowView");
    genderRow->setClipsToBounds(true);
    auto femaleRegion = named<UIView>(loading, "femaleGenderTouchRegion");
    femaleRegion->tag = 1;
    auto maleRegion = named<UIView>(loading, "maleGenderTouchRegion");
    maleRegion->tag = 2;
    auto femaleRadio = icon(loading, "femaleGenderImageView");
    auto maleRadio = icon(loading, "maleGenderImageView");
    auto femaleLabel = named<UILabel>(loading, "femaleGenderLabel");
    auto maleLabel = named<UILabel>(loading, "maleGenderLabel");
    auto optionalLabel = named<UILabel>(loading, "genderOptionalLabel");
    auto genderIcon = icon(loading, "genderImageView");
    auto genderDivider = named<UIView>(loading, "genderDividerView");
    for (const auto& [region, radio, label] : {std::tuple{femaleRegion, femaleRadio, femaleLabel},
                                               std::tuple{maleRegion, maleRadio, maleLabel}}) {
        QVNibLayout(*region, {{"radio", radio}, {"label", label}}, {},
                    {"H:|[radio(24)]-(8)-[label]|", "V:[radio(24)]", "V:|[label]|"});
        QVNibCentre(*region, radio, NSLayoutAttribute::CenterY);
    }
    QVNibLayout(
        *genderRow,
        {{"female", femaleRegion},
         {"male", maleRegion},
         {"optional", optionalLabel},
         {"icon", genderIcon},
         {"divider", genderDivider}},
        {},
        {"H:|[female]-(20)-[male]-(>=8)-[optional]-(8)-[icon(24)]-(4)-|", "V:[female(44)]",
         "V:[male(44)]", "V:[optional(44)]", "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    for (const auto& part : {std::static_pointer_cast<UIView>(femaleRegion),
                             std::static_pointer_cast<UIView>(maleRegion),
                             std::static_pointer_cast<UIView>(optionalLabel)}) {
        QVNibConstraint(*genderRow, part, NSLayoutAttribute::Top, genderRow, NSLayoutAttribute::Top,
                        12);
    }
    QVNibConstraint(*genderRow, genderIcon, NSLayoutAttribute::CenterY, genderRow,
                    NSLayoutAttribute::Bottom, -20);

    auto postcodeRow = named<UIView>(loading, "postcodeRowView");
    postcodeRow->setClipsToBounds(true);
    auto postcode = named<FloatLabelTextField>(loading, "postcodeTextField");
    auto postcodeIcon = icon(loading, "postcodeImageView");
    auto postcodeDivider = named<UIView>(loading, "postcodeDividerView");
    QVNibLayout(*postcodeRow,
                {{"postcode", postcode}, {"icon", postcodeIcon}, {"divider", postcodeDivider}}, {},
                {"H:|[postcode]-(40)-|", "V:|-(12)-[postcode(44)]", "H:[icon(24)]-(4)-|",
                 "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    QVNibConstraint(*postcodeRow, postcodeIcon, NSLayoutAttribute::CenterY, postcodeRow,
                    NSLayoutAttribute::Bottom, -20);

    auto terms = checkboxRow(loading, "termsAndConditionsImageView", "termsAndConditionsLabel",
                             "termsAndConditionsTouchRegion");
    auto moreTerms = icon(loading, "moreTermsAndConditionsImageView");
    QVNibLayout(*terms.row, {{"more", moreTerms}}, {}, {"H:[more(24)]-(4)-|", "V:[more(24)]"});
    QVNibCentre(*terms.row, moreTerms, NSLayoutAttribute::CenterY);
    auto newsletter =
        checkboxRow(loading, "newsletterImageView", "newsletterLabel", "newsletterTouchRegion");
    auto share = checkboxRow(loading, "shareInformationImageView", "shareInformationLabel",
                             "shareInformationTouchRegion");

    QVNibLayout(*fields,
                {{"email", email},
                 {"name", nameRow},
                 {"password", password},
                 {"gender", genderRow},
                 {"birthYear", birthYear},
                 {"postcode", postcodeRow},
                 {"terms", terms.row},
                 {"newsletter", newsletter.row},
                 {"share", share.row}},
                {{"box", kCheckboxRowHeight}},
                {"H:|[email]|", "H:|[name]|", "H:|[password]|", "H:|[gender]|", "H:|[birthYear]|",
                 "H:|[postcode]|", "H:|[terms]|", "H:|[newsletter]|", "H:|[share]|", "V:|[email]",
                 "V:[name][password][gender][birthYear][postcode]-(16)-"
                 "[terms(>=box)]-(4)-[newsletter(>=box)]-(4)-[share(>=box)]|"});
    auto nameTop = QVNibConstraint(*fields, nameRow, NSLayoutAttribute::Top, email,
                                   NSLayoutAttribute::Bottom, 0);
    std::vector<std::shared_ptr<NSLayoutConstraint>> heights;
    for (const auto& row : {std::static_pointer_cast<UIView>(email), nameRow,
                            std::static_pointer_cast<UIView>(password), genderRow,
                            std::static_pointer_cast<UIView>(birthYear), postcodeRow}) {
        heights.push_back(QVNibConstraint(*fields, row, NSLayoutAttribute::Height, nullptr,
                                          NSLayoutAttribute::NotAnAttribute, kRowHeight));
    }

    if (const auto owner = loading.owner<QVRegistrationViewController>()) {
        owner->errorBanner.view = banner;
        owner->errorBanner.heightConstraint = bannerHeight;
        owner->registrationFieldsView = fields;
        owner->emailAddressFieldView = email;
        owner->passwordFieldView = password;
        owner->birthYearFieldView = birthYear;
        owner->firstNameTextField = firstName;
        owner->lastNameTextField = lastName;
        owner->postcodeTextField = postcode;
        owner->nameImageView = nameIcon;
        owner->postcodeImageView = postcodeIcon;
        owner->genderImageView = genderIcon;
        owner->dividerViews = {nameDivider, postcodeDivider, genderDivider};
        owner->femaleGenderLabel = femaleLabel;
        owner->maleGenderLabel = maleLabel;
        owner->genderOptionalLabel = optionalLabel;
        owner->femaleGenderImageView = femaleRadio;
        owner->maleGenderImageView = maleRadio;
        owner->femaleGenderTouchRegion = femaleRegion;
        owner->maleGenderTouchRegion = maleRegion;
        owner->termsAndConditionsImageView = terms.box;
        owner->newsletterImageView = newsletter.box;
        owner->shareInformationImageView = share.box;
        owner->termsAndConditionsLabel = terms.caption;
        owner->newsletterLabel = newsletter.caption;
        owner->shareInformationLabel = share.caption;
        owner->termsAndConditionsTouchRegion = terms.region;
        owner->newsletterTouchRegion = newsletter.region;
        owner->shareInformationTouchRegion = share.region;
        owner->moreTermsAndConditionsImageView = moreTerms;
        owner->fieldHeightConstraintCollection = heights;
        owner->nameFieldViewTopConstraint = nameTop;
        owner->emailAddressFieldHeightConstraint = heights[0];
        owner->nameFieldHeightConstraint = heights[1];
        owner->passwordFieldHeightConstraint = heights[2];
        owner->genderFieldHeightConstraint = heights[3];
        owner->birthYearFieldHeightConstraint = heights[4];
        owner->postcodeFieldHeightConstraint = heights[5];
    }
    return {view};
}

std::vector<std::shared_ptr<NSObject>> QVLoginCompleteAccountViewControllerNib(
    UINibLoading& loading) {
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 600)));
    view->setBackgroundColor(UIColor::whiteColor());
    auto title = named<UILabel>(loading, "completeAccountTitleLabel");
    title->numberOfLines = 0;
    auto divider = named<UIView>(loading, "registrationTopDividerView");
    auto container = named<UIView>(loading, "registrationContainer");
    QVNibLayout(*view, {{"title", title}, {"divider", divider}, {"container", container}}, {},
                {"H:|-(20)-[title]-(20)-|", "H:|-(20)-[divider]-(20)-|", "H:|[container]|",
                 "V:|-(24)-[title]-(16)-[divider(1)][container]|"});
    if (const auto owner = loading.owner<QVLoginCompleteAccountViewController>()) {
        owner->completeAccountTitleLabel = title;
        owner->registrationTopDividerView = divider;
        owner->registrationContainer = container;
    }
    return {view};
}
