#pragma once

#include <cstdint>

// Numbers the loads an owner starts so that only the latest one continues: each start takes a
// ticket, and a continuation whose ticket a later start has overtaken does nothing.
//
//     const auto ticket = latest_.next();
//     ... .then(weakly(self, [ticket](Screen& screen, ...) {
//         if (!screen.latest_.isCurrent(ticket)) return;
//         ...
//     }));
class QVLatestLoad {
  public:
    class Ticket {
      private:
        friend class QVLatestLoad;
        explicit Ticket(std::uint64_t number) : number_(number) {}
        std::uint64_t number_;
    };

    // Starts a load: every ticket taken before is overtaken.
    Ticket next() { return Ticket(++latest_); }
    // The ticket of the load under way, for a step taken after its start.
    Ticket current() const { return Ticket(latest_); }
    bool isCurrent(Ticket ticket) const { return ticket.number_ == latest_; }

  private:
    std::uint64_t latest_ = 0;
};
