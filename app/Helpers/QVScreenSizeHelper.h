#pragma once

// The screen-size buckets the layout metrics and text styles choose from.
enum class QVScreenSize : unsigned {
    Small = 0,
    Regular = 1,
    Large = 2,
};

// The device's idiom: the layouts of a phone and of a tablet differ.
bool isPhone();
bool isPad();

class QVScreenSizeHelper {
  public:
    // The bucket of the main screen as it is turned now: a tablet in landscape is measured by
    // its long side. Each bound belongs to the lower bucket.
    static QVScreenSize screenSize();
};
