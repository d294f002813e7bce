/*
 * Builds the registration form and the complete-account screen in code, laying out every subview
 * with visual-format constraints. The registration builder assembles rows of fields, radios and
 * check boxes inside a fields view. It hands the form view the constraints and spacing it needs to
 * work out its own height. When the loader's owner is a registration controller, it also wires
 * that controller's outlets. The complete-account builder wraps a title, a divider and a
 * container, and sizes itself from the title plus whatever fitting form sits first in the
 * container.
 */
#include "app/Controllers/Prelogin/QVRegistrationViewControllerNib.h"

#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNib.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVRegistrationFormView.h"
#include "app/Views/QVFittingView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

using Form = QVRegistrationFormView;

// Spaces of the form, top to bottom: under the banner, above the check boxes, between them and
// under the last.
constexpr CGFloat kBannerSpace = 8;
constexpr CGFloat kCheckboxesSpace = 16;
constexpr CGFloat kCheckboxSpace = 4;
constexpr CGFloat kBottomSpace = 16;

// Loads a named image view and sets it to centre its image at natural size rather than scale it.
// The builders use this for row icons and tick boxes.
std::shared_ptr<UIImageView> icon(UINibLoading& loading, const char* identifier) {
    auto view = QVNibNamed<UIImageView>(loading, identifier);
    view->contentMode = UIViewContentMode::Center;
    return view;
}

// A tick row (a radio or a check box): the box and its caption inside the touch region that
// takes the row's taps.
struct TickRow {
    std::shared_ptr<UIView> region;
    std::shared_ptr<UIImageView> box;
    std::shared_ptr<UILabel> caption;

    // Copies the strong pointers into the owner's weak outlets. Those outlets stay valid only as
    // long as the view tree keeps these views.
    void connect(std::weak_ptr<UIView>& regionOutlet, std::weak_ptr<UIImageView>& boxOutlet,
                 std::weak_ptr<UILabel>& captionOutlet) const {
        regionOutlet = region;
        boxOutlet = box;
        captionOutlet = caption;
    }
};

// Places the box as a boxWidth square, then the caption after a gap of space, filling the rest of
// the width. The caption's top and bottom set the region's height, and the box only has a height,
// so centring it on the region's CenterY is what places it vertically.
TickRow tickRow(UINibLoading& loading, const char* region, const char* box, const char* caption,
                CGFloat boxWidth, CGFloat space) {
    TickRow made{QVNibNamed<UIView>(loading, region), icon(loading, box),
                 QVNibNamed<UILabel>(loading, caption)};
    QVNibLayout(*made.region, {{"box", made.box}, {"caption", made.caption}},
                {{"boxWidth", boxWidth}, {"space", space}},
                {"H:|[box(boxWidth)]-(space)-[caption]|", "V:[box(boxWidth)]", "V:|[caption]|"});
    QVNibPin(*made.region, made.box, NSLayoutAttribute::CenterY);
    return made;
}

// A check box row: its tick row with a wrapping caption, clear of the row's trailing icon.
struct CheckboxRow {
    std::shared_ptr<UIView> row;
    TickRow tick;
};

// Wraps a tick row in a plain row view and ends the region kCaptionTrailing before the row's
// trailing edge. That trailing strip is where the terms row puts its disclosure icon.
CheckboxRow checkboxRow(UINibLoading& loading, const char* region, const char* box,
                        const char* caption) {
    CheckboxRow made{loading.make<UIView>(),
                     tickRow(loading, region, box, caption, Form::kBoxWidth, Form::kBoxSpace)};
    // Zero lines means no limit, so a long caption wraps and makes the row taller.
    made.tick.caption->numberOfLines = 0;
    QVNibLayout(*made.row, {{"region", made.tick.region}}, {{"trailing", Form::kCaptionTrailing}},
                {"H:|[region]-(trailing)-|", "V:|[region]|"});
    return made;
}

// Clips the row so that any content beyond its height constraint is cut off instead of drawn over
// neighbouring rows when that height shrinks.
std::shared_ptr<QVPreloginField> fieldRow(UINibLoading& loading, const char* identifier) {
    auto row = QVPreloginNibField(loading, identifier);
    row->setClipsToBounds(true);
    return row;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVRegistrationViewControllerNib(UINibLoading& loading) {
    // The 320 by 760 frame is only a starting size; the constraints and the form's stack decide
    // the real one.
    auto view = loading.make<Form>(CGRectMake(0, 0, 320, 760));
    QVNibContentView(view);
    view->setBackgroundColor(UIColor::whiteColor());
    const QVPreloginNibBanner banner(loading, *view, "errorMessageView");
    auto fields = QVNibNamed<UIView>(loading, "registrationFieldsView");
    // The banner spans the full width, while the fields keep the side margins. Vertically, the
    // banner and fields are chained with bannerSpace between them and bottomSpace below the
    // fields.
    QVNibLayout(*view, {{"banner", banner.view}, {"fields", fields}},
                {{"margin", Form::kSideMargin},
                 {"bannerSpace", kBannerSpace},
                 {"bottomSpace", kBottomSpace}},
                {"H:|[banner]|", "H:|-(margin)-[fields]-(margin)-|",
                 "V:|[banner]-(bannerSpace)-[fields]-(bottomSpace)-|"});

    auto email = fieldRow(loading, "emailAddressFieldView");
    auto password = fieldRow(loading, "passwordFieldView");
    auto birthYear = fieldRow(loading, "birthYearFieldView");

    auto nameRow = QVNibNamed<UIView>(loading, "nameRowView");
    nameRow->setClipsToBounds(true);
    auto firstName = QVNibNamed<FloatLabelTextField>(loading, "firstNameTextField");
    auto lastName = QVNibNamed<FloatLabelTextField>(loading, "lastNameTextField");
    auto nameIcon = icon(loading, "nameImageView");
    auto nameDivider = QVNibNamed<UIView>(loading, "namesDividerView");
    // The 12@999 gap may give way before the name widths do. The icon is 24 points square, inset 4
    // from the trailing edge. Both names are 44 high, and the 1-point divider sits on the row's
    // bottom.
    QVNibLayout(
        *nameRow,
        {{"first", firstName}, {"last", lastName}, {"icon", nameIcon}, {"divider", nameDivider}},
        {},
        // The icon keeps to the trailing edge; the names hang from the leading one.
        {"H:|[first]-(12)-[last]-(12@999)-[icon(24)]-(4)-|", "V:[first(44)]", "V:[last(44)]",
         "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    // The two names share what the icon leaves, half each.
    for (const auto& name : {firstName, lastName}) {
        // Each name is half the row width minus (12+12+24+4)/2, which is 26. For a 288-point row,
        // each name is 118, and 118+12+118+12+24+4 adds up to exactly 288.
        nameRow->addConstraint(NSLayoutConstraint::constraintWithItem(
            name, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nameRow,
            NSLayoutAttribute::Width, 0.5, -(12 + 12 + 24 + 4) / 2.0));
    }
    for (const auto& part : {std::static_pointer_cast<UIView>(firstName),
                             std::static_pointer_cast<UIView>(lastName)}) {
        // Both names start 12 below the row's top, so with their 44-point height they end at 56.
        QVNibConstraint(*nameRow, part, NSLayoutAttribute::Top, nameRow, NSLayoutAttribute::Top,
                        12);
    }
    // The icon is centred 20 above the row's bottom, which lines it up with the name text rather
    // than the row's middle.
    QVNibConstraint(*nameRow, nameIcon, NSLayoutAttribute::CenterY, nameRow,
                    NSLayoutAttribute::Bottom, -20);

    auto genderRow = QVNibNamed<UIView>(loading, "genderRowView");
    genderRow->setClipsToBounds(true);
    auto female = tickRow(loading, "femaleGenderTouchRegion", "femaleGenderImageView",
                          "femaleGenderLabel", Form::kRadioWidth, Form::kRadioSpace);
    female.region->tag = 1;
    auto male = tickRow(loading, "maleGenderTouchRegion", "maleGenderImageView", "maleGenderLabel",
                        Form::kRadioWidth, Form::kRadioSpace);
    male.region->tag = 2;
    auto optionalLabel = QVNibNamed<UILabel>(loading, "genderOptionalLabel");
    auto genderIcon = icon(loading, "genderImageView");
    auto genderDivider = QVNibNamed<UIView>(loading, "genderDividerView");
    // Each radio's caption goes to the form paired with an explicit width constraint on its
    // region, starting at a constant of 0. The form keeps the two together.
    for (const auto& radio : {female, male}) {
        view->genderRegions.push_back(
            {radio.caption, QVNibConstraint(*radio.region, radio.region, NSLayoutAttribute::Width,
                                            nullptr, NSLayoutAttribute::NotAnAttribute, 0)});
    }
    QVNibLayout(
        *genderRow,
        {{"female", female.region},
         {"male", male.region},
         {"optional", optionalLabel},
         {"icon", genderIcon},
         {"divider", genderDivider}},
        {},
        {"H:|[female]-(16)-[male]-(>=8)-[optional]-(8@999)-[icon(24)]-(4)-|", "V:[female(44)]",
         "V:[male(44)]", "V:[optional(44)]", "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    for (const auto& part :
         {female.region, male.region, std::static_pointer_cast<UIView>(optionalLabel)}) {
        QVNibConstraint(*genderRow, part, NSLayoutAttribute::Top, genderRow, NSLayoutAttribute::Top,
                        12);
    }
    // Level with the captions it stands for.
    QVNibConstraint(*genderRow, genderIcon, NSLayoutAttribute::CenterY, female.region,
                    NSLayoutAttribute::CenterY, 0);

    auto postcodeRow = QVNibNamed<UIView>(loading, "postcodeRowView");
    postcodeRow->setClipsToBounds(true);
    auto postcode = QVNibNamed<FloatLabelTextField>(loading, "postcodeTextField");
    auto postcodeIcon = icon(loading, "postcodeImageView");
    auto postcodeDivider = QVNibNamed<UIView>(loading, "postcodeDividerView");
    // The field stops 40 before the trailing edge. That leaves room for the 24-point icon, its
    // 4-point inset and a 12-point gap.
    QVNibLayout(*postcodeRow,
                {{"postcode", postcode}, {"icon", postcodeIcon}, {"divider", postcodeDivider}}, {},
                {"H:|[postcode]-(40)-|", "V:|-(12)-[postcode(44)]", "H:[icon(24)]-(4)-|",
                 "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    QVNibConstraint(*postcodeRow, postcodeIcon, NSLayoutAttribute::CenterY, postcodeRow,
                    NSLayoutAttribute::Bottom, -20);

    auto terms = checkboxRow(loading, "termsAndConditionsTouchRegion",
                             "termsAndConditionsImageView", "termsAndConditionsLabel");
    auto moreTerms = icon(loading, "moreTermsAndConditionsImageView");
    moreTerms->setImage(UIImage::imageNamed("ic_disclosure_right"));
    // The disclosure icon sits in the trailing strip that checkboxRow keeps clear of the touch
    // region, and is centred on the row.
    QVNibLayout(*terms.row, {{"more", moreTerms}}, {}, {"H:[more(24)]-(4)-|", "V:[more(24)]"});
    QVNibPin(*terms.row, moreTerms, NSLayoutAttribute::CenterY);
    auto newsletter =
        checkboxRow(loading, "newsletterTouchRegion", "newsletterImageView", "newsletterLabel");
    auto share = checkboxRow(loading, "shareInformationTouchRegion", "shareInformationImageView",
                             "shareInformationLabel");

    // The vertical chain starts with e-mail at the top and then runs from name onward. The name
    // row's top is joined to e-mail by a separate constraint below, so that link can be held as an
    // outlet. The check-box rows are spaced with above and between.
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
                {{"above", kCheckboxesSpace}, {"between", kCheckboxSpace}},
                {"H:|[email]|", "H:|[name]|", "H:|[password]|", "H:|[gender]|", "H:|[birthYear]|",
                 "H:|[postcode]|", "H:|[terms]|", "H:|[newsletter]|", "H:|[share]|", "V:|[email]",
                 "V:[name][password][gender][birthYear][postcode]-(above)-"
                 "[terms]-(between)-[newsletter]-(between)-[share]"});
    auto nameTop = QVNibConstraint(*fields, nameRow, NSLayoutAttribute::Top, email,
                                   NSLayoutAttribute::Bottom, 0);
    std::vector<std::shared_ptr<NSLayoutConstraint>> heights;
    // One height per collapsible row, in this fixed order. The outlet indices further down depend
    // on it.
    for (const auto& row : {std::static_pointer_cast<UIView>(email), nameRow,
                            std::static_pointer_cast<UIView>(password), genderRow,
                            std::static_pointer_cast<UIView>(birthYear), postcodeRow}) {
        heights.push_back(QVPreloginNibRowHeight(*fields, row));
    }
    // The form is as high as its rows and spaces; the check-box rows follow their captions.
    view->stack = heights;
    view->stack.push_back(banner.height);
    view->stack.push_back(nameTop);
    view->fixedSpaces = kBannerSpace + kCheckboxesSpace + 2 * kCheckboxSpace + kBottomSpace;
    // Each check-box row gets a minimum-height constraint, paired with its caption so the form can
    // grow the row to fit the wrapped text.
    for (const auto& row : {terms, newsletter, share}) {
        view->checkboxRows.push_back(
            {row.tick.caption,
             QVNibConstraint(*fields, row.row, NSLayoutAttribute::Height, nullptr,
                             NSLayoutAttribute::NotAnAttribute, Form::kCheckboxRowMinimumHeight)});
    }

    // Outlets are wired only when the loader's owner is a registration controller. Otherwise the
    // view is still returned, just without outlets.
    if (const auto owner = loading.owner<QVRegistrationViewController>()) {
        banner.connect(owner->errorBanner);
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
        owner->genderOptionalLabel = optionalLabel;
        female.connect(owner->femaleGenderTouchRegion, owner->femaleGenderImageView,
                       owner->femaleGenderLabel);
        male.connect(owner->maleGenderTouchRegion, owner->maleGenderImageView,
                     owner->maleGenderLabel);
        terms.tick.connect(owner->termsAndConditionsTouchRegion, owner->termsAndConditionsImageView,
                           owner->termsAndConditionsLabel);
        newsletter.tick.connect(owner->newsletterTouchRegion, owner->newsletterImageView,
                                owner->newsletterLabel);
        share.tick.connect(owner->shareInformationTouchRegion, owner->shareInformationImageView,
                           owner->shareInformationLabel);
        owner->moreTermsAndConditionsImageView = moreTerms;
        owner->fieldHeightConstraintCollection = heights;
        owner->nameFieldViewTopConstraint = nameTop;
        // The indices follow the order of the heights loop: e-mail, name, password, gender, birth
        // year, postcode.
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
    // The 320 by 600 frame is a starting size; heightForWidth below gives the real height.
    auto view = loading.make<QVFittingView>(CGRectMake(0, 0, 320, 600));
    QVNibContentView(view);
    view->setBackgroundColor(UIColor::whiteColor());
    auto title = QVNibWrappingLabel(loading, "completeAccountTitleLabel");
    auto divider = QVNibNamed<UIView>(loading, "registrationTopDividerView");
    auto container = QVNibNamed<UIView>(loading, "registrationContainer");
    constexpr CGFloat kTitleTop = 24;
    constexpr CGFloat kTitleSpace = 16;
    // The title-to-divider gap and the divider-to-container gap run at priority 999, so they give
    // way before the required edges do.
    QVNibLayout(
        *view, {{"title", title}, {"divider", divider}, {"container", container}},
        {{"margin", Form::kSideMargin}, {"top", kTitleTop}, {"space", kTitleSpace}},
        {"H:|-(margin)-[title]-(margin)-|", "H:|-(margin)-[divider]-(margin)-|", "H:|[container]|",
         "V:|-(top)-[title]-(space@999)-[divider(1)]-(0@999)-[container]|"});
    // As high as the title and the form the step embeds in the container.
    view->heightForWidth = [weakTitle = std::weak_ptr(title),
                            weakContainer = std::weak_ptr(container)](CGFloat width) {
        const auto title = weakTitle.lock();
        const auto container = weakContainer.lock();
        // The fixed part is the 24-point top, the 16-point gap and the 1-point divider, 41 in all.
        // The title is then measured at the width minus both side margins.
        CGFloat height = kTitleTop + kTitleSpace + 1;
        if (title) {
            height += title->sizeThatFits({width - 2 * Form::kSideMargin, 0}).height;
        }
        // Only the container's first subview counts, and only if it is a fitting view with its own
        // heightForWidth. An empty container adds nothing.
        if (container && !container->subviews().empty()) {
            if (const auto form =
                    std::dynamic_pointer_cast<QVFittingView>(container->subviews().front());
                form && form->heightForWidth) {
                height += form->heightForWidth(width);
            }
        }
        return height;
    };
    if (const auto owner = loading.owner<QVLoginCompleteAccountViewController>()) {
        owner->completeAccountTitleLabel = title;
        owner->registrationTopDividerView = divider;
        owner->registrationContainer = container;
    }
    return {view};
}
