#pragma once

#include <string>

#include <nlohmann/json.hpp>

class ProductAnalytics;

// The people profile of the product-analytics client's current distinct id. Recorded events
// (each with the "distinctId" it applies to and "time"):
//   {"type": "peopleSet", "properties": {...}}
//   {"type": "peopleRemoveAllPushDeviceTokens"}
//   {"type": "peopleAddPushDeviceToken", "token": <lower-case hex of the token's bytes>}
class ProductAnalyticsPeople {
  public:
    // Sets each property of the object on the profile; anything but an object is logged as an
    // error and dropped.
    void set(const nlohmann::json& properties);
    void removeAllPushDeviceTokens();
    // `deviceToken` is the token's raw bytes; an empty token is logged as an error and dropped.
    void addPushDeviceToken(const std::string& deviceToken);

  private:
    friend class ProductAnalytics;
    explicit ProductAnalyticsPeople(ProductAnalytics& owner) : owner_(owner) {}

    ProductAnalytics& owner_;
};
