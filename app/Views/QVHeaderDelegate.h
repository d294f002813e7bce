#pragma once

class QVHeaderView;

// What the dashboard's header bar reports. Each operation answers whether the delegate
// implements it; one left out answers false and the tap is ignored.
class QVHeaderDelegate {
  public:
    virtual ~QVHeaderDelegate() = default;

    virtual bool headerViewDidSelectSearch(QVHeaderView& /*header*/) { return false; }
    virtual bool headerViewDidSelectSettings(QVHeaderView& /*header*/) { return false; }
    virtual bool headerViewDidSelectLivestream(QVHeaderView& /*header*/) { return false; }
};
