/*
 * Each now-based value reads Clock::current() at the call, so results follow whichever clock is
 * current at that moment.
 */
#include "platform/foundation/NSDate.h"

#include "platform/foundation/Clock.h"

NSDate NSDate::date() {
    return NSDate(Clock::current().now());
}

NSDate NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval seconds) {
    return NSDate(Clock::current().now() + seconds);
}

NSTimeInterval NSDate::timeIntervalSinceNow() const {
    return seconds_ - Clock::current().now();
}
