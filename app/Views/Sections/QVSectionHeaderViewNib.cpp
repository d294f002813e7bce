/*
 * Builds the section header's view tree in code: a 320 by 46 header holding a title label and a
 * call-to-action container with a right-aligned label inside. Visual-format constraints fix the
 * sizes and the bottom alignment, and two explicit constraints set the edge insets. The header's
 * outlets are then connected to these views and constraints so that its methods can reach them.
 */
#include "app/Views/Sections/QVSectionHeaderViewNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/Sections/QVSectionHeaderView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVSectionHeaderViewNib(UINibLoading& loading) {
    auto header = loading.make<QVSectionHeaderView>(CGRectMake(0, 0, 320, 46));
    header->accessibilityIdentifier = "sectionHeader";
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "sectionHeader.title";
    auto container = loading.make<UIView>();
    container->accessibilityIdentifier = "sectionHeader.callToAction";
    auto cta = loading.make<UILabel>();
    cta->setTextAlignment(NSTextAlignment::Right);
    // The title is 22 high with 12 below it; the container is 92 by 46 on the bottom edge. The 108
    // trailing space keeps the title clear of the container's 92 plus the initial 15-point inset,
    // with 1 point to spare.
    QVNibLayout(
        *header, {{"title", title}, {"container", container}}, {},
        {"V:[title(22)]-(12)-|", "H:[title]-(108)-|", "H:[container(92)]", "V:[container(46)]|"});
    QVNibLayout(*container, {{"cta", cta}}, {}, {"H:|[cta]|", "V:[cta(20)]"});
    QVNibPin(*container, cta, NSLayoutAttribute::CenterY, 2);
    const auto self = header->sharedAs<UIView>();
    // The leading and trailing insets are separate constraints rather than parts of the format
    // strings, so that set-up can replace their 15-point constants.
    auto leading = NSLayoutConstraint::constraintWithItem(title, NSLayoutAttribute::Leading,
                                                          NSLayoutRelation::Equal, self,
                                                          NSLayoutAttribute::Leading, 1, 15);
    auto trailing = NSLayoutConstraint::constraintWithItem(self, NSLayoutAttribute::Trailing,
                                                           NSLayoutRelation::Equal, container,
                                                           NSLayoutAttribute::Trailing, 1, 15);
    header->addConstraints({leading, trailing});
    // The outlets are weak pointers, so each one locks to its object only while something else
    // still holds it.
    header->titleLabel = title;
    header->titleLabelLeadingConstraint = leading;
    header->ctaTrailingConstraint = trailing;
    header->ctaLabel = cta;
    header->ctaContainerView = container;
    return {header};
}
